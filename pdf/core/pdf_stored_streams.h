#pragma once
// The stored streams at the bottom of every chain: the document file read
// through a 1024-byte buffer, a block of memory, and the inline image data
// that follows "ID" in a content stream.
#include <cstdint>

#include "pdf/core/pdf_stream.h"

constexpr int32_t kPdfFileStreamBufferSize = 1024;

class PdfFileStream : public PdfStoredStream {
 public:
  // The file is not owned. With limited false the stream runs to the end of
  // the file.
  PdfFileStream(FileHandle* file, uint32_t start, bool limited, uint32_t length, PdfObject* dict);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::File; }
  // Saves the file position (restored by Close), then starts over.
  void Reset() override;
  void Close() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  int32_t ReadBlockThrough(uint8_t* out, int32_t n, uint8_t stop) override;
  int32_t Tell() override;
  // direction >= 0: absolute offset; < 0: that many bytes before the end.
  void Seek(int32_t position, int32_t direction) override;
  PdfStoredStream* OpenRange(uint32_t start, bool limited, uint32_t length,
                             PdfObject* dict) override;
  uint32_t StartOffset() override { return start_; }
  void ShiftStart(int32_t delta) override;

 private:
  bool Refill();
  void EmptyBuffer(uint32_t position);

  FileHandle* file_;
  uint32_t start_;
  bool limited_;
  uint32_t length_;
  uint8_t* buffer_;
  uint8_t* read_;
  uint8_t* end_;
  uint32_t bufferPos_;
  int32_t savedPos_ = 0;
  bool saved_ = false;
  bool ended_ = false;
};

// Positions (Tell, Seek, OpenRange) count from the start of the block the
// document was given in, as file positions do, so that a stream opened over
// part of the block reports the same positions as the whole.
class PdfMemoryStream : public PdfStoredStream {
 public:
  // The data is not owned (until a decryption replaces it with a copy).
  PdfMemoryStream(const uint8_t* data, uint32_t length, PdfObject* dict)
      : PdfMemoryStream(data, data, length, 0, dict) {}
  PdfMemoryStream(const uint8_t* block, const uint8_t* data, uint32_t length, uint32_t origin,
                  PdfObject* dict);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::Other; }
  void Reset() override;
  int32_t ReadByte() override { return read_ < end_ ? *read_++ : -1; }
  int32_t PeekByte() override { return read_ < end_ ? *read_ : -1; }
  int32_t ReadBlock(uint8_t* out, int32_t n) override;
  int32_t ReadBlockThrough(uint8_t* out, int32_t n, uint8_t stop) override;
  int32_t Tell() override { return int32_t(origin_ + uint32_t(read_ - data_)); }
  void Seek(int32_t position, int32_t direction) override;
  PdfStoredStream* OpenRange(uint32_t start, bool limited, uint32_t length,
                             PdfObject* dict) override;
  uint32_t StartOffset() override { return origin_; }
  void ShiftStart(int32_t delta) override;
  // Decrypts the whole block into a copy of its own.
  bool SetDecryption(const uint8_t* fileKey, int32_t keyLength, int32_t number,
                     int32_t generation) override;

  const uint8_t* Data() const { return data_; }
  uint32_t Length() const { return uint32_t(end_ - data_); }

 private:
  const uint8_t* block_;  // first byte of the block, for keeping ShiftStart inside it
  const uint8_t* data_;
  const uint8_t* end_;
  const uint8_t* read_;
  uint32_t origin_;  // position of data_
  uint8_t* owned_ = nullptr;
};

// The image data after "ID", read through the content stream that holds it.
class PdfInlineDataStream : public PdfStoredStream {
 public:
  PdfInlineDataStream(PdfStream* source, PdfObject* dict) : PdfStoredStream(dict), source_(source) {}
  PdfStreamKind Kind() override { return source_->Kind(); }
  void Reset() override {}
  int32_t ReadByte() override { return source_->ReadByte(); }
  int32_t PeekByte() override { return source_->PeekByte(); }
  int32_t Tell() override { return source_->Tell(); }
  void Seek(int32_t, int32_t) override {}
  PdfStoredStream* OpenRange(uint32_t, bool, uint32_t, PdfObject*) override { return nullptr; }
  uint32_t StartOffset() override { return 0; }
  void ShiftStart(int32_t) override {}

 private:
  PdfStream* source_;
};
