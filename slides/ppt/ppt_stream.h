#pragma once
// The reader's view of one compound-file stream: little-endian reads with
// the position kept here and a window of the stream's bytes (the
// container's own seek walks every run of the stream, and record walks read
// many small fields), and a sticky error that a short read or a seek past
// the end sets.
#include <cstdint>

struct CompoundStream;

struct PptStream {
  CompoundStream* stream = nullptr;
  uint32_t pos = 0;
  uint32_t size = 0;
  bool error = false;
  static constexpr int32_t kWindow = 4096;
  uint32_t windowStart = 0;
  int32_t windowLength = 0;
  uint8_t window[kWindow];

  void Attach(CompoundStream* s);
  bool Valid() const { return stream != nullptr; }
  uint32_t Tell() const { return pos; }
  // Past the end goes to the end and sets the error.
  bool Seek(uint32_t offset);
  bool Skip(int64_t n);
  bool AtEnd() const { return pos >= size; }
  // Bytes read; a short read sets the error.
  int32_t Read(void* buffer, int32_t n);
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int16_t I16() { return int16_t(U16()); }
  int32_t I32() { return int32_t(U32()); }
  // Returns and clears the error.
  bool TakeError();
};
