#pragma once
// The FlateDecode filter: this layer's own inflater (zlib header, then
// stored, fixed and dynamic deflate blocks). Output comes in small pieces (a
// literal, one copy, or up to 32 KB of a stored block) drained by the reads.
#include <cstdint>

#include "pdf/core/pdf_predictor.h"
#include "pdf/core/pdf_stream.h"

constexpr int32_t kFlateWindowSize = 32768;
constexpr int32_t kFlateLiteralCodes = 288;
constexpr int32_t kFlateDistanceCodes = 30;

struct FlateCode {
  uint16_t length;
  uint16_t value;
};

struct FlateTable {
  FlateCode* entries;  // 2^maxLength of them; null when refused
  int32_t maxLength;
};

class PdfFlateStream final : public PdfFilterStream {
 public:
  // predictor 1 builds no predictor.
  PdfFlateStream(PdfStream* source, int32_t predictor, int32_t columns, int32_t colors, int32_t bits);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::Flate; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  // Whole decoded pieces at a time when no predictor follows.
  int32_t ReadBlock(uint8_t* out, int32_t n) override;
  int32_t ReadRawByte() override;
  PdfString* PsFilterText(int32_t, const char*) override { return nullptr; }

 private:
  int32_t PeekRaw();
  bool Step();
  bool StartBlock();
  bool ReadDynamicTables();
  int32_t ReadBits(int32_t n);
  int32_t ReadCode(const FlateTable* table);
  bool BuildTable(FlateTable* table, const int32_t* lengths, int32_t n);
  void FreeTables();
  void Fail();

  PdfPredictor predictor_;
  bool hasPredictor_;
  uint8_t* window_ = nullptr;
  int32_t index_ = 0;
  int32_t remain_ = 0;
  uint32_t bitBuffer_ = 0;
  int32_t bitCount_ = 0;
  int32_t codeLengths_[kFlateLiteralCodes + kFlateDistanceCodes];
  FlateTable literals_ = {nullptr, 0};
  FlateTable distances_ = {nullptr, 0};
  bool compressed_ = false;
  int32_t storedLeft_ = 0;
  bool endOfBlock_ = true;
  bool ended_ = true;
};
