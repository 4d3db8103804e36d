// The insides of page shapes: solid fills through the brush, pattern,
// texture, picture and gradient fills through a work bitmap copied inside
// the outline (or straight into a rectangle's screen box), the shaded faces
// of solids, and WordArt text.
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_mono.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/fill_patterns.h"
#include "pagemodel/document/page_view.h"
#include "runtime/text/engine_string.h"
#include "shapes/core/page_shape.h"
#include "shapes/core/shape_paint.h"

namespace {

// Red sits in the lowest byte of a packed colour, so 0x0000FF is pure red and 0xFF0000 pure blue.
uint8_t R(uint32_t c) { return uint8_t(c); }
uint8_t G(uint32_t c) { return uint8_t(c >> 8); }
uint8_t B(uint32_t c) { return uint8_t(c >> 16); }
uint32_t Pack(int32_t r, int32_t g, int32_t b) {
  return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}

// Hue is in degrees, with -1 for a grey that has none; saturation and value run from 0 to 255.
struct Hsv {
  int32_t h, s, v;
};

// Works in integers, doubling both sides of each division so that the quotient rounds to nearest.
// Red 200, green 100, blue 50 has a spread of 150, which gives saturation 76700 / 400 = 191 and
// hue 6150 / 300 = 20. HsvToColor turns 20, 191, 200 back into the same three channels.
Hsv ColorToHsv(uint32_t c) {
  int32_t r = R(c), g = G(c), b = B(c);
  int32_t v = r > g ? r : g;
  if (b > v) v = b;
  int32_t lo = r < g ? r : g;
  if (b < lo) lo = b;
  int32_t delta = v - lo;
  int32_t s = v ? (delta * 510 + v) / (2 * v) : 0;
  // Saturation is zero just when the three channels are equal, so leaving here also keeps the
  // divisor d below from being zero.
  if (s == 0) return {-1, 0, v};
  int32_t d = 2 * delta, h;
  // The largest channel picks the third of the colour circle, and the order of the other two picks
  // the side of it that the hue falls on.
  if (r >= g && b <= r)
    h = g >= b ? ((g - b) * 120 + delta) / d : ((delta + g - b) * 120 + delta) / d + 300;
  else if (b > (r > g ? r : g))
    h = g < r ? ((r - g) * 120 + delta) / d + 240 : ((r - g) * 120 + 121 * delta) / d + 180;
  else
    h = r < b ? ((b - r) * 120 + delta) / d + 120 : ((b - r) * 120 + 121 * delta) / d + 60;
  return {h, s, v};
}

uint32_t HsvToColor(int32_t h, int32_t s, int32_t v) {
  if (s == 0 || h == -1) return Pack(v, v, v);
  // Rounding can bring the hue to 360: red 255, green 0, blue 1 gives 60 + 300. It must wrap to 0,
  // or sector 6 would fall through to the last return and swap the channels.
  if (h > 359) h %= 360;
  int32_t p = ((255 - s) * v * 2 + 255) / 510;
  int32_t sector = h / 60, f = h % 60;
  // In odd sectors the middle channel falls as the hue grows, in even ones it rises. The constant
  // 15300 is 255 times 60, the full range of s * f.
  if (sector & 1) {
    int32_t q = ((((15300 - s * f) * v + 7650) * 2) / 30600) & 0xFF;
    if (sector == 1) return Pack(q, v, p);
    if (sector == 3) return Pack(p, q, v);
    return Pack(v, p, q);
  }
  int32_t t = ((v * (15300 - (60 - f) * s) + 7650) * 2) / 30600;
  if (sector == 0) return Pack(v, t, p);
  if (sector == 2) return Pack(p, v, t);
  return Pack(t, p, v);
}

}  // namespace

// Scales the value and leaves the hue alone. What rises above 255 is taken from the saturation
// instead, so a bright colour goes on towards white: at 113 percent, value 240 with saturation 200
// becomes 271, stored as value 255 and saturation 184. A percent below 1 gives black.
uint32_t PageShape::LightenColor(uint32_t colour, int32_t percent) {
  if (percent < 1) return 0;
  // The reciprocal of 1 to 99 percent is at least 101, so the two methods hand over to each other
  // once at most and cannot recurse without end.
  if (percent < 100) return DarkenColor(colour, 10000 / percent);
  Hsv c = ColorToHsv(colour);
  int32_t v = percent * c.v / 100, s = c.s;
  if (v >= 256) {
    s = s - v + 255;
    if (s < 0) s = 0;
    v = 255;
  }
  return HsvToColor(c.h, s, v);
}

