/*
 * Paints the outlines and interiors of drawing objects on a Canvas and does the colour arithmetic
 * this needs. StrokeItems and FillItems walk the path items of a SheetPathObject and hand each
 * shape to its DrawPath, while FillRect turns the brush's kind and the item's fill mode into a
 * solid fill, a pattern, gradient bands or a shaded solid. Shading goes through hue, saturation
 * and value and back to a packed colour. The painting methods select tools of their own, so they
 * hold a CanvasToolsKept that puts back the caller's pen and brush.
 */
#include "workbook/model/xls_pen.h"

#include <cstdlib>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint8_t kLightGrey = 192;

uint8_t Red(uint32_t c) { return uint8_t(c); }
uint8_t Green(uint32_t c) { return uint8_t(c >> 8); }
uint8_t Blue(uint32_t c) { return uint8_t(c >> 16); }
// Clamps before packing, so an out-of-range component cannot spill into its neighbour's byte: 300
// becomes 255 and -4 becomes 0.
uint32_t Pack(int32_t r, int32_t g, int32_t b) {
  auto clamp = [](int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return clamp(r) | clamp(g) << 8 | clamp(b) << 16;
}

bool IsPattern(int32_t kind) { return kind >= kXlsBrushFirstPattern && kind <= kXlsBrushLastPattern; }

// The canvas's pen and brush as they were, selected again on leaving.
class CanvasToolsKept {
 public:
  explicit CanvasToolsKept(Canvas* canvas) : canvas_(canvas), pen_(canvas->pen), brush_(canvas->brush) {}
  ~CanvasToolsKept() {
    canvas_->SelectBrush(brush_);
    canvas_->SelectPen(pen_);
  }
  CanvasToolsKept(const CanvasToolsKept&) = delete;
  CanvasToolsKept& operator=(const CanvasToolsKept&) = delete;

 private:
  Canvas* canvas_;
  PenRecord* pen_;
  ColorValue* brush_;
};

// Bounds the number of useful gradient bands, since more bands than this would repeat colours.
// From 0x000000 to 0x102030 the differences are 48 red, 32 green and 16 blue, so the result is 48.
int32_t LargestDifference(uint32_t s, uint32_t e) {
  int32_t d = std::abs(int32_t(Red(e)) - int32_t(Red(s)));
  int32_t g = std::abs(int32_t(Green(e)) - int32_t(Green(s)));
  int32_t b = std::abs(int32_t(Blue(e)) - int32_t(Blue(s)));
  if (g > d) d = g;
  if (b > d) d = b;
  return d;
}

// Holds the components as floats so that steps smaller than one add up over many bands; Packed
// drops the fraction.
struct Components {
  float r, g, b;
  Components(uint32_t c) : r(Red(c)), g(Green(c)), b(Blue(c)) {}
  uint32_t Packed() const { return Pack(int32_t(r), int32_t(g), int32_t(b)); }
};

void SolidFill(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
  ColorValue brush(colour);
  canvas->SelectBrush(&brush);
  canvas->FillRect(left, top, right, bottom);
}

// Bands from start to end along one direction, as many as the larger of
// the extent and the largest component difference allows.
void LinearGradient(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t start,
                    uint32_t end, bool vertical) {
  int32_t extent = vertical ? bottom - top : right - left;
  int32_t n = LargestDifference(start, end);
  // A band is at least one pixel thick: 100 pixels with a difference of 255 give 100 bands of 1,
  // while 300 pixels with a difference of 30 give 30 bands of 10.
  if (extent < n) n = extent;
  if (n <= 0) return;
  float band = float(extent) / float(n);
  Components c(start), e(end);
  // The step divides by n, not n - 1, so the last band stops one step short of the end colour: 0
  // to 100 in 10 bands paints 0, 10 and so on up to 90.
  float dr = (e.r - c.r) / float(n), dg = (e.g - c.g) / float(n), db = (e.b - c.b) / float(n);
  float position = float(vertical ? top : left);
  ColorValue brush;
  for (int32_t i = 0; i < n; i++) {
    // A band ends at the same sum the next one starts from, so truncation leaves no gap or
    // overlap: 10 pixels in 4 bands give 0-2, 2-5, 5-7 and 7-10.
    int32_t from = int32_t(position), to = int32_t(position + band);
    brush.SetPacked(c.Packed());
    canvas->SelectBrush(&brush);
    if (vertical)
      canvas->FillRect(left, from, right, to);
    else
      canvas->FillRect(from, top, to, bottom);
    position += band;
    c.r += dr;
    c.g += dg;
    c.b += db;
  }
}

// Bands parallel to the diagonal through the corner, from the corner to
// the opposite one; there and back, the second half runs from end to start.
void DiagonalGradient(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t start,
                      uint32_t end, bool topRight, bool thereAndBack) {
  int32_t width = right - left, height = bottom - top;
  int32_t n = LargestDifference(start, end);
  // Limiting n by both sides makes the band edges advance at least one pixel along each of them.
  if (width < n) n = width;
  if (height < n) n = height;
  if (n <= 0) return;
  // For the top right corner the walk starts at the right edge and dx is negative, so the same
  // polygon formulas serve both corners.
  float x0 = float(topRight ? right : left);
  float dx = float(width) / float(n) * (topRight ? -1.0f : 1.0f);
  float dy = float(height) / float(n);
  // Edges are computed from k instead of being summed up, so neighbouring bands share exactly the
  // same corner points.
  auto x = [&](int32_t k) { return int32_t(x0 + float(k) * dx); };
  auto y = [&](int32_t k) { return int32_t(float(top) + float(k) * dy); };
  Components c(start), e(end);
  // Both loops together paint 2n bands. One way spreads the change over all of them; there and
  // back must finish it within n, so its steps are twice as large.
  float divisor = thereAndBack ? float(n) : float(2 * n);
  float dr = (e.r - c.r) / divisor, dg = (e.g - c.g) / divisor, db = (e.b - c.b) / divisor;
  ColorValue brush;
  // Captures the steps by reference, so the sign change between the two loops also takes effect
  // here.
  auto fill = [&](EnginePoint* p) {
    brush.SetPacked(c.Packed());
    canvas->SelectBrush(&brush);
    canvas->PolygonFill(p, 4);
    c.r += dr;
    c.g += dg;
    c.b += db;
  };
  int32_t xs = int32_t(x0);
  for (int32_t k = 0; k < n; k++) {
    // Covers the half next to the starting corner: each band lies between two parallels running
    // from the top edge to the starting side. The first is a triangle, because both ends of its
    // first edge are the corner itself.
    EnginePoint p[4] = {{x(k), top}, {xs, y(k)}, {xs, y(k + 1)}, {x(k + 1), top}};
    fill(p);
  }
  if (thereAndBack) {
    // Restarting from the exact end colour drops the rounding gathered in the first half.
    c = e;
    dr = -dr;
    dg = -dg;
    db = -db;
  }
  int32_t xf = x(n), yb = y(n);
  for (int32_t k = 0; k < n; k++) {
    // Covers the other half, between the far side and the bottom edge. It begins on the diagonal
    // where the first half stopped and closes to a triangle in the opposite corner.
    EnginePoint p[4] = {{xf, y(k)}, {x(k), yb}, {x(k + 1), yb}, {xf, y(k + 1)}};
    fill(p);
  }
}

// Here f is the brush's fore colour and a its back colour. Swapping them in a call reverses the
// run, so 65 and 72 share a direction but start from opposite colours.
void Gradient(Canvas* canvas, int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t f,
              uint32_t a) {
  switch (kind) {
    case 62:
      LinearGradient(canvas, left, top, right, bottom, f, a, true);
      break;
    case 63:
      LinearGradient(canvas, left, top, right, bottom, f, a, false);
      break;
    case 64:
    case 70:
    case 71:
      DiagonalGradient(canvas, left, top, right, bottom, f, a, false, false);
      break;
    case 65:
    case 73:
      DiagonalGradient(canvas, left, top, right, bottom, a, f, true, false);
      break;
    case 66:
    case 74:
    case 75: {
      // The halves meet at one shared coordinate, so an odd height is still covered: 5 pixels
      // split into 2 and 3. Fore lies at the outer edges and back in the middle; kind 67 does the
      // opposite.
      int32_t middle = top + (bottom - top) / 2;
      LinearGradient(canvas, left, top, right, middle, f, a, true);
      LinearGradient(canvas, left, middle, right, bottom, a, f, true);
      break;
    }
    case 67: {
      int32_t middle = left + (right - left) / 2;
      LinearGradient(canvas, left, top, middle, bottom, a, f, false);
      LinearGradient(canvas, middle, top, right, bottom, f, a, false);
      break;
    }
    case 68:
      DiagonalGradient(canvas, left, top, right, bottom, a, f, false, true);
      break;
    case 69:
      DiagonalGradient(canvas, left, top, right, bottom, a, f, true, true);
      break;
    case 72:
      DiagonalGradient(canvas, left, top, right, bottom, f, a, true, false);
      break;
    default:
      break;
  }
}

}  // namespace

