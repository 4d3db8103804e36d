// Images and image masks of the page-model device: samples through the
// image line reader and the colour map, reduced by whole factors to the
// memory budget while they are read, turned as the page shows them, and
// placed as picture frames (images) or picture-filled rectangles (masks).
#include <cstring>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/codecs/image_front_end.h"
#include "graphics/codecs/row_convert.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/shape_record.h"
#include "pdf/core/pdf_image_line_reader.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_image_color_map.h"
#include "pdf/render/pdf_image_row_sums.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_soft_mask.h"
#include "runtime/io/input_stream.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kPdfDocumentClass = 8;
constexpr int32_t kRgbDepth = 24;
constexpr int32_t kFullPercent = 100;
constexpr int32_t kPictureFrameShape = 75;
constexpr int32_t kRectangleShape = 1;
constexpr int32_t kPictureFillKind = 4;
constexpr int16_t kPictureKind = 12;
constexpr uint32_t kNoStyleColour = 0xFFFFFFFFu;
constexpr int32_t kMaskPaperSecond = int32_t(0x80000001u);  // palette entry 1 keyed
constexpr int32_t kMaskPaperFirst = int32_t(0x80000000u);   // palette entry 0 keyed
constexpr int32_t kNoTransparent = -1;
constexpr uint8_t kMaskBackground = 251;
// Mask bytes that paint nothing: sample 1 without "Decode" [1 0], 0 with it.
constexpr uint8_t kMaskPaper = 0xFF;
constexpr uint8_t kMaskPaperInverted = 0x00;
constexpr int32_t kPartialPageStatus = 16;
constexpr int32_t kInvisibleFill = 3;
constexpr int32_t kInvisibleClip = 7;
// Picture properties hold the page's image index in 16 bits (as glyph
// records do): a page with this many images takes no more.
constexpr uint32_t kMaxImageIndex = 0x7FFF;

struct DeviceBox {
  int32_t left, top, width, height;
};

int32_t TruncClamped(double v) {
  if (!(v > -2.0e9)) return v != v ? 0 : -2000000000;
  if (v > 2.0e9) return 2000000000;
  return int32_t(v);
}

// The unit square of image space in device pixels.
DeviceBox BoxOf(const double* m, double* w, double* h) {
  double x0 = m[4], y0 = m[5];
  *w = m[0] + m[2];
  *h = m[1] + m[3];
  DeviceBox b;
  if (*w > 0) {
    b.left = TruncClamped(x0 + 0.5);
    b.width = TruncClamped(*w + 0.5);
  } else {
    b.left = TruncClamped(x0 + *w + 0.5);
    b.width = TruncClamped(0.5 - *w);
  }
  if (*h > 0) {
    b.top = TruncClamped(y0 + 0.5);
    b.height = TruncClamped(*h + 0.5);
  } else {
    b.top = TruncClamped(y0 + *h + 0.5);
    b.height = TruncClamped(0.5 - *h);
  }
  return b;
}

inline double Abs(double v) { return v < 0 ? -v : v; }

}  // namespace

// Appends the 'e' record and hands the bitmap to the page; false (bitmap
// freed) when the page cannot take it.
bool PdfPageModelDevice::PlacePicture(DibImage* dib, int32_t shapeType, int32_t left, int32_t top,
                                      int32_t width, int32_t height, int32_t transparentWord) {
  EndPage();
  if (!currentPage) {
    MemFree(dib);
    return false;
  }
  if (PageImageCount(currentPage) > kMaxImageIndex) {
    MemFree(dib);
    g_EngineStatus = kPartialPageStatus;
    return false;
  }
  ImageData* data = PageAddImageData(currentPage);
  ShapeRecord* shape = data ? ShapeRecordInit() : nullptr;
  if (!shape || !currentPage->records.Append(shape)) {
    delete shape;
    MemFree(dib);
    return false;
  }
  data->data = reinterpret_cast<uint8_t*>(dib);
  data->length = DibBlockSize(dib);
  data->owns = 1;
  shape->shapeType = int16_t(shapeType);
  shape->x = PixelsToTwips(left);
  shape->y = PixelsToTwips(top);
  ShapeRecordSetSize(shape, PixelsToTwips(width), PixelsToTwips(height));
  if (shapeType == kRectangleShape) {
    if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropFillKind))) p->value = kPictureFillKind;
  }
  if (auto* p = static_cast<PropertyStyleBlock*>(ShapeAddProperty(shape, kPropStyleBlock))) {
    p->colour = kNoStyleColour;
    p->kind = kPictureKind;
    p->index = int16_t(PageImageCount(currentPage) - 1);
    p->size = data->length;
    p->transparentColour = transparentWord;
    p->pictureParameter = 0;
    // A picture frame's own picture; a rectangle's picture is its fill.
    p->target = shapeType == kPictureFrameShape ? 0 : 1;
  }
  return true;
}

