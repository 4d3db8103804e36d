// Gradient fills: bands of colour from the fill colour to the back colour
// over a screen rectangle, in six geometries. Positions and colours run in
// single precision (the concentric style in double); every conversion to a
// coordinate or channel truncates.
#include "graphics/canvas/canvas.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/core/shape_paint.h"

namespace {

// Channels are signed integers so that differences between two colours can be negative.
struct Rgb {
  int32_t c[3];
};

Rgb Split(uint32_t v) { return {{int32_t(v & 0xFF), int32_t((v >> 8) & 0xFF), int32_t((v >> 16) & 0xFF)}}; }

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The channel that changes most sets how many distinct colour steps a gradient can show, so the
// painters use this as the upper limit for their bands.
int32_t LargestDifference(const Rgb& a, const Rgb& b) {
  int32_t m = 0;
  for (int i = 0; i < 3; ++i)
    if (Abs(a.c[i] - b.c[i]) > m) m = Abs(a.c[i] - b.c[i]);
  return m;
}

int32_t F2I(float v) { return TruncFloatToInt32(v); }

// Selects a brush for the bands and puts the previous one back.
struct BandBrush {
  // The brush is selected for as long as this object lives, and the destructor must put the old
  // one back before the brush goes away.
  explicit BandBrush(Canvas* c) : canvas(c), previous(c->SelectBrush(&brush)) {}
  ~BandBrush() { canvas->SelectBrush(previous); }
  // Changes the selected brush in place, so a new band needs no new selection.
  void Set(const float* col) {
    brush.SetRgb(uint8_t(F2I(col[0])), uint8_t(F2I(col[1])), uint8_t(F2I(col[2])));
  }
  Canvas* canvas;
  // Must stay declared before previous: members are initialised in this order, and the initialiser
  // of previous selects this brush.
  ColorValue brush;
  ColorValue* previous;
};

// The concentric style's rectangles stop counting once this many lie inside
// the canvas: only a shape far larger than any screen needs more.
constexpr int64_t kMostCentreRings = 1 << 16;

}  // namespace

// Picks the geometry from gradientStyle and the direction or colour order from gradientVariant. A
// gradient with a plan goes to PaintStopGradient instead and ignores both.
void PageShape::PaintGradient(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (gradientPlan) {
    PaintStopGradient(canvas, left, top, right, bottom);
    return;
  }
  Rgb f = Split(uint32_t(fillColor)), g = Split(uint32_t(backColor)), c1, c2;
  for (int i = 0; i < 3; ++i) {
    // Each end colour is moved one step towards the other, channel by channel: 255 and 0 become
    // 254 and 1. Equal channels stay put.
    c1.c[i] = f.c[i] > g.c[i] ? f.c[i] - 1 : f.c[i] == g.c[i] ? f.c[i] : f.c[i] + 1;
    c2.c[i] = g.c[i] > f.c[i] ? g.c[i] - 1 : g.c[i] == f.c[i] ? g.c[i] : g.c[i] + 1;
  }
  auto pack = [](const Rgb& v) { return uint32_t(v.c[0]) | uint32_t(v.c[1]) << 8 | uint32_t(v.c[2]) << 16; };
  uint32_t C1 = pack(c1), C2 = pack(c2);
  // The band painters return without drawing when the colours do not differ, so the flat fill has
  // to be done here. Ends two apart also meet: 10 and 8 both become 9.
  if (C1 == C2) canvas->FillRectRgb(left, top, right, bottom, uint8_t(c1.c[0]), uint8_t(c1.c[1]), uint8_t(c1.c[2]));
  EngineRect r;
  RectSet(&r, left, top, right, bottom);
  const int32_t v = gradientVariant;
  switch (gradientStyle) {
    case 1:
    case 2: {
      // Style 2 changes colour from left to right, style 1 from top to bottom.
      const bool horizontal = gradientStyle == 2;
      if (v == 1 || v == 2) {
        GradientBands(canvas, horizontal, v == 1 ? C1 : C2, v == 1 ? C2 : C1, &r);
      } else if (v == 3 || v == 4) {
        // Variants 3 and 4 run to the second colour at the middle and back again. A length of 101
        // from 0 is cut at 50, giving halves of 50 and 51.
        uint32_t a = v == 3 ? C1 : C2, b = v == 3 ? C2 : C1;
        // The second half runs on to the far edge: on an odd length it is
        // one pixel longer than the first, rather than leaving that pixel bare.
        EngineRect first = r, second = r;
        if (horizontal) {
          int32_t cut = ShapeClamp(left + (int64_t(right) - left) / 2);
          first.right = cut;
          second.left = cut;
        } else {
          int32_t cut = ShapeClamp(top + (int64_t(bottom) - top) / 2);
          first.bottom = cut;
          second.top = cut;
        }
        GradientBands(canvas, horizontal, a, b, &first);
        GradientBands(canvas, horizontal, b, a, &second);
      }
      break;
    }
    case 3:
    case 4:
      // Odd variants start from C1 and even ones from C2; 3 and 4 are mirrored about the diagonal.
      // Other variants paint nothing.
      if (v >= 1 && v <= 4)
        GradientDiagonal(canvas, gradientStyle == 3, (v == 1 || v == 3) ? C1 : C2, (v == 1 || v == 3) ? C2 : C1, &r,
                         v >= 3);
      break;
    // The variant is not looked at here because GradientFromCorner uses it to choose the corner.
    case 5: GradientFromCorner(canvas, &r, C2, C1); break;
    case 6:
      if (v == 1)
        GradientFromCentre(canvas, &r, C1, C2);
      else
        GradientFromCentre(canvas, &r, C2, C1);
      break;
    default:
      canvas->FillRectRgb(left, top, right, bottom, uint8_t(c1.c[0]), uint8_t(c1.c[1]), uint8_t(c1.c[2]));
      break;
  }
}

