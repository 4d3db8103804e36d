#pragma once
// The content interpreter's "sh" handler and the two shading fills.
struct PdfContentInterpreter;
class PdfShading;

void PdfInterpreterOpSh(PdfContentInterpreter* in, const char* name);
void PdfInterpreterAxialShadingFill(PdfContentInterpreter* in, const PdfShading* shading);
void PdfInterpreterRadialShadingFill(PdfContentInterpreter* in, const PdfShading* shading);
