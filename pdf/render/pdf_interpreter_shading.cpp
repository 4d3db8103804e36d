// "sh" and shading patterns: axial and radial shadings painted as flat
// bands and rings, meshes as flat triangles (pdf_interpreter_mesh.*). An
// interval of the shading's parameter is halved until the colours at its
// ends differ by at most 1/256, with at most 256 pieces per shading.
#include "pdf/render/pdf_interpreter_shading.h"

#include "pdf/render/pdf_interpreter_mesh.h"

#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_output_device.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_pattern.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

// Also sizes the axial arrays; the radial fill has the same number written out as 1.0 / 256, so
// the two must change together.
constexpr int32_t kMaxPieces = 256;
constexpr double kColourTolerance = 1.0 / 256;
// Limit, in lengths of the shading, on how far a growing radial extension runs either way.
constexpr double kExtensionBound = 20;
// Largest gap between a circle and its polygon, in units after the matrix is applied.
constexpr double kCircleFlatness = 0.1;
constexpr int32_t kMinCorners = 3;
constexpr int32_t kMaxCorners = 200;
constexpr double kPi = 3.141592653589793;

// Compares component by component: 0.500 and 0.503 are close, 0.500 and 0.505 are not.
bool Close(const PdfColor& a, const PdfColor& b, int32_t n) {
  for (int32_t k = 0; k < n; k++) {
    double d = a.c[k] - b.c[k];
    if (d > kColourTolerance || d < -kColourTolerance) return false;
  }
  return true;
}

// t outside 0 to 1 is in an extension and takes the colour of the nearer end.
void AxialColour(const PdfShading* s, double t, PdfColor* out) {
  double u = t < 0 ? s->t0 : t > 1 ? s->t1 : s->t0 + (s->t1 - s->t0) * t;
  PdfShadingGetColor(s, u, out);
}

// Here u is already a function input, not a position; circles in an extension are held to the end
// values.
void RadialColour(const PdfShading* s, double u, PdfColor* out) {
  PdfShadingGetColor(s, u < s->t0 ? s->t0 : u > s->t1 ? s->t1 : u, out);
}

void SetFill(PdfContentInterpreter* in, const PdfColor& c) { in->state->fillColor = c; }

struct EdgeBox {
  double xMin, yMin, xMax, yMax;
};

// The two points where the line across the axis at t meets the box.
void EdgePoints(const EdgeBox& b, double x0, double y0, double dx, double dy, double t, double* px, double* py,
                double* qx, double* qy) {
  // Points of the line are (tx - s * dy, ty + s * dx). Each side of the box gives one s, and the
  // line is inside between the middle two of the four. dx and dy must not both be 0; when one is,
  // the line runs along the box and meets only two sides.
  double tx = x0 + t * dx, ty = y0 + t * dy;
  double sMin, sMax;
  if (dx == 0) {
    double f = -1 / dy;
    double a = (b.xMin - tx) * f, c = (b.xMax - tx) * f;
    sMin = a < c ? a : c;
    sMax = a < c ? c : a;
  } else if (dy == 0) {
    double f = 1 / dx;
    double a = (b.yMin - ty) * f, c = (b.yMax - ty) * f;
    sMin = a < c ? a : c;
    sMax = a < c ? c : a;
  } else {
    // For a box from 0 to 10, the point (5, 5) and direction (1, 1) the values are -5, 5, 5, -5;
    // sorted, the middle two are -5 and 5, which give (10, 0) and (0, 10).
    double v[4] = {(b.yMin - ty) * (1 / dx), (b.yMax - ty) * (1 / dx), (b.xMin - tx) * (-1 / dy),
                   (b.xMax - tx) * (-1 / dy)};
    for (int32_t i = 1; i < 4; i++)
      for (int32_t j = i; j > 0 && v[j] < v[j - 1]; j--) {
        double swap = v[j];
        v[j] = v[j - 1];
        v[j - 1] = swap;
      }
    sMin = v[1];
    sMax = v[2];
  }
  *px = tx - sMin * dy;
  *py = ty + sMin * dx;
  *qx = tx - sMax * dy;
  *qy = ty + sMax * dx;
}

