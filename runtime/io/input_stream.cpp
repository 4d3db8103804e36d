/*
 * Reads bytes and 16- or 32-bit values from memory, a file or a compound-file stream behind one
 * interface. Open records the range and positions the source; later calls move on from there and
 * update atEnd. The memory kind keeps its own position and stops at end. The other two use the
 * position of the source itself, so anything else that moves the source moves them too, and their
 * reads are not limited by end.
 */
#include "runtime/io/input_stream.h"

#include <cstring>

#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

uint32_t Assemble(const uint8_t* b, int32_t size, uint8_t littleEndian) {
  return LoadNumber(b, size, littleEndian != 0);
}

// Compares the next n bytes of a stream without moving it: reads them into a
// scratch block (on the stack when small) and hands them to back() to undo.
template <class Reader, class Back>
int PeekMatches(const void* bytes, int32_t n, Reader read, Back back) {
  // An empty comparison matches without touching the source.
  if (n <= 0) return 1;
  uint8_t local[64];
  // Up to 64 bytes use the stack; 65 or more take a heap block, and a refused one counts as no
  // match.
  uint8_t* tmp = n <= int32_t(sizeof local) ? local : static_cast<uint8_t*>(MemAlloc(size_t(n)));
  if (!tmp) return 0;
  int32_t got = read(tmp, n);
  if (got > 0) back(got);  // step back by what was read, not by n
  // The count is tested first, because after a short read the rest of tmp is uninitialised.
  int same = got == n && std::memcmp(tmp, bytes, size_t(n)) == 0;
  if (tmp != local) MemFree(tmp);
  return same;
}

}  // namespace

void InputStream::Destroy() {
  // A palette that is not owned is only forgotten. Both fields are cleared, so a second call frees
  // nothing.
  if (paletteOwned && palette) MemFree(palette);
  palette = nullptr;
  paletteOwned = 0;
}

void InputStream::Dispose(int32_t flags) {
  Destroy();
  // With bit 0 set, the object must lie in a block of the engine heap, and nothing may touch it
  // afterwards.
  if (flags & 1) MemFree(this);
}

// ---- memory ----

bool InputStream::OpenRange(const void* source, int32_t startOffset, int32_t endOffset,
                            int32_t missingStatus) {
  // The range is stored even when the source is missing and the opening fails.
  start = startOffset;
  end = endOffset;
  if (source) return true;
  g_EngineStatus = missingStatus;
  return false;
}

int MemoryInputStream::Open(const uint8_t* bytes, int32_t startOffset, int32_t endOffset) {
  if (!OpenRange(bytes, startOffset, endOffset, -1)) return 0;
  // Only the pointer is kept, so the caller's block must outlive the stream.
  data = bytes;
  position = startOffset;
  return 1;
}

// Bytes between the position and end; none when the position lies outside
// the data (SetPosition takes any value).
int32_t MemoryInputStream::Available() const {
  // With end 100, position 90 leaves 10 bytes, while 100 and -1 both leave none.
  if (position < 0 || position >= end) return 0;
  return end - position;
}

int MemoryInputStream::Matches(const void* bytes, int32_t n) {
  // Too few remaining bytes is a mismatch, which also keeps memcmp inside the data.
  if (n < 0 || Available() < n) return 0;
  return std::memcmp(data + position, bytes, size_t(n)) == 0;
}

int32_t MemoryInputStream::Seek(int32_t offset, int32_t origin) {
  int64_t target;
  if (origin == 0)
    target = offset;
  else if (origin == 1)
    target = int64_t(position) + offset;
  else if (origin == 2)
    target = int64_t(end) + offset;
  else
    return 0;
  // The target is held to 0..end: from 90 with end 100, a move of +20 gives 110 and lands on 100.
  // The 64-bit sums above keep large offsets from overflowing before this.
  if (target > end) target = end;
  if (target < 0) target = 0;
  atEnd = position >= end;
  position = int32_t(target);
  return position;
}

int32_t MemoryInputStream::Read(void* destination, int32_t n) {
  // Reads are cut short at end: 20 bytes asked at 90 of 100 deliver 10. A negative n delivers
  // none.
  int32_t k = Available();
  if (n < k) k = n;
  if (k < 0) k = 0;
  if (k > 0) {
    std::memcpy(destination, data + position, size_t(k));
    position += k;
  }
  // Set as soon as the last byte is taken, not only on the next, empty read.
  atEnd = position >= end;
  return k;
}

