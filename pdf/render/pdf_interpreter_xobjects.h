#pragma once
// The content interpreter's XObject and inline-image handlers.
#include <cstdint>

#include "pdf/core/pdf_object.h"

struct PdfContentInterpreter;
class PdfStream;

// Forms nested deeper than this are not drawn.
constexpr int32_t kPdfMaxFormDepth = 16;

void PdfInterpreterOpDo(PdfContentInterpreter* in, const char* name);
// reference: the resource entry's unresolved value, null for inline images.
void PdfInterpreterDoImage(PdfContentInterpreter* in, const PdfObject* reference, PdfStream* stream,
                           int32_t inlineImage);
void PdfInterpreterDoForm(PdfContentInterpreter* in, const PdfObject* form);
// Runs the form's content in its own resources and save level, through
// the matrix and clipped to the box (no clip when box is null).
void PdfInterpreterDrawForm(PdfContentInterpreter* in, const PdfObject* form, const PdfDictionary* resources,
                            const double matrix[6], const double box[4]);
// "BI": reads the dictionary and the data through "EI"; draws unless skip.
void PdfInterpreterOpBeginImage(PdfContentInterpreter* in, int32_t skip);
// The inline image's filtered data stream, or null.
PdfStream* PdfInterpreterInlineImage(PdfContentInterpreter* in);
