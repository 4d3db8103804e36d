#pragma once
// The auto-hinter's per-glyph grid fitting: points with directions, segments
// (runs along one axis), their links into stems and serifs, edges, blue
// edges, the fitting of edges to the pixel grid and the alignment of every
// point with them, for the latin and the CJK script classes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "fonts/outline/auto_hint_metrics.h"

enum : int8_t { kDirNone = 4, kDirRight = 1, kDirLeft = -1, kDirUp = 2, kDirDown = -2 };
enum : uint16_t {
  kPointConic = 1,
  kPointCubic = 2,
  kPointTouchX = 0x40,
  kPointTouchY = 0x80,
  kPointWeak = 0x100,
  kPointInflection = 0x200,
};
enum : uint8_t { kEdgeRound = 1, kEdgeSerif = 2, kEdgeDone = 4 };
constexpr int32_t kNone = -1;
// Glyphs with more segments than this on an axis keep that axis unhinted:
// linking compares every pair.
constexpr int32_t kAutoHintMaxSegments = 2048;

struct AutoHintPoint {
  uint16_t flags;
  int8_t inDir, outDir;
  int32_t fx, fy;  // font units
  int32_t ox, oy;  // scaled
  int32_t x, y;    // current
  int32_t u, v;
  int32_t prev, next;
};

struct AutoHintSegment {
  uint8_t round;
  int8_t dir;
  int32_t pos, minCoord, maxCoord;  // font units
  int32_t edge, edgeNext, link, serif, numLinked, score, length;
  int32_t first, last;
};

struct AutoHintEdge {
  int32_t fpos;  // font units
  int32_t opos;  // scaled, unhinted
  int32_t pos;   // hinted
  uint8_t flags;
  int8_t dir;
  int32_t scale;  // 16.16 interpolation scale, 0 until used
  const AutoHintWidth* blue;
  int32_t link, serif, first, last;
};

struct AutoHintAxisHints {
  int8_t majorDir;
  int32_t segmentCount;
  int32_t edgeCount;
  AutoHintSegment* segments;
  AutoHintEdge* edges;
};

struct AutoHintHints {
  const AutoHintMetrics* metrics;
  int32_t script;
  int32_t xScale, xDelta, yScale, yDelta;
  int32_t pointCount, contourCount;
  AutoHintPoint* points;
  const short* contourEnds;
  AutoHintAxisHints axis[2];
};

// The first and last x edges of a hinted glyph, for fitting its side bearings.
struct AutoHintEdgeSpan {
  int32_t count;
  int32_t firstOriginal, firstHinted;
  int32_t lastOriginal, lastHinted;
};

// Phantom points from the x edges (latin): the left bearing and the right
// bearing keep their distances to the fitted outer edges (a bearing under
// 24/64 pixel is widened by 5/64 first) and both points are rounded. Without
// two edges both are just rounded.
void AutoHintFitPhantoms(const AutoHintEdgeSpan* span, int32_t* left, int32_t* right);

// Bytes of the work memory for a glyph of this many points.
int64_t AutoHintGlyphMemory(int32_t points);
// Hints the outline (font units in fx/fy given, 26.6 results written to out)
// in place against the metrics. memory holds AutoHintGlyphMemory bytes.
// 0, or 2 when an array would overflow (the outline is then left scaled).
int AutoHintApplyGlyph(const AutoHintMetrics* metrics, int32_t script, const int32_t* fx,
                       const int32_t* fy, const char* tags, int32_t points, const short* contourEnds,
                       int32_t contours, void* memory, FT_Vector* out, AutoHintEdgeSpan* span = nullptr);

// The standard stem widths of a reference glyph (font units, increasing, at
// most 16 per axis): the distances of its segment pairs that link each other.
void AutoHintCollectWidths(AutoHintMetrics* metrics, const int32_t* fx, const int32_t* fy, const char* tags,
                           int32_t points, const short* contourEnds, int32_t contours, void* memory);

// Building blocks, exposed for tests.
int8_t AutoHintDirection(int32_t dx, int32_t dy);
int32_t AutoHintAtan(int32_t dx, int32_t dy);
void AutoHintReload(AutoHintHints* h, const int32_t* fx, const int32_t* fy, const char* tags);
int AutoHintComputeSegments(AutoHintHints* h, int dim);
void AutoHintLinkSegments(AutoHintHints* h, int dim);
int AutoHintComputeEdges(AutoHintHints* h, int dim);
void AutoHintBlueEdges(AutoHintHints* h);
void AutoHintCjkLinkSegments(AutoHintHints* h, int dim);
int32_t AutoHintCjkStemWidth(const AutoHintAxis* axis, int32_t distance);
// Latin stem width in the normal mode (26.6, signed like width): thin stems
// widened, widths near the axis's standard width snapped to it, fractions
// near whole pixels pulled in, three pixels and more rounded; y serifs under
// three pixels are kept.
int32_t AutoHintLatinStemWidth(const AutoHintAxis* axis, int dim, int32_t width, uint8_t baseFlags,
                               uint8_t stemFlags);
// Fits the latin edges of one axis to the grid (blue edges, stems, serifs
// and lone edges).
void AutoHintLatinHintEdges(AutoHintHints* h, int dim);
int32_t AutoHintStemShift(AutoHintHints* h, AutoHintEdge* e1, AutoHintEdge* e2, int32_t anchor, int dim);
void AutoHintAlignStrongPoints(AutoHintHints* h, int dim);
void AutoHintAlignWeakPoints(AutoHintHints* h, int dim);
// Latin length threshold and score constant of segment linking.
int32_t AutoHintLinkThreshold(int32_t unitsPerEm);
int32_t AutoHintLinkScoreTerm(int32_t unitsPerEm);
