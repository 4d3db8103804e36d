// The rotations and flips of enclosing groups, carried to the shapes made
// for their members. The DrawingML reader has already placed every member
// through the groups' offsets and scales; what remains is each group
// turning and mirroring its contents about its own centre.
#include <cmath>

#include "slides/pptx/pptx_convert.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kHalfTurn = 180;
constexpr int32_t kFullTurn = 360;

int32_t NormalisedDegrees(int64_t degrees) {
  int64_t r = degrees % kFullTurn;
  if (r < 0) r += kFullTurn;
  return int32_t(r);
}

int32_t ClampToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483647.0) return -INT32_MAX;
  return int32_t(std::lround(v));
}

}  // namespace

PptxGroupMap PptxGroupMap::Then(int32_t centreX, int32_t centreY, int32_t rotation, bool flipH, bool flipV) const {
  // The group's own linear part is R(rotation) * diag(+-1, +-1); a vertical
  // flip is a half turn after a horizontal one, so it is kept as
  // R(rotation + 180 * flipV) * Fh^(flipH xor flipV).
  const int32_t ownAngle = NormalisedDegrees(int64_t(rotation) + (flipV ? kHalfTurn : 0));
  const bool ownMirror = flipH != flipV;
  PptxGroupMap out;
  out.angle = NormalisedDegrees(int64_t(angle) + (mirrored ? -ownAngle : ownAngle));
  out.mirrored = mirrored != ownMirror;
  out.identity = identity && ownAngle == 0 && !ownMirror;
  if (out.identity) return out;
  // The own map p -> c + L (p - c), composed after this one: this(own(p)).
  const double r = double(rotation % kFullTurn) * kPi / 180.0;
  const double cs = std::cos(r), sn = std::sin(r);
  const double fx = flipH ? -1.0 : 1.0, fy = flipV ? -1.0 : 1.0;
  const double la = cs * fx, lb = -sn * fy, lc = sn * fx, ld = cs * fy;
  const double cx = centreX, cy = centreY;
  const double ltx = cx - (la * cx + lb * cy), lty = cy - (lc * cx + ld * cy);
  out.a = a * la + b * lc;
  out.b = a * lb + b * ld;
  out.c = c * la + d * lc;
  out.d = c * lb + d * ld;
  out.tx = a * ltx + b * lty + tx;
  out.ty = c * ltx + d * lty + ty;
  return out;
}

void PptxGroupMap::Apply(QbShape* shape) const {
  if (identity || !shape) return;
  const double w = shape->width, h = shape->height;
  const double cx = double(shape->x) + w / 2, cy = double(shape->y) + h / 2;
  const double nx = a * cx + b * cy + tx, ny = c * cx + d * cy + ty;
  shape->x = ClampToInt32(nx - w / 2);
  shape->y = ClampToInt32(ny - h / 2);
  shape->Recenter();
  // The model keeps a shape with one flip at the negated angle; the turn
  // is composed on the file's angle and stored back the same way.
  // A mirroring turned by nearly a half turn is kept as a vertical flip
  // (R(a) Fh = R(a - 180) Fv), so an upside-down group flips its members
  // upside down rather than turning them.
  const bool oneFlip = shape->flipH != shape->flipV;
  const int64_t own = oneFlip ? -int64_t(shape->rotation) : shape->rotation;
  const bool vertical = mirrored && angle > kQuarterTurn && angle < kHalfTurn + kQuarterTurn;
  const int64_t base = vertical ? int64_t(angle) - kHalfTurn : int64_t(angle);
  const int64_t turned = mirrored ? base - own : base + own;
  if (vertical) shape->flipV = shape->flipV ? 0 : 1;
  else if (mirrored) shape->flipH = shape->flipH ? 0 : 1;
  const bool nowOneFlip = shape->flipH != shape->flipV;
  shape->rotation = NormalisedDegrees(nowOneFlip ? -turned : turned);
}
