// Pictures, images, boxes, paths and clips, shapes and glyph text lines.
#include "engine/render/record_draw.h"

#include <cstring>

#include "engine/render/hit_ranges.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clip_mask.h"
#include "graphics/codecs/image_front_end.h"
#include "graphics/text/glyph_image_draw.h"
#include "graphics/text/text_runs.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/image_data_bitmap.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/page_shape_object.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/geometry.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"
#include "runtime/text/string_format.h"

namespace {

constexpr int32_t kStatusUndecodable = 16;
constexpr uint32_t kCopyMode = 0xCC0020;
constexpr int32_t kLowestPicturePercent = 10;
constexpr int32_t kPicturePercentStep = 5;
constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr uint8_t kNoDash = 255;
constexpr int kShadowTypesFirst = 136;
constexpr int kShadowTypesLast = 175;
constexpr uint16_t kGlyphBackground = 0xFFFF;

int32_t Px(const EngineObject* obj, int32_t twips) { return TwipsToScreen(twips, obj->dpiX, obj->zoom); }

// Twips to pixels with the fraction kept (TwipsToScreen rounds it away).
constexpr double kTwipsPerInchPercent = 144000.0;
// 1440 twips to the inch times 100 percent gives the divisor 144000: 100 twips at 96 dpi and zoom
// 100 are 960000 / 144000, about 6.67 pixels.
double ExactPx(const EngineObject* obj, int64_t twips) {
  return double(twips) * double(obj->dpiX) * double(obj->zoom) / kTwipsPerInchPercent;
}

// Grows obj->hitBox to the union of the rectangles reported for the current hit, so a hit spread
// over several glyphs ends as one box. A left or top of -1 counts as not set yet.
void NoteCurrentHit(EngineObject* obj, int32_t l, int32_t t, int32_t r, int32_t b) {
  int32_t* box = obj->hitBox;
  if (box[0] == -1 || l < box[0]) box[0] = l;
  if (box[1] == -1 || t < box[1]) box[1] = t;
  if (r > box[2]) box[2] = r;
  if (b > box[3]) box[3] = b;
}

bool PicturesHidden(const EngineObject* obj) { return (obj->viewFlags & kViewNoPictures) != 0; }

// An image record running over frames first..last of the page's images.
bool IsAnimated(const ImageRecord* rec) { return rec->firstFrame >= 0 && rec->firstFrame < rec->lastFrame; }

// Selects a pen for one record and puts the former one back when the scope ends. The canvas gets a
// pointer to the pen member, so the scope must outlive the drawing. Without a style, a line colour
// or a dash style, used stays false, which callers test before they draw an outline.
struct PenScope {
  Canvas* canvas;
  PenRecord* saved;
  PenRecord pen;
  bool used;
  PenScope(Canvas* c, const LineStyleRecord* style, int32_t widthPx, bool withCap)
      : canvas(c), saved(nullptr), used(false) {
    if (!style || style->lineColour == kNoColour || style->dashStyle == kNoDash) return;
    pen.Set(style->dashStyle, widthPx > 0 ? widthPx : 1, style->lineColour);
    if (withCap) pen.SetDash(style->capKind);
    saved = canvas->SelectPen(&pen);
    used = true;
  }
  ~PenScope() {
    if (used) canvas->SelectPen(saved);
  }
};

const LineStyleRecord* LineStyleOf(PageModelDocument* doc, uint16_t index) {
  if (!doc || index >= DocLineStyleCount(doc)) return nullptr;
  return DocLineStyleAt(doc, index);
}

}  // namespace

