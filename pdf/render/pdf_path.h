#pragma once
// The current path: subpaths of points in user space, Bezier control
// points flagged. Arrays grow by 16 entries.
#include <cstdint>

constexpr int32_t kPdfPathGrowth = 16;

struct PdfSubpath {
  double* x;
  double* y;
  int32_t* flags;  // 1 marks a Bezier control point
  int32_t count;
  int32_t capacity;
  int32_t closed;
};

struct PdfPath {
  int32_t pendingMove;
  double pendingX, pendingY;
  PdfSubpath** subpaths;
  int32_t count;
  int32_t capacity;
};

void PdfPathInit(PdfPath* path);
// A new empty path on the engine heap.
PdfPath* PdfPathNew();
void PdfPathMoveTo(PdfPath* path, double x, double y);
void PdfPathLineTo(PdfPath* path, double x, double y);
void PdfPathCurveTo(PdfPath* path, double x1, double y1, double x2, double y2, double x3, double y3);
void PdfPathClose(PdfPath* path);
// Frees the subpaths and the pointer array (not the record).
void PdfPathFree(PdfPath* path);
// A subpath exists or a move is pending.
bool PdfPathHasCurrentPoint(const PdfPath* path);

void PdfSubpathInit(PdfSubpath* sub, double x, double y);
void PdfSubpathLineTo(PdfSubpath* sub, double x, double y);
void PdfSubpathCurveTo(PdfSubpath* sub, double x1, double y1, double x2, double y2, double x3, double y3);
void PdfSubpathClose(PdfSubpath* sub);
