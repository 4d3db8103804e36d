#include "pdf/core/pdf_predictor.h"

#include <cstdlib>
#include <cstring>

#include "pdf/core/pdf_stream.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kTiffPredictor = 2;
constexpr int32_t kFirstPngPredictor = 10;
constexpr int32_t kLastPngPredictor = 15;
constexpr int32_t kMaxComponents = 32;

enum PngFilter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

bool ValidBits(int32_t bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

uint8_t Paeth(int32_t left, int32_t up, int32_t upLeft) {
  int32_t p = left + up - upLeft;
  int32_t pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return uint8_t(left);
  if (pb <= pc) return uint8_t(up);
  return uint8_t(upLeft);
}

}  // namespace

void PdfPredictor::Init(PdfStream* owner, int32_t predictor, int32_t width, int32_t components,
                        int32_t bits) {
  owner_ = owner;
  predictor_ = predictor;
  width_ = width;
  components_ = components;
  bits_ = bits;
  row_ = nullptr;
  ended_ = true;
  pixelBytes_ = 1;
  rowBytes_ = 0;
  index_ = 0;
  if (width <= 0 || components <= 0 || components > kMaxComponents || !ValidBits(bits)) return;
  int64_t values = int64_t(width) * components;
  int64_t pixelBytes = (int64_t(components) * bits + 7) / 8;
  int64_t rowBytes = (values * bits + 7) / 8 + pixelBytes;
  if (rowBytes > kPdfPredictorMaxRow) return;
  pixelBytes_ = int32_t(pixelBytes);
  rowBytes_ = int32_t(rowBytes);
  row_ = static_cast<uint8_t*>(MemNew(size_t(rowBytes_)));
  Restart();
}

void PdfPredictor::Destroy() {
  MemFree(row_);
  row_ = nullptr;
}

void PdfPredictor::Restart() {
  if (!row_) return;
  std::memset(row_, 0, size_t(rowBytes_));
  index_ = rowBytes_;
  ended_ = false;
}

int32_t PdfPredictor::ReadByte() {
  if (index_ >= rowBytes_ && !FetchRow()) return -1;
  return row_[index_++];
}

int32_t PdfPredictor::PeekByte() {
  if (index_ >= rowBytes_ && !FetchRow()) return -1;
  return row_[index_];
}

bool PdfPredictor::FetchRow() {
  if (ended_ || !row_) return false;
  int32_t filter = kNone;
  bool png = predictor_ >= kFirstPngPredictor && predictor_ <= kLastPngPredictor;
  if (png) {
    filter = owner_->ReadRawByte();
    if (filter < 0) {
      ended_ = true;
      return false;
    }
  }
  // Up-left of the current byte: the previous row's byte pixelBytes back,
  // saved before it is overwritten.
  uint8_t upLefts[kMaxComponents * 2] = {};
  for (int32_t i = pixelBytes_; i < rowBytes_; i++) {
    int32_t x = owner_->ReadRawByte();
    if (x < 0) {
      ended_ = true;
      return false;
    }
    int32_t slot = i % pixelBytes_;
    int32_t up = row_[i];
    int32_t left = row_[i - pixelBytes_];
    int32_t upLeft = i - pixelBytes_ < pixelBytes_ ? 0 : upLefts[slot];
    upLefts[slot] = uint8_t(up);
    uint8_t value;
    switch (filter) {
      case kSub: value = uint8_t(x + left); break;
      case kUp: value = uint8_t(x + up); break;
      case kAverage: value = uint8_t(x + (up + left) / 2); break;
      case kPaeth: value = uint8_t(x + Paeth(left, up, upLeft)); break;
      default: value = uint8_t(x); break;
    }
    row_[i] = value;
  }
  if (predictor_ == kTiffPredictor) UndoTiff();
  index_ = pixelBytes_;
  return true;
}

void PdfPredictor::UndoTiff() {
  uint8_t* data = row_ + pixelBytes_;
  int32_t samples = width_ * components_;
  if (bits_ == 8) {
    for (int32_t i = components_; i < samples; i++) data[i] = uint8_t(data[i] + data[i - components_]);
    return;
  }
  if (bits_ == 16) {
    for (int32_t i = components_; i < samples; i++) {
      int32_t at = 2 * i, leftAt = 2 * (i - components_);
      uint32_t v = (uint32_t(data[at]) << 8 | data[at + 1]) +
                   (uint32_t(data[leftAt]) << 8 | data[leftAt + 1]);
      data[at] = uint8_t(v >> 8);
      data[at + 1] = uint8_t(v);
    }
    return;
  }
  // 1, 2 or 4 bits: fields from the most significant bits on.
  uint32_t mask = (1u << bits_) - 1;
  auto get = [&](int32_t s) {
    int32_t bit = s * bits_;
    return (uint32_t(data[bit / 8]) >> (8 - bits_ - bit % 8)) & mask;
  };
  auto put = [&](int32_t s, uint32_t v) {
    int32_t bit = s * bits_;
    int32_t shift = 8 - bits_ - bit % 8;
    data[bit / 8] = uint8_t((data[bit / 8] & ~(mask << shift)) | ((v & mask) << shift));
  };
  for (int32_t s = components_; s < samples; s++) put(s, get(s) + get(s - components_));
}
