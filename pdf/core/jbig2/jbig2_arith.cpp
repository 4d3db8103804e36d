#include "pdf/core/jbig2/jbig2_arith.h"

#include <cstring>

#include "pdf/core/jbig2/jbig2_input.h"
#include "runtime/memory/heap.h"

namespace {

// T.88 Table E.1: Qe, NMPS, NLPS, SWITCH.
struct QeEntry {
  uint16_t qe;
  uint8_t nmps;
  uint8_t nlps;
  uint8_t switchMps;
};

constexpr QeEntry kQeTable[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

constexpr int32_t kQeStates = 47;

}  // namespace

PdfJbig2ContextStates::~PdfJbig2ContextStates() { MemFree(states); }

bool PdfJbig2ContextStates::Reset(int32_t newBits) {
  if (newBits != bits || !states) {
    MemFree(states);
    states = nullptr;
    // At most 2^16 contexts here (generic template 0) and 2^(code length + 1)
    // for IAID, whose code length the callers keep at or below 30.
    states = static_cast<uint8_t*>(MemAlloc(size_t(1) << newBits));
    bits = newBits;
  }
  if (!states) return false;
  std::memset(states, 0, size_t(1) << bits);
  return true;
}

bool PdfJbig2ContextStates::CopyFrom(const PdfJbig2ContextStates& other) {
  if (other.bits < 0 || !other.states) return false;
  if (!Reset(other.bits)) return false;
  std::memcpy(states, other.states, Count());
  return true;
}

int PdfJbig2ArithDecoder::NextByte() {
  int b = input_->ReadByte();
  return b < 0 ? 0xFF : b;
}

void PdfJbig2ArithDecoder::Start() {
  decisionsPastEnd_ = 0;
  b_ = uint32_t(NextByte());
  b1_ = uint32_t(NextByte());
  c_ = (b_ ^ 0xFF) << 16;
  ByteIn();
  c_ <<= 7;
  ct_ -= 7;
  a_ = 0x80000000u;
}

void PdfJbig2ArithDecoder::ByteIn() {
  if (b_ == 0xFF) {
    if (b1_ > 0x8F) {
      // A marker: the data of this decoder ended; it goes on with 1 bits.
      input_->NoteReadPastEnd();
      ct_ = 8;
    } else {
      b_ = b1_;
      b1_ = uint32_t(NextByte());
      c_ = c_ + 0xFE00 - (b_ << 9);
      ct_ = 7;
    }
  } else {
    b_ = b1_;
    b1_ = uint32_t(NextByte());
    c_ = c_ + 0xFF00 - (b_ << 8);
    ct_ = 8;
  }
}

int PdfJbig2ArithDecoder::DecodeBit(uint8_t* state) {
  if (input_->PastEnd() && ++decisionsPastEnd_ > kJbig2DecisionsPastEnd) input_->MarkStarved();
  int32_t index = *state >> 1;
  int mps = *state & 1;
  if (index >= kQeStates) index = kQeStates - 1;
  const QeEntry& entry = kQeTable[index];
  uint32_t qe = uint32_t(entry.qe) << 16;
  int d;
  a_ -= qe;
  if (c_ < a_) {
    if (a_ & 0x80000000u) return mps;
    // MPS exchange.
    if (a_ < qe) {
      d = 1 - mps;
      if (entry.switchMps) mps = 1 - mps;
      *state = uint8_t(entry.nlps << 1 | mps);
    } else {
      d = mps;
      *state = uint8_t(entry.nmps << 1 | mps);
    }
  } else {
    c_ -= a_;
    // LPS exchange.
    if (a_ < qe) {
      d = mps;
      *state = uint8_t(entry.nmps << 1 | mps);
    } else {
      d = 1 - mps;
      if (entry.switchMps) mps = 1 - mps;
      *state = uint8_t(entry.nlps << 1 | mps);
    }
    a_ = qe;
  }
  do {
    if (ct_ == 0) ByteIn();
    a_ <<= 1;
    c_ <<= 1;
    --ct_;
  } while (!(a_ & 0x80000000u));
  return d;
}

bool PdfJbig2ArithDecoder::DecodeInt(PdfJbig2ContextStates* stats, int32_t* value) {
  uint32_t prev = 1;
  auto bit = [&]() {
    int d = DecodeBit(&stats->states[prev]);
    prev = prev < 256 ? (prev << 1 | uint32_t(d)) : (((prev << 1 | uint32_t(d)) & 511) | 256);
    return uint32_t(d);
  };
  // T.88 Table A.1: prefix bits, value bits, offset.
  static constexpr struct {
    int32_t bits;
    uint32_t offset;
  } kRanges[6] = {{2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436}};
  uint32_t sign = bit();
  int range = 0;
  while (range < 5 && bit()) ++range;
  uint32_t v = 0;
  for (int32_t i = 0; i < kRanges[range].bits; ++i) v = v << 1 | bit();
  // Arithmetic on 64 bits: the 32-bit range plus its offset passes 2^32.
  int64_t magnitude = int64_t(v) + kRanges[range].offset;
  if (sign && magnitude == 0) return false;
  if (magnitude > INT32_MAX) magnitude = INT32_MAX;
  *value = int32_t(sign ? -magnitude : magnitude);
  return true;
}

uint32_t PdfJbig2ArithDecoder::DecodeIaid(PdfJbig2ContextStates* stats, int32_t codeLength) {
  uint32_t prev = 1;
  for (int32_t i = 0; i < codeLength; ++i) prev = prev << 1 | uint32_t(DecodeBit(&stats->states[prev]));
  return prev - (uint32_t(1) << codeLength);
}
