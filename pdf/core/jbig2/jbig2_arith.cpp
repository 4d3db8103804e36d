#include "pdf/core/jbig2/jbig2_arith.h"

#include <cstring>

#include "pdf/core/jbig2/jbig2_input.h"
#include "runtime/memory/heap.h"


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