// A polygon of n corners on the circle, starting at angle 0. Two circles drawn with the same n
// have matching corners.
void Circle(PdfPath* path, double x, double y, double r, int32_t n) {
  PdfPathMoveTo(path, x + r, y);
  for (int32_t k = 1; k < n; k++) {
    double angle = (double(k) / n) * 2 * kPi;
    PdfPathLineTo(path, x + r * MathCos(angle), y + r * MathSin(angle));
  }
  PdfPathClose(path);
}

// Squared distance to the farthest corner, found per axis: for a box from 0 to 10 and the point
// (2, 9) it is 64 + 81 = 145.
double FarthestSquared(const EdgeBox& b, double x, double y) {
  double ax = (x - b.xMin) * (x - b.xMin), bx = (x - b.xMax) * (x - b.xMax);
  double ay = (y - b.yMin) * (y - b.yMin), by = (y - b.yMax) * (y - b.yMax);
  return (ax > bx ? ax : bx) + (ay > by ? ay : by);
}

}  // namespace

void PdfInterpreterAxialShadingFill(PdfContentInterpreter* in, const PdfShading* s) {
  EdgeBox b;
  PdfGraphicsStateGetUserClipBox(in->state, &b.xMin, &b.yMin, &b.xMax, &b.yMax);
  double x0 = s->coords[0], y0 = s->coords[1];
  double dx = s->coords[2] - x0, dy = s->coords[3] - y0;
  // Coincident axis points give no direction: nothing is painted.
  if (dx == 0 && dy == 0) return;
  double m = 1 / (dx * dx + dy * dy);
  double corners[4][2] = {{b.xMin, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMin}, {b.xMax, b.yMax}};
  double tMin = 0, tMax = 0;
  for (int32_t i = 0; i < 4; i++) {
    // Projects the corner on the axis, 0 at its start and 1 at its end: on an axis from (0, 0) to
    // (100, 0) a corner at x = 250 has t = 2.5. As t is linear, the corners hold the extremes of
    // the box.
    double t = ((corners[i][0] - x0) * dx + (corners[i][1] - y0) * dy) * m;
    if (i == 0 || t < tMin) tMin = t;
    if (i == 0 || t > tMax) tMax = t;
  }
  if (tMin < 0 && !s->extendStart) tMin = 0;
  if (tMax > 1 && !s->extendEnd) tMax = 1;
  double ta[kMaxPieces + 1];
  // next links the known boundaries on a grid of 257 indices. Splitting 0..256 at 128 and then at
  // 64 leaves next[0] = 64, next[64] = 128 and next[128] = 256, so the right halves wait for their
  // turn.
  int32_t next[kMaxPieces + 1];
  ta[0] = tMin;
  ta[kMaxPieces] = tMax;
  next[0] = kMaxPieces;
  int32_t n = s->colorSpace->ComponentCount();
  PdfColor color0, color1;
  AxialColour(s, tMin, &color0);
  color1 = color0;
  double p0x, p0y, q0x, q0y;
  EdgePoints(b, x0, y0, dx, dy, tMin, &p0x, &p0y, &q0x, &q0y);
  PdfPath* path = in->state->path;
  for (int32_t i = 0; i < kMaxPieces;) {
    int32_t j = next[i];
    while (j > i + 1) {
      AxialColour(s, ta[j], &color1);
      if (Close(color1, color0, n)) break;
      int32_t mid = (i + j) / 2;
      ta[mid] = (ta[i] + ta[j]) * 0.5;
      next[i] = mid;
      next[mid] = j;
      j = mid;
    }
    for (int32_t k = 0; k < n; k++) color0.c[k] = (color0.c[k] + color1.c[k]) * 0.5;
    SetFill(in, color0);
    double p1x, p1y, q1x, q1y;
    EdgePoints(b, x0, y0, dx, dy, ta[j], &p1x, &p1y, &q1x, &q1y);
    PdfPathMoveTo(path, p0x, p0y);
    PdfPathLineTo(path, q0x, q0y);
    PdfPathLineTo(path, q1x, q1y);
    PdfPathLineTo(path, p1x, p1y);
    PdfPathClose(path);
    in->device->Fill(in->state);
    PdfGraphicsStateClearPath(in->state);
    path = in->state->path;
    // The far edge becomes the near edge of the next band, so neighbours share the same points and
    // leave no gap.
    p0x = p1x;
    p0y = p1y;
    q0x = q1x;
    q0y = q1y;
    color0 = color1;
    i = j;
  }
}

