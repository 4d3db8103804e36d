// The stem hint program: stems and edges per axis with snapping, standard
// widths and thinning.
#include <cstdlib>

#include "fonts/engine/engine_context.h"
#include "fonts/outline/hint_shared.h"

namespace {

// Runs a small byte program that moves stem edges of a glyph onto the grid, one axis at a time.
// The run routine resets the parameters, binds each axis to its coordinate arrays, then reads
// opcodes; settings affect only the instructions after them. Edges are given in font units,
// scaled, and matched against the unhinted coordinates, while results go to the current ones.
constexpr int32_t kHundred = 100;

struct StemRun {
  const HintGlyph* g;
  GlyphEngineContext* c;
  int32_t xOrigin;
};

// Rounds the magnitude and restores the sign, so halves move away from zero: with shift 0, 32
// gives 64 and -32 gives -64.
int32_t RoundAxis(const AxisGrid& a, int64_t v) {
  if (a.shift == 0) return int32_t(v >= 0 ? (v + 32) & ~63 : -((32 - v) & ~63));
  int64_t mask = a.stepMask;
  return int32_t(v >= 0 ? (v + a.halfStep) & ~mask : -(((-v) + a.halfStep) & ~mask));
}

void Touch(StemRun& r, AxisGrid& a, int32_t at, int32_t to) {
  // Every point lying exactly on the edge moves. Matching the unhinted array keeps points findable
  // after earlier moves; a later instruction overwrites the earlier position.
  for (int32_t i = 0; i < r.g->points; ++i) {
    if (a.unhinted[i] != at) continue;
    a.current[i] = to;
    r.c->levelTags[i] |= a.touchBit;
  }
}

int32_t Snap(StemRun& r, AxisGrid& a, int32_t c) {
  // The threshold is scaled by the axis shift to match the shifted coordinates. Zero turns
  // snapping off.
  int64_t t = int64_t(r.c->stem.snapThreshold) * (int64_t(1) << a.shift);
  if (!t) return 0;
  int64_t s = int64_t(HintScaleUnits(r.c, a, r.c->stem.referencePosition)) - c;
  return std::llabs(s) <= std::llabs(int64_t(t)) ? int32_t(s) : 0;
}

void Stem(StemRun& r, AxisGrid& a, int mode, int32_t base, int32_t e, int32_t w) {
  GlyphEngineContext* c = r.c;
  const StemParameters& p = c->stem;
  bool refValid = r.g->Valid(p.referencePoint);
  if (mode == 1 && !refValid) return;
  int32_t first = mode == 0 ? HintScaleUnits(c, a, base + e) : a.unhinted[p.referencePoint];
  int32_t second = mode == 0 ? HintScaleUnits(c, a, base + e + w) : HintScaleUnits(c, a, base + e);
  // The snap offset of the first edge is added to both edges, so snapping shifts the stem as a
  // whole.
  int32_t s = mode == 0 ? Snap(r, a, first) : 0;
  int32_t g = mode == 1 ? a.current[p.referencePoint] : RoundAxis(a, int64_t(first) + s);
  int32_t o = RoundAxis(a, int64_t(second) + s);
  int64_t width = std::llabs(int64_t(second) - first);
  bool over = a.shift != 0;
  if (p.standardWidth && p.standardWidthThreshold) {
    int64_t u = HintScaleUnits(c, a, p.standardWidth);
    int64_t t = over ? int64_t(p.standardWidthThreshold) << a.shift : p.standardWidthThreshold;
    if (u - t <= width && width <= u + t) width = u;
  }
  // Rounding comes before thinning, so a thinned width may lie off the grid: 128 at 75 percent
  // loses 32 and becomes 96. A reduction above the limit is dropped entirely, not clamped.
  width = RoundAxis(a, width);
  if (p.thinningLimit && p.thinningPercentage) {
    int64_t reduce = (kHundred - int64_t(p.thinningPercentage)) * width / kHundred;
    int64_t limit = over ? int64_t(p.thinningLimit) << a.shift : p.thinningLimit;
    if (reduce <= limit) width -= reduce;
  }
  if (width == 0) width = over ? a.stepMask + 1 : 64;
  // Keeps the edge that rounding moves less; a tie keeps the first. With shift 0 and no settings,
  // edges 95 and 190 round to 64 and 192, errors 31 and 2, so the second stays and the 64-wide
  // stem spans 128 to 192.
  bool anchorFirst = mode == 1 || p.snapThreshold ||
                     std::llabs(int64_t(second) - o) >= std::llabs(int64_t(first) - g);
  int64_t sign = first < second ? 1 : -1;
  int64_t W = sign * width, F = over ? sign * a.widening : 0;
  int64_t newFirst, newSecond;
  if (anchorFirst) {
    newFirst = g - F;
    newSecond = g + W + F;
  } else {
    newFirst = o - W - F;
    newSecond = o + F;
  }
  // In mode 1 the reference point's edge stays put and only the second edge moves.
  if (mode == 0) Touch(r, a, first, int32_t(newFirst));
  Touch(r, a, second, int32_t(newSecond));
}

void Edge(StemRun& r, AxisGrid& a, int32_t base, int32_t e) {
  int32_t c = HintScaleUnits(r.c, a, base + e);
  Touch(r, a, c, RoundAxis(a, int64_t(c) + Snap(r, a, c)));
}

// Stores a setting only when its operand is whole.
template <typename T>
void Set(HintCursor& k, T* field) {
  int32_t v = ReadPackedNumber(k);
  if (!k.failed) *field = T(v);
}

}  // namespace