int32_t PdfPageModelDevice::DrawImageMask(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream,
                                          int32_t width, int32_t height, int32_t invert, int32_t inlineImage) {
  double w, h;
  DeviceBox box = BoxOf(state->ctm, &w, &h);
  double a = state->ctm[0], b = state->ctm[1];
  bool flipped = h > 0;
  int32_t turn = 0;
  if (Abs(a) < Abs(b)) {
    // A quarter turn (a page shown on its side): the bitmap is turned as an
    // image's is, or a scan would be squeezed unturned into the turned box.
    // Rows written right to left and then turned by 90 are the flipped rows
    // turned by 270, so the mask needs no mirrored rows.
    bool rightToLeft = h < 0;
    flipped = (w < 0) != rightToLeft;
    turn = rightToLeft ? 270 : 90;
  }
  DibImage* dib = DibCreate(width, height, 1);
  if (!dib) {
    g_EngineStatus = kPartialPageStatus;
    // An inline mask's bytes are passed over all the same.
    return PdfOutputDevice::DrawImageMask(state, reference, stream, width, height, invert, inlineImage);
  }
  PdfRgb fill;
  state->fillColorSpace->GetRgb(&state->fillColor, &fill);
  uint8_t* palette = DibPalette(dib);
  uint8_t ink[4] = {uint8_t(int32_t(fill.b * 255)), uint8_t(int32_t(fill.g * 255)), uint8_t(int32_t(fill.r * 255)), 0};
  uint8_t paper[4] = {kMaskBackground, kMaskBackground, kMaskBackground, 0};
  std::memcpy(palette + (invert ? 4 : 0), ink, 4);
  std::memcpy(palette + (invert ? 0 : 4), paper, 4);
  int32_t stride = DibRowStride(dib);
  int32_t rowBytes = (width + 7) / 8;
  uint8_t* bits = DibBits(dib);
  // Rows the data never reaches stay paper: left at 0 they would be ink,
  // and a truncated or refused scan would paint a solid block.
  std::memset(bits, invert ? kMaskPaperInverted : kMaskPaper, size_t(stride) * size_t(height));
  stream->Reset();
  bool ended = false;
  for (int32_t y = 0; y < height && !ended; y++) {
    uint8_t* row = bits + size_t(flipped ? height - 1 - y : y) * size_t(stride);
    // Where the data ends the rest of the row stays paper.
    ended = stream->ReadBlock(row, rowBytes) < rowBytes;
  }
  stream->Close();
  if (turn) {
    DibImage* turned = DibRotate(dib, turn);
    MemFree(dib);
    if (!turned) {
      g_EngineStatus = kPartialPageStatus;
      return 0;
    }
    dib = turned;
  }
  // The paper entry is transparent, so only the ink shows.
  return PlacePicture(dib, kRectangleShape, box.left, box.top, box.width, box.height,
                      invert ? kMaskPaperFirst : kMaskPaperSecond)
             ? 1
             : 0;
}