// The line ends take no part in the comparison and stay as they are.
int32_t XlsPen::Set(int16_t newStyle, int32_t newColour, int32_t newWidth, uint8_t newAutomatic) {
  if (style == newStyle && colour == newColour && width == newWidth && automatic == newAutomatic) return 0;
  style = newStyle;
  colour = newColour;
  width = newWidth;
  automatic = newAutomatic;
  return 1;
}

// A zero flag only clears the automatic mark and keeps the present style, colour and width;
// otherwise all three are reset.
void XlsPen::SetDefault(uint8_t flag) {
  automatic = flag;
  if (!flag) return;
  style = 1;
  colour = 0;
  width = kXlsPenAutomaticWidth;
}

// Any single explicit setting ends the automatic state, here and in the other one-value setters of
// pen and brush.
void XlsPen::SetStyle(int16_t newStyle) {
  style = newStyle;
  automatic = 0;
}

void XlsPen::SetColour(int32_t newColour) {
  colour = newColour;
  automatic = 0;
}

void XlsPen::SetWidth(int32_t twips) {
  width = twips;
  automatic = 0;
}

// Gives this pen a LineEnds record of its own, because each pen deletes its record on destruction
// and a shared pointer would be freed twice. An existing record is reused.
void XlsPen::Copy(const XlsPen& other) {
  if (&other == this) return;
  colour = other.colour;
  style = other.style;
  width = other.width;
  automatic = other.automatic;
  if (!other.lineEnds) {
    ReleaseLineEnds();
    return;
  }
  if (!lineEnds) {
    lineEnds = new LineEnds;
    if (!lineEnds) return;
    LineEndsInitBase(lineEnds);
  }
  *lineEnds = *other.lineEnds;
}