// Divides the value by the percentage, so larger numbers are darker: 125 turns a value of 200 into
// 160. Hue and saturation stay as they are.
uint32_t PageShape::DarkenColor(uint32_t colour, int32_t percent) {
  if (percent < 1) return 0;
  if (percent < 100) return LightenColor(colour, 10000 / percent);
  Hsv c = ColorToHsv(colour);
  return HsvToColor(c.h, c.s, c.v * 100 / percent);
}

uint32_t PageShape::FaceColor(int32_t kind) const {
  switch (kind) {
    case kFaceLighter: return LightenColor(uint32_t(fillColor), 107);
    case kFaceLighterStill: return LightenColor(uint32_t(fillColor), 113);
    case kFaceDarker: return DarkenColor(uint32_t(fillColor), 125);
    case kFaceDarkerStill: return DarkenColor(uint32_t(fillColor), 166);
    // A fillMode of 2 is left by a texture or picture fill, for which the fill colour says nothing
    // about the face; a plain face is white then.
    default: return fillMode == 2 ? 0xFFFFFFu : uint32_t(fillColor);
  }
}

const uint8_t* ShapePatternBytes(int32_t number) { return FillPatternRows(number); }

// Scales each point to the view, then adds the offset in 64 bits and clamps the result. The
// destination is resized to the source's count, so one list can be reused for several outlines.
void PageShape::ToScreenPoints(const PageView* view, const DynArray* source, DynArray* dest, int32_t dx,
                               int32_t dy) const {
  int32_t n = PointCount(source);
  if (!PointListResize(dest, n)) {
    // An empty list makes the callers' count checks skip the drawing, instead of using stale
    // points.
    dest->Resize(0);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const EnginePoint* p = PointAt(source, i);
    PointSet(PointAt(dest, i), ShapeClamp(int64_t(ShapeScaled(view, p->x)) + dx),
             ShapeClamp(int64_t(ShapeScaled(view, p->y)) + dy));
  }
}

// Paints from back to front: the inside, then the subpaths, then the outline over both. The brush
// lives on this stack frame, so the previous one has to be selected again before returning. It
// must be selected before DrawSubpaths, which copies its starting colour from the canvas.
void PageShape::PaintSolid(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y,
                           bool shadow) {
  ColorValue brush(uint32_t(shadow ? shadowColor : fillColor));
  ColorValue* previous = canvas->SelectBrush(&brush);
  ScreenList screen;
  ToScreenPoints(view, &vertices, &screen.list, x, y);
  if (IsWordArtType(type)) {
    PaintWordArt(view, canvas, bounds, x, y, shadow);
  } else if (type == kShapePictureFrame && shadow) {
    if (screen.Count() > 0) canvas->PolygonFill(screen.Points(), screen.Count());
  } else {
    FillMainOutline(view, canvas, &screen.list);
  }
  DrawSubpaths(view, canvas, bounds, x, y, shadow, true);
  PaintOutline(view, canvas, bounds, x, y, shadow);
  canvas->SelectBrush(previous);
}

// Takes points already in screen coordinates and picks the drawing call by type. Lines and types
// 32 to 36 are stroked as open polylines and 37 to 40 as Bezier curves, since they have no inside;
// WordArt uses the points as its text box.
void PageShape::FillMainOutline(PageView* view, Canvas* canvas, const DynArray* screen) {
  int32_t n = PointCount(screen);
  if (n < 1) return;
  const EnginePoint* p = PointAt(screen, 0);
  int32_t t = type;
  if (t == kShapeLine || (t >= 32 && t <= 36)) {
    canvas->Polyline(p, n);
  } else if (t >= 37 && t <= 40) {
    canvas->PolyBezierOutline(p, n);
  } else if (IsWordArtType(t)) {
    DrawWordArtText(view, canvas, screen);
  } else if (t == kShapeFreeform) {
    canvas->PolygonFill(p, n);
    if (lineStyle != 0) canvas->Polyline(p, n);
  } else {
    canvas->PolygonFill(p, n);
  }
}