// Draws one image in the record's box by one of three ways: a glyph-like bitmap goes to
// DrawGlyphImage with fractional coordinates, another ready bitmap is scaled to whole pixels, and
// anything else is decoded from memory first. Outside picture documents the mirror flags are read
// through a downcast, so rec must really be an ImageRecord.
int DrawPictureData(EngineObject* obj, const PageRecord* rec, const ImageData* data, int32_t x,
                    int32_t y) {
  if (!data || !data->data) return 0;
  const DibImage* own = ImageDataBitmap(data);
  const auto* image = static_cast<const ImageRecord*>(rec);
  if (own && obj->docClass != kDocClassPicture && !image->mirrorX && !image->mirrorY &&
      IsGlyphImage(own, data->transparent) && !g_GlyphImagesDrawnAsPictures) {
    // Glyphs and stencil masks: ink blended by its share of each pixel,
    // where the box really falls, however small it is.
    const GlyphImageBox box = {ExactPx(obj, x), ExactPx(obj, y), ExactPx(obj, rec->width), ExactPx(obj, rec->height)};
    return DrawGlyphImage(obj->canvas, own, box);
  }
  int32_t w = Px(obj, rec->width), h = Px(obj, rec->height);
  if (w == 0 || h == 0) return 0;
  const DibImage* dib = nullptr;
  DibImage* made = nullptr;
  int32_t transparent = data->transparent;
  if (own) {
    dib = own;
  } else {
    ColourKey key = kNoColourKey;
    // With g_DecodePercent at 25 the tries run at 25, 20 and 15, then stop; a start of 10 or less
    // makes no try at all. The key is reset each time so that a failed try leaves no transparent
    // colour behind.
    for (int32_t percent = g_DecodePercent; !made && percent > kLowestPicturePercent;
         percent -= kPicturePercentStep) {
      key = kNoColourKey;
      made = ImageDecodeMemory(data->data, int32_t(data->length), w, h, 0, &key, nullptr, nullptr,
                               percent, 0);
    }
    dib = made;
    if (made) transparent = key;
  }
  if (!dib) {
    g_EngineStatus = kStatusUndecodable;
    return 0;
  }
  int32_t px = Px(obj, x), py = Px(obj, y);
  Canvas* c = obj->canvas;
  if (obj->docClass == kDocClassPicture) {
    c->DrawDibScaled(px, py, w, h, dib, 0, 0, 0, 0, transparent);
  } else {
    // A mirrored axis is passed as a negative size from the far edge: px 100 and w 40 become 140
    // and -40.
    if (image->mirrorX) {
      px += w;
      w = -w;
    }
    if (image->mirrorY) {
      py += h;
      h = -h;
    }
    c->DrawImage(px, py, w, h, dib, 0, 0, dib->biWidth, dib->biHeight, transparent, kCopyMode);
  }
  if (made) MemFree(made);
  return 1;
}

// Draws nothing for a negative index, one past the page's table or an empty entry. The sign is
// tested before the cast, which would turn -1 into 4294967295.
void DrawPagePicture(EngineObject* obj, const ImageRecord* rec, PageModelPage* page, int32_t x,
                     int32_t y) {
  if (PicturesHidden(obj) || rec->imageIndex < 0 || uint32_t(rec->imageIndex) >= PagePictureCount(page))
    return;
  const ImageData* data = page->pictures[uint32_t(rec->imageIndex)];
  if (data) DrawPictureData(obj, rec, data, x, y);
}

void DrawSharedPicture(EngineObject* obj, const ImageRecord* rec, PageModelDocument* doc, int32_t x,
                       int32_t y) {
  if (PicturesHidden(obj) || !doc || rec->imageIndex < 0 ||
      uint32_t(rec->imageIndex) >= DocSharedPictureCount(doc))
    return;
  const ImageData* data = doc->sharedPictures[uint32_t(rec->imageIndex)];
  if (data) DrawPictureData(obj, rec, data, x, y);
}

// Marks the selected link while link mode is on: style 1 frames the box, 2 underlines it, 3 lays
// half-transparent grey over it, and other values draw nothing. The former pen or alpha is put
// back afterwards.
void DrawSelectionHighlight(EngineObject* obj, const int32_t box[4], int selected) {
  if (!obj->linkMode || !selected) return;
  Canvas* c = obj->canvas;
  switch (obj->linkHighlightStyle) {
    case 1: {
      PenRecord pen(kPenSolid, 1, 135, 206, 250);
      PenRecord* saved = c->SelectPen(&pen);
      c->FrameRect(box[0], box[1], box[2] + 1, box[3] + 1);
      c->SelectPen(saved);
      break;
    }
    case 2: {
      PenRecord pen(kPenSolid, 1, 135, 206, 250);
      PenRecord* saved = c->SelectPen(&pen);
      c->Line(box[0], box[3] + 1, box[2] + 1, box[3] + 1);
      c->SelectPen(saved);
      break;
    }
    case 3: {
      uint8_t alpha = c->alpha;
      c->alpha = 128;
      c->FillRectRgb(box[0], box[1], box[2] + 1, box[3] + 1, 128, 128, 128);
      c->alpha = alpha;
      break;
    }
    default:
      break;
  }
}

