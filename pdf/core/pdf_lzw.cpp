/*
 * Decodes LZW data one string at a time and serves it byte by byte. DecodeNext reads a code,
 * expands it into string_ and adds a table entry made from the previous string; PeekRaw calls it
 * whenever the current string is used up. Reset must come before reading, since ended_ starts out
 * true. With a predictor, ReadByte and PeekByte go through it, while ReadRawByte still gives the
 * undecorated LZW output.
 */
#include "pdf/core/pdf_lzw.h"

#include <cstring>

#include "pdf/core/pdf_string.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kClearCode = 256;
constexpr int32_t kEndCode = 257;
constexpr int32_t kFirstFreeCode = 258;
constexpr int32_t kLastCode = 4096;
constexpr int32_t kStartWidth = 9;
constexpr int32_t kNoPredictor = 1;

}  // namespace

PdfLzwStream::PdfLzwStream(PdfStream* source, int32_t predictor, int32_t columns, int32_t colors,
                           int32_t bits, int32_t earlyChange)
    : PdfFilterStream(source), hasPredictor_(predictor != kNoPredictor), earlyChange_(earlyChange) {
  if (hasPredictor_) predictor_.Init(this, predictor, columns, colors, bits);
  table_ = static_cast<LzwEntry*>(MemAlloc(sizeof(LzwEntry) * kLzwTableSize));
  string_ = static_cast<uint8_t*>(MemAlloc(kLzwTableSize));
  if (table_) {
    // The one-byte strings never change; walks through the table end there.
    for (int32_t c = 0; c < kClearCode; c++) table_[c] = {1, 0, uint8_t(c)};
  }
  ClearTable();
}

void PdfLzwStream::Destroy(int32_t flags) {
  if (hasPredictor_) predictor_.Destroy();
  MemFree(table_);
  MemFree(string_);
  table_ = nullptr;
  string_ = nullptr;
  PdfFilterStream::Destroy(flags);
}

void PdfLzwStream::ClearTable() {
  nextCode_ = kFirstFreeCode;
  codeWidth_ = kStartWidth;
  stringLength_ = 0;
  stringIndex_ = 0;
  firstCode_ = true;
}

void PdfLzwStream::Reset() {
  source_->Reset();
  // A failed allocation in the constructor turns into an immediate end of data, so DecodeNext
  // never touches a null table.
  ended_ = !table_ || !string_;
  bitBuffer_ = 0;
  bitCount_ = 0;
  ClearTable();
  if (hasPredictor_) predictor_.Restart();
}

int32_t PdfLzwStream::ReadCode() {
  while (bitCount_ < codeWidth_) {
    int32_t c = source_->ReadByte();
    if (c < 0) return -1;
    bitBuffer_ = (bitBuffer_ << 8) | uint32_t(c);
    bitCount_ += 8;
  }
  bitCount_ -= codeWidth_;
  // Takes the oldest bits and keeps the rest for the next call. At width 9, bytes 0x80 0x0B give
  // code 256 with 7 bits left over.
  return int32_t((bitBuffer_ >> bitCount_) & ((1u << codeWidth_) - 1));
}

bool PdfLzwStream::DecodeNext() {
  if (ended_) return false;
  int32_t code = ReadCode();
  // Several clear codes may follow one another, and each resets the width before the next code is
  // read.
  while (code == kClearCode) {
    ClearTable();
    code = ReadCode();
  }
  if (code < 0 || code == kEndCode) {
    ended_ = true;
    return false;
  }
  // The table is full without a clear code having arrived; starting over keeps nextCode_ inside
  // the array.
  if (nextCode_ > kLastCode) ClearTable();
  // Measured before string_ changes: the new entry is the previous string plus one byte.
  int32_t entryLength = stringLength_ + 1;
  if (code < kClearCode) {
    string_[0] = uint8_t(code);
    stringLength_ = 1;
  } else if (code < nextCode_) {
    int32_t length = table_[code].length;
    int32_t walk = code;
    // Entries link backwards from last byte to first, so the buffer is filled from its end.
    for (int32_t i = length - 1; i >= 0; i--) {
      string_[i] = table_[walk].tail;
      walk = table_[walk].head;
    }
    stringLength_ = length;
  } else if (code == nextCode_ && stringLength_ > 0 && stringLength_ < kLzwTableSize) {
    // The previous string followed by its own first byte; it is still in
    // the buffer.
    string_[stringLength_] = string_[0];
    stringLength_++;
  } else {
    ended_ = true;
    return false;
  }
  if (firstCode_) {
    firstCode_ = false;
  } else {
    // The first code after a clear has no predecessor and adds nothing. Codes 65, 258 then give
    // "A" and "AA", with entry 258 holding length 2, head 65 and tail 'A'.
    table_[nextCode_] = {entryLength, uint16_t(previousCode_), string_[0]};
    nextCode_++;
    // With earlyChange_ 1 the width becomes 10 once nextCode_ is 511; with 0, at 512.
    int32_t reach = nextCode_ + earlyChange_;
    if (reach == 512) codeWidth_ = 10;
    else if (reach == 1024) codeWidth_ = 11;
    else if (reach == 2048) codeWidth_ = 12;
  }
  previousCode_ = code;
  stringIndex_ = 0;
  return true;
}

int32_t PdfLzwStream::PeekRaw() {
  while (stringIndex_ >= stringLength_)
    if (!DecodeNext()) return -1;
  return string_[stringIndex_];
}

int32_t PdfLzwStream::ReadRawByte() {
  int32_t c = PeekRaw();
  if (c >= 0) stringIndex_++;
  return c;
}

int32_t PdfLzwStream::ReadByte() {
  if (hasPredictor_) return predictor_.ReadByte();
  return ReadRawByte();
}

int32_t PdfLzwStream::PeekByte() {
  if (hasPredictor_) return predictor_.PeekByte();
  return PeekRaw();
}

PdfString* PdfLzwStream::PsFilterText(int32_t level, const char* indent) {
  if (hasPredictor_) return nullptr;
  return ChainText(level, indent,
                   earlyChange_ == 0 ? "<< /EarlyChange 0 >> /LZWDecode filter\n"
                                     : "<< >> /LZWDecode filter\n");
}
