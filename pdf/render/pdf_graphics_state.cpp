/*
 * Keeps the drawing parameters of a page as a linked stack of records and does the matrix
 * arithmetic that takes text and user coordinates to device space. A record is allocated zeroed,
 * then initialised from dpi, page box and rotation, which yields the starting CTM and a clip as
 * large as the page. Saving puts a copy in front of the current record and restoring drops it, so
 * callers must go on with the returned pointer. One path is handed along the stack and released
 * once, while colour spaces, patterns and dashes belong to each record.
 */
#include "pdf/render/pdf_graphics_state.h"

#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_pattern.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

constexpr double kPointsPerInch = 72;

double Clamp(double v) { return v > kPdfMatrixLimit ? kPdfMatrixLimit : (v < -kPdfMatrixLimit ? -kPdfMatrixLimit : v); }

// Init and SetCtm both finish their matrix writes here, so repeated concatenation cannot push an
// entry past the limit; an infinite entry becomes plus or minus the limit.
void ClampCtm(PdfGraphicsState* s) {
  for (double& v : s->ctm) v = Clamp(v);
}

}  // namespace

PdfGraphicsState* PdfGraphicsStateNew() {
  auto* s = static_cast<PdfGraphicsState*>(MemAlloc(sizeof(PdfGraphicsState)));
  // The setters called by Init free the previous pointer first, so these fields must start as null
  // and not as whatever the heap held.
  std::memset(static_cast<void*>(s), 0, sizeof(*s));
  return s;
}

// Builds a matrix that moves a corner of the page box to the device origin and scales by dpi / 72.
// With dpi 144, box 0 0 612 792, rotation 0 and upsideDown set, it is 2 0 0 -2 0 1584: the point
// (0, 792) lands on (0, 0) and the page measures 1224 by 1584. The saved chain is not touched.
int PdfGraphicsStateInit(PdfGraphicsState* s, double dpi, const double box[4], int32_t rotation,
                         int32_t upsideDown) {
  double k = dpi * (1 / kPointsPerInch);
  double x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
  bool u = upsideDown != 0;
  double* m = s->ctm;
  // A quarter turn swaps the sides, so 90 and 270 take the page width from the box's y extent. The
  // value is matched exactly: -90 or 450 gets the unrotated matrix.
  switch (rotation) {
    case 90:
      m[0] = 0; m[1] = u ? k : -k; m[2] = k; m[3] = 0; m[4] = -k * y1; m[5] = u ? -k * x1 : k * x2;
      s->pageWidth = k * (y2 - y1);
      s->pageHeight = k * (x2 - x1);
      break;
    case 180:
      m[0] = -k; m[1] = 0; m[2] = 0; m[3] = u ? k : -k; m[4] = k * x2; m[5] = u ? -k * y1 : k * y2;
      s->pageWidth = k * (x2 - x1);
      s->pageHeight = k * (y2 - y1);
      break;
    case 270:
      m[0] = 0; m[1] = u ? -k : k; m[2] = -k; m[3] = 0; m[4] = k * y2; m[5] = u ? k * x2 : -k * x1;
      s->pageWidth = k * (y2 - y1);
      s->pageHeight = k * (x2 - x1);
      break;
    default:
      m[0] = k; m[1] = 0; m[2] = 0; m[3] = u ? -k : k; m[4] = -k * x1; m[5] = u ? k * y2 : -k * y1;
      s->pageWidth = k * (x2 - x1);
      s->pageHeight = k * (y2 - y1);
      break;
  }
  ClampCtm(s);
  for (int32_t i = 0; i < 4; ++i) s->pageBox[i] = box[i];
  PdfGraphicsStateSetFillColorSpace(s, PdfNew<PdfDeviceGrayColorSpace>());
  PdfGraphicsStateSetStrokeColorSpace(s, PdfNew<PdfDeviceGrayColorSpace>());
  // All-zero components mean black in the DeviceGray spaces just set.
  std::memset(&s->fillColor, 0, sizeof s->fillColor);
  std::memset(&s->strokeColor, 0, sizeof s->strokeColor);
  PdfGraphicsStateSetFillPattern(s, nullptr);
  PdfGraphicsStateSetStrokePattern(s, nullptr);
  s->fillOpacity = s->strokeOpacity = 1;
  s->lineWidth = 1;
  PdfGraphicsStateSetLineDash(s, nullptr, 0, 0);
  s->flatness = s->lineJoin = s->lineCap = 0;
  s->miterLimit = kPdfDefaultMiterLimit;
  s->font = nullptr;
  s->fontSize = 0;
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  std::memcpy(s->textMatrix, identity, sizeof identity);
  s->charSpacing = s->wordSpacing = 0;
  s->horizontalScaling = 1;
  s->leading = s->rise = 0;
  s->renderMode = 0;
  PdfGraphicsStateClearPath(s);
  s->curX = s->curY = s->lineX = s->lineY = 0;
  s->clip[0] = s->clip[1] = 0;
  // Needs the page size computed by the rotation switch above.
  s->clip[2] = s->pageWidth;
  s->clip[3] = s->pageHeight;
  return 1;
}

