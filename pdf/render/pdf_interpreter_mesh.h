#pragma once
// Free-form and lattice triangle meshes (shading types 4 and 5) painted as
// flat triangles, each in the colour of its corners' mean: surface plots
// cut their meshes into patches of a few pixels, where a flat colour per
// triangle is what shows.
#include <cstdint>

struct PdfContentInterpreter;
class PdfShading;

// Most triangles one mesh paints; the rest of a longer mesh is left out.
constexpr int32_t kPdfMaxMeshTriangles = 1 << 18;

void PdfInterpreterMeshShadingFill(PdfContentInterpreter* in, const PdfShading* shading);
