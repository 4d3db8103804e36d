#pragma once
// Type 3 glyphs: each shown character of a Type 3 font runs the font's
// glyph procedure for its code, as a form without a clip, placed by the
// font matrix, the text state and the current point.
#include <cstdint>

struct PdfContentInterpreter;

// Runs the procedure of the code's glyph at (x, y), the glyph origin in
// user space; the text state, current point and path are as they were
// afterwards. Nothing is drawn inside another glyph's procedure, after the
// page has been cut short, or for a code without a procedure.
void PdfInterpreterDrawType3Glyph(PdfContentInterpreter* in, uint32_t code, double x, double y);