// Nulling the pointer makes a repeated call harmless, as the destructor may follow an earlier
// release.
void XlsPen::ReleaseLineEnds() {
  delete lineEnds;
  lineEnds = nullptr;
}

int32_t XlsPen::DrawLineEnds(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             SheetPathObject* object) {
  if (!lineEnds || !object) return 0;
  return object->DrawLineEnds(lineEnds, canvas, TwipsToScreen(width, 100, 96), left, top, right, bottom,
                              uint32_t(colour));
}

void XlsPen::StrokeItems(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         SheetPathObject* object) {
  // Must come before CanvasToolsKept, which reads the canvas at once. Style 255 also suppresses
  // the arrowheads.
  if (style == kXlsPenNone || !canvas || !object) return;
  CanvasToolsKept kept(canvas);
  PenRecord pen;
  ColorValue empty;
  // With a brush of no colour selected, DrawPath only outlines the items.
  empty.kind = kColorNone;
  canvas->SelectPen(&pen);
  canvas->SelectBrush(&empty);
  if (lineEnds) {
    // Painting can change the pen: a record that describes no ends is freed here.
    if (lineEnds->IsNone())
      ReleaseLineEnds();
    else
      DrawLineEnds(canvas, left, top, right, bottom, object);
  }
  int32_t pixels = TwipsToScreen(width, 100, 96);
  uint32_t c = uint32_t(colour);
  for (int32_t i = 0; i < object->PathItemCount(); i++) {
    const SheetPathItem* item = object->PathItemAt(i);
    if (!item || item->strokeKind == kXlsStrokeNone) continue;
    if (item->strokeKind == kXlsStrokeLightGrey) {
      pen.SetColor(kLightGrey, kLightGrey, kLightGrey);
    } else {
      pen.PenRecordRgb(style, pixels, Red(c), Green(c), Blue(c));
      canvas->SelectPen(&pen);
    }
    object->DrawPath(canvas, item, left, top, right, bottom);
  }
}

