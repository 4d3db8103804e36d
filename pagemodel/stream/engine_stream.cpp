/*
 * Moves record data to and from either a growable block in memory or a named file behind one
 * stream interface. Both kinds work at a current position that reads and writes advance, and
 * SetPosition moves it. Unit reads assemble two bytes low byte first in both, and when the data
 * ends early they zero the rest of the target. Unit writes share one block-wise helper that ends
 * in the stream's own WriteBytes. A file stream has to be opened before it transfers anything,
 * while a memory stream is usable once built.
 */
#include "pagemodel/stream/engine_stream.h"

#include <cstring>

#include "runtime/base/little_endian.h"
#include "runtime/io/engine_file.h"

EngineStream::EngineStream() = default;
EngineStream::~EngineStream() = default;

EngineString EngineStream::Name() {
  EngineString s;
  PmStrFromUtf8Path(&s, "");  // a new null string
  return s;
}

// The sum is formed in signed 64 bits so that a negative n steps back: from 10, n = -4 gives
// position 6.
uint32_t EngineStream::Skip(int32_t n) { return SetPosition(uint32_t(int64_t(Tell()) + n)); }

// ---- MemStream ----

MemStream::MemStream(uint8_t* b, uint32_t len) {
  // With the caller's block, owns stays 0, so releasing the stream leaves that block allocated.
  if (b) {
    block = b;
    length = len;
    return;
  }
  // A block of its own, also when it starts empty and grows by writing.
  owns = 1;
  if (len > 0) {
    block = static_cast<uint8_t*>(MemAlloc(len));
    if (block) {
      std::memset(block, 0, len);
      length = len;
    }
  }
}

MemStream::~MemStream() { MemStreamRelease(this); }

// Clearing the pointer lets the destructor run after an explicit release without freeing the block
// twice.
void MemStreamRelease(MemStream* s) {
  if (s->owns && s->block) MemFree(s->block);
  s->block = nullptr;
}

uint32_t MemStream::ReadBytes(void* target, uint32_t n) {
  // A position beyond the end gives 0 here, so nothing is copied and the position stays put.
  uint32_t k = Remaining();
  if (k > n) k = n;
  if (k) std::memcpy(target, block + position, k);
  position += k;
  return k;
}

// With 5 bytes left and n = 4, two whole units are loaded, target[2] takes the fifth byte,
// target[3] becomes 0, the position moves by 5 and the result is 3, the cut unit included.
uint32_t MemStream::ReadUnits(uint16_t* target, uint32_t n) {
  uint64_t want = uint64_t(n) * 2;
  uint32_t k = Remaining();
  if (k > want) k = uint32_t(want);
  const uint8_t* p = k ? block + position : nullptr;
  uint32_t whole = k / 2;
  LoadLe16Units(target, p, whole);
  if (whole < n) {
    // A unit cut off by the end keeps its low byte; the rest reads as 0.
    target[whole] = (k & 1) ? p[k - 1] : 0;
    for (uint32_t i = whole + 1; i < n; i++) target[i] = 0;
  }
  position += k;
  return (k + 1) / 2;
}

// Units pass through a 256-byte buffer, 128 at a time: n = 300 goes out as 128, 128 and 44. On a
// short write only the earlier complete blocks are counted, even if part of the failing one went
// out.
uint32_t EngineStream::WriteUnitBlocks(const uint16_t* source, uint32_t n, bool littleEndian) {
  uint8_t buf[256];
  uint32_t done = 0;
  while (done < n) {
    uint32_t k = n - done;
    if (k > sizeof(buf) / 2) k = sizeof(buf) / 2;
    StoreUnits(buf, source + done, k, littleEndian);
    if (WriteBytes(buf, 2 * k) != 2 * k) return done;
    done += k;
  }
  return n;
}

uint32_t MemStream::WriteUnits(const uint16_t* source, uint32_t n) {
  // Units go out in storage order (little-endian) whatever the flag.
  return WriteUnitBlocks(source, n, true);
}

// All or nothing: when the end would pass 32 bits or the block cannot grow, the result is 0 and
// the position is unchanged.
uint32_t MemStream::WriteBytes(const void* source, uint32_t n) {
  uint64_t need = uint64_t(position) + n;
  if (need > 0xFFFFFFFFull) return 0;
  if (need > length) {
    uint64_t grown = length;
    if (grown == 0) grown = need;
    while (grown < need) {
      uint64_t twice = grown * 2, step = grown + 32768;
      // Growth takes the smaller of doubling and adding 32768: from 100 bytes, a need of 250 gives
      // 400, while from 40000 a need of 40001 gives 72768.
      grown = twice < step ? twice : step;
    }
    if (grown > 0xFFFFFFFFull) grown = need;
    uint8_t* b = static_cast<uint8_t*>(MemRealloc(block, size_t(grown)));
    if (!b) return 0;
    // Zeroing the added bytes makes a gap left by SetPosition past the end read as 0. Length()
    // then reports the grown size, spare bytes included; highWater tells how far writing really
    // went.
    std::memset(b + length, 0, size_t(grown - length));
    block = b;
    length = uint32_t(grown);
  }
  if (n) std::memcpy(block + position, source, n);
  position += n;
  if (position > highWater) highWater = position;
  return n;
}

