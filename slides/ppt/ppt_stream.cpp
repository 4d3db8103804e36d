/*
 * Reads small fields from a container stream through a 4096-byte window, keeping its own position.
 * Seek and Skip only move that position; the container is sought when Read has to fetch bytes.
 * Errors stay set until TakeError, so a caller can read several fields and test once.
 */
#include "slides/ppt/ppt_stream.h"

#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"

void PptStream::Attach(CompoundStream* s) {
  stream = s;
  pos = 0;
  error = false;
  windowStart = 0;
  windowLength = 0;
  size = s ? uint32_t(s->TotalLength() < 0 ? 0 : s->TotalLength()) : 0;
  if (s) s->Seek(0);
}

// Returns false while an earlier error stands, even for a good offset, though the position still
// moves; call TakeError first to start afresh.
bool PptStream::Seek(uint32_t offset) {
  if (!stream) {
    error = true;
    return false;
  }
  if (offset > size) {
    offset = size;
    error = true;
  }
  pos = offset;
  return !error;
}

bool PptStream::Skip(int64_t n) {
  int64_t target = int64_t(pos) + n;
  if (target < 0) {
    error = true;
    target = 0;
  }
  if (target > int64_t(size)) {
    error = true;
    target = size;
  }
  return Seek(uint32_t(target)) && !error;
}

int32_t PptStream::Read(void* buffer, int32_t n) {
  if (n <= 0) return 0;
  if (!stream || pos >= size) {
    error = true;
    return 0;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t total = 0;
  while (total < n && pos < size) {
    // With the window over 0 to 4095, a read of 5000 bytes at 100 takes 3996 from it, then refills
    // at 4096 for the other 1004.
    if (pos < windowStart || pos >= windowStart + uint32_t(windowLength)) {
      const int32_t want = n - total;
      if (want >= kWindow) {
        // Large reads go straight to the container.
        if (!stream->Seek(pos)) break;
        int32_t got = stream->Read(out + total, want);
        if (got <= 0) break;
        total += got;
        pos += uint32_t(got);
        continue;
      }
      windowStart = pos;
      // Emptied first, so a failed fetch cannot leave old bytes passing for the new range.
      windowLength = 0;
      if (!stream->Seek(pos)) break;
      uint32_t left = size - pos;
      int32_t got = stream->Read(window, left < uint32_t(kWindow) ? int32_t(left) : kWindow);
      if (got <= 0) break;
      windowLength = got;
    }
    uint32_t inWindow = pos - windowStart;
    int32_t k = windowLength - int32_t(inWindow);
    if (k > n - total) k = n - total;
    for (int32_t i = 0; i < k; i++) out[total + i] = window[inWindow + uint32_t(i)];
    total += k;
    pos += uint32_t(k);
  }
  if (total < n) error = true;
  return total;
}

uint8_t PptStream::U8() {
  uint8_t b = 0;
  Read(&b, 1);
  return b;
}

uint16_t PptStream::U16() {
  uint8_t b[2] = {0, 0};
  Read(b, 2);
  return LoadLe16(b);
}

// Bytes that could not be read count as zero.
uint32_t PptStream::U32() {
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, 4);
  return LoadLe32(b);
}

bool PptStream::TakeError() {
  bool e = error;
  error = false;
  if (stream) stream->TakeError();
  return e;
}