uint32_t MemoryInputStream::ReadValue(int32_t size) {
  // Size is at most 4. Missing bytes count as 0 at the tail: a lone 0x12 read as 16 bits gives
  // 0x0012 little-endian and 0x1200 big-endian.
  uint8_t b[4] = {0, 0, 0, 0};
  int32_t k = Available();
  if (size < k) k = size;
  // With nothing left the position may lie outside the data, so it is not added to the pointer.
  std::memcpy(b, data + (k > 0 ? position : 0), size_t(k));
  position += k;
  atEnd = position >= end;
  return Assemble(b, size, readLittleEndian);
}

// The cast makes the value signed: 0xFFFE comes back as -2, so a caller wanting 0..65535 must mask
// it.
int32_t MemoryInputStream::ReadU16() { return int16_t(ReadValue(2)); }
int32_t MemoryInputStream::ReadU32() { return int32_t(ReadValue(4)); }

void MemoryInputStream::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

// ---- file ----

int FileInputStream::Open(EngineFile* source, int32_t startOffset, int32_t endOffset) {
  if (!OpenRange(source, startOffset, endOffset, -4)) return 0;
  file = source;
  // A start of 0 means the file's current position, not its first byte.
  if (startOffset != 0) EngineFileSeek(file, startOffset, kSeekSet);
  return 1;
}

int FileInputStream::Matches(const void* bytes, int32_t n) {
  // The second function steps back from the current position by the count read, which is right
  // after a short read too.
  return PeekMatches(
      bytes, n, [this](uint8_t* b, int32_t k) { return EngineFileRead(file, b, k); },
      [this](int32_t got) { EngineFileSeek(file, -got, kSeekCur); });
}

int32_t FileInputStream::Seek(int32_t offset, int32_t origin) { return EngineFileSeek(file, offset, origin); }

int32_t FileInputStream::Read(void* destination, int32_t n) {
  int32_t got = EngineFileRead(file, destination, n);
  // Reading exactly the last bytes leaves this 0; it becomes 1 on the next read, which gets
  // nothing.
  atEnd = got == 0;
  return got;
}

uint32_t FileInputStream::ReadValue(int32_t size) {
  uint8_t b[4] = {0, 0, 0, 0};
  int32_t got = EngineFileRead(file, b, size);
  atEnd = got <= 0;
  return Assemble(b, size, readLittleEndian);
}

int32_t FileInputStream::ReadU16() { return int16_t(ReadValue(2)); }
int32_t FileInputStream::ReadU32() { return int32_t(ReadValue(4)); }

// Counts from start, unlike Seek, whose offsets are the file's own.
void FileInputStream::SetPosition(int32_t n) { EngineFileSeek(file, start + n, kSeekSet); }

void FileInputStream::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

// ---- compound-file stream ----

int CompoundInputStream::Open(CompoundStream* source, int32_t startOffset, int32_t endOffset) {
  if (!OpenRange(source, startOffset, endOffset, -4)) return 0;
  stream = source;
  if (startOffset != 0) stream->Seek(uint32_t(startOffset));
  return 1;
}

int CompoundInputStream::Matches(const void* bytes, int32_t n) {
  return PeekMatches(
      bytes, n, [this](uint8_t* b, int32_t k) { return stream->Read(b, k); },
      [this](int32_t got) { stream->Skip(-got); });
}

int32_t CompoundInputStream::Seek(int32_t offset, int32_t origin) {
  if (origin == 0) {
    stream->Seek(uint32_t(offset));
  } else if (origin == 1) {
    stream->Skip(offset);
  } else if (origin == 2) {
    // The offset is applied from the end, so a negative one moves back into the data.
    stream->Seek(UINT32_MAX);  // the end of the last run
    stream->Skip(offset);
  }
  return stream->Tell();
}

int32_t CompoundInputStream::Read(void* destination, int32_t n) {
  int32_t got = n > 0 ? stream->Read(destination, n) : 0;
  atEnd = got == 0;
  return got;
}

int32_t CompoundInputStream::ReadU16() {
  // Starts at 0 so that a read which stores nothing returns 0.
  uint16_t v = 0;
  stream->ReadU16(&v);
  atEnd = uint8_t(stream->AtEnd());
  return int16_t(v);
}

int32_t CompoundInputStream::ReadU32() {
  uint32_t v = 0;
  stream->ReadU32(&v);
  atEnd = uint8_t(stream->AtEnd());
  return int32_t(v);
}

int32_t CompoundInputStream::Tell() const { return stream->Tell(); }

// Added in 64 bits, so start + n cannot overflow before the conversion.
void CompoundInputStream::SetPosition(int32_t n) { stream->Seek(uint32_t(int64_t(start) + n)); }

void CompoundInputStream::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}