// Paints one band per colour step, but no more than one per pixel: a difference of 200 over 400
// pixels gives 200 bands of 2, and over 100 pixels gives 100 bands of 1. The first band has colour
// a, and the last stops one step short of b.
void PageShape::GradientBands(Canvas* canvas, bool horizontal, uint32_t a, uint32_t b, const EngineRect* r) {
  Rgb ca = Split(a), cb = Split(b);
  int64_t length = horizontal ? int64_t(r->right) - r->left : int64_t(r->bottom) - r->top;
  int64_t n = LargestDifference(ca, cb);
  if (length < n) n = length;
  // Also catches an empty or reversed box before the divisions by n.
  if (n <= 0) return;
  float step = float(length) / float(n);
  float d[3], col[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = float(cb.c[i] - ca.c[i]) / float(n);
    col[i] = float(ca.c[i]);
  }
  BandBrush brush(canvas);
  float pos = float(horizontal ? r->left : r->top);
  const int32_t end = horizontal ? r->right : r->bottom;
  for (int64_t k = 0; k < n; ++k) {
    // A band starts at the truncated position where the one before it ended, so neighbouring bands
    // leave no gap.
    int32_t e1 = F2I(pos);
    pos += step;
    // The running sum can fall short of the far edge by a rounding, which
    // truncated would leave the last line of pixels unpainted.
    int32_t e2 = k == n - 1 ? end : F2I(pos);
    brush.Set(col);
    if (horizontal)
      canvas->FillRect(e1, r->top, e2, r->bottom);
    else
      canvas->FillRect(r->left, e1, r->right, e2);
    for (int i = 0; i < 3; ++i) col[i] += d[i];
  }
}