// Handles three cases: the current frame of an animation, a light frame for a record without an
// image, and a plain picture. A negative index passes the range check because the first two cases
// deal with it. The link highlight is drawn first, so the image lands on top of it.
void DrawImageRecord(EngineObject* obj, ImageRecord* rec, PageModelPage* page, int32_t x, int32_t y) {
  if (PicturesHidden(obj)) return;
  if (rec->imageIndex >= 0 && uint32_t(rec->imageIndex) >= PageImageCount(page)) return;
  int32_t left = Px(obj, x), top = Px(obj, y);
  int32_t right = Px(obj, x + rec->width), bottom = Px(obj, y + rec->height);
  if (obj->linkMode && rec->linkIndex != -1) {
    int32_t box[4] = {left - 1, top - 1, right, bottom};
    DrawSelectionHighlight(obj, box, rec->linkIndex == obj->selectedLink);
  }
  if (obj->docClass != kDocClassPicture && IsAnimated(rec)) {
    // The current frame of an animation; the ticks go on while it shows. A
    // page file's frames in a picture format are decoded as pictures.
    const ImageData* frame = rec->imageIndex >= 0 ? PageImageAt(page, uint32_t(rec->imageIndex)) : nullptr;
    // A frame with data but no ready bitmap is decoded by DrawPictureData. The rest go to
    // DecodePageImage, which returns 0 for a missing frame and so clears animationPending.
    const int drew = frame && frame->data && !ImageDataBitmap(frame) ? DrawPictureData(obj, rec, frame, x, y)
                                                                     : DecodePageImage(obj, rec, page, x, y, 0);
    g_ViewSettings.animationPending = uint8_t(drew);
    return;
  }
  if (rec->imageIndex < 0) {
    if (obj->docClass == kDocClassPicture) return;
    // No picture: a light frame marks its place.
    PenRecord pen(kPenSolid, 1, 240, 240, 240);
    PenRecord* saved = obj->canvas->SelectPen(&pen);
    obj->canvas->FrameRect(left, top, right, bottom);
    obj->canvas->SelectPen(saved);
    return;
  }
  const ImageData* data = PageImageAt(page, uint32_t(rec->imageIndex));
  if (data) DrawPictureData(obj, rec, data, x, y);
}

namespace {

// A 16-bit copy of part (sx, sy, sw, sh) of a frame at w x h. A part that
// shrinks on one axis and grows on the other is scaled across first, then
// down. Null without memory.
DibImage* ScaledPart(const DibImage* frame, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t w, int32_t h) {
  DibImage* part = DibCreate(w, h, 16);
  if (!part) return nullptr;
  // The direct scale is tried first. For a 100 x 10 part wanted at 50 x 20 the fallback goes by
  // way of a 50 x 10 bitmap, so each step changes one axis only. The caller frees the result.
  if (DibBlitScaled(part, 0, 0, w, h, frame, sx, sy, sw, sh)) return part;
  DibImage* across = DibCreate(w, sh, 16);
  bool ok = across && DibBlitScaled(across, 0, 0, w, sh, frame, sx, sy, sw, sh) &&
            DibBlitScaled(part, 0, 0, w, h, across, 0, 0, w, sh);
  if (across) MemFree(across);
  if (ok) return part;
  MemFree(part);
  return nullptr;
}

}  // namespace

