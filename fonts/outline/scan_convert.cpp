/*
 * Turns a glyph outline into a monochrome or grey bitmap by recording where its edges cross sample
 * rows and filling between the crossings. ScanPrepareGlyph scales the points in place, chooses the
 * box and sizes the work memory; the caller supplies a block of ScanWorkBytes and hands it to
 * ScanAttachWork. ScanDrawOutline flattens contours into lines, and these push crossing records
 * onto per-row lists. ScanFill sorts the lists and sets bits in 32-bit words, ScanStoreBytes puts
 * those words into byte order, and ScanConvertBitmap reads the bytes to make the final image.
 */
#include "fonts/outline/scan_convert.h"

#include <cstring>

#include "fonts/engine/glyph_bitmap.h"
#include "fonts/engine/glyph_engine.h"

namespace {

constexpr FT_Pos kSample = 64;
constexpr FT_Pos kCentre = 32;
constexpr FT_Pos kFlatness = 128;  // two pixels of 26.6 in the sample grid
constexpr int kMaxCurveDepth = 24;
// Coordinates past this (26.6, sample grid) cannot make a box that fits.
constexpr FT_Pos kCoordinateLimit = FT_Pos(1) << 40;
// Every vertex may add two records on a row centre; curve flattening may
// wiggle across a centre that its control points only touch.
constexpr int64_t kRecordsPerPoint = 4;
constexpr int kOnCurve = 1;

// C++ division truncates towards zero, which would merge the rows on both sides of 0; this gives
// -1 / 64 = -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

FT_Pos Abs(FT_Pos v) { return v < 0 ? -v : v; }

int8_t BitCount(uint32_t b) {
  static const auto table = [] {
    struct T { int8_t n[256]; } t{};
    for (int i = 0; i < 256; ++i) t.n[i] = int8_t((i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1) + ((i >> 3) & 1) +
                                             ((i >> 4) & 1) + ((i >> 5) & 1) + ((i >> 6) & 1) + ((i >> 7) & 1));
    return t;
  }();
  return table.n[b & 0xFF];
}

// Lower box edge in samples, cut down to a multiple of 1 << e. Negative values step back by factor
// - 1 first: with factor 4 and e 2, 130 gives sample 2 and edge 0, while -100 gives -2, then -5,
// and edge -8.
int32_t BoxLow(FT_Pos v, int32_t factor, int32_t e) {
  int64_t m = FloorDiv(v, kSample);
  return int32_t(((m < 0 ? m - factor + 1 : m) >> e) << e);
}

// Upper box edge, exclusive. With factor 4 and e 2, 130 rounds to 2, becomes 6 and is cut to 4,
// which covers the pixel holding samples 0 to 3.
int32_t BoxHigh(FT_Pos v, int32_t factor, int32_t e) {
  int64_t w = v >= 0 ? (v + kCentre) >> 6 : (v - kCentre) >> 6;
  w = w < 0 ? w + 1 : w + factor;
  return int32_t((w >> e) << e);
}

bool SampleSet(const ScanConverter* s, const uint32_t* row, int32_t x) {
  if (x < 0 || x >= s->width) return false;
  // Sample 0 is the top bit of a row's first word. Positions outside the box read as clear.
  return (row[x >> 5] >> (31 - (x & 31))) & 1;
}

// Sets samples from .. to (inclusive) of a row, clipped to the box.
void SetSamples(const ScanConverter* s, uint32_t* row, int32_t from, int32_t to) {
  if (from < 0) from = 0;
  if (to >= s->width) to = s->width - 1;
  for (int32_t x = from; x <= to;) {
    int32_t bit = x & 31;
    int32_t n = 32 - bit;
    if (n > to - x + 1) n = to - x + 1;
    // A full word is handled apart because shifting a 32-bit value by 32 is undefined. Samples 30
    // to 33 set the two lowest bits of one word and then the two highest of the next.
    uint32_t mask = (n == 32 ? ~0u : ((1u << n) - 1)) << (32 - bit - n);
    row[x >> 5] |= mask;
    x += n;
  }
}

// Sorts a row's list by descending index; equal indices keep their list
// order (newest first, as insertion in front of the first record with a
// lower or equal index would leave them).
CrossingRecord* SortRow(CrossingRecord* list, int32_t count) {
  if (count < 2) return list;
  int32_t half = count / 2;
  CrossingRecord* mid = list;
  // Walks to the end of the first half without testing for null, so count must match the list's
  // real length; ScanAddRowCrossing keeps it so.
  for (int32_t i = 1; i < half; ++i) mid = mid->next;
  CrossingRecord* second = mid->next;
  mid->next = nullptr;
  CrossingRecord* a = SortRow(list, half);
  CrossingRecord* b = SortRow(second, count - half);
  CrossingRecord head{0, 0, nullptr};
  CrossingRecord* tail = &head;
  while (a && b) {
    // Taking from the first half on a tie is what keeps equal indices in their list order.
    if (a->index >= b->index) {
      tail->next = a;
      a = a->next;
    } else {
      tail->next = b;
      b = b->next;
    }
    tail = tail->next;
  }
  tail->next = a ? a : b;
  return head.next;
}

void AddUp(ScanConverter* s, FT_Pos x, FT_Pos y) {
  // Picks the first sample whose centre lies at or right of x: 32 gives 0 and 33 gives 1.
  ScanAddRowCrossing(s, int32_t(y >> 6), int32_t((x + 31) >> 6), 1);
}

void AddDown(ScanConverter* s, FT_Pos x, FT_Pos y) {
  // Picks the first sample whose centre lies strictly right of x, so 32 gives 1. A down crossing
  // is the exclusive right end of a run, and a centre exactly on it stays inside.
  ScanAddRowCrossing(s, int32_t(y >> 6), int32_t((x + kCentre) >> 6), -1);
}

void Quadratic(ScanConverter* s, FT_Pos x0, FT_Pos y0, FT_Pos x1, FT_Pos y1, FT_Pos x2, FT_Pos y2,
               int depth) {
  for (;;) {
    FT_Pos ax = (x0 + x1) >> 1, ay = (y0 + y1) >> 1;
    FT_Pos bx = (x1 + x2) >> 1, by = (y1 + y2) >> 1;
    FT_Pos mx = (ax + bx) >> 1, my = (ay + by) >> 1;
    // Flat means that the curve's midpoint lies within kFlatness of the control point on both
    // axes. The depth limit bounds the recursion when that is not reached.
    if ((Abs(mx - x1) <= kFlatness && Abs(my - y1) <= kFlatness) || depth >= kMaxCurveDepth) {
      // Lines continue from the current point, so the pieces must be emitted in curve order: the
      // first half by recursion, then the second by going round the loop.
      ScanLine(s, s->curX, s->curY, ax, ay);
      ScanLine(s, s->curX, s->curY, bx, by);
      ScanLine(s, s->curX, s->curY, x2, y2);
      return;
    }
    Quadratic(s, x0, y0, ax, ay, mx, my, depth + 1);
    x0 = mx, y0 = my, x1 = bx, y1 = by;
    ++depth;
  }
}

void Cubic(ScanConverter* s, FT_Pos x0, FT_Pos y0, FT_Pos x1, FT_Pos y1, FT_Pos x2, FT_Pos y2,
           FT_Pos x3, FT_Pos y3, int depth) {
  for (;;) {
    FT_Pos ax = (x0 + x1) >> 1, ay = (y0 + y1) >> 1;
    FT_Pos bx = (x1 + x2) >> 1, by = (y1 + y2) >> 1;
    FT_Pos cx = (x2 + x3) >> 1, cy = (y2 + y3) >> 1;
    FT_Pos abx = (ax + bx) >> 1, aby = (ay + by) >> 1;
    FT_Pos bcx = (bx + cx) >> 1, bcy = (by + cy) >> 1;
    FT_Pos mx = (abx + bcx) >> 1, my = (aby + bcy) >> 1;
    // The midpoint is compared with the middle of the leg between the two control points. When it
    // is close enough, five lines through the subdivision points replace the curve.
    if ((Abs(mx - bx) <= kFlatness && Abs(my - by) <= kFlatness) || depth >= kMaxCurveDepth) {
      ScanLine(s, s->curX, s->curY, ax, ay);
      ScanLine(s, s->curX, s->curY, abx, aby);
      ScanLine(s, s->curX, s->curY, bcx, bcy);
      ScanLine(s, s->curX, s->curY, cx, cy);
      ScanLine(s, s->curX, s->curY, x3, y3);
      return;
    }
    Cubic(s, x0, y0, ax, ay, abx, aby, mx, my, depth + 1);
    // The second half reuses the variables: it starts at the midpoint and its controls are bc and
    // c, with the end point unchanged.
    x0 = mx, y0 = my, x1 = bcx, y1 = bcy, x2 = cx, y2 = cy;
    ++depth;
  }
}

// A cubic is split at t = 1/2 before either half is flattened.
void CubicHalves(ScanConverter* s, FT_Pos x0, FT_Pos y0, FT_Pos x1, FT_Pos y1, FT_Pos x2, FT_Pos y2,
                 FT_Pos x3, FT_Pos y3) {
  // An S-shaped cubic that is symmetric about its centre has its midpoint exactly at b, so the
  // flatness test would pass at once for the whole curve, whatever its size.
  FT_Pos ax = (x0 + x1) >> 1, ay = (y0 + y1) >> 1;
  FT_Pos bx = (x1 + x2) >> 1, by = (y1 + y2) >> 1;
  FT_Pos cx = (x2 + x3) >> 1, cy = (y2 + y3) >> 1;
  FT_Pos abx = (ax + bx) >> 1, aby = (ay + by) >> 1;
  FT_Pos bcx = (bx + cx) >> 1, bcy = (by + cy) >> 1;
  FT_Pos mx = (abx + bcx) >> 1, my = (aby + bcy) >> 1;
  Cubic(s, x0, y0, ax, ay, abx, aby, mx, my, 0);
  Cubic(s, mx, my, bcx, bcy, cx, cy, x3, y3, 0);
}

void MoveTo(ScanConverter* s, FT_Pos x, FT_Pos y) {
  s->curX = s->fromX = x;
  s->curY = s->fromY = y;
  // Marks that no edge has been drawn yet. The test of the start vertex has to wait, because the
  // edge leading into it comes last.
  s->firstPending = 1;
  s->firstDrawn = 0;
}

void LineTo(ScanConverter* s, FT_Pos x, FT_Pos y) { ScanLine(s, s->curX, s->curY, x, y); }

void QuadTo(ScanConverter* s, const FT_Vector& c, FT_Pos x, FT_Pos y) {
  Quadratic(s, s->curX, s->curY, c.x, c.y, x, y, 0);
}

void CloseContour(ScanConverter* s) {
  // The start vertex is complete now that its incoming edge is known; the end of the first edge
  // serves as the next point. A contour of zero-length lines drew nothing and is skipped.
  if (s->firstDrawn) ScanVertexOnCentre(s, s->firstEndX, s->firstEndY);
}

void DrawQuadraticContour(ScanConverter* s, int32_t first, int32_t last) {
  const FT_Vector* p = s->point;
  auto on = [&](int32_t i) { return (s->tags[i] & kOnCurve) != 0; };
  FT_Vector start;
  const FT_Vector* control = nullptr;
  int32_t end = last;  // points first .. end - 1 are walked
  // The start is sought at the contour's end. If the last point is on the curve, it is the start.
  // If just the one before it is, that one starts and the last point becomes the pending control.
  // If neither is, the start is their midpoint. This reads last - 1, so a contour needs two
  // points, which EachContour provides.
  if (on(last)) {
    start = p[last];
  } else if (on(last - 1)) {
    start = p[last - 1];
    control = &p[last];
    end = last - 1;
  } else {
    start = {(p[last - 1].x + p[last].x + 1) >> 1, (p[last - 1].y + p[last].y + 1) >> 1};
    control = &p[last];
  }
  MoveTo(s, start.x, start.y);
  for (int32_t i = first; i < end; ++i) {
    if (on(i)) {
      if (control) QuadTo(s, *control, p[i].x, p[i].y);
      else LineTo(s, p[i].x, p[i].y);
      control = nullptr;
    } else {
      // Two off-curve points in a row imply an on-curve point halfway between them, which ends the
      // pending curve.
      if (control)
        QuadTo(s, *control, (control->x + p[i].x + 1) >> 1, (control->y + p[i].y + 1) >> 1);
      control = &p[i];
    }
  }
  // A control still pending bends the closing segment back to the start; otherwise a straight line
  // closes it.
  if (control) QuadTo(s, *control, start.x, start.y);
  else LineTo(s, start.x, start.y);
  CloseContour(s);
}

void DrawCubicContour(ScanConverter* s, int32_t first, int32_t last) {
  const FT_Vector* p = s->point;
  FT_Vector start = p[first];
  MoveTo(s, start.x, start.y);
  // Indices past the end wrap to the first point, so a final curve may omit its end point and
  // still close.
  auto at = [&](int32_t i) -> const FT_Vector& { return i <= last ? p[i] : p[first]; };
  for (int32_t i = first + 1; i <= last; ++i) {
    if (s->tags[i] & kOnCurve) {
      LineTo(s, p[i].x, p[i].y);
      continue;
    }
    const FT_Vector& c1 = p[i];
    const FT_Vector& c2 = at(i + 1);
    const FT_Vector& to = at(i + 2);
    CubicHalves(s, s->curX, s->curY, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    // Together with the loop's own step this passes both controls and the end point. When the end
    // was the start point, the closing line has zero length and is ignored.
    i += 2;
  }
  LineTo(s, start.x, start.y);
  CloseContour(s);
}

// A contour of more than one point, between valid ends.
template <typename Visit>
void EachContour(const ScanConverter* s, Visit visit) {
  int32_t first = 0;
  for (int32_t k = 0; k < s->contours; ++k) {
    int32_t last = s->contourEnds[k];
    // A contour of one point encloses nothing and is skipped, but first still moves past it.
    if (last - first >= 1) visit(first, last);
    first = last + 1;
  }
}

// Ends must rise strictly and stay below the point count, which keeps the ranges visited by
// EachContour inside the point and tag arrays. Points after the last end are tolerated and not
// drawn.
bool ContoursValid(const ScanConverter* s) {
  if (s->contours < 0 || s->points < 0 || !s->point || (s->contours && !s->contourEnds)) return false;
  int32_t previous = -1;
  for (int32_t k = 0; k < s->contours; ++k) {
    int32_t end = s->contourEnds[k];
    if (end <= previous || end >= s->points) return false;
    previous = end;
  }
  return true;
}

void SetBlank(GlyphRecord* r) {
  r->kind = kScanBlank;
  r->left = r->bottom = 0;
  r->width = r->height = 0;
  r->pitch = r->length = 0;
  r->image = nullptr;
}

}  // namespace

// Changes the points in place, so it must run once on a fresh outline. An invalid, oversized or
// empty glyph becomes a blank record and still returns 1; a missing sample grid returns 0.
int ScanPrepareGlyph(ScanConverter* s, GlyphRecord* r) {
  s->width = s->height = s->wordsPerRow = s->bitmapWords = s->rowMemory = 0;
  if (s->points <= 0 || !ContoursValid(s)) {
    SetBlank(r);
    return 1;
  }
  // Without a sample grid nothing is drawn, whatever the shift.
  if (s->x.factor == 0 || s->y.factor == 0) {
    r->kind = kScanFailure;
    return 0;
  }
  // Large coordinates are refused before they are shifted or tripled.
  for (int32_t i = 0; i < s->points; ++i) {
    FT_Vector& v = s->point[i];
    // With shifts of at most 8 and the later tripling, values stay below 3 * 2^48 and fit 64 bits.
    if (Abs(v.x) > kCoordinateLimit || Abs(v.y) > kCoordinateLimit || s->x.shift < 0 ||
        s->y.shift < 0 || s->x.shift > 8 || s->y.shift > 8) {
      SetBlank(r);
      return 1;
    }
    // Shifted as unsigned so that negative coordinates do not depend on how signed shifts are
    // defined.
    v.x = FT_Pos(uint64_t(v.x) << s->x.shift);
    v.y = FT_Pos(uint64_t(v.y) << s->y.shift);
    if (s->x.triple) v.x *= 3;
    if (s->y.triple) v.y *= 3;
  }
  int32_t e = s->exponent;
  FT_Pos xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool any = false;
  // Control points count towards the box too. A curve lies within the hull of its control points,
  // so the box cannot come out too small for it.
  EachContour(s, [&](int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
      const FT_Vector& v = s->point[i];
      if (!any) {
        xMin = xMax = v.x;
        yMin = yMax = v.y;
        any = true;
      }
      xMin = v.x < xMin ? v.x : xMin;
      xMax = v.x > xMax ? v.x : xMax;
      yMin = v.y < yMin ? v.y : yMin;
      yMax = v.y > yMax ? v.y : yMax;
    }
  });
  if (!any) {
    SetBlank(r);
    return 1;
  }
  int64_t h = BoxLow(xMin, s->x.factor, e), f = BoxHigh(xMax, s->x.factor, e);
  int64_t g = BoxLow(yMin, s->y.factor, e), l = BoxHigh(yMax, s->y.factor, e);
  // A nonzero request for emboldening is turned into a width of 1 << e samples. The box grows to
  // the right by the same amount, because ScanFill lengthens runs on that side.
  if (s->boldExtension) {
    s->boldExtension = 1 << e;
    f += s->boldExtension;
  }
  if (f - h > kScanMaxSamples || l - g > kScanMaxSamples || f <= h || l <= g) {
    SetBlank(r);
    return 1;
  }
  // Moves the box's lower left corner to the origin, so a coordinate shifted right by 6 is
  // directly a row or column of the work bitmap.
  for (int32_t i = 0; i < s->points; ++i) {
    s->point[i].x -= kSample * h;
    s->point[i].y -= kSample * g;
  }
  s->width = int32_t(f - h);
  s->height = int32_t(l - g);
  s->wordsPerRow = (s->width + 31) >> 5;
  s->bitmapWords = s->wordsPerRow * s->height;
  // Every block is sized, also those whose grid-level byte is 1.
  ScanCountCrossings(s);
  // The count reports a request over the limit as -1. The test comes first, as adding -1 to the
  // bitmap size would look like a valid total.
  if (s->rowMemory < 0 || ScanWorkBytes(s) > kScanMaxWorkBytes) {
    s->width = s->height = 0;
    SetBlank(r);
    return 1;
  }
  if (s->mono && s->x.factor == 1 && s->y.factor == 1) {
    r->kind = kScanMonoPadded;
    r->left = int16_t(h);
    r->bottom = int16_t(g);
    r->width = uint16_t(s->width);
    r->height = uint16_t(s->height);
    // Rounds up to whole 32-bit words: 33 samples take 8 bytes. This matches the work bitmap's row
    // length, which lets ScanConvertBitmap hand out the work memory without copying.
    r->pitch = ((s->width + 31) >> 3) & ~3;
  } else if (s->x.triple) {
    int32_t w = s->width >> e;
    r->kind = kScanCoverageX3;
    r->left = int16_t(h >> e);
    r->bottom = int16_t(g >> e);
    // The width is rounded up to full triples, 10 to 12, and rows follow each other without
    // padding.
    r->width = uint16_t((w + 2) / 3 * 3);
    r->height = uint16_t(s->height >> e);
    r->pitch = r->width;
  } else {
    int32_t w = s->width >> e;
    r->kind = kScanCoverage;
    r->left = int16_t(h >> e);
    r->bottom = int16_t(g >> e);
    r->width = uint16_t(w);
    r->height = uint16_t(s->height >> e);
    // The pitch first covers whole triples and then whole groups of four bytes: a width of 13
    // becomes 15 and then 16, while r->width stays 13.
    r->pitch = (((w + 2) / 3) * 3 + 3) & ~3;
  }
  r->length = r->pitch * r->height;
  return 1;
}

