#pragma once
// PNG (10-15) and TIFF (2) predictors between an LZW or Flate filter and its
// reader: rows are pulled through the owner's ReadRawByte and undone here.
#include <cstdint>

class PdfStream;

// Rows larger than this are refused (the filter then reads as empty).
constexpr int64_t kPdfPredictorMaxRow = 1 << 24;

class PdfPredictor {
 public:
  // Checks the parameters and allocates the row; see Ok.
  void Init(PdfStream* owner, int32_t predictor, int32_t width, int32_t components, int32_t bits);
  void Destroy();
  // False when the parameters or the row allocation were refused.
  bool Ok() const { return row_ != nullptr; }
  // Back to the first row (previous row zero).
  void Restart();
  int32_t ReadByte();
  int32_t PeekByte();

 private:
  bool FetchRow();
  void UndoTiff();

  PdfStream* owner_;
  int32_t predictor_;
  int32_t width_;
  int32_t components_;
  int32_t bits_;
  int32_t pixelBytes_;
  int32_t rowBytes_;
  uint8_t* row_;
  int32_t index_;
  bool ended_;
};
