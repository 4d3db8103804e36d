// The drawing pass of a page shape: which painters run for its fill kind,
// type and pass, the work bitmap the non-solid fills are painted into, and
// the canvas opacity of the pass.
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/page_view.h"
#include "runtime/state/engine_state.h"
#include "shapes/core/page_shape.h"
#include "shapes/core/shape_paint.h"

namespace {

// A work bitmap covers a shape's whole screen box. Larger ones (a shape of
// absurd size, or a zoom far beyond the page) are refused like a failed
// allocation: 4096 x 4096 pixels is 32 MB, more than the engine heap holds.
constexpr int64_t kMostWorkSide = 1 << 15;
constexpr int64_t kMostWorkPixels = int64_t(1) << 24;

// Sets the pass's opacity and the even-odd rule the shape fills use, and
// restores both on every way out of the pass.
struct OpacityScope {
  OpacityScope(Canvas* c, uint8_t alpha) : canvas(c), saved(c->alpha), savedMode(c->fillMode) {
    c->alpha = alpha;
    c->fillMode = kFillAlternate;
  }
  ~OpacityScope() {
    canvas->alpha = saved;
    canvas->fillMode = savedMode;
  }
  Canvas* canvas;
  uint8_t saved;
  uint8_t savedMode;
};

struct WorkBitmap {
  WorkBitmap() { BitmapHolderInit(&holder); }
  ~WorkBitmap() { BitmapFree(&holder); }
  BitmapHolder holder;
};

}  // namespace

int64_t ShapeRectWidth(const EngineRect* r) {
  if (r->right == kRectUnset) return 0;
  int64_t d = int64_t(r->right) - r->left;
  return d < 0 ? d - 1 : d + 1;
}

int64_t ShapeRectHeight(const EngineRect* r) {
  if (r->bottom == kRectUnset) return 0;
  int64_t d = int64_t(r->bottom) - r->top;
  return d < 0 ? d - 1 : d + 1;
}

EngineRect ShapeScreenRect(const PageView* view, const EngineRect* bounds, int32_t x, int32_t y) {
  EngineRect r;
  RectSet(&r, ShapeClamp(int64_t(ShapeScaled(view, bounds->left)) + x),
          ShapeClamp(int64_t(ShapeScaled(view, bounds->top)) + y),
          ShapeClamp(int64_t(ShapeScaled(view, bounds->right)) + x),
          ShapeClamp(int64_t(ShapeScaled(view, bounds->bottom)) + y));
  return r;
}

bool ShapeWorkBitmap(BitmapHolder* holder, int64_t w, int64_t h) {
  BitmapHolderInit(holder);
  if (w <= 0 || h <= 0 || w > kMostWorkSide || h > kMostWorkSide || w * h > kMostWorkPixels) return false;
  if (!BitmapCreate(holder, int32_t(w), int32_t(h))) return false;
  // The copy through the outline takes every pixel of the bitmap, painted
  // by the fill or not.
  DibFill(holder->dib, 0xFFFFFF, 255);
  return true;
}

void PageShape::Draw(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t x, int32_t y,
                     int32_t shadowFlag) {
  if (!view || !view->canvas || !bounds) return;
  // An empty outline (a class whose builder draws nothing) has nothing to
  // fill, stroke or shadow: no work bitmap is made for it.
  if (PointCount(&vertices) == 0 && subpaths.Size() == 0) return;
  Canvas* canvas = view->canvas;
  const bool shadow = shadowFlag != 0;
  int64_t pad = ShapeScaled(view, int64_t(lineWidth) * 2);
  if (pad < 2) pad = 2;
  const int64_t w = ShapeScaled(view, ShapeClamp(ShapeRectWidth(bounds))) + pad;
  const int64_t h = ShapeScaled(view, ShapeClamp(ShapeRectHeight(bounds))) + pad;
  if (w <= 0 || h <= 0) return;
  OpacityScope opacity(canvas, shadow ? shadowOpacity : fillOpacity);
  const EngineRect screenRect = ShapeScreenRect(view, bounds, x, y);
  const bool pictureFrame = type == kShapePictureFrame;
  const bool ringed = type == kShapeDonut || type == kShapeNoSymbol;

  auto pictureFrameBranch = [&] {
    if (shadow) {
      PaintSolid(view, canvas, bounds, x, y, true);
      return;
    }
    if (fillKind != kShapeFillNone && fillKind != kShapeFillSolid) {
      WorkBitmap work;
      if (!ShapeWorkBitmap(&work.holder, w, h)) {
        g_EngineStatus = kShapeFailedStatus;
      } else {
        Canvas workCanvas;
        workCanvas.SelectDib(&work.holder);
        bool painted = false;
        if (PaintFillBitmap(view, page, &workCanvas, &work.holder, false, &painted) && painted)
          CopyFillThroughOutline(view, canvas, bounds, x, y, &work.holder, false);
      }
    }
    DrawPicture(view, page, canvas, &screenRect, false, false);
    PaintOutline(view, canvas, bounds, x, y, false);
  };

  auto generalBranch = [&] {
    WorkBitmap work;
    if (!ShapeWorkBitmap(&work.holder, w, h)) {
      g_EngineStatus = kShapeFailedStatus;
      return;
    }
    Canvas workCanvas;
    workCanvas.SelectDib(&work.holder);
    bool painted = false;
    if (!PaintFillBitmap(view, page, &workCanvas, &work.holder, shadow, &painted)) return;
    if (IsWordArtType(type)) {
      if (painted) PaintWordArtFill(view, &work.holder, int32_t(w), int32_t(h), bounds, x, y, shadow);
      return;
    }
    // A fill that painted nothing (an unknown kind or pattern, a missing
    // picture) leaves the inside as it was rather than copying a blank.
    if (painted) CopyFillThroughOutline(view, canvas, bounds, x, y, &work.holder, shadow);
    if (!shadow) {
      if (HasShadedFaces()) DrawSubpaths(view, canvas, bounds, x, y, false, true);
      PaintOutline(view, canvas, bounds, x, y, false);
    }
    if (startArrowStyle != 0) DrawArrowhead(view, canvas, bounds, x, y, true, shadow);
    if (endArrowStyle != 0) DrawArrowhead(view, canvas, bounds, x, y, false, shadow);
  };

  auto rectangleOrGeneral = [&] {
    if (pictureFrame) {
      pictureFrameBranch();
    } else if (type == kShapeRectangle) {
      if (PaintRectFill(view, page, canvas, &screenRect)) PaintOutline(view, canvas, bounds, x, y, false);
    } else {
      generalBranch();
    }
  };

  if (fillKind == kShapeFillNone) {
    if (pictureFrame)
      pictureFrameBranch();
    else
      PaintOutline(view, canvas, bounds, x, y, shadow);
  } else if (fillKind == kShapeFillSolid) {
    if (ringed) {
      rectangleOrGeneral();
    } else {
      PaintSolid(view, canvas, bounds, x, y, shadow);
      if (pictureFrame) pictureFrameBranch();
    }
  } else if (pictureFrame) {
    pictureFrameBranch();
  } else if (shadow && !ringed) {
    PaintSolid(view, canvas, bounds, x, y, true);
  } else {
    rectangleOrGeneral();
  }
}