// Computes an upper bound on the records, walking the control polygon from point to point. An edge
// from y 10 to 200 counts 4 - 0 rows plus kRecordsPerPoint, 8 in all. The height must be set
// before, since the row heads are part of the sum.
void ScanCountCrossings(ScanConverter* s) {
  int64_t sum = 0;
  EachContour(s, [&](int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
      FT_Pos p = s->point[i].y, q = s->point[i == last ? first : i + 1].y;
      FT_Pos lo = p < q ? p : q, hi = p < q ? q : p;
      sum += ((hi + 63) >> 6) - (lo >> 6) + kRecordsPerPoint;
    }
  });
  int64_t bytes = int64_t(s->height) * int64_t(sizeof(ScanRowHead)) + sum * int64_t(sizeof(CrossingRecord));
  s->rowMemory = bytes > kScanMaxWorkBytes ? -1 : int32_t(bytes);
}

// The bitmap part, padded so that the row heads are pointer-aligned.
int32_t ScanBitmapBytes(const ScanConverter* s) {
  return (s->bitmapWords * int32_t(sizeof(uint32_t)) + 7) & ~7;
}

int32_t ScanWorkBytes(const ScanConverter* s) { return ScanBitmapBytes(s) + s->rowMemory; }

// Divides one block into bitmap, row heads and records, in that order; it must hold ScanWorkBytes
// and be aligned for pointers. Just the bitmap is cleared here, so ScanDrawOutline has to be
// called with initialise set before the lists are used.
void ScanAttachWork(ScanConverter* s, void* block) {
  auto* bytes = static_cast<uint8_t*>(block);
  s->bitmap = reinterpret_cast<uint32_t*>(bytes);
  std::memset(bytes, 0, size_t(ScanBitmapBytes(s)));
  bytes += ScanBitmapBytes(s);
  s->rows = reinterpret_cast<ScanRowHead*>(bytes);
  s->freeRecord = reinterpret_cast<CrossingRecord*>(s->rows + s->height);
  // rowMemory counts the heads as well as the records, so the limit is measured from the start of
  // the heads.
  s->recordLimit = reinterpret_cast<CrossingRecord*>(bytes + s->rowMemory);
}

