#pragma once
// The graphics state of one content run: CTM, colours and their spaces,
// patterns, line and text parameters, the current path and point, and a
// device-space clip box. "q" pushes a copy, "Q" pops it; the path is shared,
// not saved.
#include <cstdint>

#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_path.h"

class PdfPattern;
class PdfFont;

constexpr double kPdfMatrixLimit = 1e10;
constexpr double kPdfDefaultMiterLimit = 10;

struct PdfGraphicsState {
  double ctm[6];
  double pageBox[4];
  double pageWidth, pageHeight;
  PdfColorSpace* fillColorSpace;
  PdfColorSpace* strokeColorSpace;
  PdfColor fillColor;
  PdfColor strokeColor;
  PdfPattern* fillPattern;
  PdfPattern* strokePattern;
  double fillOpacity;
  double strokeOpacity;
  double lineWidth;
  double* dash;
  int32_t dashLength;
  double dashPhase;
  int32_t flatness;
  int32_t lineJoin;
  int32_t lineCap;
  double miterLimit;
  PdfFont* font;
  double fontSize;
  double textMatrix[6];
  double charSpacing;
  double wordSpacing;
  double horizontalScaling;
  double leading;
  double rise;
  int32_t renderMode;
  PdfPath* path;
  double curX, curY;
  double lineX, lineY;
  double clip[4];  // x min, y min, x max, y max in device space
  PdfGraphicsState* saved;
};

// A new state with every owned pointer null (before Init).
PdfGraphicsState* PdfGraphicsStateNew();
int PdfGraphicsStateInit(PdfGraphicsState* s, double dpi, const double pageBox[4], int32_t rotation,
                         int32_t upsideDown);
void PdfGraphicsStateCopy(PdfGraphicsState* to, const PdfGraphicsState* from);
PdfGraphicsState* PdfGraphicsStateSave(PdfGraphicsState* s);
PdfGraphicsState* PdfGraphicsStateRestore(PdfGraphicsState* s);
// Frees what the state owns and the saved chain (not the record itself).
void PdfGraphicsStateDestroy(PdfGraphicsState* s);
// Destroys and frees the record.
void PdfGraphicsStateFree(PdfGraphicsState* s);
void PdfGraphicsStateClearPath(PdfGraphicsState* s);

void PdfGraphicsStateSetFillColorSpace(PdfGraphicsState* s, PdfColorSpace* space);
void PdfGraphicsStateSetStrokeColorSpace(PdfGraphicsState* s, PdfColorSpace* space);
void PdfGraphicsStateSetFillPattern(PdfGraphicsState* s, PdfPattern* pattern);
void PdfGraphicsStateSetStrokePattern(PdfGraphicsState* s, PdfPattern* pattern);
// Takes over dash (MemAlloc'd, or null with length 0).
void PdfGraphicsStateSetLineDash(PdfGraphicsState* s, double* dash, int32_t length, double phase);

void PdfGraphicsStateSetCtm(PdfGraphicsState* s, double a, double b, double c, double d, double e, double f);
void PdfGraphicsStateConcatCtm(PdfGraphicsState* s, double a, double b, double c, double d, double e, double f);
void PdfGraphicsStateTransform(const PdfGraphicsState* s, double x, double y, double* ox, double* oy);
void PdfGraphicsStateTextTransformDelta(const PdfGraphicsState* s, double x, double y, double* dx, double* dy);
void PdfGraphicsStateTextShift(PdfGraphicsState* s, double tx, double ty);
void PdfGraphicsStateShift(PdfGraphicsState* s, double dx, double dy);
double PdfGraphicsStateTransformWidth(const PdfGraphicsState* s, double width);
double PdfGraphicsStateTransformedFontSize(const PdfGraphicsState* s);
void PdfGraphicsStateGetFontTransMat(const PdfGraphicsState* s, double* m11, double* m12, double* m21, double* m22);
void PdfGraphicsStateGetUserClipBox(const PdfGraphicsState* s, double* xMin, double* yMin, double* xMax,
                                    double* yMax);
void PdfGraphicsStateClipToPath(PdfGraphicsState* s);