// The result and the painted flag say different things. False means a pattern tile could not be
// made and the caller should stop; true with painted unset means there was nothing to paint, and
// the caller leaves the inside alone but may still draw the outline.
bool PageShape::PaintFillBitmap(PageView* view, PageModelPage* page, Canvas* work, BitmapHolder* bitmap,
                                bool shadow, bool* painted) {
  bool dummy;
  if (!painted) painted = &dummy;
  *painted = false;
  // FaceColor reads fillMode when the subpaths are drawn after the fill, so it is set afresh for
  // each pass.
  fillMode = 0;
  DibImage* dib = bitmap->dib;
  int32_t w = 0, h = 0;
  BitmapGetSize(bitmap, &w, &h);
  if (shadow) {
    // A shadow ignores the fill kind and floods the whole bitmap; its form comes from the later
    // copy through the outline or the text mask.
    DibFill(dib, uint32_t(shadowColor) & 0xFFFFFF, 255);
    *painted = true;
    return true;
  }
  if (fillKind == kShapeFillSolid) {
    DibFill(dib, uint32_t(fillColor) & 0xFFFFFF, 255);
    *painted = true;
    return true;
  }
  if (fillKind >= kShapeFillPattern && fillKind <= kShapeFillGradient) fillMode = 1;
  if (fillKind == kShapeFillPattern) {
    // Numbers outside the table paint nothing.
    const uint8_t* bytes = ShapePatternBytes(fillPattern);
    if (!bytes) return true;
    DibImage* tile = DibFromPattern8x8(bytes, uint32_t(backColor), uint32_t(fillColor));
    if (!tile) return false;
    work->DrawDibPercent(tile, nullptr, 100);
    // The tile belongs to this method once made and is freed as soon as it is drawn.
    MemFree(tile);
    *painted = true;
  } else if (fillKind == kShapeFillTexture || fillKind == kShapeFillPicture) {
    fillMode = 2;
    EngineRect r;
    RectSet(&r, 0, 0, w, h);
    *painted = DrawPicture(view, page, work, &r, fillPicture.pictureBytes[2] != 0, true);
  } else if (fillKind == kShapeFillGradient) {
    PaintGradient(work, 0, 0, w, h);
    *painted = true;
  }
  return true;
}

// Paints straight onto the canvas, as a rectangle's inside is its screen box and needs no work
// bitmap or clipping. False is returned just for a tile that could not be made, and the caller
// then leaves out the outline; an unknown pattern number returns true and still gets one.
bool PageShape::PaintRectFill(PageView* view, PageModelPage* page, Canvas* canvas, const EngineRect* rect) {
  fillMode = 1;
  if (fillKind == kShapeFillPattern) {
    const uint8_t* bytes = ShapePatternBytes(fillPattern);
    if (!bytes) return true;
    DibImage* tile = DibFromPattern8x8(bytes, uint32_t(backColor), uint32_t(fillColor));
    if (!tile) return false;
    canvas->DrawDibPercent(tile, rect, 100);
    MemFree(tile);
  } else if (fillKind == kShapeFillTexture || fillKind == kShapeFillPicture) {
    fillMode = 2;
    DrawPicture(view, page, canvas, rect, fillPicture.pictureBytes[2] != 0, true);
  } else if (fillKind == kShapeFillGradient) {
    PaintGradient(canvas, rect->left, rect->top, rect->right, rect->bottom);
  }
  return true;
}

