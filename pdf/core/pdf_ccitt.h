#pragma once
// The CCITTFaxDecode filter: Group 3 one-dimensional (K = 0), mixed
// one- and two-dimensional (K > 0, a tag bit after each end-of-line code)
// and Group 4 (K < 0). Rows come out 8 pixels a byte, most significant bit
// first, 1 for white unless "BlackIs1", each row padded to a whole byte.
#include <cstdint>

#include "pdf/core/pdf_stream.h"

// Widest row the filter decodes; wider ones (and Columns below 1) read as
// empty. Changing elements are 32-bit, so this is a memory bound only.
constexpr int32_t kCcittMaxColumns = 65536;

struct PdfCcittParams {
  int32_t k = 0;
  bool endOfLine = false;
  bool encodedByteAlign = false;
  int32_t columns = 1728;
  int32_t rows = 0;
  bool endOfBlock = true;
  bool blackIs1 = false;
};

class PdfCcittFaxStream final : public PdfFilterStream {
 public:
  PdfCcittFaxStream(PdfStream* source, const PdfCcittParams& params);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::CcittFax; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  // Bytes inside one run are filled together.
  int32_t ReadBlock(uint8_t* out, int32_t n) override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;

 private:
  int32_t LookBits(int32_t n);
  void ConsumeBits(int32_t n);
  int32_t ReadRun(bool black);
  int32_t ReadMode();
  // Appends a changing element, kept between position and Columns; the
  // last slot of the line always takes Columns, so hostile codes cannot
  // run past the line.
  void StoreElement(int32_t value);
  bool DecodeTwoDimensionalRow();
  void DecodeOneDimensionalRow();
  void FinishRow();
  void AdvanceB1(int32_t element);
  int32_t NextByte();
  // Decodes the next row for delivery; false at the end of the data.
  bool StartRow();
  // The next byte of the row being delivered (one that has bits left).
  int32_t BuildByte();
  // Steps to the next changing element once a run is delivered.
  void EndRun();
  void StartDelivery();

  PdfCcittParams params_;
  bool ended_ = true;
  bool nextTwoDimensional_ = false;
  int32_t rowCount_ = 0;
  uint32_t bitBuffer_ = 0;
  int32_t bitCount_ = 0;
  int32_t* coding_ = nullptr;     // columns + 2 changing elements
  int32_t* reference_ = nullptr;  // columns + 3
  int32_t a0_ = 0;
  int32_t b1_ = 0;
  int32_t position_ = 0;
  int32_t runBits_ = 0;
  int32_t pending_ = -1;
};