// Sweeps slanted bands from the top left or top right corner to the opposite one in two loops. The
// first covers the triangle at the starting corner, up to the diagonal that joins the two
// neighbouring corners; the second covers the rest. Each loop paints n bands.
void PageShape::GradientDiagonal(Canvas* canvas, bool fromLeft, uint32_t a, uint32_t b, const EngineRect* r,
                                 bool mirrored) {
  Rgb ca = Split(a), cb = Split(b);
  int64_t w = int64_t(r->right) - r->left, h = int64_t(r->bottom) - r->top;
  int64_t n = LargestDifference(ca, cb);
  if (w < n) n = w;
  if (h < n) n = h;
  if (n <= 0) return;
  float dx = float(w) / float(n), dy = float(h) / float(n);
  if (!fromLeft) dx = -dx;
  float d[3], col[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = float(cb.c[i] - ca.c[i]) / float(n);
    // Without mirroring, one run from a to b is spread over both loops, so each band takes half a
    // step. With a difference of 100 and 100 bands per loop, the colour moves by 0.5 over 200
    // bands.
    if (!mirrored) d[i] *= 0.5f;
    col[i] = float(ca.c[i]);
  }
  const int32_t x0 = fromLeft ? r->left : r->right, y0 = r->top;
  // The last band of each half ends on the far corner itself: the running
  // sums can stop a rounding short of it, which truncated left the last row
  // or column bare.
  const int32_t xEnd = fromLeft ? r->right : r->left, yEnd = r->bottom;
  BandBrush brush(canvas);
  EnginePoint quad[4];
  float fx = float(x0), fy = float(y0);
  int32_t xn = x0, yn = y0;
  for (int64_t k = 0; k < n; ++k) {
    int32_t xk = F2I(fx), yk = F2I(fy);
    fx += dx;
    fy += dy;
    const bool last = k == n - 1;
    int32_t xk1 = last ? xEnd : F2I(fx), yk1 = last ? yEnd : F2I(fy);
    // The band lies between two slanted lines, each joining a point on the top edge to one on the
    // starting side.
    quad[0] = {xk, y0};
    quad[1] = {x0, yk};
    quad[2] = {x0, yk1};
    quad[3] = {xk1, y0};
    brush.Set(col);
    canvas->PolygonFill(quad, 4);
    for (int i = 0; i < 3; ++i) col[i] += d[i];
    // After the loop these hold the far side and the bottom, along which the second loop slides
    // its points.
    xn = xk1;
    yn = yk1;
  }
  // A mirrored gradient starts again at b and steps back towards a; otherwise the colour simply
  // carries on from the first loop.
  if (mirrored)
    for (int i = 0; i < 3; ++i) {
      col[i] = float(cb.c[i]);
      d[i] = -d[i];
    }
  fx = float(x0);
  fy = float(y0);
  for (int64_t k = 0; k < n; ++k) {
    int32_t xk = F2I(fx), yk = F2I(fy);
    fx += dx;
    fy += dy;
    const bool last = k == n - 1;
    int32_t xk1 = last ? xEnd : F2I(fx), yk1 = last ? yEnd : F2I(fy);
    quad[0] = {xn, yk};
    quad[1] = {xk, yn};
    quad[2] = {xk1, yn};
    quad[3] = {xn, yk1};
    brush.Set(col);
    canvas->PolygonFill(quad, 4);
    for (int i = 0; i < 3; ++i) col[i] += d[i];
  }
}