void XlsPaintDrawingItem(XlsPen* pen, Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         SheetPathObject* object) {
  if (pen) pen->StrokeItems(canvas, left, top, right, bottom, object);
}

int32_t XlsBrush::Set(int32_t newKind, int32_t newFore, int32_t newBack, uint8_t newAutomatic) {
  if (kind == newKind && foreColour == newFore && backColour == newBack && automatic == newAutomatic) return 0;
  kind = newKind;
  foreColour = newFore;
  backColour = newBack;
  automatic = newAutomatic;
  return 1;
}

void XlsBrush::SetDefault(uint8_t flag) {
  automatic = flag;
  if (!flag) return;
  kind = kXlsBrushSolid;
  foreColour = 1;
  backColour = 0;
}

void XlsBrush::SetKind(int32_t newKind) {
  kind = newKind;
  automatic = 0;
}

void XlsBrush::SetForeColour(int32_t c) {
  foreColour = c;
  automatic = 0;
}

void XlsBrush::SetBackColour(int32_t c) {
  backColour = c;
  automatic = 0;
}

void XlsBrush::SwapPatternColours() {
  if (!IsPattern(kind)) return;
  int32_t t = foreColour;
  foreColour = backColour;
  backColour = t;
}

void XlsBrush::Copy(const XlsBrush& other) {
  foreColour = other.foreColour;
  backColour = other.backColour;
  kind = other.kind;
  automatic = other.automatic;
}

// In the brush's own modes a kind outside the solid, pattern and gradient ranges, such as 61,
// paints nothing. Modes 2 and 7 fall to the default and paint nothing either.
void XlsBrush::FillRect(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        SheetPathObject*, int32_t fillMode) {
  if (kind == kXlsBrushNone || !canvas) return;
  CanvasToolsKept kept(canvas);
  uint32_t fore = uint32_t(foreColour), back = uint32_t(backColour);
  switch (fillMode) {
    case kXlsFillOwn:
    case kXlsFillOwnToo:
      if (kind == kXlsBrushSolid) {
        SolidFill(canvas, left, top, right, bottom, fore);
      } else if (IsPattern(kind)) {
        ColorValue brush;
        brush.SetPattern(back, uint8_t(fore), kind);
        canvas->SelectBrush(&brush);
        canvas->FillRect(left, top, right, bottom);
      } else if (kind >= kXlsBrushFirstGradient && kind <= kXlsBrushLastGradient) {
        Gradient(canvas, kind, left, top, right, bottom, fore, back);
      }
      return;
    case kXlsFillLighter:
    case kXlsFillLightest:
    case kXlsFillDarker:
    case kXlsFillDarkest: {
      // Shaded modes always paint one solid colour, so a gradient is reduced to its fore colour
      // and a pattern to its back colour.
      uint32_t base = IsPattern(kind) ? back : fore;
      // For a grey of 100 the four modes give 113, 130, 87 and 60.
      uint32_t shaded = fillMode == kXlsFillLighter    ? XlsColourScaleBrightness(base, 113)
                        : fillMode == kXlsFillLightest ? XlsColourScaleBrightness(base, 130)
                        : fillMode == kXlsFillDarker   ? XlsColourDarken(base, 114)
                                                       : XlsColourDarken(base, 166);
      SolidFill(canvas, left, top, right, bottom, shaded);
      return;
    }
    default:
      return;
  }
}

void XlsBrush::FillItems(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         SheetPathObject* object) {
  if (!canvas || !object) return;
  // Needs a pass of its own, because an item asking for the whole fill may follow ordinary ones
  // and must stop their separate fills.
  bool whole = false;
  for (int32_t i = 0; i < object->PathItemCount(); i++) {
    const SheetPathItem* item = object->PathItemAt(i);
    if (item && item->fillMode == kXlsFillWhole) whole = true;
  }
  for (int32_t i = 0; i < object->PathItemCount(); i++) {
    const SheetPathItem* item = object->PathItemAt(i);
    if (!item || item->fillMode == kXlsFillNothing) continue;
    object->DrawPath(canvas, item, left, top, right, bottom);
    if (!whole) FillRect(canvas, left, top, right, bottom, object, item->fillMode);
  }
  // Passes the own-fill mode because FillRect ignores kXlsFillWhole.
  if (whole) FillRect(canvas, left, top, right, bottom, object, kXlsFillOwn);
}