void ScanAddRowCrossing(ScanConverter* s, int32_t row, int32_t index, int32_t direction) {
  if (row < 0 || row >= s->height) return;
  // When the records run out, the crossing is counted as dropped and memory past the block is not
  // touched.
  if (s->freeRecord >= s->recordLimit) {
    ++s->droppedRecords;
    return;
  }
  // Crossings beside the box are moved to just outside it and kept, because losing one would
  // unbalance the row's winding sum. SetSamples clips what they would paint.
  if (index < -1) index = -1;
  if (index > s->width + 1) index = s->width + 1;
  CrossingRecord* c = s->freeRecord++;
  c->index = int16_t(index);
  c->direction = int16_t(direction);
  ScanRowHead& head = s->rows[row];
  // Inserted at the front, so the list runs from newest to oldest until SortRow orders it.
  c->next = head.first;
  head.first = c;
  ++head.count;
}

// Records crossings for a corner that lies exactly on a row centre. ScanLine leaves out such end
// points, since one edge alone cannot tell whether the outline passes through the row or turns
// back.
void ScanVertexOnCentre(ScanConverter* s, FT_Pos nextX, FT_Pos nextY) {
  FT_Pos vx = s->curX, vy = s->curY;
  if ((vy & 63) != kCentre) return;
  FT_Pos px = s->fromX, py = s->fromY;
  int in = vy > py ? 1 : (vy < py ? -1 : 0);
  int out = nextY > vy ? 1 : (nextY < vy ? -1 : 0);
  if (out > 0) {
    // The outline turns back here, so both directions are recorded. They usually share an index
    // and form an empty run, which dropout control can still make visible.
    if (in < 0) {
      AddDown(s, vx, vy);
      AddUp(s, vx, vy);
    } else if (in > 0 || vx < px) {
      AddUp(s, vx, vy);
    }
  } else if (out < 0) {
    if (in > 0) {
      AddUp(s, vx, vy);
      AddDown(s, vx, vy);
    } else if (in < 0 || px < vx) {
      AddDown(s, vx, vy);
    }
  } else if (vx < nextX) {
    if (in > 0 || (in == 0 && vx < px)) AddUp(s, vx, vy);
  } else {
    if (in < 0 || (in == 0 && px < vx)) AddDown(s, vx, vy);
  }
}