// Overwrites the target's pointers without freeing them, so the target must own nothing yet. The
// byte copy brings the plain values; the owned objects are then duplicated so that both records
// can be freed independently. The path and font pointers stay shared.
void PdfGraphicsStateCopy(PdfGraphicsState* to, const PdfGraphicsState* from) {
  std::memcpy(static_cast<void*>(to), from, sizeof(*to));
  to->fillColorSpace = from->fillColorSpace ? from->fillColorSpace->Copy() : nullptr;
  to->strokeColorSpace = from->strokeColorSpace ? from->strokeColorSpace->Copy() : nullptr;
  to->fillPattern = from->fillPattern ? from->fillPattern->Copy() : nullptr;
  to->strokePattern = from->strokePattern ? from->strokePattern->Copy() : nullptr;
  to->dash = nullptr;
  if (from->dashLength > 0) {
    to->dash = static_cast<double*>(MemAlloc(size_t(from->dashLength) * sizeof(double)));
    // If the allocation fails the length drops to 0, keeping the rule that a positive length comes
    // with an array.
    if (to->dash)
      std::memcpy(to->dash, from->dash, size_t(from->dashLength) * sizeof(double));
    else
      to->dashLength = 0;
  }
  // The copy starts outside any stack; Save links it afterwards.
  to->saved = nullptr;
}

PdfGraphicsState* PdfGraphicsStateSave(PdfGraphicsState* s) {
  PdfGraphicsState* n = PdfGraphicsStateNew();
  PdfGraphicsStateCopy(n, s);
  n->saved = s;
  return n;
}

// Without a saved state the same record comes back, so an unmatched restore changes nothing.
PdfGraphicsState* PdfGraphicsStateRestore(PdfGraphicsState* s) {
  PdfGraphicsState* old = s->saved;
  if (!old) return s;
  // The path and the current points outlive the restore, so they move to the older record before
  // this one goes.
  old->path = s->path;
  old->curX = s->curX;
  old->curY = s->curY;
  old->lineX = s->lineX;
  old->lineY = s->lineY;
  // Both links must be cut before the free, which would otherwise release the path now held by the
  // older record and then the older record itself.
  s->path = nullptr;
  s->saved = nullptr;
  PdfGraphicsStateFree(s);
  return old;
}

namespace {

// Leaves the path alone because several records may point to the same one; Destroy frees it once,
// through the head.
void ReleaseFields(PdfGraphicsState* s) {
  PdfColorSpaceFree(s->fillColorSpace);
  PdfColorSpaceFree(s->strokeColorSpace);
  PdfPatternFree(s->fillPattern);
  PdfPatternFree(s->strokePattern);
  s->fillColorSpace = s->strokeColorSpace = nullptr;
  s->fillPattern = s->strokePattern = nullptr;
  MemFree(s->dash);
  s->dash = nullptr;
  s->dashLength = 0;
}

}  // namespace

void PdfGraphicsStateDestroy(PdfGraphicsState* s) {
  ReleaseFields(s);
  if (s->path) {
    // This call empties the path but leaves its record, which ClearPath relies on to reuse it; the
    // record therefore needs its own free.
    PdfPathFree(s->path);
    MemFree(s->path);
    s->path = nullptr;
  }
  // Saved states share the head's path (or one it has already freed), so
  // only their own fields go. The chain is walked, not recursed: 100,000
  // unbalanced saves must not exhaust the stack.
  PdfGraphicsState* older = s->saved;
  s->saved = nullptr;
  while (older) {
    PdfGraphicsState* next = older->saved;
    ReleaseFields(older);
    MemFree(older);
    older = next;
  }
}

