#pragma once
// The MQ arithmetic decoder (T.88 Annex E), its context statistics, and the
// integer and symbol-number procedures built on it (T.88 Annex A).
#include <cstdint>

class Jbig2Input;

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
