/*
 * Blends a 16-bit image with white according to the "SMask" of its stream, changing the pixels in
 * place. The mask may differ in size from the image: each pixel takes the mask sample under its
 * centre. Mask lines are decoded forward only, one at a time, so the rows must be visited in
 * rising order.
 */
#include "pdf/render/pdf_soft_mask.h"

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "pdf/core/pdf_image_line_reader.h"
#include "pdf/core/pdf_object.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/render/pdf_object_read.h"
#include "runtime/memory/scheduler.h"

namespace {

constexpr uint32_t kOpaque = 255;
constexpr uint16_t kWhitePixel = 0xFFFF;
// Masks wider or higher than this are not read (a line of samples each).
constexpr int32_t kMaxMaskSide = 1 << 16;

// "Decode" [1 0] turns the mask's samples around.
bool Inverted(PdfDictionary* dict) {
  PdfObject o;
  PdfDictLookup(dict, "Decode", &o);
  bool inverted = false;
  if (o.kind == PdfObjectKind::Array && PdfArrayLength(o.array) >= 1) {
    PdfObject first;
    PdfArrayGet(o.array, 0, &first);
    inverted = PdfObjectIsNumber(&first) && PdfObjectGetNumber(&first) >= 1;
    PdfObjectFree(&first);
  }
  PdfObjectFree(&o);
  return inverted;
}

}  // namespace

// False means that no pixel was touched: there is no usable mask or the image is not 16-bit. The
// two flags say how the pixels are stored relative to the mask, mirrored or with the last row
// first.
bool PdfApplySoftMask(DibImage* dib, PdfStream* image, bool rightToLeft, bool flipped) {
  PdfDictionary* dict = image ? image->Dictionary() : nullptr;
  if (!dib || !dict) return false;
  PdfObject mask;
  PdfDictLookup(dict, "SMask", &mask);
  if (mask.kind != PdfObjectKind::Stream) {
    PdfObjectFree(&mask);
    return false;
  }
  PdfStream* stream = mask.stream;
  PdfDictionary* maskDict = stream->Dictionary();
  int32_t mw = 0, mh = 0, bits = 0;
  if (maskDict) {
    PdfDictInteger(maskDict, "Width", &mw);
    PdfDictInteger(maskDict, "Height", &mh);
    PdfDictInteger(maskDict, "BitsPerComponent", &bits);
  }
  const int32_t ow = dib->biWidth, oh = dib->biHeight;
  if (mw < 1 || mh < 1 || mw > kMaxMaskSide || mh > kMaxMaskSide || ow < 1 || oh < 1 ||
      (bits != 1 && bits != 2 && bits != 4 && bits != 8) || dib->biBitCount != 16) {
    PdfObjectFree(&mask);
    return false;
  }
  const bool inverted = Inverted(maskDict);
  // The largest sample value, 15 for 4 bits.
  const uint32_t top = (1u << bits) - 1;
  PdfImageLineReader reader;
  PdfImageLineReaderInit(&reader, stream, mw, 1, bits);
  if (!reader.line) {
    PdfImageLineReaderFree(&reader);
    PdfObjectFree(&mask);
    return false;
  }
  PdfImageLineReaderReset(&reader);
  uint8_t* bits8 = DibBits(dib);
  const int32_t stride = DibRowStride(dib);
  int32_t lineRead = -1;
  const uint8_t* line = nullptr;
  for (int32_t oy = 0; oy < oh; ++oy) {
    // The mask line under the row's centre; lines are read in order, and
    // once the data has ended every further line reads alike.
    const int32_t want = int32_t((int64_t(oy) * 2 + 1) * mh / (int64_t(oh) * 2));
    while (lineRead < want) {
      if (line && stream->PeekByte() < 0) {
        lineRead = want;
        break;
      }
      line = PdfImageLineReaderReadLine(&reader);
      ++lineRead;
      SchedulerYield(&g_Scheduler);
    }
    if (!line) break;
    auto* row = reinterpret_cast<uint16_t*>(bits8 + size_t(flipped ? oh - 1 - oy : oy) * size_t(stride));
    for (int32_t ox = 0; ox < ow; ++ox) {
      // The result stays below mw even for the last column, so line[mx] is within the samples.
      const int32_t mx = int32_t((int64_t(ox) * 2 + 1) * mw / (int64_t(ow) * 2));
      uint32_t sample = line[mx] > top ? top : line[mx];
      if (inverted) sample = top - sample;
      // Scales to 0 to 255 with rounding: sample 7 of 15 gives (1785 + 7) / 15 = 119. Full cover
      // leaves the pixel as it is.
      const uint32_t cover = (sample * kOpaque + top / 2) / top;
      uint16_t& pixel = row[rightToLeft ? ow - 1 - ox : ox];
      if (cover < kOpaque) pixel = PixelMixed(kWhitePixel, pixel, cover);
    }
  }
  // The stream belongs to mask, so mask is freed last.
  PdfImageLineReaderFree(&reader);
  stream->Close();
  PdfObjectFree(&mask);
  return true;
}
