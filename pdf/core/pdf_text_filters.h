/*
 * Declares filters that stack on an owned source and hold a small amount of decoded data between
 * calls: one byte, four bytes or one run. Their state has to be dropped together with a rewind of
 * the source, which is what Reset is for.
 */
#pragma once
// The ASCIIHex, ASCII85 and RunLength decoding filters.
#include <cstdint>

#include "pdf/core/pdf_stream.h"

class PdfAsciiHexStream : public PdfFilterStream {
 public:
  explicit PdfAsciiHexStream(PdfStream* source) : PdfFilterStream(source) {}
  PdfStreamKind Kind() override { return PdfStreamKind::AsciiHex; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;
  // Passes false down where the base class passes true, so the filter nearest the stored data
  // decides: RunLength over ASCIIHex reports false, ASCIIHex over RunLength true.
  bool StoredAsBinary(bool) override { return source_->StoredAsBinary(false); }

 private:
  // The byte decoded by a peek and not yet read; -1 when there is none.
  int32_t lookAhead_ = -1;
  bool ended_ = false;
};

class PdfAscii85Stream : public PdfFilterStream {
 public:
  explicit PdfAscii85Stream(PdfStream* source) : PdfFilterStream(source) {}
  PdfStreamKind Kind() override { return PdfStreamKind::Ascii85; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;
  bool StoredAsBinary(bool) override { return source_->StoredAsBinary(false); }

 private:
  int32_t NextChar();

  int32_t group_[5] = {};
  // Decoded bytes of the current group; those from index_ up to count_ are still to be read.
  int32_t out_[4] = {};
  int32_t index_ = 0;
  int32_t count_ = 0;
  bool ended_ = false;
};

// Equals the longest run a length byte can announce, so Refill can fill the buffer without a
// bounds check.
constexpr int32_t kRunLengthBufferSize = 128;

class PdfRunLengthStream : public PdfFilterStream {
 public:
  explicit PdfRunLengthStream(PdfStream* source) : PdfFilterStream(source) {}
  PdfStreamKind Kind() override { return PdfStreamKind::RunLength; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;

 private:
  bool Refill();

  uint8_t buffer_[kRunLengthBufferSize];
  uint8_t* read_ = buffer_;
  uint8_t* end_ = buffer_;
  bool ended_ = false;
};