MemStream* MemStreamInit(uint8_t* block, uint32_t length) { return new MemStream(block, length); }

// ---- FileStream ----

FileStream::FileStream(const EngineString* p) {
  PmStrInit(&path);
  if (p) PmStrAssign(&path, p);
}

FileStream::~FileStream() {
  Close();
  PmStrDrop(&path);
}

FileStream* FileStreamInit(const EngineString* path) { return new FileStream(path); }

// An earlier file is closed first, so reopening does not leak its handle.
int32_t FileStream::Open(const char* mode) {
  Close();
  const char* name = PmStrNarrow(&path);
  if (!name) return 0;
  file = EngineFileOpen(name, mode);
  return file ? 1 : 0;
}

void FileStream::Close() {
  if (file) EngineFileClose(file);
  file = nullptr;
}

int32_t FileStream::Finish() {
  Close();
  return 0;
}

void FileStream::SetName(const EngineString* p) { PmStrAssign(&path, p); }

EngineString FileStream::Name() {
  EngineString s;
  PmStrInit(&s);
  PmStrAssign(&s, &path);
  return s;
}

// Measured by seeking to the end and back to the earlier position, so the file position is
// disturbed only during the call.
uint32_t FileStream::Length() {
  if (!file) return 0;
  int64_t here = EngineFileTell(file);
  if (EngineFileSeek(file, 0, 2) != 0) return 0;
  int64_t end = EngineFileTell(file);
  EngineFileSeek(file, int32_t(here), 0);
  if (end < 0) return 0;
  return end > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(end);
}

uint32_t FileStream::ReadBytes(void* target, uint32_t n) {
  if (!file) return 0;
  // The file layer counts in signed 32 bits.
  uint32_t done = 0;
  while (done < n) {
    uint32_t k = n - done < (1u << 30) ? n - done : (1u << 30);
    int32_t got = EngineFileRead(file, static_cast<uint8_t*>(target) + done, int32_t(k));
    if (got <= 0) break;
    done += uint32_t(got);
    // A short chunk is taken as the end of the data, so no further read is tried.
    if (uint32_t(got) < k) break;
  }
  return done;
}

uint32_t FileStream::ReadUnits(uint16_t* target, uint32_t n) {
  uint32_t got = 0;
  while (got < n) {
    uint8_t buf[256];
    uint32_t k = n - got;
    if (k > sizeof(buf) / 2) k = sizeof(buf) / 2;
    uint32_t b = ReadBytes(buf, 2 * k);
    uint32_t whole = b / 2;
    LoadLe16Units(target + got, buf, whole);
    if (b < 2 * k) {
      // b < 2 * k keeps this index below n. For n = 200 with 5 bytes in the second block, units
      // 128 and 129 are whole, unit 130 takes the odd byte and the result is 131.
      target[got + whole] = (b & 1) ? buf[b - 1] : 0;
      for (uint32_t i = got + whole + 1; i < n; i++) target[i] = 0;
      return got + (b + 1) / 2;
    }
    got += k;
  }
  return n;
}

uint32_t FileStream::WriteUnits(const uint16_t* source, uint32_t n) {
  // Unlike the memory stream, a file stream obeys the byte-order flag for units.
  return WriteUnitBlocks(source, n, writeLittleEndian != 0);
}

uint32_t FileStream::WriteBytes(const void* source, uint32_t n) {
  if (!file) return 0;
  uint32_t done = 0;
  while (done < n) {
    uint32_t k = n - done < (1u << 30) ? n - done : (1u << 30);
    int32_t put = EngineFileWrite(file, static_cast<const uint8_t*>(source) + done, int32_t(k));
    if (put <= 0) break;
    // Unlike reading, a partial write is followed by another attempt at the rest; only 0 or a
    // negative count stops the loop.
    done += uint32_t(put);
  }
  return done;
}

uint32_t FileStream::SetPosition(uint32_t p) {
  if (!file) return 0;
  EngineFileSeek(file, int32_t(p), 0);
  // The position is read back from the file, so the result is where it actually stands rather than
  // the value asked for.
  return Tell();
}

uint32_t FileStream::Tell() const {
  if (!file) return 0;
  int64_t t = EngineFileTell(file);
  return t < 0 ? 0 : uint32_t(t);
}
