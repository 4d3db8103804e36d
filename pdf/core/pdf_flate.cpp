/*
 * Inflates a zlib stream on demand, one piece at a time, into a 32 KB ring that serves as both
 * output buffer and copy history. Reset checks the two header bytes; reads then go through
 * PeekRaw, which calls Step while no decoded bytes are pending, and Step calls StartBlock when the
 * previous block is finished. index_ and remain_ mark the pending bytes, and Step may run only
 * when remain_ is 0, because it writes at index_. Bits are taken lowest first from bitBuffer_.
 * Errors go to Fail, after which reads return -1 until the next Reset.
 */
#include "pdf/core/pdf_flate.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kWindowMask = kFlateWindowSize - 1;
constexpr int32_t kMaxCodeLength = 15;
constexpr int32_t kCodeLengthCodes = 19;
constexpr int32_t kEndOfBlock = 256;
constexpr int32_t kFirstLengthCode = 257;
constexpr int32_t kMethodDeflate = 8;
constexpr int32_t kPresetDictionary = 0x20;
constexpr int32_t kNoPredictor = 1;

constexpr int32_t kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                         11, 4,  12, 3, 13, 2, 14, 1, 15};
// Rows are picked by symbol minus 257: symbol 265 is row 8, base 11 with one extra bit, so it
// means a length of 11 or 12.
constexpr int32_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int32_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int32_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                       33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int32_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

enum BlockType { kStored = 0, kFixed = 1, kDynamic = 2 };

}  // namespace

PdfFlateStream::PdfFlateStream(PdfStream* source, int32_t predictor, int32_t columns,
                               int32_t colors, int32_t bits)
    : PdfFilterStream(source), hasPredictor_(predictor != kNoPredictor) {
  if (hasPredictor_) predictor_.Init(this, predictor, columns, colors, bits);
}

void PdfFlateStream::Destroy(int32_t flags) {
  if (hasPredictor_) predictor_.Destroy();
  FreeTables();
  MemFree(window_);
  window_ = nullptr;
  PdfFilterStream::Destroy(flags);
}

// Nulling the pointers lets StartBlock and Destroy both call this without freeing a table twice,
// and makes ReadCode refuse until a new table is built.
void PdfFlateStream::FreeTables() {
  MemFree(literals_.entries);
  MemFree(distances_.entries);
  literals_ = {nullptr, 0};
  distances_ = {nullptr, 0};
}

void PdfFlateStream::Reset() {
  source_->Reset();
  index_ = 0;
  remain_ = 0;
  bitBuffer_ = 0;
  bitCount_ = 0;
  compressed_ = false;
  endOfBlock_ = true;
  // The stream counts as finished until the header passes, so a short or rejected header reads as
  // empty data.
  ended_ = true;
  // Copies from before the first byte read as zeros on every pass, never as
  // bytes of an earlier pass or of whatever the heap held.
  if (window_) std::memset(window_, 0, kFlateWindowSize);
  if (hasPredictor_) predictor_.Restart();
  int32_t cmf = source_->ReadByte();
  int32_t flg = source_->ReadByte();
  if (cmf < 0 || flg < 0) return;
  // For example 0x78 0x9C passes: the low nibble is 8, 0x789C is 30876 = 31 x 996, and bit 0x20 is
  // clear.
  if ((cmf & 0x0F) != kMethodDeflate || (cmf * 256 + flg) % 31 != 0 || (flg & kPresetDictionary))
    return;
  ended_ = false;
}

void PdfFlateStream::Fail() {
  ended_ = true;
  endOfBlock_ = true;
  remain_ = 0;
}

// Returns the next n bits, or -1 when the source ends first. Asking for 0 bits reads nothing and
// returns 0, which the length and distance codes without extra bits rely on.
int32_t PdfFlateStream::ReadBits(int32_t n) {
  while (bitCount_ < n) {
    int32_t c = source_->ReadByte();
    if (c < 0) return -1;
    bitBuffer_ |= uint32_t(c) << bitCount_;
    bitCount_ += 8;
  }
  int32_t value = int32_t(bitBuffer_ & ((1u << n) - 1));
  bitBuffer_ >>= n;
  bitCount_ -= n;
  return value;
}

int32_t PdfFlateStream::ReadCode(const FlateTable* table) {
  if (!table->entries) return -1;
  // Near the end of the data fewer than maxLength bits may be left; a code then counts only if its
  // own length fits in bitCount_.
  while (bitCount_ < table->maxLength) {
    int32_t c = source_->ReadByte();
    if (c < 0) break;
    bitBuffer_ |= uint32_t(c) << bitCount_;
    bitCount_ += 8;
  }
  if (bitCount_ == 0) return -1;
  const FlateCode& code = table->entries[bitBuffer_ & ((1u << table->maxLength) - 1)];
  if (code.length == 0 || code.length > bitCount_) return -1;
  bitBuffer_ >>= code.length;
  bitCount_ -= code.length;
  return code.value;
}