// Draws the frame from its ready bitmap, without decoding. With rotate set and the page bitmap
// turned, it cuts out the visible part, scales it upright, turns it and works out where it lands;
// otherwise a single DrawImage does it. A turned frame wholly out of view still returns 1; 0 means
// no usable bitmap, an empty box or a failed step.
int DecodePageImage(EngineObject* obj, const ImageRecord* rec, PageModelPage* page, int32_t x, int32_t y,
                    int rotate) {
  const ImageData* data =
      rec->imageIndex >= 0 && page ? PageImageAt(page, uint32_t(rec->imageIndex)) : nullptr;
  const DibImage* frame = data ? ImageDataBitmap(data) : nullptr;
  const int32_t left = Px(obj, x), top = Px(obj, y);
  const int32_t w = Px(obj, rec->width), h = Px(obj, rec->height);
  if (!frame || frame->biWidth < 1 || frame->biHeight < 1 || w < 1 || h < 1) {
    g_EngineStatus = kStatusUndecodable;
    return 0;
  }
  Canvas* c = obj->canvas;
  // The page bitmap stands turned only after a page draw outside TV-out.
  const int32_t rotation = g_TvOutMode == 1 ? 0 : obj->rotation;
  if (!rotate || rotation == 0) {
    c->DrawImage(left, top, w, h, frame, 0, 0, frame->biWidth, frame->biHeight, kNoColourKey, kCopyMode);
    return 1;
  }
  // A new frame over the turned page: the part in view, scaled to its size
  // on the page, turned as the page was and copied to where it stands now.
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  int32_t bw = 0, bh = 0;
  BitmapGetSize(&obj->pageBitmap, &bw, &bh);
  const bool sideways = rotation == 90 || rotation == 270;
  // The view is measured as it was before the turn: a 600 x 800 bitmap at 90 degrees stands for a
  // view 800 wide and 600 high.
  const int32_t viewW = sideways ? bh : bw, viewH = sideways ? bw : bh;
  const int32_t l = left > 0 ? left : 0, t = top > 0 ? top : 0;
  const int32_t r = int32_t(int64_t(left) + w < viewW ? int64_t(left) + w : viewW);
  const int32_t b = int32_t(int64_t(top) + h < viewH ? int64_t(top) + h : viewH);
  int result = 1;
  if (r > l && b > t) {
    const int32_t fw = frame->biWidth, fh = frame->biHeight;
    // Maps the visible part back to frame pixels. With left -50, w 200, a view 100 wide and a
    // frame 100 wide, l is 0 and r is 100, so sl is 50 * 100 / 200 = 25 and sr is 150 * 100 / 200
    // = 75.
    const auto sl = int32_t((int64_t(l) - left) * fw / w), st = int32_t((int64_t(t) - top) * fh / h);
    const auto sr = int32_t((int64_t(r) - left) * fw / w), sb = int32_t((int64_t(b) - top) * fh / h);
    DibImage* part = sr > sl && sb > st ? ScaledPart(frame, sl, st, sr - sl, sb - st, r - l, b - t) : nullptr;
    DibImage* turned = part ? DibRotate(part, rotation) : nullptr;
    if (turned) {
      const int32_t tw = turned->biWidth, th = turned->biHeight;
      int32_t dx = 0, dy = 0;
      // At 90 degrees the distance from the view's bottom becomes the distance from the left edge:
      // with viewH 600, t 100 and b 150, tw is 50 and dx is 600 - 50 - 100 = 450. At 270 degrees t
      // counts from the left, and the distance from the view's right edge counts from the top.
      if (rotation == 90) {
        dx = viewH - tw - t;
        dy = l;
      } else if (rotation == 180) {
        dx = viewW - tw - l;
        dy = viewH - th - t;
      } else {
        dx = t;
        dy = viewW - th - l;
      }
      c->BlitDib(dx, dy, turned, 0, 0, tw, th, kNoColourKey, kCopyMode);
      MemFree(turned);
    } else {
      result = 0;
    }
    if (part) MemFree(part);
  }
  NoYieldGuardLeave(&guard);
  return result;
}

// Draws a line, a rectangle or, for any other kind, an ellipse, the fill before the outline so
// that the outline stays whole. extentX and extentY are an end point for a line but a width and
// height for the rest.
void DrawBoxRecord(EngineObject* obj, const BoxRecord* rec, PageModelDocument* doc, int32_t x, int32_t y) {
  const LineStyleRecord* style = LineStyleOf(doc, rec->lineStyleIndex);
  Canvas* c = obj->canvas;
  PenScope pen(c, style, style ? Px(obj, style->width) : 1, true);
  int32_t left = Px(obj, x), top = Px(obj, y);
  int32_t right, bottom;
  if (rec->kind == kBoxLine) {
    // The end point moves with the same scroll shift as the start.
    int64_t ex = int64_t(rec->extentX) + (x - rec->x), ey = int64_t(rec->extentY) + (y - rec->y);
    // A line from x 100 to 300 drawn at x 40 ends at 300 + (40 - 100) = 240, so its length is
    // kept.
    right = Px(obj, int32_t(ex));
    bottom = Px(obj, int32_t(ey));
    // A line shorter than a pixel marks its pixel (the dots of a dotted
    // curve at a small zoom); a line from a point to itself stays unseen.
    if (right == left && bottom == top && (rec->extentX != rec->x || rec->extentY != rec->y)) ++right;
    if (pen.used) c->Line(left, top, right, bottom);
  } else {
    right = Px(obj, int32_t(int64_t(x) + rec->extentX)) + 1;
    bottom = Px(obj, int32_t(int64_t(y) + rec->extentY)) + 1;
    if (style && style->fillColour != kNoColour) {
      uint8_t alpha = c->alpha;
      c->alpha = rec->fillAlpha;
      ColorValue brush(style->fillColour);
      ColorValue* saved = c->SelectBrush(&brush);
      if (rec->kind == kBoxRectangle)
        c->FillRect(left, top, right, bottom);
      else
        c->FillEllipse(left, top, right, bottom);
      c->SelectBrush(saved);
      c->alpha = alpha;
    }
    if (pen.used) {
      if (rec->kind == kBoxRectangle)
        c->FrameRect(left, top, right, bottom);
      else
        c->EllipseOutline(left, top, right, bottom);
    }
  }
  if (obj->linkMode && rec->linkIndex != -1) {
    int32_t box[4] = {left - 1, top - 1, right, bottom};
    DrawSelectionHighlight(obj, box, rec->linkIndex == obj->selectedLink);
  }
}

