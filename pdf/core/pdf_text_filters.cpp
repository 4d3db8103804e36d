/*
 * Decodes three simple encodings on demand, pulling from the source just enough for the next byte,
 * pair, group or run. In each filter PeekByte does or triggers the decoding and ReadByte consumes
 * the result, so both see the same data. Bytes already decoded are handed out before ended_ is
 * looked at, which is how the last group still reaches the reader after the end mark was seen.
 * Reset rewinds the source and drops whatever was held.
 */
#include "pdf/core/pdf_text_filters.h"

#include "runtime/base/characters.h"

namespace {

int32_t HexNibble(int32_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int32_t ReadNonSpace(PdfStream* s) {
  int32_t c;
  do c = s->ReadByte();
  while (c >= 0 && IsSpaceChar(uint8_t(c)));
  return c;
}

constexpr int32_t kHexEnd = '>';
constexpr int32_t kA85End = '~';
constexpr int32_t kA85Zero = 'z';
constexpr int32_t kA85Offset = 33;
constexpr int32_t kA85Pad = 'u';
constexpr int32_t kRunEnd = 128;

}  // namespace

// --- ASCIIHex -----------------------------------------------------------

void PdfAsciiHexStream::Reset() {
  source_->Reset();
  lookAhead_ = -1;
  ended_ = false;
}

int32_t PdfAsciiHexStream::PeekByte() {
  if (lookAhead_ >= 0) return lookAhead_;
  if (ended_) return -1;
  int32_t c1 = ReadNonSpace(source_);
  if (c1 == kHexEnd) {
    ended_ = true;
    return -1;
  }
  int32_t c2 = c1 < 0 ? -1 : ReadNonSpace(source_);
  // An odd number of digits is completed with 0: in "4A7>" the first pair gives 0x4A and the lone
  // 7 gives 0x70.
  if (c2 == kHexEnd) {
    ended_ = true;
    c2 = '0';
  }
  int32_t value;
  if (c1 < 0) {
    ended_ = true;
    value = 0;
  } else {
    int32_t high = HexNibble(c1);
    if (high < 0) high = 0;
    if (c2 < 0) {
      ended_ = true;
      value = 0;
    } else {
      int32_t low = HexNibble(c2);
      // A character that is no hex digit counts as 0 here, as for the high digit above, so bad
      // input does not shift the pairs that follow.
      value = high << 4 | (low < 0 ? 0 : low);
    }
  }
  lookAhead_ = value;
  return value;
}

int32_t PdfAsciiHexStream::ReadByte() {
  int32_t c = PeekByte();
  lookAhead_ = -1;
  return c;
}

PdfString* PdfAsciiHexStream::PsFilterText(int32_t level, const char* indent) {
  return ChainText(level, indent, "/ASCIIHexDecode filter\n");
}

// --- ASCII85 ------------------------------------------------------------

void PdfAscii85Stream::Reset() {
  source_->Reset();
  index_ = 0;
  count_ = 0;
  ended_ = false;
}

int32_t PdfAscii85Stream::NextChar() {
  int32_t c;
  do c = source_->ReadByte();
  while (c == '\r' || c == '\n');
  return c;
}

int32_t PdfAscii85Stream::PeekByte() {
  if (index_ < count_) return out_[index_];
  if (ended_) return -1;
  index_ = 0;
  int32_t c = NextChar();
  // The end mark is recognised by its first character, "~"; what follows it stays unread in the
  // source.
  if (c == kA85End || c < 0) {
    ended_ = true;
    count_ = 0;
    return -1;
  }
  // The short form for four zero bytes counts only at the start of a group; inside one, "z" is
  // taken like other characters.
  if (c == kA85Zero) {
    out_[0] = out_[1] = out_[2] = out_[3] = 0;
    count_ = 4;
    return out_[0];
  }
  group_[0] = c;
  int32_t k = 1;
  for (; k < 5; k++) {
    c = NextChar();
    if (c == kA85End || c < 0) break;
    group_[k] = c;
  }
  // A final group of one character still yields one byte.
  count_ = k > 1 ? k - 1 : 1;
  if (k < 5) {
    // The pad stands for digit 84, the highest, so that cutting off the low bytes leaves the right
    // high ones. "5l" has digits 20 and 75 and becomes 1090685999, whose top byte is 65, the
    // letter A; padding with digit 0 would give 64.
    for (int32_t i = k; i < 5; i++) group_[i] = kA85Pad;
    ended_ = true;
  }
  uint32_t value = 0;
  for (int32_t i = 0; i < 5; i++) value = value * 85 + uint32_t(group_[i] - kA85Offset);
  // All four bytes are written, highest first, but count_ limits how many a short group hands out.
  for (int32_t i = 0; i < 4; i++) out_[i] = int32_t((value >> (24 - 8 * i)) & 0xFF);
  return out_[0];
}

int32_t PdfAscii85Stream::ReadByte() {
  int32_t c = PeekByte();
  if (c >= 0) index_++;
  return c;
}

PdfString* PdfAscii85Stream::PsFilterText(int32_t level, const char* indent) {
  return ChainText(level, indent, "/ASCII85Decode filter\n");
}

// --- RunLength ----------------------------------------------------------

void PdfRunLengthStream::Reset() {
  source_->Reset();
  read_ = end_ = buffer_;
  ended_ = false;
}

bool PdfRunLengthStream::Refill() {
  if (ended_) return false;
  int32_t length = source_->ReadByte();
  if (length == kRunEnd || length < 0) {
    ended_ = true;
    return false;
  }
  int32_t n;
  if (length < kRunEnd) {
    // Lengths 0 to 127 announce 1 to 128 literal bytes, so 4 means that five bytes follow.
    n = length + 1;
    for (int32_t i = 0; i < n; i++) buffer_[i] = uint8_t(source_->ReadByte());
  } else {
    // Lengths 129 to 255 repeat the next byte 128 down to 2 times; 254 gives three copies.
    n = 257 - length;
    uint8_t byte = uint8_t(source_->ReadByte());
    for (int32_t i = 0; i < n; i++) buffer_[i] = byte;
  }
  read_ = buffer_;
  end_ = buffer_ + n;
  return true;
}

int32_t PdfRunLengthStream::ReadByte() {
  if (read_ >= end_ && !Refill()) return -1;
  return *read_++;
}

int32_t PdfRunLengthStream::PeekByte() {
  if (read_ >= end_ && !Refill()) return -1;
  return *read_;
}

PdfString* PdfRunLengthStream::PsFilterText(int32_t level, const char* indent) {
  return ChainText(level, indent, "/RunLengthDecode filter\n");
}