int32_t XlsLineStyleNormalize(int32_t value) { return (value >= 0 && value <= 4) || value == 255 ? value : 0; }

// Hue is in degrees or -1 for greys; saturation and value run from 0 to 255. Divisions round to
// nearest by adding half the divisor: (200, 100, 50) gives hue 20, saturation 191 and value 200.
void XlsRgbToHsv(uint32_t colour, int32_t* hue, int32_t* saturation, int32_t* value) {
  int32_t r = Red(colour), g = Green(colour), b = Blue(colour);
  int32_t largest = r > g ? (r > b ? r : b) : (g > b ? g : b);
  int32_t smallest = r < g ? (r < b ? r : b) : (g < b ? g : b);
  int32_t d = largest - smallest;
  *value = largest;
  *saturation = largest ? (d * 510 + largest) / (2 * largest) : 0;
  if (*saturation == 0 || d == 0) {
    *hue = -1;
    return;
  }
  // The largest component picks the sector. Where a difference could be negative, a full 60
  // degrees is added before dividing, since integer division would otherwise round towards zero.
  if (r >= g && r >= b)
    *hue = g >= b ? ((g - b) * 120 + d) / (2 * d) : 300 + ((d + g - b) * 120 + d) / (2 * d);
  else if (b > r && b > g)
    *hue = g < r ? 240 + ((r - g) * 120 + d) / (2 * d) : 180 + ((r - g) * 120 + 121 * d) / (2 * d);
  else
    *hue = r < b ? 120 + ((b - r) * 120 + d) / (2 * d) : 60 + ((b - r) * 120 + 121 * d) / (2 * d);
}

// Inverse of XlsRgbToHsv; 15300 is 255 times 60, the full saturation over a whole sector. Hue 20,
// saturation 191 and value 200 give p = 50 and t = 100, so (200, 100, 50) comes back.
uint32_t XlsHsvToRgb(int32_t h, int32_t s, int32_t v) {
  if (s == 0 || h < 0) return Pack(v, v, v);
  // Rounding in XlsRgbToHsv can yield 360, as for (255, 0, 1), which must wrap to 0.
  h %= 360;
  int32_t sector = h / 60, f = h % 60;
  int32_t p = ((255 - s) * v * 2 + 255) / 510;
  int32_t q = ((15300 - s * f) * v + 7650) * 2 / 30600;
  int32_t t = ((15300 - s * (60 - f)) * v + 7650) * 2 / 30600;
  switch (sector) {
    case 0: return Pack(v, t, p);
    case 1: return Pack(q, v, p);
    case 2: return Pack(p, v, t);
    case 3: return Pack(p, q, v);
    case 4: return Pack(t, p, v);
    default: return Pack(v, p, q);
  }
}

uint32_t XlsColourScaleBrightness(uint32_t colour, int32_t percent) {
  if (percent < 1) return 0;
  // The reciprocal of 1 to 99 is at least 101, so the two functions hand over to each other once
  // at most. 50 percent becomes darkening by 200.
  if (percent < 100) return XlsColourDarken(colour, 10000 / percent);
  int32_t h, s, v;
  XlsRgbToHsv(colour, &h, &s, &v);
  int64_t scaled = int64_t(percent) * v / 100;
  // Brightness beyond 255 is taken from the saturation, so full colours go on towards white. Pure
  // red at 130 percent scales to 331, saturation falls to 179 and the result is (255, 76, 76).
  if (scaled > 255) {
    int64_t reduced = int64_t(s) - scaled + 255;
    s = reduced < 0 ? 0 : int32_t(reduced);
    scaled = 255;
  }
  return XlsHsvToRgb(h, s, int32_t(scaled));
}

// The percentage divides here: 200 halves the value, with hue and saturation kept.
uint32_t XlsColourDarken(uint32_t colour, int32_t percent) {
  if (percent < 1) return 0;
  if (percent < 100) return XlsColourScaleBrightness(colour, 10000 / percent);
  int32_t h, s, v;
  XlsRgbToHsv(colour, &h, &s, &v);
  return XlsHsvToRgb(h, s, int32_t(int64_t(v) * 100 / percent));
}