namespace {

// The record's polygons in pixels, the offset taken off first, handed to
// each(points, counts, polygons) as one area, so that the fill rule applies
// across all of them (a ring's hole is a polygon of its own).
template <typename Each>
void WithPolygons(EngineObject* obj, const GraphicsRecord* rec, int32_t offsetX, int32_t offsetY,
                  Each each) {
  uint32_t total = rec->points.Count();
  uint32_t used = 0, polygons = 0;
  // Stops at the first empty polygon or the first that would run past the points: counts 4, 5 and
  // 3 over 10 points keep two polygons and 9 points, as the third would need 12.
  for (uint16_t count : rec->pointCounts) {
    if (count == 0 || used + count > total) break;
    used += count;
    ++polygons;
  }
  if (polygons == 0) return;
  auto* pts = static_cast<EnginePoint*>(MemAlloc(sizeof(EnginePoint) * used));
  if (!pts) return;
  for (uint32_t i = 0; i < used; ++i) {
    const PathPoint& p = rec->points[i];
    pts[i].x = TwipsToScreen(int32_t(int64_t(p.x) - offsetX), obj->dpiX, obj->zoom);
    pts[i].y = TwipsToScreen(int32_t(int64_t(p.y) - offsetY), obj->dpiY, obj->zoom);
  }
  // The points are freed right after this call, so each must not keep the pointer.
  each(pts, rec->pointCounts.Data(), int32_t(polygons));
  MemFree(pts);
}

// The canvas's fill mode for the record's rule while it draws.
struct FillModeScope {
  Canvas* canvas;
  uint8_t saved;
  FillModeScope(Canvas* c, const GraphicsRecord* rec) : canvas(c), saved(c->fillMode) {
    c->fillMode = rec->evenOdd ? kFillAlternate : kFillWinding;
  }
  ~FillModeScope() { canvas->fillMode = saved; }
};

}  // namespace

// Works on the canvas's clip mask from record to record: fills draw through it, clips record into
// it, and push and pop save and restore it on obj->clipStack. When a mask or a stack node cannot
// be had, clipFailed is set and later path records are skipped, since a fill without its clip
// would cover too much and a pop would take a node from the wrong level.
void DrawPathRecord(EngineObject* obj, const GraphicsRecord* rec, PageModelDocument* doc,
                    int32_t offsetX, int32_t offsetY) {
  if (obj->clipFailed) return;
  Canvas* c = obj->canvas;
  switch (rec->kind) {
    case kPathFill: {
      const LineStyleRecord* style = LineStyleOf(doc, rec->lineStyleIndex);
      if (!style) return;  // no style: no line and no fill
      // The style is checked before the mask goes on, because the return above would otherwise
      // leave it enabled for later drawing.
      c->EnableClipMask(1);
      PenScope pen(c, style, Px(obj, style->width), false);
      bool fill = style->fillColour != kNoColour;
      ColorValue brush(fill ? style->fillColour : 0);
      ColorValue* savedBrush = fill ? c->SelectBrush(&brush) : nullptr;
      uint8_t alpha = c->alpha;
      c->alpha = rec->fillAlpha;
      FillModeScope mode(c, rec);
      WithPolygons(obj, rec, offsetX, offsetY, [&](EnginePoint* pts, const uint16_t* counts, int32_t n) {
        if (fill) {
          if (n == 1)
            c->PolygonFill(pts, counts[0]);
          else
            c->PolyPolygonFill(pts, counts, n);
        }
        if (pen.used) c->PolyPolygonOutline(pts, counts, n);
      });
      c->alpha = alpha;
      if (fill) c->SelectBrush(savedBrush);
      c->EnableClipMask(0);
      break;
    }
    case kPathClip: {
      if (!doc || rec->lineStyleIndex >= DocLineStyleCount(doc)) return;
      if (!c->BeginClipMask()) {
        obj->clipFailed = 1;
        return;
      }
      // The clip is recorded by drawing its polygons with a solid black pen and brush under the
      // record's own fill rule. The style's colours play no part, yet its index must be in range
      // or the record is ignored.
      c->ResumeMaskRecording();
      PenRecord pen(kPenSolid, 1, 0, 0, 0);
      ColorValue brush(0u);
      PenRecord* savedPen = c->SelectPen(&pen);
      ColorValue* savedBrush = c->SelectBrush(&brush);
      FillModeScope mode(c, rec);
      WithPolygons(obj, rec, offsetX, offsetY, [&](EnginePoint* pts, const uint16_t* counts, int32_t n) {
        if (n == 1)
          c->PolygonFill(pts, counts[0]);
        else
          c->PolyPolygonFill(pts, counts, n);
      });
      c->SelectBrush(savedBrush);
      c->SelectPen(savedPen);
      c->EndMaskRecording();
      break;
    }
    case kPathPushClip: {
      auto* node = static_cast<ClipStackNode*>(MemAlloc(sizeof(ClipStackNode)));
      if (!node) {
        obj->clipFailed = 1;
        return;
      }
      // The node keeps the mask as it stood and the canvas goes on with a copy, so later clips
      // change the copy alone. A canvas without a mask is saved as null, and the pop then frees
      // the mask made since.
      node->saved = c->clipMask;
      node->next = obj->clipStack;
      if (c->clipMask) {
        ClipMask* copy = ClipMaskClone(c->clipMask);
        if (!copy) {
          MemFree(node);
          obj->clipFailed = 1;
          return;
        }
        // The canvas lets go of the old mask before it takes the copy, because the node holds that
        // mask now and needs it at the pop.
        c->SetClipMaskOwned(0);
        c->clipMask = nullptr;
        c->SetClipMask(copy);
      }
      obj->clipStack = node;
      break;
    }
    case kPathPopClip: {
      ClipStackNode* top = obj->clipStack;
      if (!top) return;
      obj->clipStack = top->next;
      if (top->saved)
        c->SetClipMask(top->saved);
      else
        c->FreeClipMask();
      MemFree(top);
      break;
    }
    default:
      break;
  }
}

