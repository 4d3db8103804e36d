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
// True when dict's "Filter" / "F" names a filter this system cannot decode
// (JPEG 2000, for one), so that the data would read as empty. dict may be null.
bool PdfStreamHasUndecodableFilter(PdfDictionary* dict);
