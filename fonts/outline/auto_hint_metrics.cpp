/*
 * Measures a font's standard stem widths and latin blue zones from sample characters, then scales
 * them to a size. AutoHintMetricsInit clears the metrics, collects widths, derives the edge
 * thresholds from them and, for latin, adds the blue zones; AutoHintScaleAxis later turns the org
 * values into cur and fit. Both measuring functions read the outline from the engine's context
 * right after GlyphLoad, so a character is reduced to plain numbers before the next one is loaded.
 * A character that fails to load is passed over, and defaults stand in where nothing was measured.
 */
#include "fonts/outline/auto_hint_metrics.h"

#include <cstdlib>
#include <cstring>

#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/glyph_load.h"
#include "fonts/engine/font_store.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/auto_hint_glyph.h"

const uint8_t kAutoHintArctan[256] = {
    0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5,
    5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10,
    10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 14, 15,
    15, 15, 16, 16, 16, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 20,
    20, 20, 21, 21, 21, 21, 22, 22, 22, 23, 23, 23, 24, 24, 24, 24,
    25, 25, 25, 26, 26, 26, 26, 27, 27, 27, 28, 28, 28, 28, 29, 29,
    29, 30, 30, 30, 30, 31, 31, 31, 31, 32, 32, 32, 33, 33, 33, 33,
    34, 34, 34, 34, 35, 35, 35, 35, 36, 36, 36, 36, 37, 37, 37, 38,
    38, 38, 38, 39, 39, 39, 39, 40, 40, 40, 40, 41, 41, 41, 41, 42,
    42, 42, 42, 42, 43, 43, 43, 43, 44, 44, 44, 44, 45, 45, 45, 45,
    46, 46, 46, 46, 46, 47, 47, 47, 47, 48, 48, 48, 48, 48, 49, 49,
    49, 49, 50, 50, 50, 50, 50, 51, 51, 51, 51, 51, 52, 52, 52, 52,
    52, 53, 53, 53, 53, 53, 54, 54, 54, 54, 54, 55, 55, 55, 55, 55,
    56, 56, 56, 56, 56, 57, 57, 57, 57, 57, 57, 58, 58, 58, 58, 58,
    59, 59, 59, 59, 59, 59, 60, 60, 60, 60, 60, 61, 61, 61, 61, 61,
    61, 62, 62, 62, 62, 62, 62, 63, 63, 63, 63, 63, 63, 64, 64, 64,
};

const char* const kAutoHintBlueStrings[kAutoHintBlueZones] = {"THEZOCQS", "HEZLOCUS", "fijkdbh",
                                                              "xzroesc",  "xzroesc",  "pqgjy"};

