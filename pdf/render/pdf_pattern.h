#pragma once
// Tiling patterns (PatternType 1), shading patterns (PatternType 2), and
// axial, radial and triangle-mesh shadings (ShadingType 2 to 5): their
// objects and parsing. Painting them is the interpreter's and the device's.
#include <cstdint>

#include "pdf/core/pdf_object.h"
#include "pdf/render/pdf_color_space.h"

class PdfFunction;

constexpr int32_t kPdfTilingPatternType = 1;
constexpr int32_t kPdfShadingPatternType = 2;
constexpr int32_t kPdfShadingMaxFunctions = 8;

class PdfPattern {
 public:
  virtual void Destroy(int32_t flags);
  virtual PdfPattern* Copy() const = 0;
  int32_t patternType = 0;
};

class PdfTilingPattern : public PdfPattern {
 public:
  PdfTilingPattern();
  void Destroy(int32_t flags) override;
  PdfPattern* Copy() const override;

  int32_t paintType = 1;  // 1 coloured, 2 uncoloured
  int32_t tilingType = 1;
  double box[4] = {0, 0, 1, 1};
  double xStep = 1, yStep = 1;
  PdfObject resources;
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  PdfObject content;
};

// A shading as a fill colour: its shading object (parsed when painted) and
// the matrix from pattern space to the space the pattern's content stream
// started in.
class PdfShadingPattern : public PdfPattern {
 public:
  PdfShadingPattern();
  void Destroy(int32_t flags) override;
  PdfPattern* Copy() const override;

  double matrix[6] = {1, 0, 0, 1, 0, 0};
  PdfObject shading;
};

PdfPattern* PdfPatternParse(const PdfObject* object);
void PdfPatternFree(PdfPattern* pattern);

enum : int32_t { kPdfShadingAxial = 2, kPdfShadingRadial = 3, kPdfShadingFreeForm = 4, kPdfShadingLattice = 5 };

class PdfShading {
 public:
  PdfShading();
  virtual void Destroy(int32_t flags);

  int32_t shadingType = 0;
  PdfColorSpace* colorSpace = nullptr;
  PdfColor background = {};
  int32_t hasBackground = 0;
  double box[4] = {0, 0, 0, 0};
  int32_t hasBox = 0;
  // Axial: x0 y0 x1 y1; radial: x0 y0 r0 x1 y1 r1.
  double coords[6] = {};
  double t0 = 0, t1 = 1;
  PdfFunction* functions[kPdfShadingMaxFunctions] = {};
  int32_t functionCount = 0;
  int32_t extendStart = 0, extendEnd = 0;
  // Meshes (free-form and lattice triangles): the stream of vertices, the
  // bits of a coordinate, a colour component and a flag, the vertices of a
  // lattice row, and the Decode ranges (x, y, then each component).
  PdfObject mesh;
  int32_t bitsPerCoordinate = 0, bitsPerComponent = 0, bitsPerFlag = 0, verticesPerRow = 0;
  double decode[4 + 2 * kPdfMaxColorComponents] = {};
};

class PdfAxialShading : public PdfShading {};
class PdfRadialShading : public PdfShading {};

PdfShading* PdfShadingParse(const PdfObject* object);
void PdfShadingFree(PdfShading* shading);
// The colour at parameter t: function i writes from component i on.
void PdfShadingGetColor(const PdfShading* shading, double t, PdfColor* out);
