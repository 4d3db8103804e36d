// Coordinate mapping of a playback: map mode 8 through the combined
// coefficients (thousandths, millionths under a world transform), every
// other mode through the fixed-mode scales.
#include <cmath>
#include <cstdint>

#include "graphics/codecs/metafile_state.h"
#include "runtime/base/numbers.h"

namespace {

constexpr float kThousand = 1000.0f;
constexpr double kMillion = 1000000.0;

int32_t ClampToInt(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

int32_t ClampToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= double(INT32_MAX)) return INT32_MAX;
  if (v <= double(INT32_MIN)) return INT32_MIN;
  return int32_t(v);
}

// Float to thousandths, truncated; what does not fit saturates.
int64_t Thousandths(float v) {
  float t = v * kThousand;
  if (std::isnan(t)) return 0;
  if (t >= 2147483520.0f) return INT32_MAX;
  if (t <= -2147483648.0f) return INT32_MIN;
  return int32_t(t);
}

// Float to millionths, truncated; beyond the pixels 32 bits hold it
// saturates.
int64_t Millionths(float v) {
  constexpr double kLimit = double(INT32_MAX) * kMillion;
  const double t = double(v) * kMillion;
  if (std::isnan(t)) return 0;
  if (t >= kLimit) return int64_t(kLimit);
  if (t <= -kLimit) return -int64_t(kLimit);
  return int64_t(t);
}

int64_t Coefficient(const MetafileState* s, float v) { return s->fineMapping ? Millionths(v) : Thousandths(v); }

// (offset + scale * v) / divisor, truncated toward zero and saturating.
int32_t Mapped(const MetafileState* s, int64_t offset, int64_t scale, int32_t v) {
  if (s->fineMapping) return ClampToInt((double(offset) + double(scale) * v) / kMillion);
  return ClampToInt((offset + scale * v) / 1000);
}

// v * scale / divisor rounded (lengths: pens, fonts, advances).
int32_t Length(const MetafileState* s, int32_t v, int64_t scale) {
  if (s->fineMapping) return ClampToInt(std::floor(double(v) * double(scale) / kMillion + 0.5));
  return MulDivRoundF(v, int32_t(scale), 1000);
}

int32_t Sub(int32_t a, int32_t b) { return ClampToInt(int64_t(a) - b); }
int32_t Add(int32_t a, int32_t b) { return ClampToInt(int64_t(a) + b); }

bool VerticalFlips(int32_t mode) { return mode != kMapText && mode != kMapIsotropic; }

// Extents of one unit are the default ones, not a mapping of their own.
bool ExtentsSet(const MetafileState* s) {
  const int64_t viewportArea = int64_t(s->viewportExtentX) * s->viewportExtentY;
  const int64_t windowArea = int64_t(s->windowExtentX) * s->windowExtentY;
  return viewportArea != 1 && windowArea != 1 && windowArea != 0;
}

}  // namespace

int32_t MetafileMulDiv(int32_t a, int32_t b, int32_t c) { return c == 0 ? 0 : MulDivRoundF(a, b, c); }

MetafileXform MetafileXformMultiply(const MetafileXform& a, const MetafileXform& b) {
  return {a.scaleX * b.scaleX, 0, 0, a.scaleY * b.scaleY,
          a.offsetX * b.scaleX + b.offsetX, a.offsetY * b.scaleY + b.offsetY};
}

