#pragma once
// The LZWDecode filter: codes of 9 to 12 bits, most significant bit first,
// clear code 256, end code 257, and "EarlyChange" moving each width
// increase one code earlier. With a predictor its output goes through it.
#include <cstdint>

#include "pdf/core/pdf_predictor.h"
#include "pdf/core/pdf_stream.h"

constexpr int32_t kLzwTableSize = 4097;

struct LzwEntry {
  int32_t length;
  uint16_t head;  // code of the string without its last byte
  uint8_t tail;   // its last byte
};

class PdfLzwStream final : public PdfFilterStream {
 public:
  // predictor 1 builds no predictor. The string table is one heap block;
  // when it cannot be had the stream reads as empty.
  PdfLzwStream(PdfStream* source, int32_t predictor, int32_t columns, int32_t colors, int32_t bits,
               int32_t earlyChange);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::Lzw; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  int32_t ReadRawByte() override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;

 private:
  int32_t PeekRaw();
  int32_t ReadCode();
  bool DecodeNext();
  void ClearTable();

  PdfPredictor predictor_;
  bool hasPredictor_;
  int32_t earlyChange_;
  bool ended_ = true;
  uint32_t bitBuffer_ = 0;
  int32_t bitCount_ = 0;
  LzwEntry* table_ = nullptr;  // kLzwTableSize entries
  uint8_t* string_ = nullptr;  // kLzwTableSize bytes: the current string
  int32_t nextCode_ = 0;
  int32_t codeWidth_ = 0;
  int32_t previousCode_ = 0;
  int32_t stringLength_ = 0;
  int32_t stringIndex_ = 0;
  bool firstCode_ = true;
};