void ScanLine(ScanConverter* s, FT_Pos x0, FT_Pos y0, FT_Pos x1, FT_Pos y1) {
  // Zero-length edges are ignored, so the direction into and out of a vertex is defined.
  if (x1 == x0 && y1 == y0) return;
  if (s->firstPending) {
    s->firstPending = 0;
    s->firstDrawn = 1;
    s->firstEndX = x1;
    s->firstEndY = y1;
  } else {
    // Must come before from and cur are overwritten, as it still needs the previous edge.
    ScanVertexOnCentre(s, x1, y1);
  }
  s->fromX = x0, s->fromY = y0;
  s->curX = x1, s->curY = y1;
  FT_Pos dy = y1 - y0;
  // Horizontal edges cross no row centre, but the position above has to be updated for the next
  // vertex.
  if (dy == 0) return;
  FT_Pos dx = x1 - x0;
  int direction = dy > 0 ? 1 : -1;
  // A centre exactly on the crossing counts as right of it, except for edges
  // going down straight or to the right.
  bool centreRight = direction > 0 || dx < 0;
  int64_t firstRow, lastRow;
  if (direction > 0) {
    // Takes the centres strictly between both ends. Going up from 0 to 200, the rows are 0 to 2,
    // with centres 32, 96 and 160.
    firstRow = FloorDiv(y0 - kCentre, kSample) + 1;
    lastRow = CeilDiv(y1 - kCentre, kSample) - 1;
  } else {
    firstRow = CeilDiv(y0 - kCentre, kSample) - 1;
    lastRow = FloorDiv(y1 - kCentre, kSample) + 1;
  }
  // The edge fits between two neighbouring centres and crosses none.
  if ((lastRow - firstRow) * direction < 0) return;
  // Index of row r: smallest i with 64i + 32 at (or past) x0 + (yc - y0) dx / dy,
  // as num / den with den > 0, stepped by an error term from row to row.
  int64_t den = int64_t(kSample) * dy * direction;
  int64_t yc = firstRow * kSample + kCentre;
  int64_t num = ((int64_t(x0) - kCentre) * dy + (yc - y0) * dx) * direction;
  int64_t step = int64_t(kSample) * dx;
  // q and rem carry the exact position, so a long edge gathers no rounding error. stepR lies in 0
  // .. den - 1, which is why one correction per row is enough.
  int64_t q = FloorDiv(num, den), rem = num - q * den;
  int64_t stepQ = FloorDiv(step, den), stepR = step - stepQ * den;
  for (int64_t row = firstRow;; row += direction) {
    // For a vertical edge at x = 96 the quotient is 1 with no remainder: going up it gives index
    // 1, going down 2. Sample 1, whose centre is 96, is thus inside from either side.
    int64_t index = centreRight ? q + (rem != 0) : q + 1;
    ScanAddRowCrossing(s, int32_t(row), int32_t(index), direction);
    if (row == lastRow) break;
    q += stepQ;
    rem += stepR;
    if (rem >= den) {
      rem -= den;
      ++q;
    }
  }
}