namespace {

constexpr int32_t kDefaultWidthPer2048 = 50;
constexpr uint16_t kLatinWidthChar = 'o';
constexpr uint16_t kCjkWidthChar = 0x7530;
constexpr int64_t kMaxMeasureBytes = 1 << 20;
constexpr int32_t kFlatTolerance = 5;
constexpr int32_t kActiveZoneHeight = 48;  // three quarters of a pixel
constexpr int kZoneAdjustingScale = 3;

// Zones 0, 2 and 3 are measured at their highest point, zones 1, 4 and 5 at their lowest. The
// indices must stay in step with the order of kAutoHintBlueStrings.
bool IsTopZone(int zone) { return zone == 0 || zone == 2 || zone == 3; }

// The extremum of the loaded outline (units) and whether it is round.
bool Extremum(const GlyphEngineContext* c, bool top, int32_t* y, bool* round) {
  int32_t n = c->totalPoints;
  if (n <= 0) return false;
  int32_t best = 0;
  // Undoes the axis shift and then drops the six fraction bits; the right shifts round towards
  // minus infinity.
  auto unit = [&](int32_t i) { return (c->y[i] >> c->yAxis.shift) >> 6; };
  for (int32_t i = 1; i < n; ++i)
    if (top ? unit(i) > unit(best) : unit(i) < unit(best)) best = i;
  int32_t start = 0, end = n - 1;
  // Contour ends are inclusive and ascending, so the first end at or past best bounds its contour,
  // and start has followed the previous end.
  for (int32_t k = 0; k < c->totalContours; ++k) {
    int32_t e = c->contourEnds[k];
    if (best <= e) {
      end = e;
      break;
    }
    start = e + 1;
  }
  if (end >= n || start > end) return false;
  int32_t ext = unit(best);
  int32_t prev = best, next = best;
  // Both walks step around the contour until they meet a point more than kFlatTolerance units
  // away, and that point decides: an off-curve one on either side makes the extremum round. A flat
  // bar ends in on-curve corners that lead to on-curve points far below, so it counts as flat. The
  // step limit ends the walk when the whole contour lies within the tolerance.
  for (int32_t k = 0; k < end - start; ++k) {
    prev = prev == start ? end : prev - 1;
    if (std::abs(unit(prev) - ext) > kFlatTolerance) break;
  }
  for (int32_t k = 0; k < end - start; ++k) {
    next = next == end ? start : next + 1;
    if (std::abs(unit(next) - ext) > kFlatTolerance) break;
  }
  *y = ext;
  *round = !(c->tags[prev] & 1) || !(c->tags[next] & 1);
  return true;
}

// At most a zone's dozen heights: an insertion sort, whose bound the
// compiler can see (std::sort's unrolled first sixteen it cannot).
void SortHeights(int32_t* v, int n) {
  for (int i = 1; i < n; ++i) {
    int32_t x = v[i];
    int j = i;
    for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

}  // namespace

void AutoHintInitWidths(AutoHintMetrics* m) {
  for (AutoHintAxis& a : m->axis) {
    // Without measured widths the default stem width stands in.
    int32_t smallest = a.widthCount ? a.widths[0].org : m->unitsPerEm * kDefaultWidthPer2048 / 2048;
    // Takes the first width as the smallest. With no widths and 1000 units per em the default is
    // 1000 * 50 / 2048 = 24, which gives a threshold of 4.
    a.edgeDistanceThreshold = smallest / 5;
  }
}

void AutoHintInitBlues(GlyphEngine* e, AutoHintMetrics* m) {
  GlyphEngineContext* c = e->context;
  AutoHintAxis& y = m->axis[1];
  y.blueCount = 0;
  for (int zone = 0; zone < kAutoHintBlueZones; ++zone) {
    int32_t flats[kAutoHintBlueChars], rounds[kAutoHintBlueChars];
    int nf = 0, nr = 0;
    bool top = IsTopZone(zone);
    // The length bound keeps flats and rounds within their arrays, since a character adds at most
    // one height to one of them.
    for (const char* p = kAutoHintBlueStrings[zone]; *p && p - kAutoHintBlueStrings[zone] < kAutoHintBlueChars; ++p) {
      GlyphRecord r{};
      if (!GlyphLoad(e, uint16_t(uint8_t(*p)), &r)) continue;
      int32_t v;
      bool round;
      if (!Extremum(c, top, &v, &round)) continue;
      if (round) rounds[nr++] = v;
      else flats[nf++] = v;
    }
    // A zone without a single measured character takes no slot, so an index into blues is not a
    // zone number.
    if (nf == 0 && nr == 0) continue;
    SortHeights(flats, nf);
    SortHeights(rounds, nr);
    AutoHintBlue& b = y.blues[y.blueCount++];
    if (nf == 0) {
      // With one kind of height, ref and shoot coincide and the zone has no overshoot. The median
      // is the upper one: of four heights it is the third.
      b.ref.org = b.shoot.org = rounds[nr / 2];
    } else if (nr == 0) {
      b.ref.org = b.shoot.org = flats[nf / 2];
    } else {
      b.ref.org = flats[nf / 2];
      b.shoot.org = rounds[nr / 2];
    }
    // Overshoot must point outwards, up for top zones and down for the others. A top zone with ref
    // 700 and shoot 690 contradicts this, so both become 695.
    if (b.shoot.org != b.ref.org && (top ? b.shoot.org < b.ref.org : b.shoot.org > b.ref.org))
      b.ref.org = b.shoot.org = (b.shoot.org + b.ref.org) / 2;
    b.flags = top ? uint32_t(kBlueTop) : 0u;
    if (zone == kZoneAdjustingScale) b.flags |= kBlueAdjustsScale;
  }
}

void AutoHintScaleAxis(AutoHintMetrics* m, int dim) {
  AutoHintAxis& a = m->axis[dim];
  int32_t s = dim ? m->scaler.yScale : m->scaler.xScale;
  int32_t d = dim ? m->scaler.yDelta : m->scaler.xDelta;
  // The key is the scale as requested, before the fitting below changes it. The test for a nonzero
  // lastScale keeps freshly cleared metrics from passing as already scaled.
  if (a.lastScale == s && a.lastDelta == d && a.lastScale) return;
  a.lastScale = s;
  a.lastDelta = d;
  const AutoHintAxis& yAxis = m->axis[1];
  for (int32_t i = 0; i < yAxis.blueCount; ++i) {
    const AutoHintBlue& b = yAxis.blues[i];
    if (!(b.flags & kBlueAdjustsScale)) continue;
    int32_t v = FixMul16(b.shoot.org, m->scaler.yScale);
    // Rounds the zone's height to whole pixels: 490 becomes 512, and the y scale then grows by
    // 512/490 so that the zone lands on the pixel grid.
    int32_t fitted = (v + 32) & ~63;
    if (fitted != v && v != 0) {
      if (dim) s = int32_t((int64_t(s) * fitted + v / 2) / v);  // rounded
      else if (fitted < v) s -= s / 50;
    }
    break;
  }
  a.scale = s;
  a.delta = d;
  if (dim) m->scaler.yScale = s;
  else m->scaler.xScale = s;
  for (int32_t i = 0; i < a.widthCount; ++i) a.widths[i].cur = a.widths[i].fit = FixMul16(a.widths[i].org, s);
  if (!dim) return;
  for (int32_t i = 0; i < a.blueCount; ++i) {
    AutoHintBlue& b = a.blues[i];
    b.ref.cur = b.ref.fit = FixMul16(b.ref.org, s) + d;
    b.shoot.cur = b.shoot.fit = FixMul16(b.shoot.org, s) + d;
    b.flags &= ~kBlueActive;
    // A zone whose overshoot exceeds kActiveZoneHeight at this scale stays inactive and keeps its
    // unrounded positions, which is why the flag is cleared and decided anew here.
    int32_t height = FixMul16(std::abs(b.ref.org - b.shoot.org), s);
    if (height > kActiveZoneHeight) continue;
    b.flags |= kBlueActive;
    int32_t e = height;
    // Rounds the overshoot in steps: 20 vanishes, 40 becomes half a pixel (32) and 48 a full one
    // (64). ref is rounded by itself and shoot placed relative to it, so the two cannot round
    // apart.
    int32_t offset = e < 32 ? 0 : e < 64 ? 32 + ((e - 16) & ~31) : (e + 32) & ~63;
    if (b.shoot.org < b.ref.org) offset = -offset;
    b.ref.fit = (b.ref.cur + 32) & ~63;
    b.shoot.fit = b.ref.fit + offset;
  }
}

void AutoHintMeasureWidths(GlyphEngine* e, AutoHintMetrics* m, uint16_t code) {
  GlyphEngineContext* c = e->context;
  GlyphRecord r{};
  if (!GlyphLoad(e, code, &r)) return;
  int32_t n = c->totalPoints;
  if (n <= 0 || c->totalContours <= 0) return;
  int64_t hintBytes = AutoHintGlyphMemory(n);
  // One block holds the hinter's work memory, then fx, fy and the byte tags. The sum is 64-bit and
  // capped before it is narrowed for alloc. Any early return leaves widthCount at zero, and the
  // default width applies.
  int64_t bytes = hintBytes + 2 * int64_t(n) * int64_t(sizeof(int32_t)) + int64_t(n);
  if (bytes > kMaxMeasureBytes) return;
  auto* block = static_cast<uint8_t*>(c->store->alloc(int32_t(bytes)));
  if (!block) return;
  auto* fx = reinterpret_cast<int32_t*>(block + hintBytes);
  int32_t* fy = fx + n;
  auto* tags = reinterpret_cast<char*>(fy + n);
  for (int32_t i = 0; i < n; ++i) {
    fx[i] = (c->x[i] >> c->xAxis.shift) >> 6;
    fy[i] = (c->y[i] >> c->yAxis.shift) >> 6;
    tags[i] = char(c->tags[i] & 3);
  }
  AutoHintCollectWidths(m, fx, fy, tags, n, c->contourEnds, c->totalContours, block);
  c->store->release(block);
}

void AutoHintMetricsInit(GlyphEngine* e, AutoHintMetrics* m, int32_t script) {
  std::memset(m, 0, sizeof *m);
  m->script = script;
  m->unitsPerEm = e->context->unitsPerEm;
  // Order matters: the widths must be collected before AutoHintInitWidths reads them, and the
  // memset above supplies the zero counts that failed measuring and non-latin scripts rely on.
  AutoHintMeasureWidths(e, m, script == kScriptLatin ? kLatinWidthChar : kCjkWidthChar);
  AutoHintInitWidths(m);
  if (script == kScriptLatin) AutoHintInitBlues(e, m);
}