// Types 136 to 175 draw once, with the shadow as a flag. Other shapes with a shadow draw twice,
// the shadow first at its offset, so that the shape covers it. A record for which ShapeFactory
// gives no object draws nothing.
void DrawShapeRecord(EngineObject* obj, ShapeRecord* rec, PageModelPage* page, int32_t x, int32_t y) {
  PageShapeObject* shape = ShapeFactory(rec);
  if (!shape) return;
  EngineRect bounds;
  shape->Bounds(&bounds);
  int32_t ox = Px(obj, x), oy = Px(obj, y);
  // WordArt draws once, its shadow flag telling the painters the colour.
  if (shape->type >= kShadowTypesFirst && shape->type <= kShadowTypesLast) {
    shape->Draw(obj, page, &bounds, ox, oy, shape->HasShadow());
    return;
  }
  if (shape->HasShadow()) {
    // The offset joins the origin in twips; the sum is what is scaled.
    int32_t dx = 0, dy = 0;
    shape->ShadowOffset(&dx, &dy);
    shape->Draw(obj, page, &bounds, Px(obj, SaturatingAdd(x, dx)), Px(obj, SaturatingAdd(y, dy)), 1);
  }
  shape->Draw(obj, page, &bounds, ox, oy, 0);
}

// Members are painted in list order, later ones over earlier ones, each with the group's x and y.
void DrawShapeGroup(EngineObject* obj, ShapeGroupRecord* rec, PageModelPage* page, int32_t x, int32_t y) {
  for (ShapeRecord* member : rec->members)
    if (member) DrawShapeRecord(obj, member, page, x, y);
}

namespace {

// Expands a glyph's 1-bit rows into a 16-bit bitmap: set bits in colour,
// clear bits in the background key.
bool ExpandGlyph(BitmapHolder* holder, const GlyphBitmapRecord* g, uint16_t colour) {
  int32_t w = int16_t(g->width), h = int16_t(g->height);
  if (w < 1 || h < 1) return false;
  // Rows are padded to 16 bits: a glyph 17 wide takes ((17 + 15) / 16) * 2 = 4 bytes a row. The
  // check below refuses a record with fewer bytes than its size calls for, before any are read.
  uint32_t rowBytes = ((uint32_t(w) + 15) / 16) * 2;
  if (uint64_t(rowBytes) * uint32_t(h) > g->bits.Count()) return false;
  int32_t hw = 0, hh = 0;
  BitmapGetSize(holder, &hw, &hh);
  // The holder is kept from glyph to glyph and made anew only when the size changes; the caller
  // frees the last bitmap.
  if (hw != w || hh != h) {
    BitmapFree(holder);
    if (!BitmapCreate(holder, w, h)) return false;
  }
  uint8_t* bits = BitmapGetBits(holder);
  int32_t stride = DibRowStride(holder->dib);
  for (int32_t row = 0; row < h; ++row) {
    auto* out = reinterpret_cast<uint16_t*>(bits + row * stride);
    const uint8_t* in = &g->bits[uint32_t(row) * rowBytes];
    // The leftmost pixel is a byte's top bit: column 10 is tested with 0x20 in byte 1.
    for (int32_t col = 0; col < w; ++col)
      out[col] = (in[col >> 3] & (0x80 >> (col & 7))) ? colour : kGlyphBackground;
  }
  return true;
}

}  // namespace

