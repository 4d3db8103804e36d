#pragma once
// The JBIG2Decode filter's one entry point for filter construction: a new
// stream decoding source (owned by the result), with the stream of the
// "JBIG2Globals" parameter or a None object (the callee takes over globals).
#include "pdf/core/pdf_stream.h"

PdfStream* PdfJbig2StreamCreate(PdfStream* source, PdfObject* globals);