// Gives out codes in order of length, then symbol, and fills a table indexed by the next maxLength
// input bits. Lengths {2, 1, 3, 3} give symbol 1 the code 0, symbol 0 the code 10, and symbols 2
// and 3 the codes 110 and 111.
bool PdfFlateStream::BuildTable(FlateTable* table, const int32_t* lengths, int32_t n) {
  int32_t maxLength = 0;
  for (int32_t i = 0; i < n; i++) {
    if (lengths[i] < 0 || lengths[i] > kMaxCodeLength) return false;  // bounds the table
    if (lengths[i] > maxLength) maxLength = lengths[i];
  }
  int32_t size = 1 << maxLength;
  table->maxLength = maxLength;
  table->entries = static_cast<FlateCode*>(MemNew(sizeof(FlateCode) * size_t(size)));
  if (!table->entries) return false;
  std::memset(table->entries, 0, sizeof(FlateCode) * size_t(size));
  uint32_t code = 0;
  for (int32_t length = 1; length <= maxLength; length++) {
    for (int32_t symbol = 0; symbol < n; symbol++) {
      if (lengths[symbol] != length) continue;
      uint32_t reversed = 0;
      // Input bits arrive lowest first while codes are assigned highest first, so the code is
      // mirrored, then repeated for every value of the bits above it: 10 becomes 01 and, with
      // maxLength 3, fills slots 1 and 5.
      for (int32_t b = 0; b < length; b++) reversed |= ((code >> b) & 1) << (length - 1 - b);
      for (uint32_t at = reversed; at < uint32_t(size); at += 1u << length)
        table->entries[at] = {uint16_t(length), uint16_t(symbol)};
      code++;
    }
    code <<= 1;
  }
  return true;
}

bool PdfFlateStream::ReadDynamicTables() {
  int32_t hlit = ReadBits(5), hdist = ReadBits(5), hclen = ReadBits(4);
  if (hlit < 0 || hdist < 0 || hclen < 0) return false;
  int32_t literalCount = hlit + kFirstLengthCode, distanceCount = hdist + 1;
  if (literalCount > kFlateLiteralCodes || distanceCount > kFlateDistanceCodes ||
      hclen + 4 > kCodeLengthCodes)
    return false;
  int32_t lengthLengths[kCodeLengthCodes] = {};
  for (int32_t i = 0; i < hclen + 4; i++) {
    int32_t v = ReadBits(3);
    if (v < 0) return false;
    lengthLengths[kCodeLengthOrder[i]] = v;
  }
  FlateTable lengthTable = {nullptr, 0};
  if (!BuildTable(&lengthTable, lengthLengths, kCodeLengthCodes)) return false;
  int32_t total = literalCount + distanceCount;
  int32_t previous = 0;
  bool good = true;
  // Literal and distance lengths form one sequence, so a repeat may run from the first set into
  // the second. Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
  // writes 11 to 138.
  for (int32_t i = 0; i < total && good;) {
    int32_t symbol = ReadCode(&lengthTable);
    int32_t repeat = 0, value = 0;
    if (symbol < 0) {
      good = false;
    } else if (symbol < 16) {
      codeLengths_[i++] = previous = symbol;
      continue;
    } else if (symbol == 16) {
      int32_t extra = ReadBits(2);
      repeat = 3 + extra;
      value = previous;
      good = extra >= 0;
    } else if (symbol == 17) {
      int32_t extra = ReadBits(3);
      repeat = 3 + extra;
      previous = 0;
      good = extra >= 0;
    } else {
      int32_t extra = ReadBits(7);
      repeat = 11 + extra;
      previous = 0;
      good = extra >= 0;
    }
    if (!good || i + repeat > total) {
      good = false;
      break;
    }
    while (repeat-- > 0) codeLengths_[i++] = value;
  }
  MemFree(lengthTable.entries);
  if (!good) return false;
  BuildTable(&literals_, codeLengths_, literalCount);
  BuildTable(&distances_, codeLengths_ + literalCount, distanceCount);
  return true;
}

bool PdfFlateStream::StartBlock() {
  FreeTables();
  int32_t header = ReadBits(3);
  // Bit 0 marks the last block and the next two bits give its type: header 5 is a final dynamic
  // block. ended_ is set as that block begins, so reading goes on until endOfBlock_ is set as
  // well.
  if (header < 0 || (header & 1)) ended_ = true;
  int32_t type = header < 0 ? -1 : header >> 1;
  if (type == kStored) {
    // Stored data starts on a byte boundary. At most two whole bytes remain buffered after the
    // drop, and the four bytes read next use them up, so Step can take the data straight from
    // source_.
    int32_t drop = bitCount_ % 8;
    bitBuffer_ >>= drop;
    bitCount_ -= drop;
    int32_t bytes[4];
    for (int32_t& b : bytes) {
      b = ReadBits(8);
      if (b < 0) {
        Fail();
        return false;
      }
    }
    storedLeft_ = bytes[0] | bytes[1] << 8;
    compressed_ = false;
  } else if (type == kFixed) {
    int32_t i = 0;
    for (; i < 144; i++) codeLengths_[i] = 8;
    for (; i < 256; i++) codeLengths_[i] = 9;
    for (; i < 280; i++) codeLengths_[i] = 7;
    for (; i < kFlateLiteralCodes; i++) codeLengths_[i] = 8;
    BuildTable(&literals_, codeLengths_, kFlateLiteralCodes);
    int32_t distanceLengths[kFlateDistanceCodes];
    for (int32_t& l : distanceLengths) l = 5;
    BuildTable(&distances_, distanceLengths, kFlateDistanceCodes);
    compressed_ = true;
  } else if (type == kDynamic && ReadDynamicTables()) {
    compressed_ = true;
  } else {
    Fail();
    return false;
  }
  endOfBlock_ = false;
  return true;
}