namespace {

constexpr uint16_t kNoBreakSpace = 0x00A0;
constexpr uint16_t kPlainTextSize = 240;  // twips, the plain-text open
constexpr int16_t kPlainTextOpen = 2;
constexpr uint32_t kTextLayoutWrap = kTextRunWordWrap | kTextRunMultiLine | 1;

// An item's characters as the text layout draws them: no-break spaces left
// out and blanks trimmed from both ends, each with its index in the item.
void ItemText(const TextLineItem* item, EngineString* text, PmArray<uint32_t>* from) {
  // Trimming moves the two indices before anything is copied. Space, a, no-break space, b, space
  // gives the text ab and the indices 1 and 3, by which the caller finds each drawn character's
  // mark.
  uint32_t n = item->chars.Count();
  uint32_t first = 0, last = n;
  auto blank = [&](uint32_t i) { return IsStrTrimSpace(item->chars[i]) != 0; };
  while (first < last && blank(first)) ++first;
  while (last > first && blank(last - 1)) --last;
  for (uint32_t i = first; i < last; ++i) {
    if (item->chars[i] == kNoBreakSpace) continue;
    StrAppendChar(text, item->chars[i]);
    from->Append(i);
  }
}

}  // namespace

// Draws each item through the canvas's text layout instead of glyph bitmaps, in the box of the
// whole line. The hit background has to precede the text run or it would cover it, and the boxes
// the run returns then locate the current hit.
void DrawTextLineAsText(EngineObject* obj, const TextLineRecord* rec, PageModelDocument* doc, int32_t x,
                        int32_t y) {
  Canvas* c = obj->canvas;
  const int32_t left = Px(obj, x), top = TwipsToScreen(y, obj->dpiY, obj->zoom);
  const EngineRect box{left, top, SaturatingAdd(left, Px(obj, rec->width)),
                       SaturatingAdd(top, TwipsToScreen(rec->height, obj->dpiY, obj->zoom))};
  const uint32_t savedColour = c->textColor;
  for (const TextLineItem* item : rec->items) {
    if (!item) continue;
    EngineString text;
    StrEmpty(&text);
    PmArray<uint32_t> from;
    ItemText(item, &text, &from);
    // The index list must match the text one to one, or marks would land on the wrong characters.
    if (StrLength(&text) == 0 || from.Count() != uint32_t(StrLength(&text))) {
      StrRelease(&text);
      continue;
    }
    HitRanges hits;
    for (uint32_t k = 0; k < from.Count(); ++k)
      hits.Append(from[k] < item->marks.Count() ? item->marks[from[k]] : uint8_t(kMarkNone));
    // The item's text style gives size and colour: the layout measured the
    // line in that size of the plain face.
    uint16_t size = kPlainTextSize;
    uint32_t colour = item->colour;
    // The plain-text open takes the view's colour at 240 twips, which is 16 pixels at 96 dpi and
    // zoom 100. Otherwise a valid style replaces both the size and the item's own colour.
    if (OpenSourceMode() == kPlainTextOpen) {
      colour = g_ViewSettings.textColour;
    } else if (doc && item->textStyleIndex < DocTextStyleCount(doc)) {
      const TextStyleRecord* style = DocTextStyleAt(doc, item->textStyleIndex);
      size = style->size;
      colour = style->colour;
    }
    int32_t px = TwipsToScreen(size, obj->dpiX, obj->zoom);
    if (px < 1) px = 1;
    if (hits.Any()) {
      // The background fills the whole line box, in the current hit's colour as soon as one
      // character of the item belongs to it.
      const bool current = hits.Of(kMarkCurrent) != nullptr;
      c->FillDibRect(nullptr, box.left, box.top, box.right - 1, box.bottom - 1, current ? 0 : 190,
                     current ? 150 : 190, current ? 150 : 190);
    }
    c->SelectFont(px, 0, 0, 0, 0, 0);
    c->SetTextColor(colour & 0xFFFFFF);
    TextRunBoxes boxes;
    boxes.boxes.Init();
    c->DrawTextRun(&box, kTextLayoutWrap, &text, int16_t(px), colour, hits.Of(kMarkHit), hits.Of(kMarkCurrent),
                   &boxes);
    // The current hit's place, for the caller that shows it.
    const int32_t drawn = boxes.boxes.Size() / int32_t(sizeof(TextRunBox));
    const auto* b = drawn ? reinterpret_cast<const TextRunBox*>(boxes.boxes.At(0)) : nullptr;
    // Box k is matched with character k of the text, and from[k] leads back to its mark in the
    // item. The shorter list ends the loop.
    for (int32_t k = 0; k < drawn && uint32_t(k) < from.Count(); ++k)
      if (from[uint32_t(k)] < item->marks.Count() && item->marks[from[uint32_t(k)]] == kMarkCurrent)
        NoteCurrentHit(obj, b[k].left, b[k].top, b[k].right, b[k].bottom);
    boxes.boxes.Destroy();
    StrRelease(&text);
  }
  c->SetTextColor(savedColour);
}

