#pragma once
// Ellipses, elliptical arcs and rounded rectangles as integer polygons.
// Angles are in 1/16 degree (5760 a full turn), counter-clockwise on the
// screen from 3 o'clock. Point arrays are DynArrays of EnginePoint.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/base/geometry.h"

struct DoublePoint {
  double x;
  double y;
};

// The midpoint-algorithm polygon of the ellipse inscribed in the box
// (x, y, w, h): 4k points from 3 o'clock counter-clockwise, each point where
// two quadrants meet appearing twice. A side of 0 empties the array; a
// negative side turns the box around.
void EllipsePolygon(DynArray* array, int32_t x, int32_t y, int32_t w, int32_t h);
// |sweep| * c / 5760 points of the box's EllipsePolygon (c points) from index
// start * c / 5760, forwards for a positive sweep, backwards otherwise.
void EllipseArcPoints(DynArray* array, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                      int32_t sweep);
// Writes the 102944 >> (16 - m) + 1 points of a quarter ellipse from a to b,
// c being the box corner between them, at point index *count on (16.16
// fixed point, integer steps of about 2^-m radians); *count grows by that
// many. Points beyond the array's size are not written.
void QuarterArc(DynArray* array, int32_t* count, const DoublePoint* a, const DoublePoint* b,
                const DoublePoint* c, int32_t m);
// The arc of the box's ellipse from start over sweep, built from four
// quarter arcs whose key points pass through the transform.
void ArcPolygon(DynArray* array, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep,
                const AffineTransform* t);
// The outline of a rectangle with elliptical corners of cw x ch: the four
// corner arcs top-left, bottom-left, bottom-right, top-right, counter-clockwise
// from the top end of the top-left corner.
void RoundRectPoints(DynArray* array, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cw,
                     int32_t ch);