bool PdfFlateStream::Step() {
  if (endOfBlock_ && !StartBlock()) return false;
  if (!window_) {
    window_ = static_cast<uint8_t*>(MemNew(kFlateWindowSize));
    if (!window_) {
      Fail();
      return false;
    }
    std::memset(window_, 0, kFlateWindowSize);
  }
  if (compressed_) {
    int32_t symbol = ReadCode(&literals_);
    if (symbol < 0) {
      Fail();
      return false;
    }
    if (symbol < kEndOfBlock) {
      window_[index_] = uint8_t(symbol);
      remain_ = 1;
      return true;
    }
    if (symbol == kEndOfBlock) {
      endOfBlock_ = true;
      remain_ = 0;
      return true;
    }
    int32_t code = symbol - kFirstLengthCode;
    int32_t length = 0;
    if (code < 29) {
      int32_t extra = ReadBits(kLengthExtra[code]);
      if (extra < 0) {
        Fail();
        return false;
      }
      length = kLengthBase[code] + extra;
    }
    int32_t distanceCode = ReadCode(&distances_);
    if (distanceCode < 0 || distanceCode >= kFlateDistanceCodes) {
      Fail();
      return false;
    }
    int32_t extra = ReadBits(kDistanceExtra[distanceCode]);
    if (extra < 0) {
      Fail();
      return false;
    }
    int32_t distance = kDistanceBase[distanceCode] + extra;
    // Goes byte by byte because source and target may overlap: distance 1 and length 5 repeats the
    // last byte five times. The mask also wraps negative positions, so -1 becomes 32767.
    for (int32_t k = 0; k < length; k++)
      window_[(index_ + k) & kWindowMask] = window_[(index_ + k - distance) & kWindowMask];
    remain_ = length;
    return true;
  }
  int32_t want = storedLeft_ < kFlateWindowSize ? storedLeft_ : kFlateWindowSize;
  int32_t got = 0;
  while (got < want) {
    int32_t c = source_->ReadByte();
    if (c < 0) {
      // Bytes read before the source ran out are still handed on; with both flags set, PeekRaw
      // returns -1 once they are used.
      ended_ = true;
      endOfBlock_ = true;
      break;
    }
    window_[(index_ + got) & kWindowMask] = uint8_t(c);
    got++;
  }
  remain_ = got;
  storedLeft_ -= want;
  if (storedLeft_ == 0) endOfBlock_ = true;
  return true;
}

int32_t PdfFlateStream::PeekRaw() {
  if (remain_ > 0) return window_[index_];
  // A step can succeed with no output, as at an end-of-block code or an empty stored block, hence
  // the loop.
  while (remain_ == 0) {
    if (endOfBlock_ && ended_) return -1;
    if (!Step()) return -1;
  }
  return window_[index_];
}

int32_t PdfFlateStream::ReadRawByte() {
  int32_t c = PeekRaw();
  if (c >= 0) {
    index_ = (index_ + 1) & kWindowMask;
    remain_--;
  }
  return c;
}

int32_t PdfFlateStream::ReadByte() {
  if (hasPredictor_) return predictor_.ReadByte();
  return ReadRawByte();
}

int32_t PdfFlateStream::ReadBlock(uint8_t* out, int32_t n) {
  if (hasPredictor_) return PdfFilterStream::ReadBlock(out, n);
  int32_t got = 0;
  while (got < n && PeekRaw() >= 0) {
    // The decoded piece, up to the window's end.
    int32_t take = remain_ < n - got ? remain_ : n - got;
    // memcpy cannot wrap: with index_ 32760 and 100 bytes pending, 8 are copied here and the other
    // 92 from position 0 on the next turn.
    if (take > kFlateWindowSize - index_) take = kFlateWindowSize - index_;
    std::memcpy(out + got, window_ + index_, size_t(take));
    got += take;
    index_ = (index_ + take) & kWindowMask;
    remain_ -= take;
  }
  return got;
}

int32_t PdfFlateStream::PeekByte() {
  if (hasPredictor_) return predictor_.PeekByte();
  return PeekRaw();
}