void PdfGraphicsStateFree(PdfGraphicsState* s) {
  if (!s) return;
  PdfGraphicsStateDestroy(s);
  MemFree(s);
}

void PdfGraphicsStateClearPath(PdfGraphicsState* s) {
  if (s->path) {
    PdfPathFree(s->path);
  } else {
    s->path = PdfPathNew();
  }
}

// Takes ownership of the argument. The old space is freed before the new one is stored, so the
// caller must not pass the one already held; the other colour space and pattern setters follow the
// same order.
void PdfGraphicsStateSetFillColorSpace(PdfGraphicsState* s, PdfColorSpace* space) {
  PdfColorSpaceFree(s->fillColorSpace);
  s->fillColorSpace = space;
}
void PdfGraphicsStateSetStrokeColorSpace(PdfGraphicsState* s, PdfColorSpace* space) {
  PdfColorSpaceFree(s->strokeColorSpace);
  s->strokeColorSpace = space;
}
void PdfGraphicsStateSetFillPattern(PdfGraphicsState* s, PdfPattern* pattern) {
  PdfPatternFree(s->fillPattern);
  s->fillPattern = pattern;
}
void PdfGraphicsStateSetStrokePattern(PdfGraphicsState* s, PdfPattern* pattern) {
  PdfPatternFree(s->strokePattern);
  s->strokePattern = pattern;
}
void PdfGraphicsStateSetLineDash(PdfGraphicsState* s, double* dash, int32_t length, double phase) {
  MemFree(s->dash);
  s->dash = length > 0 ? dash : nullptr;
  // Ownership passes even for an empty dash, so an array that will not be kept is freed here.
  if (length <= 0) MemFree(dash);
  s->dashLength = length > 0 ? length : 0;
  s->dashPhase = phase;
}

void PdfGraphicsStateSetCtm(PdfGraphicsState* s, double a, double b, double c, double d, double e, double f) {
  double* m = s->ctm;
  m[0] = a; m[1] = b; m[2] = c; m[3] = d; m[4] = e; m[5] = f;
  ClampCtm(s);
}

// Puts the new matrix in front of the CTM: a point passes through a..f first, then through the old
// CTM. With a CTM of 2 0 0 2 10 0, concatenating the translation (3, 4) gives an offset of (3 * 2
// + 10, 4 * 2) = (16, 8).
void PdfGraphicsStateConcatCtm(PdfGraphicsState* s, double a, double b, double c, double d, double e, double f) {
  const double A = s->ctm[0], B = s->ctm[1], C = s->ctm[2], D = s->ctm[3], E = s->ctm[4], F = s->ctm[5];
  PdfGraphicsStateSetCtm(s, a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E,
                         e * B + f * D + F);
}

void PdfGraphicsStateTransform(const PdfGraphicsState* s, double x, double y, double* ox, double* oy) {
  *ox = s->ctm[0] * x + s->ctm[2] * y + s->ctm[4];
  *oy = s->ctm[1] * x + s->ctm[3] * y + s->ctm[5];
}

void PdfGraphicsStateTextTransformDelta(const PdfGraphicsState* s, double x, double y, double* dx, double* dy) {
  *dx = s->textMatrix[0] * x + s->textMatrix[2] * y;
  *dy = s->textMatrix[1] * x + s->textMatrix[3] * y;
}

// The shift is given in text space, so the linear part of the text matrix turns it into a change
// of the current point; Shift adds its values unconverted.
void PdfGraphicsStateTextShift(PdfGraphicsState* s, double tx, double ty) {
  double dx, dy;
  PdfGraphicsStateTextTransformDelta(s, tx, ty, &dx, &dy);
  s->curX += dx;
  s->curY += dy;
}

void PdfGraphicsStateShift(PdfGraphicsState* s, double dx, double dy) {
  s->curX += dx;
  s->curY += dy;
}

// Scales by the length of the transformed vector (1, 1) divided by the square root of 2, one
// factor for both axes. A uniform scale of 2 gives exactly 2; scales 3 and 4 give sqrt(25 / 2),
// about 3.54.
double PdfGraphicsStateTransformWidth(const PdfGraphicsState* s, double width) {
  double u = s->ctm[0] + s->ctm[2], v = s->ctm[1] + s->ctm[3];
  return width * MathSqrt((u * u + v * v) * 0.5);
}

