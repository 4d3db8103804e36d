#pragma once
// The content interpreter's "sh" handler, the fill of a path with a
// shading pattern, and the axial and radial shading fills.
struct PdfContentInterpreter;
class PdfShading;
class PdfShadingPattern;

void PdfInterpreterOpSh(PdfContentInterpreter* in, const char* name);
void PdfInterpreterAxialShadingFill(PdfContentInterpreter* in, const PdfShading* shading);
void PdfInterpreterRadialShadingFill(PdfContentInterpreter* in, const PdfShading* shading);
// The current path filled with the pattern's shading: the path clips,
// the pattern's matrix places the shading; the path is kept.
void PdfInterpreterShadingPatternFill(PdfContentInterpreter* in, const PdfShadingPattern* pattern, bool evenOdd);
