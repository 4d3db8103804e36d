/*
 * Turns shape records that carry a bitmap fill into page shapes and draws them stretched into
 * their boxes. PictureFill::Take gathers the properties, first in PictureShapeCreate to decide
 * whether a record qualifies and later through SetProperty, so Render asks Shows again before
 * drawing. Render then looks the image up by index in the page, converts the box from twips to
 * view pixels, and hands the canvas a single draw in which flips appear as negative sizes.
 */
#include "shapes/picture_shape.h"

#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/image_data_bitmap.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/shape_record.h"
#include "runtime/base/geometry.h"
#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kPictureFrameShape = 75;
constexpr int32_t kRectangleShape = 1;
constexpr int16_t kBitmapPicture = 12;
constexpr int32_t kPictureFillKind = 4;
constexpr int32_t kFlipHorizontal = 1;
constexpr int32_t kFlipVertical = 2;
constexpr uint32_t kCopyMode = 0xCC0020;
// The entry a mask's unmarked pixels take.
constexpr uint8_t kMaskBackground = 251;
constexpr int32_t kMaskEntries = 2;

int32_t Clamp32(int64_t v) { return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// Twips of the page to pixels of the view.
int32_t Px(const PageView* view, int64_t twips) { return TwipsToScreen(Clamp32(twips), view->dpiX, view->zoom); }

bool IsMaskBackground(const uint8_t* entry) {
  return entry[0] == kMaskBackground && entry[1] == kMaskBackground && entry[2] == kMaskBackground;
}

// A two-colour mask keys its background entry, so that only the marked
// pixels take the fill colour; other bitmaps draw whole.
ColourKey MaskKey(const DibImage* dib) {
  // The count is checked before the palette is read, because the code below also reads entry 1 at
  // byte offset 4.
  if (dib->biBitCount != 1 || DibPaletteCount(dib) != kMaskEntries) return kNoColourKey;
  const uint8_t* palette = DibPalette(dib);
  if (!palette) return kNoColourKey;
  // The fill colour sits in entry 0 unless the mask is inverted.
  if (IsMaskBackground(palette + 4)) return ColourKeyFromIndex(1);
  // Entry 1 is tested first, so a mask whose two entries are both background keys index 1.
  if (IsMaskBackground(palette)) return ColourKeyFromIndex(0);
  return kNoColourKey;
}

}  // namespace

void PictureFill::Take(const PropertyRecord* prop) {
  if (!prop) return;
  switch (prop->type) {
    case kPropFlips:
      flips = static_cast<const PropertyValue*>(prop)->value;
      break;
    case kPropFillKind:
      fillKind = static_cast<const PropertyValue*>(prop)->value;
      break;
    case kPropStyleBlock: {
      const auto* block = static_cast<const PropertyStyleBlock*>(prop);
      if (block->target != 0) break;  // a line style
      // A later fill block overwrites an earlier one, so the order of the records decides which
      // image is shown.
      imageIndex = block->index;
      pictureKind = block->kind;
      fillStyle = 1;
      break;
    }
    default:
      break;
  }
}

bool PictureFill::Shows(int32_t shapeType) const {
  if (!fillStyle || pictureKind != kBitmapPicture || imageIndex < 0) return false;
  if (shapeType == kPictureFrameShape) return true;
  return shapeType == kRectangleShape && fillKind == kPictureFillKind;
}

void PictureShape::Bounds(EngineRect* out) {
  RectSet(out, left, top, Clamp32(int64_t(left) + width), Clamp32(int64_t(top) + height));
}

void PictureShape::Render(PageView* view, PageModelPage* page, const EngineRect*, int32_t originX, int32_t originY,
                          int32_t shadowPass) {
  // Shows has already rejected negative indexes when the cast to unsigned is compared with the
  // page's image count.
  if (shadowPass || !view || !view->canvas || !page || !fill.Shows(type) ||
      uint32_t(fill.imageIndex) >= PageImageCount(page))
    return;
  const ImageData* data = PageImageAt(page, uint32_t(fill.imageIndex));
  const DibImage* dib = ImageDataBitmap(data);
  if (!dib) return;
  // Edges rather than sizes: pictures cut into strips meet without seams.
  int64_t l = int64_t(Px(view, left)) + originX, t = int64_t(Px(view, top)) + originY;
  // A strip at 100 with width 50 ends at 150, where the next one starts; both convert the same
  // number and share the pixel edge.
  int64_t r = int64_t(Px(view, int64_t(left) + width)) + originX;
  int64_t b = int64_t(Px(view, int64_t(top) + height)) + originY;
  int64_t w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return;
  // With l = 10 and w = 30 a flip gives l = 40 and w = -30, the same box walked backwards. This
  // must follow the test for empty sizes, which would reject a negative width.
  if (fill.flips & kFlipHorizontal) {
    l += w;
    w = -w;
  }
  if (fill.flips & kFlipVertical) {
    t += h;
    h = -h;
  }
  // One-bit images take their key from the palette alone; the image's own transparent value counts
  // only at other depths.
  ColourKey key = dib->biBitCount == 1 ? MaskKey(dib) : ColourKey(data->transparent);
  view->canvas->DrawImage(Clamp32(l), Clamp32(t), Clamp32(w), Clamp32(h), dib, 0, 0, dib->biWidth, dib->biHeight,
                          key, kCopyMode);
}

PageShape* PictureShapeCreate(ShapeRecord* record) {
  if (!record) return nullptr;
  PictureFill fill;
  // The properties go into a local fill first, so a record that shows no picture allocates no
  // shape.
  for (const PropertyRecord* prop : record->properties) fill.Take(prop);
  if (!fill.Shows(record->shapeType)) return nullptr;
  auto* shape = new PictureShape;
  if (!shape) return nullptr;
  shape->type = record->shapeType;
  shape->left = record->x;
  shape->top = record->y;
  shape->width = record->fullWidth;
  shape->height = record->fullHeight;
  shape->fill = fill;
  return shape;
}