void ScanDrawOutline(ScanConverter* s, int initialise) {
  // Without initialise, the new crossings join those already in the lists, so several outlines can
  // be filled together.
  if (initialise) {
    for (int32_t j = 0; j < s->height; ++j) s->rows[j] = {0, nullptr};
    s->freeRecord = reinterpret_cast<CrossingRecord*>(s->rows + s->height);
    s->droppedRecords = 0;
  }
  EachContour(s, [&](int32_t first, int32_t last) {
    if (s->cubic) DrawCubicContour(s, first, last);
    else DrawQuadraticContour(s, first, last);
  });
}

void ScanFill(ScanConverter* s) {
  for (int32_t j = 0; j < s->height; ++j) {
    ScanRowHead& head = s->rows[j];
    // Filling works from right to left and needs descending indices.
    head.first = SortRow(head.first, head.count);
    uint32_t* row = s->bitmap + j * s->wordsPerRow;
    // Non-zero winding: a run opens when the sum leaves 0 and closes when it returns. A down
    // record at 5 and an up record at 2 set samples 2 to 4. Runs of zero width paint nothing in
    // this mode.
    if (!s->dropout) {
      int32_t sum = 0, open = 0;
      for (CrossingRecord* c = head.first; c; c = c->next) {
        int32_t before = sum;
        sum += c->direction;
        if (before == 0 && sum != 0) open = c->index;
        else if (before != 0 && sum == 0 && c->index < open)
          SetSamples(s, row, c->index, open - 1 + s->boldExtension);
      }
      continue;
    }
    // Dropout control: pair the records into runs, written over the list's
    // leading records as (start, end).
    CrossingRecord* write = head.first;
    // Writing in place is possible because a pair uses up at least two records, so write stays
    // behind c, and the next links are not changed.
    int32_t pairs = 0, previousEnd = 0;
    for (CrossingRecord* c = head.first; c;) {
      int32_t start = c->index, sum = c->direction, end = 0;
      bool closed = false;
      for (c = c->next; c;) {
        sum += c->direction;
        int32_t index = c->index;
        c = c->next;
        if (sum == 0) {
          end = index;
          closed = true;
          break;
        }
      }
      // A run whose winding never returns to zero is discarded.
      if (!closed) break;
      // Skips an empty run lying exactly where the previous one ended.
      if (pairs > 0 && start == end && start == previousEnd) continue;
      write->index = int16_t(start);
      // From here on direction holds the left end of a pair and no longer a winding step.
      write->direction = int16_t(end);
      write = write->next;
      ++pairs;
      previousEnd = end;
    }
    CrossingRecord* p = head.first;
    for (int32_t k = 0; k < pairs; ++k, p = p->next)
      if (p->direction < p->index) SetSamples(s, row, p->direction, p->index - 1 + s->boldExtension);
    // Empty runs come second, because they look at the samples that the ordinary runs have set.
    p = head.first;
    for (int32_t k = 0; k < pairs; ++k, p = p->next) {
      int32_t a = p->index;
      if (a != p->direction) continue;
      // The outline is thinner than a sample here. One sample is set left of the crossing, or
      // sample 0 at the left border, unless a neighbour on either side already keeps the stroke
      // visible.
      if (!SampleSet(s, row, a - 1) && !SampleSet(s, row, a)) {
        int32_t at = a > 0 ? a - 1 : 0;
        SetSamples(s, row, at, at);
      }
    }
  }
}

