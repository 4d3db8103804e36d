#pragma once
// The MQ arithmetic decoder (T.88 Annex E), its context statistics, and the
// integer and symbol-number procedures built on it (T.88 Annex A).
#include <cstdint>

#include "pdf/core/jbig2/jbig2_input.h"

// One byte per context: (probability-state index << 1) | MPS.
struct PdfJbig2ContextStates {
  PdfJbig2ContextStates() = default;
  ~PdfJbig2ContextStates();
  PdfJbig2ContextStates(const PdfJbig2ContextStates&) = delete;
  PdfJbig2ContextStates& operator=(const PdfJbig2ContextStates&) = delete;

  // 2^bits contexts, all 0; the block is reallocated only when the size
  // changes. False when the heap refused the block (there are then no
  // contexts and nothing may be decoded with them).
  bool Reset(int32_t bits);
  // Takes other's size and contents; false as for Reset.
  bool CopyFrom(const PdfJbig2ContextStates& other);
  uint32_t Count() const { return bits < 0 ? 0 : uint32_t(1) << bits; }

  int32_t bits = -1;
  uint8_t* states = nullptr;
};

// Integer statistics of the thirteen integer procedures: 512 contexts each.
constexpr int32_t kJbig2IntegerContextBits = 9;

// Decisions the decoder makes once it has reached the end of its data before
// it declares the input starved. Valid data needs far fewer: the decoder
// reads about four bytes ahead, and a bit carries at most 2^15 decisions in
// the most skewed state (2^20 for 32 bits).
constexpr uint32_t kJbig2DecisionsPastEnd = 1u << 22;

class PdfJbig2ArithDecoder {
 public:
  void SetInput(Jbig2Input* input) { input_ = input; }
  // INITDEC on the input's current position.
  void Start();
  int DecodeBit(uint8_t* state);
  int DecodeBit(PdfJbig2ContextStates* stats, uint32_t context) { return DecodeBit(&stats->states[context]); }
  // Integer procedure with its statistics (Reset to kJbig2IntegerContextBits);
  // false for out-of-band.
  bool DecodeInt(PdfJbig2ContextStates* stats, int32_t* value);
  // IAID: a symbol number of codeLength bits (stats sized codeLength + 1).
  uint32_t DecodeIaid(PdfJbig2ContextStates* stats, int32_t codeLength);

 private:
  void ByteIn();
  int NextByte();

  Jbig2Input* input_ = nullptr;
  uint32_t b_ = 0;
  uint32_t b1_ = 0;
  uint32_t c_ = 0;
  uint32_t a_ = 0;
  int32_t ct_ = 0;
  uint32_t decisionsPastEnd_ = 0;
};

// T.88 Table E.1: Qe, NMPS, NLPS, SWITCH.
struct Jbig2QeEntry {
  uint16_t qe;
  uint8_t nmps;
  uint8_t nlps;
  uint8_t switchMps;
};

inline constexpr Jbig2QeEntry kJbig2QeTable[47] = {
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

inline constexpr int32_t kJbig2QeStates = 47;

// Decodes one decision in a context (T.88 E.3.2): inline, as every
// pixel of an arithmetic-coded region passes here.
inline int PdfJbig2ArithDecoder::DecodeBit(uint8_t* state) {
  if (input_->PastEnd() && ++decisionsPastEnd_ > kJbig2DecisionsPastEnd) input_->MarkStarved();
  int32_t index = *state >> 1;
  int mps = *state & 1;
  if (index >= kJbig2QeStates) index = kJbig2QeStates - 1;
  const Jbig2QeEntry& entry = kJbig2QeTable[index];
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