// Paints rings between circles whose centre and radius run linearly with s, from the first circle
// at 0 to the second at 1. The range is widened for extensions, then cut into pieces of nearly one
// colour.
void PdfInterpreterRadialShadingFill(PdfContentInterpreter* in, const PdfShading* s) {
  double x0 = s->coords[0], y0 = s->coords[1], r0 = s->coords[2];
  double x1 = s->coords[3], y1 = s->coords[4], r1 = s->coords[5];
  EdgeBox b;
  PdfGraphicsStateGetUserClipBox(in->state, &b.xMin, &b.yMin, &b.xMax, &b.yMax);
  double sMin = 0, sMax = 1;
  // Equal radii leave the extension without a slope: it is not extended.
  if (s->extendStart && r1 != r0) {
    if (r0 < r1) {
      // Going back, the circles shrink until the radius is 0: radii 10 and 30 give -10 / 20 =
      // -0.5.
      sMin = -r0 / (r1 - r0);
    } else {
      // Here they grow going back, so they stop where the radius reaches the farthest corner of
      // the clip box: distance 100 with radii 30 and 10 gives 70 / -20 = -3.5.
      sMin = (MathSqrt(FarthestSquared(b, x0, y0)) - r0) / (r1 - r0);
      if (sMin > 0) sMin = 0;
      if (sMin < -kExtensionBound) sMin = -kExtensionBound;
    }
  }
  if (s->extendEnd) {
    if (r1 < r0) {
      sMax = -r0 / (r1 - r0);
    } else if (r1 > r0) {
      sMax = (MathSqrt(FarthestSquared(b, x1, y1)) - r0) / (r1 - r0);
      if (sMax < 1) sMax = 1;
      if (sMax > kExtensionBound) sMax = kExtensionBound;
    }
  }
  const double* ctm = in->state->ctm;
  double scale = 0;
  for (int32_t k = 0; k < 4; k++) {
    double v = ctm[k] < 0 ? -ctm[k] : ctm[k];
    if (v > scale) scale = v;
  }
  double t = scale * (r0 > r1 ? r0 : r1);
  int32_t corners = kMinCorners;
  // Smaller circles keep three corners, and t >= 1 also keeps the argument of MathAcos within 0.9
  // to 1. A radius of 100 gives about 70 corners; for a huge one the arc cosine nears 0 and the
  // limit of 200 applies.
  if (t >= 1) {
    double c = kPi / MathAcos(1 - kCircleFlatness / t);
    corners = c > kMaxCorners || c != c ? kMaxCorners : c < kMinCorners ? kMinCorners : int32_t(c);
  }
  int32_t n = s->colorSpace->ComponentCount();
  auto centre = [&](double sv, double* x, double* y, double* r) {
    *x = x0 + sv * (x1 - x0);
    *y = y0 + sv * (y1 - y0);
    *r = r0 + sv * (r1 - r0);
  };
  auto input = [&](double sv) { return s->t0 + sv * (s->t1 - s->t0); };
  double xa, ya, ra;
  centre(sMin, &xa, &ya, &ra);
  PdfColor colorA, colorB;
  RadialColour(s, input(sMin), &colorA);
  for (int32_t ia = 0; ia < kMaxPieces;) {
    // Each piece starts again from the far end and halves towards ia, with no list of boundaries:
    // after 0..64 the ends tried are 256, 160, 112 and so on.
    int32_t ib = kMaxPieces;
    double sb = (sMax - sMin) + sMin;
    RadialColour(s, input(sb), &colorB);
    while (ib - ia > 1) {
      if (Close(colorB, colorA, n)) break;
      ib = (ia + ib) / 2;
      sb = sMin + ib * (1.0 / 256) * (sMax - sMin);
      RadialColour(s, input(sb), &colorB);
    }
    double xb, yb, rb;
    centre(sb, &xb, &yb, &rb);
    for (int32_t k = 0; k < n; k++) colorA.c[k] = (colorA.c[k] + colorB.c[k]) * 0.5;
    SetFill(in, colorA);
    Circle(in->state->path, xa, ya, ra, corners);
    Circle(in->state->path, xb, yb, rb, corners);
    // The even-odd rule leaves the inner circle out, so two nested circles paint just the ring
    // between them.
    in->device->EoFill(in->state);
    PdfGraphicsStateClearPath(in->state);
    ia = ib;
    xa = xb;
    ya = yb;
    ra = rb;
    colorA = colorB;
  }
}

