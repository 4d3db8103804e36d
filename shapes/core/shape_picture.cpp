// Pictures of page shapes: the fill picture of texture and picture fills and
// the frame picture of picture frames, found in the page's image list,
// decoded at the target size (or a metafile played straight onto the
// canvas), turned with the frame, drawn tiled or stretched.
#include <cstdlib>

#include "graphics/bitmap/dib_rotate.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/image_front_end.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/image_data_bitmap.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "shapes/core/page_shape.h"
#include "shapes/core/shape_paint.h"

namespace {

constexpr uint32_t kSourceCopy = 0xCC0020;
constexpr int32_t kUncoveredColour = 0xF0F0F0;
constexpr int32_t kLowestPercent = 10;
constexpr int32_t kPercentStep = 5;

bool IsMetafile(int32_t t) { return t == kImageWmf || t == kImageEmf; }

// The picture's adjustments; false when it has none.
bool PictureEffectsFromProps(PictureEffects* out, const ShapePicture* p) {
  *out = PictureEffects{};
  out->brightness = p->effects[0];
  out->contrast = p->effects[1];
  out->sharpen = uint16_t(p->effects[2]);
  out->fourth = uint16_t(p->effects[3]);
  out->colourMode = uint8_t(p->pictureBytes[0]);
  return p->effects[0] || p->effects[1] || p->effects[2] || p->effects[3] || p->pictureBytes[0];
}

}  // namespace

DibImage* PageShape::LoadPicture(PageView* view, PageModelPage* page, Canvas* canvas, const EngineRect* rect,
                                 bool fromFill, bool* owned, int32_t* transparent, bool* missing) {
  *owned = false;
  *missing = false;
  const ShapePicture* pic = fromFill ? &fillPicture : FramePicture();
  // A block that names no picture (-1) is a frame drawn without one, as the
  // document readers write the frames under their pictures: nothing to draw,
  // nothing missing.
  if (!pic || pic->imageIndex == -1) return nullptr;
  if (!page || pic->imageIndex < 0 || uint32_t(pic->imageIndex) >= PageImageCount(page)) {
    *missing = true;
    return nullptr;
  }
  const ImageData* data = PageImageAt(page, uint32_t(pic->imageIndex));
  if (!data || !data->data || data->length == 0 || data->length > uint32_t(INT32_MAX)) {
    *missing = true;
    return nullptr;
  }
  const int32_t length = int32_t(data->length);
  int32_t type = pic->imageType ? pic->imageType : ImageTypeCanonical(data->data, length, length);
  *transparent = pic->transparentColor;
  int64_t tw = ShapeRectWidth(rect), th = ShapeRectHeight(rect);
  if (IsMetafile(type) && rotation != 0 && PointCount(&vertices) >= 3) {
    // Measured on the outline turned back, so the turn does not grow it.
    PointList upright;
    upright.Init();
    if (PointListCopy(&upright, &vertices)) {
      EnginePoint centre{centerX, centerY};
      RotatePoints(&centre, &upright, -rotation);
      const EnginePoint* p = PointAt(&upright, 0);
      tw = std::llabs(ShapeScaled(view, int64_t(PointAt(&upright, 1)->x) - p->x));
      th = std::llabs(TwipsToScreenEx(ShapeClamp(int64_t(PointAt(&upright, 2)->y) - p->y), view->dpiY, 0, view->zoom));
    }
    upright.Destroy();
  }
  if (type == kImageDib) {
    // A bitmap of the page's own, used as it is when it is whole.
    const DibImage* dib = ImageDataBitmap(data);
    if (!dib) g_EngineStatus = kShapeFailedStatus;
    return const_cast<DibImage*>(dib);
  }
  PictureEffects effects;
  const PictureEffects* fx = PictureEffectsFromProps(&effects, pic) ? &effects : nullptr;
  ColourKey key = *transparent;
  const int32_t w = ShapeClamp(tw), h = ShapeClamp(th);
  if (IsMetafile(type) && rotation == 0) {
    ImageDrawTarget target{canvas, *rect};
    ImageDecodeMemory(data->data, length, w, h, type, &key, fx, &target, g_DecodePercent, 0);
    return nullptr;
  }
  for (int32_t percent = g_DecodePercent; percent > kLowestPercent; percent -= kPercentStep) {
    DibImage* image = ImageDecodeMemory(data->data, length, w, h, type, &key, fx, nullptr, percent, 0);
    if (image) {
      *owned = true;
      *transparent = key;
      return image;
    }
  }
  return nullptr;
}

bool PageShape::DrawPicture(PageView* view, PageModelPage* page, Canvas* canvas, const EngineRect* rect, bool tiled,
                            bool fromFill) {
  bool owned = false, missing = false;
  int32_t transparent = -1;
  DibImage* image = LoadPicture(view, page, canvas, rect, fromFill, &owned, &transparent, &missing);
  if (!image) {
    if (missing) g_EngineStatus = kShapeFailedStatus;
    return false;
  }
  if (!fromFill && rotation > 0) {
    if (transparent == -1) transparent = kUncoveredColour;
    if (DibImage* turned = DibRotateAnyAngle(image, rotation, transparent)) {
      if (owned) MemFree(image);
      image = turned;
      owned = true;
    }
  }
  if (tiled) {
    canvas->DrawDibPercent(image, rect, view->zoom);
  } else {
    // From edge to edge of the rectangle, its far edges excluded: pictures
    // cut into strips meet without overlapping, and a picture that fills the
    // page ends at the page's last pixel.
    const int32_t w = ShapeClamp(int64_t(rect->right) - rect->left), h = ShapeClamp(int64_t(rect->bottom) - rect->top);
    const int32_t x0 = flipH ? rect->right : rect->left, w0 = flipH ? -w : w;
    const int32_t y0 = flipV ? rect->bottom : rect->top, h0 = flipV ? -h : h;
    const int32_t sh = image->biHeight < 0 ? -image->biHeight : image->biHeight;
    canvas->DrawImage(x0, y0, w0, h0, image, 0, 0, image->biWidth, sh, transparent, kSourceCopy);
  }
  if (owned) MemFree(image);
  return true;
}
