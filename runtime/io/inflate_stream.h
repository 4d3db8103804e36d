#pragma once
// Input streams that deliver the inflated bytes of zlib data held in a memory
// block, a compound-file stream or an engine file.
//
// The compressed input is handed to the inflater once, at opening: the
// whole-input modes read all of it, the head-only modes only the first 256
// bytes (enough to sniff a packed picture's header). Output is produced into a
// buffer of ten times the input, at most 64 KB. Seek moves only within that
// buffer; the compound and file kinds only backwards within what was
// delivered. Values are read little-endian whatever the byte-order flag.
#include <zlib.h>

#include <cstdint>

#include "runtime/io/input_stream.h"

// What the three kinds share: the inflater and its buffers.
struct InflateState {
  z_stream* z = nullptr;
  uint8_t* input = nullptr;   // null for the memory kind
  uint8_t* output = nullptr;
  int32_t inputSize = 0;      // compressed bytes handed to the inflater
  int32_t outputSize = 0;
  int32_t filled = 0;         // inflated bytes waiting in the output buffer
  int32_t readPos = 0;        // next byte to deliver
  uint8_t ready = 0;          // inflateInit_ succeeded
  uint8_t wholeInput = 0;
  int32_t inputOrigin = -1;   // source position the compressed input was read from

  int32_t Read(void* destination, int32_t n, uint8_t* atEnd);
  int32_t Seek(int32_t offset, int32_t origin, bool forwardAllowed);
  uint32_t ReadValue(int32_t size, uint8_t* atEnd);
  // inflateEnd and frees the buffers (and the inflater block when owned).
  void Release(bool ownsInflater);
};

// The reading operations of an inflating stream over any source kind: bytes
// come from the inflater's output, never from the source itself. Seeking
// forward past what was delivered is allowed only for the memory kind.
template <class Source, int32_t kKind, bool kForwardSeek>
class InflatingInput : public Source {
 public:
  int Matches(const void*, int32_t) override { return 0; }
  int32_t Seek(int32_t offset, int32_t origin) override {
    return state.Seek(offset, origin, kForwardSeek);
  }
  int32_t Read(void* destination, int32_t n) override {
    return state.Read(destination, n, &this->atEnd);
  }
  int32_t ReadU16() override { return int16_t(state.ReadValue(2, &this->atEnd)); }
  int32_t ReadU32() override { return int32_t(state.ReadValue(4, &this->atEnd)); }
  int32_t Tell() const override { return state.readPos; }
  int32_t Kind() const override { return kKind; }
  const uint8_t* Data() override { return nullptr; }
  void SetPosition(int32_t n) override { state.readPos = n; }

  InflateState state;
};

class InflateMemoryStream : public InflatingInput<MemoryInputStream, InputStream::kInflateMemory, true> {
 public:
  // The inflater reads end bytes from the data's first byte; the small flag
  // limits the output buffer to 256 bytes. 1, or 0 with the status set.
  int Open(const uint8_t* bytes, int32_t startOffset, int32_t endOffset, int small);

  void Dispose(int32_t flags) override;

  z_stream inflater{};
};

class InflateCompoundStream : public InflatingInput<CompoundInputStream, InputStream::kInflateCompound, false> {
 public:
  int OpenWith(CompoundStream* source, int32_t startOffset, int32_t endOffset, int whole);
  int OpenHead(CompoundStream* source, int32_t startOffset, int32_t endOffset) {
    return OpenWith(source, startOffset, endOffset, 0);
  }
  int OpenWhole(CompoundStream* source, int32_t startOffset, int32_t endOffset) {
    return OpenWith(source, startOffset, endOffset, 1);
  }

  // Inflates again from where the compressed input was read at opening.
  void Reset() override;
  void Dispose(int32_t flags) override;
};

class InflateFileStream : public InflatingInput<FileInputStream, InputStream::kInflateFile, false> {
 public:
  int OpenWith(EngineFile* source, int32_t startOffset, int32_t endOffset, int whole);
  int OpenWhole(EngineFile* source, int32_t startOffset, int32_t endOffset) {
    return OpenWith(source, startOffset, endOffset, 1);
  }

  void Reset() override;
  void Dispose(int32_t flags) override;
};