int32_t PdfPageModelDevice::DrawImage(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream,
                                      int32_t width, int32_t height, PdfImageColorMap* map,
                                      const int32_t* maskColours, int32_t inlineImage) {
  // A picture left out still has its inline bytes passed over, or binary
  // data holding "EI" would be read as content.
  auto leftOut = [&] {
    return PdfOutputDevice::DrawImage(state, reference, stream, width, height, map, maskColours, inlineImage);
  };
  if (state->renderMode == kInvisibleFill || state->renderMode == kInvisibleClip) return leftOut();
  double w, h;
  DeviceBox box = BoxOf(state->ctm, &w, &h);
  const double* m = state->ctm;
  double a = m[0], b = m[1], c = m[2], d = m[3];
  int32_t rotation = 0;
  bool rightToLeft, flipped;
  if (Abs(a) < Abs(b)) {
    rotation = 90;
    rightToLeft = h < 0;
    flipped = w < 0;
  } else if (Abs(c) < Abs(d)) {
    if (w > 0 && h < 0) {
      rightToLeft = false;
      flipped = false;
    } else {
      rotation = 180;
      rightToLeft = w > 0;
      flipped = h < 0;
    }
  } else {
    rightToLeft = w < 0;
    flipped = h < 0;
  }

  // Reduction by whole factors within the memory budget.
  double scale = ImageDecodeScaleLimit(width, height, kPdfDocumentClass, 0);
  MemoryInputStream converter;
  ImageSize out = {0, 0};
  DibImage* dib = nullptr;
  for (int32_t attempt = 0; attempt < 2 && !dib; attempt++) {
    int32_t targetW = TruncClamped(width * scale), targetH = TruncClamped(height * scale);
    if (targetW < 1) targetW = 1;
    if (targetH < 1) targetH = 1;
    RowConverterSetScale(&converter, &out, width, height, targetW, targetH, kRgbDepth, kFullPercent);
    dib = DibCreate(out.width, out.height, 16);
    scale /= 2;
  }
  if (!dib) {
    g_EngineStatus = kPartialPageStatus;
    converter.Destroy();
    return leftOut();
  }
  int32_t fx = converter.reductionX, fy = converter.reductionY;
  int32_t components = map->componentCount;
  PdfImageLineReader reader;
  PdfImageLineReaderInit(&reader, stream, width, components, map->bits);
  // Each output row sums the colours of its block of fx by fy samples, one
  // source line at a time, so a reduced picture never holds fy whole lines
  // (a 35,000-pixel-wide scan would need megabytes for them).
  PdfImageRowSums sums;
  const bool summing = PdfImageRowSumsInit(&sums, map, width, fx, out.width, rightToLeft, false);
  // Rows are read whole; a line the reader could not size is refused too.
  if (!reader.line || !summing || int64_t(reader.valuesPerLine) != int64_t(width) * components) {
    if (summing) PdfImageRowSumsFree(&sums);
    PdfImageLineReaderFree(&reader);
    MemFree(dib);
    converter.Destroy();
    g_EngineStatus = kPartialPageStatus;
    return leftOut();
  }
  PdfImageLineReaderReset(&reader);
  int32_t stride = DibRowStride(dib);
  uint8_t* bits = DibBits(dib);
  const uint64_t blockPixels = uint64_t(fx) * uint64_t(fy);
  for (int32_t outRow = 0; outRow < out.height; outRow++) {
    // Past the end of the data every row reads the same samples (the line
    // reader's end-of-data values), so one converted row serves the rest: a
    // height from the dictionary alone costs no more than the bitmap.
    const bool dataEnded = stream->PeekByte() < 0;
    PdfImageRowSumsStart(&sums, blockPixels);
    for (int32_t k = 0; k < fy; k++) {
      PdfImageRowSumsAddLine(&sums, &reader);
      Yield();
      if (EngineWorkerStopping()) {
        // The worker is being stopped: the partial picture is dropped whole.
        PdfImageRowSumsFree(&sums);
        PdfImageLineReaderFree(&reader);
        stream->Close();
        converter.Destroy();
        MemFree(dib);
        return 0;
      }
    }
    int32_t target = flipped ? out.height - 1 - outRow : outRow;
    auto* converted = reinterpret_cast<uint16_t*>(bits + size_t(target) * size_t(stride));
    PdfImageRowSumsWrite(&sums, blockPixels, converted);
    if (dataEnded) {
      for (int32_t rest = outRow + 1; rest < out.height; rest++) {
        int32_t at = flipped ? out.height - 1 - rest : rest;
        std::memcpy(bits + size_t(at) * size_t(stride), converted, size_t(stride));
      }
      break;
    }
  }
  PdfImageRowSumsFree(&sums);
  PdfImageLineReaderFree(&reader);
  stream->Close();
  converter.Destroy();

  PdfApplySoftMask(dib, stream, rightToLeft, flipped);

  // Strips cut by a producer with one-pixel seams are joined.
  int32_t top = box.top, boxHeight = box.height;
  if (top == stripTop + stripHeight + 1 || (top == stripTop && top == stripTopBefore + stripHeight + 1)) {
    box.top -= 1;
    box.height += 1;
  }
  if (stripTop != top) {
    stripTopBefore = stripTop;
    stripTop = top;
  }
  stripHeight = boxHeight;

  if (rotation != 0) {
    DibImage* turned = DibRotate(dib, rotation);
    if (!turned) {
      // Too large to turn: halved, then turned.
      DibImage* half = DibStretch(dib, dib->biWidth / 2 > 0 ? dib->biWidth / 2 : 1,
                                  dib->biHeight / 2 > 0 ? dib->biHeight / 2 : 1, nullptr);
      if (half) turned = DibRotate(half, rotation);
      MemFree(half);
    }
    MemFree(dib);
    if (!turned) {
      g_EngineStatus = kPartialPageStatus;
      return 0;
    }
    dib = turned;
  }
  return PlacePicture(dib, kPictureFrameShape, box.left, box.top, box.width, box.height, kNoTransparent) ? 1 : 0;
}