// Returns a mask of the axes with executed instructions: 1 for x, 2 for y. Only x edges get
// xOrigin added.
int RunStemHintProgram(const HintGlyph& g, HintCursor& k, int32_t xOrigin) {
  GlyphEngineContext* c = g.c;
  c->stem = StemParameters{};
  c->xAxis.touchBit = 0x10;
  c->xAxis.unhinted = c->levelUnhintedX;
  c->xAxis.current = c->levelX;
  c->yAxis.touchBit = 0x20;
  c->yAxis.unhinted = c->levelUnhintedY;
  c->yAxis.current = c->levelY;
  StemRun r{&g, c, xOrigin};
  int ran = 0;
  while (!k.AtEnd() && !k.failed) {
    uint8_t op = k.Byte();
    switch (op) {
      case 0x00: return ran;
      case 0x01: case 0x02: {
        int32_t e = ReadPackedNumber(k), w = ReadPackedNumber(k);
        if (k.failed) return ran;  // operands cut off by the end of the data
        bool x = op == 0x01;
        Stem(r, x ? c->xAxis : c->yAxis, 0, x ? xOrigin : 0, e, w);
        ran |= x ? 1 : 2;
        break;
      }
      case 0x03: case 0x04: {
        int32_t e = ReadPackedNumber(k);
        if (k.failed) return ran;
        bool x = op == 0x03;
        Edge(r, x ? c->xAxis : c->yAxis, x ? xOrigin : 0, e);
        ran |= x ? 1 : 2;
        break;
      }
      case 0x05: case 0x06: {
        int32_t e = ReadPackedNumber(k);
        if (k.failed) return ran;
        bool x = op == 0x05;
        Stem(r, x ? c->xAxis : c->yAxis, 1, x ? xOrigin : 0, e, 0);
        ran |= x ? 1 : 2;
        break;
      }
      case 0x81: Set(k, &c->stem.referencePosition); break;
      case 0x82: Set(k, &c->stem.snapThreshold); break;
      case 0x83: Set(k, &c->stem.standardWidth); break;
      case 0x84: Set(k, &c->stem.standardWidthThreshold); break;
      case 0x85: Set(k, &c->stem.thinningPercentage); break;
      case 0x86: Set(k, &c->stem.thinningLimit); break;
      case 0x91: Set(k, &c->stem.referencePoint); break;
      default: break;
    }
  }
  return ran;
}