namespace {

// The painters read the shading's colour space, so callers must have made sure there is one. Other
// shading types paint nothing.
void PaintShading(PdfContentInterpreter* in, const PdfShading* shading) {
  switch (shading->shadingType) {
    case kPdfShadingAxial: PdfInterpreterAxialShadingFill(in, shading); break;
    case kPdfShadingRadial: PdfInterpreterRadialShadingFill(in, shading); break;
    case kPdfShadingFreeForm:
    case kPdfShadingLattice: PdfInterpreterMeshShadingFill(in, shading); break;
    default: break;
  }
}

}  // namespace

void PdfInterpreterOpSh(PdfContentInterpreter* in, const char* name) {
  PdfShading* shading = PdfResourcesLookupShading(in->resources, name);
  if (!shading) return;
  in->device->SaveState(in->state);
  in->state = PdfGraphicsStateSave(in->state);
  if (shading->hasBox) PdfInterpreterClipToBox(in, shading->box);
  // The state gets its own copy, since the shading is freed below with its space. Without a copy
  // nothing is painted, but the state is still restored.
  PdfColorSpace* space = shading->colorSpace ? shading->colorSpace->Copy() : nullptr;
  if (space) {
    PdfGraphicsStateSetFillColorSpace(in->state, space);
    PaintShading(in, shading);
  }
  in->state = PdfGraphicsStateRestore(in->state);
  in->device->RestoreState(in->state);
  PdfShadingFree(shading);
}

void PdfInterpreterShadingPatternFill(PdfContentInterpreter* in, const PdfShadingPattern* pattern, bool evenOdd) {
  PdfShading* shading = PdfShadingParse(&pattern->shading);
  if (!shading || !shading->colorSpace) {
    PdfShadingFree(shading);
    return;
  }
  in->device->SaveState(in->state);
  in->state = PdfGraphicsStateSave(in->state);
  PdfGraphicsState* s = in->state;
  // The path filled is the clip; it stays for a stroke after the fill.
  PdfGraphicsStateClipToPath(s);
  if (evenOdd)
    in->device->EoClip(s);
  else
    in->device->Clip(s);
  PdfPath* filled = s->path;
  // The bands need an empty path that can be cleared after each fill. If none can be made,
  // painting is skipped and the filled path still goes back below.
  s->path = PdfPathNew();
  if (s->path) {
    // Pattern space is the space the content stream started in: the
    // form's when a form runs, the page's otherwise.
    const double* base = in->baseCtm;
    const double* m = pattern->matrix;
    // The pattern matrix applies first, then the base: a shift by 10 under a base that scales by 2
    // becomes a shift by 20.
    const double ctm[6] = {m[0] * base[0] + m[1] * base[2], m[0] * base[1] + m[1] * base[3],
                           m[2] * base[0] + m[3] * base[2], m[2] * base[1] + m[3] * base[3],
                           m[4] * base[0] + m[5] * base[2] + base[4], m[4] * base[1] + m[5] * base[3] + base[5]};
    for (int32_t i = 0; i < 6; ++i) s->ctm[i] = ctm[i];
    if (shading->hasBox) PdfInterpreterClipToBox(in, shading->box);
    PdfColorSpace* space = shading->colorSpace->Copy();
    if (space) {
      PdfGraphicsStateSetFillColorSpace(s, space);
      PdfGraphicsStateSetFillPattern(s, nullptr);
      PaintShading(in, shading);
    }
    PdfPathFree(in->state->path);
    MemFree(in->state->path);
  }
  // Put back before the restore, so the state gives up the path it came with.
  in->state->path = filled;
  in->state = PdfGraphicsStateRestore(in->state);
  in->device->RestoreState(in->state);
  PdfShadingFree(shading);
}