// Blits the line glyph by glyph onto the page bitmap. viewFlags is compared as a whole, so the
// text layout is used only when kViewTextLayout is the entire value.
void DrawTextLineRecord(EngineObject* obj, const TextLineRecord* rec, PageModelDocument* doc, int32_t x,
                        int32_t y) {
  if (obj->viewFlags == kViewTextLayout) {
    DrawTextLineAsText(obj, rec, doc, x, y);
    return;
  }
  if (!doc) return;
  Canvas* c = obj->canvas;
  int32_t baseY = Px(obj, y);
  const int32_t* v = obj->viewRect;
  BitmapHolder glyph;
  BitmapHolderInit(&glyph);
  uint32_t glyphCount = doc->glyphs.Count();
  for (const TextLineItem* item : rec->items) {
    if (!item) continue;
    uint32_t colour = item->colour;
    // Packs the colour into 5, 6 and 5 bits with the low byte lowest: 0xFF8040 gives 8 + (32 << 5)
    // + (31 << 11) = 0xFC08.
    uint16_t pixel = uint16_t(((colour & 0xFF) >> 3) + ((((colour >> 8) & 0xFF) >> 2) << 5) +
                              ((((colour >> 16) & 0xFF) >> 3) << 11));
    uint32_t n = item->glyphs.Count() < item->positions.Count() ? item->glyphs.Count() : item->positions.Count();
    for (uint32_t i = 0; i < n; ++i) {
      uint16_t index = item->glyphs[i];
      if (index >= glyphCount || !doc->glyphs[index]) continue;
      const GlyphBitmapRecord* g = doc->glyphs[index];
      int32_t gx = Px(obj, x + item->positions[i].x), gy = Px(obj, y + item->positions[i].y);
      int32_t gw = int16_t(g->width), gh = int16_t(g->height);
      // A glyph right of the view ends the item, which relies on positions running from left to
      // right. One left of the view is only skipped, as those after it may be inside.
      if (gx > v[2] || baseY > v[3] || gy + gh < v[1]) break;
      if (gx + gw < v[0]) continue;
      if (!ExpandGlyph(&glyph, g, pixel)) continue;
      if (i < item->marks.Count() && item->marks[i]) {
        int32_t bottom = baseY + TwipsToScreen(rec->height, obj->dpiY, 100);
        c->FillDibRect(nullptr, gx, baseY, gx + gw, bottom, 190, 190, 190);
        if (item->marks[i] == kMarkCurrent) NoteCurrentHit(obj, gx, baseY, gx + gw, bottom);
      }
      // At zoom 100 the stored bitmap goes out unchanged. At any other zoom a scaled copy is made
      // with whole-number division: 7 pixels at 150 become 1050 / 100 = 10.
      if (obj->zoom == 100) {
        DibBlitKeyed(&obj->pageBitmap, &glyph, gx, gy, kGlyphBackground);
      } else {
        BitmapHolder scaled;
        BitmapHolderInit(&scaled);
        BitmapStretchCopy(&scaled, &glyph, obj->zoom * gw / 100, obj->zoom * gh / 100);
        if (scaled.dib) {
          DibBlitKeyed(&obj->pageBitmap, &scaled, gx, gy, kGlyphBackground);
          BitmapFree(&scaled);
        }
      }
    }
  }
  BitmapFree(&glyph);
}

// Turns point about centre in place. Where y grows downwards a positive angle goes clockwise. Both
// offsets are read before point[0] is written, as the new y needs the old x too. The turned offset
// loses its fraction toward zero before the centre is added.
void RotatePoint(const int32_t centre[2], int32_t point[2], int32_t degrees) {
  float radians = float(degrees) * 0.017453292f;
  double s = MathSin(radians), co = MathCos(radians);
  double dx = double(point[0]) - centre[0], dy = double(point[1]) - centre[1];
  point[0] = centre[0] + int32_t(dx * co - dy * s);
  point[1] = centre[1] + int32_t(dx * s + dy * co);
}
