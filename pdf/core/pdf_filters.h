#pragma once
// Filter construction: wraps a stored stream in the decoding filters that
// its dictionary names. A filter this system cannot decode reads as empty.
#include "pdf/core/pdf_stream.h"

// One filter over source (owned by the result); params may be any object.
// Null only when the filter object could not be allocated.
PdfStream* PdfMakeFilter(const char* name, PdfStream* source, const PdfObject* params);
// The top of the chain named by dict's "Filter" / "F" and "DecodeParms" /
// "DP"; stream itself when no filter applies. dict may be null.
PdfStream* PdfStreamAddFilters(PdfStream* stream, PdfDictionary* dict);