// Converts the main outline and, for shapes that paint them, the subpaths to screen coordinates,
// then has the canvas copy the bitmap inside them. The bitmap is placed by the shape's screen box,
// not by the extent of the points.
void PageShape::CopyFillThroughOutline(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x,
                                       int32_t y, BitmapHolder* bitmap, bool) {
  ScreenList screen;
  ToScreenPoints(view, &vertices, &screen.list, x, y);
  EngineRect dest = ShapeScreenRect(view, bounds, x, y);
  SubpathArray lists;
  lists.Init();
  bool withSubpaths = PaintsSubpaths();
  if (withSubpaths) {
    for (int32_t i = 0; i < subpaths.Size(); ++i) {
      PointList* s = PointListNew();
      if (!s) break;
      // A null subpath still adds an empty list, which keeps the index of each later list in step
      // with subpathKinds.
      if (const auto* from = static_cast<const DynArray*>(subpaths.Get(i))) ToScreenPoints(view, from, s, x, y);
      if (!lists.Append(s)) {
        // A list that was not appended is in no array, so it has to be freed here.
        PointListFree(s);
        break;
      }
    }
  }
  // Fewer than three points enclose no area.
  if (screen.Count() >= 3)
    canvas->FillPolygonShaded(screen.Points(), screen.Count(), withSubpaths ? &lists : nullptr,
                              withSubpaths ? &subpathKinds : nullptr, &dest, bitmap);
  lists.Clear();
  lists.Destroy();
}

// Either fills the subpaths or only outlines them; outlining leaves the canvas brush alone.
// Filling uses a local brush, so the earlier one is put back at the end.
void PageShape::DrawSubpaths(PageView* view, Canvas* canvas, const EngineRect*, int32_t x, int32_t y, bool shadow,
                             bool fill) {
  int32_t count = subpaths.Size();
  if (count == 0) return;
  // Faces recolour a brush of their own, starting from the current colour.
  ColorValue faceBrush;
  if (canvas->brush) {
    faceBrush.SetRgb(canvas->brush->red, canvas->brush->green, canvas->brush->blue);
    faceBrush.kind = canvas->brush->kind;
  }
  ColorValue* previous = fill ? canvas->SelectBrush(&faceBrush) : nullptr;
  int32_t kinds = subpathKinds.Count<int32_t>();
  ScreenList screen;
  for (int32_t i = 0; i < count; ++i) {
    const auto* s = static_cast<const DynArray*>(subpaths.Get(i));
    if (!s) continue;
    ToScreenPoints(view, s, &screen.list, x, y);
    if (screen.Count() < 1) continue;
    if (fill) {
      // A subpath without an entry in subpathKinds counts as a plain face.
      int32_t kind = i < kinds ? subpathKinds.Item<int32_t>(i) : kFacePlain;
      // Shadows keep the colour the brush started with. Holes and parts are filled with whatever
      // colour the brush holds when their turn comes.
      if (!shadow && kind != kSubpathHole && kind != kSubpathPart) faceBrush.SetPacked(FaceColor(kind));
      canvas->PolygonFill(screen.Points(), screen.Count());
    } else {
      canvas->PolygonOutline(screen.Points(), screen.Count());
    }
  }
  if (fill) canvas->SelectBrush(previous);
}

// ---- WordArt ----

int32_t WordArtLayout(const DynArray* text, int32_t top, int32_t bottom, WordArtLine* lines, int32_t most) {
  // Characters 11 and 13 end a line, and the height is divided by the number of breaks, or by 1 if
  // there are none. With two lines of two letters, each ended by a break, between 100 and 200, the
  // lines are 50 high, cover characters 0 to 2 and 3 to 5, and start at 100 and 150. The end index
  // is exclusive.
  int32_t n = text->Count<uint16_t>();
  int32_t breaks = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t u = text->Item<uint16_t>(i);
    if (u == 11 || u == 13) breaks++;
  }
  int32_t count = breaks ? breaks : 1;
  int32_t lineHeight = int32_t((int64_t(bottom) - top) / count);
  int32_t made = 0, first = 0;
  auto emit = [&](int32_t end) {
    // Counting goes on after the array is full, so the result can exceed most and the caller must
    // cap it before reading lines.
    if (made < most) lines[made] = {first, end, ShapeClamp(int64_t(top) + int64_t(made) * lineHeight), lineHeight};
    made++;
  };
  for (int32_t i = 0; i < n; ++i) {
    uint16_t u = text->Item<uint16_t>(i);
    if (u == 11 || u == 13) {
      emit(i);
      first = i + 1;
    }
  }
  if (first < n) emit(n);
  return made;
}

