#include "pdf/render/pdf_type3_glyph.h"

#include "pdf/core/pdf_object.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_interpreter_xobjects.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_simple_font.h"
#include "runtime/memory/heap.h"

namespace {

// a then b, for row vectors: [x y 1] a b.
void Multiply(const double a[6], const double b[6], double out[6]) {
  out[0] = a[0] * b[0] + a[1] * b[2];
  out[1] = a[0] * b[1] + a[1] * b[3];
  out[2] = a[2] * b[0] + a[3] * b[2];
  out[3] = a[2] * b[1] + a[3] * b[3];
  out[4] = a[4] * b[0] + a[5] * b[2] + b[4];
  out[5] = a[4] * b[1] + a[5] * b[3] + b[5];
}

}  // namespace

void PdfInterpreterDrawType3Glyph(PdfContentInterpreter* in, uint32_t code, double x, double y) {
  PdfGraphicsState* s = in->state;
  if (in->glyphDepth > 0 || in->cut || !s->font || s->font->type != kPdfFontType3 || s->font->IsCidFont()) return;
  auto* font = static_cast<PdfSimpleFont*>(s->font);
  if (code >= uint32_t(kPdfSimpleCodes) || !font->names[code] || font->charProcs.kind != PdfObjectKind::Dictionary)
    return;
  PdfObject proc;
  PdfDictLookup(font->charProcs.dict, font->names[code], &proc);
  if (proc.kind != PdfObjectKind::Stream) {
    PdfObjectFree(&proc);
    return;
  }
  PdfPath* glyphPath = PdfPathNew();
  if (!glyphPath) {
    PdfObjectFree(&proc);
    return;
  }
  // Glyph space to text space by the font matrix, to user space by the
  // size, the horizontal scaling and the text matrix, at the origin.
  const double* tm = s->textMatrix;
  const double size[6] = {s->fontSize * s->horizontalScaling, 0, 0, s->fontSize, 0, 0};
  const double placed[6] = {tm[0], tm[1], tm[2], tm[3], x, y};
  double scaled[6], matrix[6];
  Multiply(font->fontMatrix, size, scaled);
  Multiply(scaled, placed, matrix);

  // The procedure's paths and points are its own: the text keeps its
  // current point, and a path being built around the text stays.
  PdfPath* outerPath = s->path;
  const double curX = s->curX, curY = s->curY, lineX = s->lineX, lineY = s->lineY;
  const int32_t pendingClip = in->pendingClip, outerUncoloured = in->glyphUncoloured;
  s->path = glyphPath;
  in->pendingClip = kPdfClipNone;
  in->glyphUncoloured = 0;
  ++in->glyphDepth;
  PdfInterpreterDrawForm(in, &proc, font->resources.kind == PdfObjectKind::Dictionary ? font->resources.dict : nullptr,
                         matrix, nullptr);
  --in->glyphDepth;
  s = in->state;
  PdfPathFree(s->path);
  MemFree(s->path);
  s->path = outerPath;
  s->curX = curX;
  s->curY = curY;
  s->lineX = lineX;
  s->lineY = lineY;
  in->pendingClip = pendingClip;
  in->glyphUncoloured = outerUncoloured;
  // The procedure may have set fonts and matrices of its own.
  in->textStyleChanged = 1;
  PdfObjectFree(&proc);
}
