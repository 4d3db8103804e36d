/*
 * Turns collected v:fill values into a fill state, pattern number or gradient style on an
 * autoshape's DrawAttr. DocxApplyVmlFill branches on the type text; an unknown type leaves the
 * shape's fill as it was. Pattern pictures are loaded from the package, decoded and reduced to
 * bits for matching, and both buffers are freed here. For picture fills just the state is set, as
 * the picture itself comes with the frame.
 */
#include "docx/drawing/docx_vml_fill.h"

#include <cstring>

#include "autoshapes/auto_shape.h"
#include "autoshapes/draw_attr.h"
#include "docx/drawing/docx_values.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/codecs/gif_decoder.h"
#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kPatternSide = 8;

int32_t SecondColour(const DocxVmlFill* f) {
  uint32_t c = DocxColorFromName(f->color2);
  return c == kDocxColorAuto ? 0 : int32_t(c);
}

// The fill pattern an 8 x 8 two-colour GIF shows (its number from 1), or 0.
int32_t PatternOfGif(const uint8_t* bytes, int32_t size) {
  // A larger picture is accepted, but its first 8 columns and 8 stored rows alone are compared.
  // Any nonzero palette index sets a bit, the leftmost pixel being 0x80.
  auto* dib = static_cast<DibImage*>(GifDecodeMemory(bytes, size, 0, 0, 0, nullptr, 100, 0));
  if (!dib) return 0;
  int32_t number = 0;
  if (dib->biWidth >= kPatternSide && (dib->biHeight >= kPatternSide || dib->biHeight <= -kPatternSide) &&
      dib->biBitCount >= 1 && dib->biBitCount <= 8) {
    uint8_t rows[kPatternSide] = {};
    const uint8_t* bits = DibBits(dib);
    int32_t stride = DibRowStride(dib);
    for (int32_t y = 0; y < kPatternSide; y++)
      for (int32_t x = 0; x < kPatternSide; x++)
        if (DibRowIndex(bits + y * stride, x, dib->biBitCount)) rows[y] |= uint8_t(0x80 >> x);
    number = PatternIndexFromBits(rows) + 1;
  }
  MemFree(dib);
  return number;
}

int32_t LinearStyle(const DocxVmlFill* f) {
  if (!f->hasFocus) return kDocxGradientDefault;
  // The column comes from the angle and the row from the focus: angle -90 with focus 100 reads row
  // 2, column 2, style 0. An angle outside the list gives the default style.
  static const int32_t kAngles[4] = {0, -45, -90, -135};
  static const int32_t kStyles[4][4] = {{3, 11, 1, 9}, {6, 15, 5, 13}, {2, 10, 0, 8}, {7, 14, 4, 12}};
  int32_t a = -1;
  for (int32_t i = 0; i < 4; i++)
    if (f->angle == kAngles[i]) a = i;
  if (a < 0) return kDocxGradientDefault;
  int32_t row = f->focus == 0 ? 0 : f->focus == 50 ? 1 : f->focus == 100 ? 2 : 3;
  return kStyles[row][a];
}

}  // namespace

int DocxApplyVmlFill(AutoShape* shape, const DocxVmlFill* f, const DocxVmlOFill* of, OoxmlPackage* package) {
  if (!shape || !f) return 1;
  DrawAttr& attr = shape->attr;
  if (XmlIs(f->type, "frame") || XmlIs(f->type, "tile")) {
    attr.fillState = kFillPicture;
  } else if (XmlIs(f->type, "pattern")) {
    // Checked before the first write, so a pattern without a picture leaves the shape untouched.
    if (!package || f->relId.Empty() || OoxmlGetImageTarget(package, f->relId.Data()).Empty()) return 0;
    attr.fillState = kFillPattern;
    if (f->color2[0]) attr.fillBackColor = SecondColour(f);
    OoxmlImageInfo info{};
    uint8_t* bytes = OoxmlLoadImageById(package, f->relId.Data(), &info);
    if (!bytes) return 0;
    attr.fillPattern = PatternOfGif(bytes, int32_t(info.size));
    MemFree(bytes);
  } else if (XmlIs(f->type, "gradient")) {
    attr.fillState = kFillGradient;
    attr.fillBackColor = SecondColour(f);
    attr.fillStyle = LinearStyle(f);
  } else if (XmlIs(f->type, "gradientRadial")) {
    attr.fillState = kFillGradient;
    attr.fillBackColor = SecondColour(f);
    if (of && XmlIs(of->type, "gradientCenter")) {
      // A radial gradient from a corner; another focus keeps its style.
      int32_t x = f->focusX, y = f->focusY;
      // The four corners give 16 to 19: x 1, y 0 is 17 and x 0, y 1 is 18.
      if ((x == 0 || x == 1) && (y == 0 || y == 1)) attr.fillStyle = 16 + x + 2 * y;
    } else {
      attr.fillStyle = f->focus == 100 ? 25 : 24;
    }
  }
  return 1;
}