// Measures the vertical vector (0, fontSize) after the text matrix and the CTM, without
// translations. Size 12 under a CTM of 2 0 0 -2 gives 24; a flip does not make it negative.
double PdfGraphicsStateTransformedFontSize(const PdfGraphicsState* s) {
  double u = s->textMatrix[2] * s->fontSize, v = s->textMatrix[3] * s->fontSize;
  double x = s->ctm[0] * u + s->ctm[2] * v, y = s->ctm[1] * u + s->ctm[3] * v;
  return MathSqrt(x * x + y * y);
}

// Multiplies the linear parts of text matrix and CTM, in that order, and scales by the font size.
// Translations, horizontal scaling and rise are not included.
void PdfGraphicsStateGetFontTransMat(const PdfGraphicsState* s, double* m11, double* m12, double* m21,
                                     double* m22) {
  const double* t = s->textMatrix;
  const double* m = s->ctm;
  double size = s->fontSize;
  *m11 = (t[0] * m[0] + t[1] * m[2]) * size;
  *m12 = (t[0] * m[1] + t[1] * m[3]) * size;
  *m21 = (t[2] * m[0] + t[3] * m[2]) * size;
  *m22 = (t[2] * m[1] + t[3] * m[3]) * size;
}

// Maps the device clip back through the inverse CTM. Under 2 0 0 -2 0 1584, the clip 0 0 1224 1584
// becomes 0 0 612 792.
void PdfGraphicsStateGetUserClipBox(const PdfGraphicsState* s, double* xMin, double* yMin, double* xMax,
                                    double* yMax) {
  const double* m = s->ctm;
  double det = m[0] * m[3] - m[1] * m[2];
  // A singular CTM has no inverse: the user box is then the device box.
  double k = det != 0 ? 1 / det : 0;
  double i0 = m[3] * k, i1 = -m[1] * k, i2 = -m[2] * k, i3 = m[0] * k;
  double i4 = (m[2] * m[5] - m[3] * m[4]) * k, i5 = (m[1] * m[4] - m[0] * m[5]) * k;
  if (det == 0) {
    i0 = i3 = 1;
    i1 = i2 = i4 = i5 = 0;
  }
  const double xs[2] = {s->clip[0], s->clip[2]}, ys[2] = {s->clip[1], s->clip[3]};
  // All four corners are needed, since a rotated or skewed box can have its extremes at any of
  // them. The first corner seeds the outputs, whose previous contents are never read.
  for (int32_t n = 0; n < 4; ++n) {
    double x = xs[n / 2], y = ys[n % 2];
    double ux = x * i0 + y * i2 + i4, uy = x * i1 + y * i3 + i5;
    if (n == 0 || ux < *xMin) *xMin = ux;
    if (n == 0 || ux > *xMax) *xMax = ux;
    if (n == 0 || uy < *yMin) *yMin = uy;
    if (n == 0 || uy > *yMax) *yMax = uy;
  }
}

// Intersects the clip with the bounding box of the path's points, so the result stays a rectangle
// and can only shrink. Clip 0 0 100 100 with box 50 -10 200 40 becomes 50 0 100 40. A path without
// points leaves the box at zeros, which pulls the upper edges down to at most 0.
void PdfGraphicsStateClipToPath(PdfGraphicsState* s) {
  double box[4] = {0, 0, 0, 0};
  bool first = true;
  const PdfPath* p = s->path;
  for (int32_t i = 0; p && i < p->count; ++i) {
    const PdfSubpath* sub = p->subpaths[i];
    // A subpath without coordinates ends the scan of this path; later ones are not looked at.
    if (!sub || !sub->x || !sub->y) break;
    for (int32_t j = 0; j < sub->count; ++j) {
      double x, y;
      PdfGraphicsStateTransform(s, sub->x[j], sub->y[j], &x, &y);
      if (first || x < box[0]) box[0] = x;
      if (first || y < box[1]) box[1] = y;
      if (first || x > box[2]) box[2] = x;
      if (first || y > box[3]) box[3] = y;
      first = false;
    }
  }
  if (box[0] > s->clip[0]) s->clip[0] = box[0];
  if (box[1] > s->clip[1]) s->clip[1] = box[1];
  if (box[2] < s->clip[2]) s->clip[2] = box[2];
  if (box[3] < s->clip[3]) s->clip[3] = box[3];
}
