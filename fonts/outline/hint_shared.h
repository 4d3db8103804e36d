#pragma once
// What the outline decoder and the two hint programs share: the packed
// number reader, the glyph being hinted, rounding and untouched-point
// interpolation.
#include <cstdint>

struct GlyphEngineContext;
struct AxisGrid;

// A bounded byte cursor; reading past its end yields 0 and marks it failed.
struct HintCursor {
  const uint8_t* p;
  const uint8_t* end;
  bool failed = false;

  uint8_t Byte() {
    if (p >= end) {
      failed = true;
      return 0;
    }
    return *p++;
  }
  bool AtEnd() const { return p >= end; }
};

// Coordinates of hostile fonts may run to the ends of the range: sums wrap
// instead of overflowing.
inline int32_t WrapAdd(int32_t a, int64_t b) { return int32_t(uint32_t(a) + uint32_t(uint64_t(b))); }

int32_t ReadPackedNumber(HintCursor& cursor);
int16_t ReadS16(HintCursor& cursor);

// The level being decoded: its points and contours in the context.
struct HintGlyph {
  GlyphEngineContext* c;
  int32_t points;    // level points
  int32_t contours;  // level contours
  bool Valid(int32_t i) const { return i >= 0 && i < points; }
};

// Rounding routines of 26.6 values (64 = one pixel of the axis grid).
enum class RoundState { Grid, HalfGrid, DoubleGrid, UpToGrid, DownToGrid, Off, None };
int32_t HintRound(RoundState state, int32_t d);

// Interpolates untouched points of the level in one axis (0 x, 1 y).
void HintInterpolateUntouched(const HintGlyph& glyph, int axis);
// Font units to 26.6 units of an axis grid (truncating towards zero).
int32_t HintScaleUnits(const GlyphEngineContext* c, const AxisGrid& axis, int32_t v);

void RunVectorHintProgram(const HintGlyph& glyph, HintCursor& cursor);
// Returns a bit mask of the axes whose instructions ran (1 x, 2 y).
int RunStemHintProgram(const HintGlyph& glyph, HintCursor& cursor, int32_t xOrigin);
