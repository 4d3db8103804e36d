#pragma once
// The free-form geometry of an Office Art shape as the .doc, .xls and .ppt
// readers find it: its vertices (pVertices) and segment information
// (pSegmentInfo), and the walk that turns the two into the one chain the
// free polygon (page shape type 206) draws.
//
// Both properties are arrays behind a 6-byte header: element count,
// allocated count and element size, 16 bits each. The element size says how
// the elements are stored: 8-byte vertices hold two 32-bit coordinates and
// 4-byte ones two 16-bit coordinates; 0xFFF0 stands for 4-byte elements.
// A segment is one 16-bit entry (MSOPATHINFO): its kind in the top three
// bits, a count below.
//
// The free polygon has no figures and no arcs: its vertices form one chain
// of segments, each straight to the next vertex or a cubic Bezier over the
// next three. The walk therefore writes moves as straight segments to the
// next figure (recording where each figure starts), closes as straight
// segments back to the figure's first vertex, and arcs, quarter ellipses
// and quadratic curves as cubic Beziers.
#include <cstdint>

constexpr uint32_t kOfficeArtArrayHeaderBytes = 6;
constexpr uint16_t kOfficeArtTruncatedElements = 0xFFF0;

// The free polygon's segment kinds.
constexpr int32_t kOfficeArtStraight = 1;
constexpr int32_t kOfficeArtCubic = 0;

// The chain never holds more points than a page shape record carries.
constexpr int32_t kOfficeArtMaxChainPoints = 0xFFFF;

// The shape path (property 324) of a shape without segment information.
enum OfficeArtShapePath : int32_t {
  kOfficeArtPathLines = 0,
  kOfficeArtPathLinesClosed = 1,
  kOfficeArtPathCurves = 2,
  kOfficeArtPathCurvesClosed = 3,
  kOfficeArtPathComplex = 4,
};

// One array's elements as its header and bytes give them.
struct OfficeArtArray {
  const uint8_t* elements = nullptr;
  uint32_t count = 0;         // elements the bytes hold, at most the header's count
  uint32_t elementBytes = 0;  // 0xFFF0 already read as 4
};

// False when the bytes cannot hold the header or the element size is 0; a
// count beyond the bytes is cut to the whole elements they hold.
bool OfficeArtReadArray(const uint8_t* data, uint32_t length, OfficeArtArray* out);
// Vertex i: false past the end or for an element size other than 4 and 8.
// 16-bit coordinates are signed.
bool OfficeArtVertexAt(const OfficeArtArray& vertices, uint32_t i, int32_t* x, int32_t* y);
// Segment i: the 16-bit entry (of 2-byte elements, or the low half of 4-byte
// ones); false past the end or for another element size.
bool OfficeArtSegmentAt(const OfficeArtArray& segments, uint32_t i, uint16_t* segment);

// The chain: points (x, y pairs) and one kind per segment; figure i starts
// at point figureStarts[2 i] and kind figureStarts[2 i + 1] (the kinds
// before it end with the straight segment that moves there). Engine heap.
struct OfficeArtChain {
  int32_t* points = nullptr;
  int32_t pointCount = 0;
  int32_t* kinds = nullptr;
  int32_t kindCount = 0;
  int32_t* figureStarts = nullptr;
  int32_t figureCount = 0;
  int32_t pointCapacity = 0;
  int32_t kindCapacity = 0;
  int32_t figureCapacity = 0;
};

// Walks the segments over the vertices into the chain (which it empties
// first). Without segments (null or empty) the shape path says how the
// vertices join: lines or a cubic chain, open or closed. The walk ends at a
// segment whose vertices run past the list, and at the point limit; what
// was walked stays. False when no segment was made.
bool OfficeArtBuildChain(const OfficeArtArray& vertices, const OfficeArtArray* segments, int32_t shapePath,
                         OfficeArtChain* chain);
// Maps points from the geometry box (left, top, width, height) into a box
// of width x height units at the origin, rounding half away from zero; an
// axis of the geometry box without extent is left as it is.
void OfficeArtMapPoints(int32_t* points, int32_t count, const int32_t geometry[4], int32_t width, int32_t height);
void OfficeArtChainMap(OfficeArtChain* chain, const int32_t geometry[4], int32_t width, int32_t height);
// The free polygon stretches its vertices' extent over its box. Two points
// past the last segment (never drawn) give the vertices the extent of a box
// of width x height units, so that a figure keeps its place in the box;
// vertices spanning more than the box (or an extent of 0) keep their own.
// The frame's two points (x0, y0, x1, y1) for count points:
void OfficeArtFramePoints(const int32_t* points, int32_t count, int32_t width, int32_t height, int32_t frame[4]);
// The frame appended to the chain; false without a segment (without kinds
// the polygon would draw every point).
bool OfficeArtChainAddFrame(OfficeArtChain* chain, int32_t width, int32_t height);
void OfficeArtChainFree(OfficeArtChain* chain);