void ScanStoreBytes(ScanConverter* s) {
  for (int32_t i = 0; i < s->bitmapWords; ++i) {
    // The word is read before its own bytes are replaced. Afterwards the leftmost sample is the
    // top bit of the first byte on any machine, so word access as in ScanFill has to be finished
    // by then.
    uint32_t w = s->bitmap[i];
    uint8_t* b = reinterpret_cast<uint8_t*>(s->bitmap + i);
    b[0] = uint8_t(w >> 24);
    b[1] = uint8_t(w >> 16);
    b[2] = uint8_t(w >> 8);
    b[3] = uint8_t(w);
  }
}

void ScanConvertBitmap(ScanConverter* s, GlyphRecord* r) {
  const uint8_t* work = reinterpret_cast<const uint8_t*>(s->bitmap);
  int32_t workPitch = s->wordsPerRow * 4;
  int32_t fx = s->x.factor, fy = s->y.factor;
  if (fx == 1 && fy == 1 && r->kind == kScanMonoPadded) {
    if (r->pitch == workPitch) {
      // The image points straight into the work block, so it is valid only as long as that block
      // is.
      r->image = const_cast<uint8_t*>(work);
    } else if (r->image) {
      for (int32_t j = 0; j < r->height; ++j)
        std::memcpy(r->image + j * r->pitch, work + j * workPitch, size_t(r->pitch < workPitch ? r->pitch : workPitch));
    }
    return;
  }
  // The remaining kinds write into memory supplied by the caller, r->length bytes; without it
  // nothing is converted.
  if (!r->image) return;
  if (fx == 1 && fy == 1) {
    std::memset(r->image, 0, size_t(r->length));
    // Unscaled samples with a grey target: bits are expanded to bytes after the image is cleared.
    BitmapExpand(work, workPitch, r->image, r->pitch, r->width, r->height, s->width, s->height, 0, 0);
    return;
  }
  if (fx != fy || (fx != 2 && fx != 4 && fx != 8)) return;
  int32_t n = fx;                  // samples per pixel and axis
  int32_t perByte = 8 / n;         // pixels per work byte
  // A fully covered pixel comes to 64 for each factor: 4 samples of 16, 16 of 4, or 64 of 1.
  int32_t weight = 64 / (n * n);   // grey per set sample
  uint32_t mask = (1u << n) - 1;
  int32_t outWidth = r->width;
  for (int32_t j = 0; j < r->height; ++j) {
    uint8_t* out = r->image + j * r->pitch;
    // Clears the whole pitch, so padding and columns beyond the work row are zero.
    std::memset(out, 0, size_t(r->pitch));
    for (int32_t b = 0; b < workPitch; ++b) {
      for (int32_t k = 0; k < perByte; ++k) {
        int32_t x = b * perByte + k;
        if (x >= outWidth) break;
        int32_t count = 0;
        for (int32_t i = 0; i < n; ++i) {
          uint32_t byte = work[(j * n + i) * workPitch + b];
          // Cuts pixel k's n samples out of the byte from the left: with n = 4, pixel 0 is the
          // high half and pixel 1 the low half. Adding n rows gives the pixel's covered samples.
          count += BitCount((byte >> (8 - n * (k + 1))) & mask);
        }
        out[x] = uint8_t(count * weight);
      }
    }
  }
}