// Paints L-shaped bands that begin along two edges and close in on the corner opposite, going from
// edge to corner colour. The variant chooses that corner: 1 top left, 2 top right, 3 bottom left,
// 4 bottom right.
void PageShape::GradientFromCorner(Canvas* canvas, const EngineRect* r, uint32_t edge, uint32_t corner) {
  Rgb e = Split(edge), c = Split(corner);
  int64_t W = ShapeRectWidth(r), H = ShapeRectHeight(r);
  int64_t n = W < H ? W : H;
  int64_t most = LargestDifference(e, c);
  if (most < n) n = most;
  if (n <= 0) return;
  float dx = float(W) / float(n), dy = float(H) / float(n);
  float sx, sy;
  EnginePoint p[3];
  switch (gradientVariant) {
    // The three points trace the two edges where the bands begin, and sx and sy carry them towards
    // the remaining corner.
    case 1: p[0] = {r->right, r->top}; p[1] = {r->right, r->bottom}; p[2] = {r->left, r->bottom}; sx = -dx; sy = -dy; break;
    case 2: p[0] = {r->left, r->top}; p[1] = {r->left, r->bottom}; p[2] = {r->right, r->bottom}; sx = dx; sy = -dy; break;
    case 3: p[0] = {r->left, r->top}; p[1] = {r->right, r->top}; p[2] = {r->right, r->bottom}; sx = -dx; sy = dy; break;
    case 4: p[0] = {r->right, r->top}; p[1] = {r->left, r->top}; p[2] = {r->left, r->bottom}; sx = dx; sy = dy; break;
    default: return;
  }
  float d[3], col[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = float(c.c[i] - e.c[i]) / float(n);
    col[i] = float(e.c[i]);
  }
  // Shifting the whole L pushes its arms past the rectangle, so each point is clamped back to the
  // box to keep the bands inside it.
  auto clampX = [&](int64_t v) { return int32_t(v < r->left ? r->left : v > r->right ? r->right : v); };
  auto clampY = [&](int64_t v) { return int32_t(v < r->top ? r->top : v > r->bottom ? r->bottom : v); };
  BandBrush brush(canvas);
  EnginePoint band[6];
  float ox = 0, oy = 0;
  for (int64_t k = 0; k < n; ++k) {
    int32_t ax = F2I(ox), ay = F2I(oy);
    ox += sx;
    oy += sy;
    int32_t bx = F2I(ox), by = F2I(oy);
    for (int i = 0; i < 3; ++i) {
      band[i] = {clampX(int64_t(p[i].x) + ax), clampY(int64_t(p[i].y) + ay)};
      // The inner edge is stored in reverse, so the six points go round the band without crossing.
      band[5 - i] = {clampX(int64_t(p[i].x) + bx), clampY(int64_t(p[i].y) + by)};
    }
    brush.Set(col);
    canvas->PolygonFill(band, 6);
    for (int i = 0; i < 3; ++i) col[i] += d[i];
  }
}

// Paints nested rectangles from the outside in, each covering the middle of the last, from the
// edge colour towards the centre colour. There is one ring per unit of half the diagonal R. A box
// 300 by 400 has R = 250, so kx is 0.6 and ky 0.8, and ring 100 is inset by 60 and 80 pixels.
void PageShape::GradientFromCentre(Canvas* canvas, const EngineRect* r, uint32_t centre, uint32_t edge) {
  Rgb m = Split(centre), q = Split(edge);
  const double W = double(ShapeRectWidth(r)), H = double(ShapeRectHeight(r));
  const double R = MathSqrt(W * W + H * H) * 0.5;
  // An empty box would make the reciprocal below divide by zero.
  if (!(R > 0)) return;
  const double s = 1 / R;
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = (q.c[i] - m.c[i]) * s;
  const double kx = double((int64_t(W) + 1) / 2) * s, ky = double((int64_t(H) + 1) / 2) * s;
  // Rectangles that still cover the whole canvas are painted over by the
  // next one: start at the last of them.
  double first = 0;
  if (kx > 0 && ky > 0) {
    // Each entry is the number of rings for which that side stays outside the canvas. The smallest
    // counts, since a ring hides the earlier ones only if it covers all four sides.
    double outside[4] = {(0.0 - r->left) / kx, (0.0 - r->top) / ky, (r->left + W - canvas->width) / kx,
                         (r->top + H - canvas->height) / ky};
    first = outside[0];
    for (double o : outside)
      if (o < first) first = o;
    // One ring is kept in reserve for rounding: a smallest count of 7.6 starts at ring 6. The
    // start stays a whole number, so the rings keep the places and colours they would have from 0.
    first = first > 1 ? MathFloor(first) - 1 : 0;
  }
  ColorValue brush;
  ColorValue* previous = canvas->SelectBrush(&brush);
  int64_t rings = 0;
  // The limit counts painted rings, not the skipped ones before first.
  for (double i = first; i < R && rings < kMostCentreRings; i += 1, ++rings) {
    int32_t rgb[3];
    for (int k = 0; k < 3; ++k) rgb[k] = (q.c[k] - ShapeCoord(i * d[k])) & 0xFF;
    brush.SetRgb(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
    canvas->FillRect(ShapeClamp(r->left + int64_t(ShapeCoord(i * kx))), ShapeClamp(r->top + int64_t(ShapeCoord(i * ky))),
                     ShapeClamp(r->left + int64_t(ShapeCoord(W - i * kx))),
                     ShapeClamp(r->top + int64_t(ShapeCoord(H - i * ky))));
  }
  canvas->SelectBrush(previous);
}
