/*
 * Number reading, rounding, unit scaling and point interpolation used while glyph outlines are
 * decoded and hinted. The readers advance the caller's cursor and report a short input through its
 * failed flag alone, so callers check that flag after reading. Interpolation runs after a hint
 * program has moved and marked points, and carries the unmarked ones along.
 */
#include "fonts/outline/hint_shared.h"

#include "fonts/engine/engine_context.h"
#include "fonts/engine/fixed_math.h"

namespace {
// Equals 123 * 256 - 123, so two-byte numbers continue right after the one-byte range.
constexpr int32_t kPackedOffset = 31365;
constexpr int32_t kOneByteLimit = 122;
constexpr int32_t kWordMarker = -128;
}  // namespace

// The first byte is signed: -122 to 122 is the value itself and -128 announces a 16-bit number.
// Otherwise a second byte extends it: 123 followed by 0 gives 31488 - 31365 = 123, and 127
// followed by 255 gives 1402; negative leads mirror this down to -1402.
int32_t ReadPackedNumber(HintCursor& k) {
  int32_t b = int8_t(k.Byte());
  if (b >= -kOneByteLimit && b <= kOneByteLimit) return b;
  if (b == kWordMarker) return ReadS16(k);
  int32_t u = k.Byte();
  return b > 0 ? b * 256 + u - kPackedOffset : b * 256 - u + kPackedOffset;
}

int16_t ReadS16(HintCursor& k) {
  uint8_t hi = k.Byte(), lo = k.Byte();
  return int16_t((hi << 8) | lo);
}

int32_t HintRound(RoundState s, int32_t value) {
  // Widened so that adding the bias or negating the lowest int32_t cannot overflow. Negative
  // values mirror positive ones: Grid takes 40 to 64 and -40 to -64, and UpToGrid moves away from
  // zero.
  int64_t d = value;
  switch (s) {
    case RoundState::Grid: return int32_t(d >= 0 ? (d + 32) & ~63 : -((32 - d) & ~63));
    case RoundState::HalfGrid: return int32_t(d >= 0 ? (d & ~63) + 32 : ((d - 1) & ~63) + 32);
    case RoundState::DoubleGrid: return int32_t(d >= 0 ? (d + 16) & ~31 : -((16 - d) & ~31));
    case RoundState::UpToGrid: return int32_t(d >= 0 ? (d + 63) & ~63 : d & ~63);
    case RoundState::DownToGrid: return int32_t(d >= 0 ? d & ~63 : -((-d) & ~63));
    default: return value;
  }
}

int32_t HintScaleUnits(const GlyphEngineContext* c, const AxisGrid& axis, int32_t v) {
  if (c->unitsPerEm <= 0) return 0;
  return int32_t(int64_t(v) * 64 * axis.scale / c->unitsPerEm);
}

void HintInterpolateUntouched(const HintGlyph& g, int axis) {
  GlyphEngineContext* c = g.c;
  int32_t* cur = axis ? c->levelY : c->levelX;
  int32_t* unh = axis ? c->levelUnhintedY : c->levelUnhintedX;
  uint8_t touch = axis ? 0x20 : 0x10;
  int32_t start = 0;
  for (int32_t k = 0; k < g.contours; ++k) {
    int32_t end = c->levelContourEnds[k];
    // Ends are still relative to the level here; one out of order or past the points stops the
    // work.
    if (end < start || end >= g.points) break;
    int32_t first = -1;
    for (int32_t i = start; i <= end; ++i)
      if (c->levelTags[i] & touch) {
        first = i;
        break;
      }
    if (first < 0) {
      start = end + 1;
      continue;
    }
    int32_t n = end - start + 1;
    auto next = [&](int32_t i) { return i == end ? start : i + 1; };
    int32_t a = first;
    do {
      int32_t b = next(a);
      while (!(c->levelTags[b] & touch)) b = next(b);
      // Points strictly between touched a and b (cyclically).
      if (b == a) {
        // With a single touched point the whole contour moves by that point's displacement.
        int64_t d = int64_t(cur[a]) - unh[a];
        for (int32_t i = next(a); i != a; i = next(i)) cur[i] = WrapAdd(cur[i], d);
        break;
      }
      int32_t lo = a, hi = b;
      // Ordered by unhinted position, as the tests below compare against that. Points outside the
      // pair shift with the nearer reference.
      if (unh[lo] > unh[hi]) {
        lo = b;
        hi = a;
      }
      int64_t span = int64_t(unh[hi]) - unh[lo], range = int64_t(cur[hi]) - cur[lo];
      for (int32_t i = next(a); i != b; i = next(i)) {
        int32_t u = unh[i];
        if (span == 0) {
          cur[i] = WrapAdd(cur[i], int64_t(cur[b]) - unh[b]);
        } else if (u <= unh[lo]) {
          cur[i] = WrapAdd(cur[i], int64_t(cur[lo]) - unh[lo]);
        } else if (u >= unh[hi]) {
          cur[i] = WrapAdd(cur[i], int64_t(cur[hi]) - unh[hi]);
        } else if (span > 0x7FFF || range > 0x7FFF || range < -0x7FFF) {
          int64_t ratio = (range * 0x10000 + (range >= 0 ? span / 2 : -span / 2)) / span;  // 16.16, rounded
          int64_t moved = (int64_t(u - unh[lo]) * ratio + 0x8000) >> 16;
          cur[i] = WrapAdd(cur[lo], moved);
        } else {
          // Rounded by half the span: for references 0 and 100 moved to 0 and 128, a point at 50
          // lands on (6400 + 50) / 100 = 64.
          int64_t num = int64_t(u - unh[lo]) * range + span / 2;
          cur[i] = WrapAdd(cur[lo], num / span);
        }
      }
      a = b;
    } while (a != first);
    (void)n;
    start = end + 1;
  }
}