// Builds the four corners of the box clockwise from the top left and passes them through
// FillMainOutline, which for a WordArt type ends in DrawWordArtText. That method reads corners 0
// and 2, so their order matters.
void PageShape::PaintWordArt(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y,
                             bool shadow) {
  ScreenList corners;
  if (!PointListResize(&corners.list, 4)) return;
  PointSet(PointAt(&corners.list, 0), bounds->left, bounds->top);
  PointSet(PointAt(&corners.list, 1), bounds->right, bounds->top);
  PointSet(PointAt(&corners.list, 2), bounds->right, bounds->bottom);
  PointSet(PointAt(&corners.list, 3), bounds->left, bounds->bottom);
  ScreenList screen;
  ToScreenPoints(view, &corners.list, &screen.list, x, y);
  uint32_t c = uint32_t(shadow ? shadowColor : fillColor);
  canvas->SetTextColorRgb(R(c), G(c), B(c));
  FillMainOutline(view, canvas, &screen.list);
}

void PageShape::DrawWordArtText(PageView*, Canvas* canvas, const DynArray* points) {
  if (PointCount(points) < 3) return;
  const EnginePoint* lt = PointAt(points, 0);
  const EnginePoint* rb = PointAt(points, 2);
  constexpr int32_t kMostLines = 256;
  WordArtLine lines[kMostLines];
  int32_t count = WordArtLayout(&text, lt->y, rb->y, lines, kMostLines);
  if (count > kMostLines) count = kMostLines;
  int32_t lineHeight = count ? lines[0].height : 0;
  // The font is selected before any character is measured, because the widths below depend on it.
  // One height serves all lines.
  canvas->SelectFont(lineHeight, uint8_t(textStyle[1]), uint8_t(textStyle[2]), uint8_t(textStyle[3]),
                     uint8_t(textStyle[0]), 0);
  int32_t n = text.Count<uint16_t>();
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t u = text.Item<uint16_t>(i);
    if (u == 0 || u == 10 || u == 11 || u == 13) continue;
    total += canvas->GetCharWidth(&u);
  }
  EngineRect textBox;
  RectSet(&textBox, lt->x, lt->y, rb->x, rb->y);
  // One left offset, from the summed character widths, is shared by the lines: a box width of 300
  // and a total of 200 give 50. Text wider than the box starts at its left edge.
  int64_t xoff = (RectWidth(&textBox) - total) / 2;
  if (xoff < 0) xoff = 0;
  for (int32_t k = 0; k < count; ++k) {
    EngineString line;
    StrEmpty(&line);
    for (int32_t i = lines[k].first; i < lines[k].end; ++i) {
      uint16_t u = text.Item<uint16_t>(i);
      // Characters 0 and 10 are dropped here as they were in the measuring; the breaks themselves
      // lie outside each line's range.
      if (u != 0 && u != 10) StrAppendChar(&line, u);
    }
    if (StrLength(&line) > 0) canvas->DrawTextSimple(&line, ShapeClamp(lt->x + xoff), lines[k].top, 0);
    StrRelease(&line);
  }
}

// Draws the text into a mask of the fill's size, then copies the fill to the screen through that
// mask.
void PageShape::PaintWordArtFill(PageView* view, BitmapHolder* fill, int32_t width, int32_t height,
                                 const EngineRect* bounds, int32_t x, int32_t y, bool shadow) {
  BitmapHolder mask;
  BitmapHolderInit(&mask);
  if (!ShapeWorkBitmap(&mask, width, height)) return;
  {
    Canvas maskCanvas;
    maskCanvas.SelectDib(&mask);
    // ShapeWorkBitmap hands back a white bitmap, but the mask needs a black ground for the text.
    maskCanvas.FillRectRgb(0, 0, width, height, 0, 0, 0);
    EngineRect at = *bounds;
    // The box moves to the origin because the mask holds only the shape; the real position comes
    // back with dest.
    RectOffset(&at, -bounds->left, -bounds->top);
    PaintWordArt(view, &maskCanvas, &at, 0, 0, shadow);
    EngineRect dest = ShapeScreenRect(view, bounds, x, y);
    view->canvas->DrawDibMasked(fill->dib, dest.left, dest.top, RectWidth(&dest), RectHeight(&dest), mask.dib);
  }
  // The inner block has already ended the canvas that had this bitmap selected.
  BitmapFree(&mask);
}