void MetafileUpdateMapping(MetafileState* s) {
  // The scales follow the extents once both are set (a zero window extent
  // would divide by zero: the scale stays); the origins apply whatever the
  // extents are. An EMF that moves its window but keeps the viewport's
  // extent of one unit (one logical unit a pixel) was once drawn as if the
  // window sat at 0, 0: shifted by its origin and cut at the far sides.
  if (ExtentsSet(s)) {
    s->inner.scaleX = float(s->viewportExtentX) / float(s->windowExtentX);
    s->inner.scaleY = float(s->viewportExtentY) / float(s->windowExtentY);
  }
  s->inner.offsetX = float(s->viewportOriginX) - float(s->windowOriginX) * s->inner.scaleX;
  s->inner.offsetY = float(s->viewportOriginY) - float(s->windowOriginY) * s->inner.scaleY;
  // The world transform comes first; it once took the window mapping's
  // place, so that one of the two was lost.
  const MetafileXform page = MetafileXformMultiply(s->world, s->inner);
  // A world transform scales units down to fractions of a pixel (a
  // sixteenth for a picture drawn with fractional coordinates), where
  // thousandths of the scale put a box's fill tens of pixels from its
  // outline; other pictures keep the thousandths their frames were drawn
  // with.
  s->fineMapping = s->world.scaleX != 1 || s->world.scaleY != 1 || s->world.offsetX != 0 || s->world.offsetY != 0;
  s->scaleX = Coefficient(s, s->header.scaleX * page.scaleX);
  s->scaleY = Coefficient(s, s->header.scaleY * page.scaleY);
  s->offsetX = Coefficient(s, s->header.scaleX * page.offsetX + s->header.offsetX);
  s->offsetY = Coefficient(s, s->header.scaleY * page.offsetY + s->header.offsetY);
}

int32_t MetafileMapX(const MetafileState* s, int32_t x) {
  if (s->mapMode == kMapAnisotropic)
    return Mapped(s, s->offsetX, s->scaleX, x);
  return Add(MetafileMulDiv(Sub(x, s->windowOriginX), s->fixedViewportX, s->fixedWindowX),
             s->viewportOriginX);
}

int32_t MetafileMapY(const MetafileState* s, int32_t y) {
  if (s->mapMode == kMapAnisotropic)
    return Mapped(s, s->offsetY, s->scaleY, y);
  int32_t v = MetafileMulDiv(Sub(y, s->windowOriginY), s->fixedViewportY, s->fixedWindowY);
  return Add(VerticalFlips(s->mapMode) ? Sub(0, v) : v, s->viewportOriginY);
}

EnginePoint MetafileMapPoint(const MetafileState* s, int32_t x, int32_t y) {
  return {MetafileMapX(s, x), MetafileMapY(s, y)};
}

void MetafileMapSize(const MetafileState* s, int32_t w, int32_t h, int32_t* outW, int32_t* outH) {
  if (s->mapMode == kMapAnisotropic) {
    *outW = Mapped(s, 0, s->scaleX, w);
    *outH = Mapped(s, 0, s->scaleY, h);
    return;
  }
  *outW = MetafileMulDiv(w, s->fixedViewportX, s->fixedWindowX);
  int32_t v = MetafileMulDiv(h, s->fixedViewportY, s->fixedWindowY);
  *outH = VerticalFlips(s->mapMode) ? Sub(0, v) : v;
}

int32_t MetafileMapLength(const MetafileState* s, int32_t v) {
  if (s->mapMode == kMapAnisotropic) return Length(s, v, s->scaleY);
  int32_t m = MetafileMulDiv(v, s->fixedViewportY, s->fixedWindowY);
  return VerticalFlips(s->mapMode) ? Sub(0, m) : m;
}

int32_t MetafileMapWidth(const MetafileState* s, int32_t v) {
  if (s->mapMode == kMapAnisotropic) return Length(s, v, s->scaleX);
  return MetafileMulDiv(v, s->fixedViewportX, s->fixedWindowX);
}

int32_t MetafileScreenAngle(const MetafileState* s, int32_t angle) {
  // Only the directions of the axes count; the glyphs themselves are never
  // mirrored.
  constexpr int32_t kProbe = 1 << 20;
  int32_t w, h;
  MetafileMapSize(s, kProbe, kProbe, &w, &h);
  if (w < 0) angle = 180 - angle;
  if (h < 0) angle = -angle;
  // Counter-clockwise on the screen is the canvas's clockwise turn backwards.
  angle = -angle % 360;
  return angle < 0 ? angle + 360 : angle;
}
