/*
 * Turns a stream dictionary's filter entries into a chain of decoding streams. PdfStreamAddFilters
 * reads the names and parameters and wraps the source once per filter, with PdfMakeFilter picking
 * the constructor from one table of names. Each maker pulls its settings out of the parameter
 * object and falls back to defaults. PdfStreamHasUndecodableFilter checks names against the same
 * table without building anything, so a caller can ask beforehand whether a filter is unknown.
 */
#include "pdf/core/pdf_filters.h"

#include <cstring>

#include "pdf/core/jbig2/jbig2_stream.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_ccitt.h"
#include "pdf/core/pdf_dct.h"
#include "pdf/core/pdf_flate.h"
#include "pdf/core/pdf_lzw.h"
#include "pdf/core/pdf_names.h"
#include "pdf/core/pdf_text_filters.h"
#include "runtime/memory/kel_try.h"

namespace {

// Used when a parameter is missing or has the wrong type. Predictor 1 means no prediction, so the
// other layout values matter only once a file asks for a predictor.
constexpr int32_t kDefaultPredictor = 1;
constexpr int32_t kDefaultColumns = 1;
constexpr int32_t kDefaultColors = 1;
constexpr int32_t kDefaultBits = 8;
constexpr int32_t kDefaultEarlyChange = 1;

// An integer parameter, or fallback when absent or of another type.
int32_t IntParam(const PdfObject* params, const char* key, int32_t fallback) {
  // Null parameters, as passed for a filter without any, end here with the fallback.
  if (params->kind != PdfObjectKind::Dictionary) return fallback;
  PdfObject v;
  PdfDictLookup(params->dict, key, &v);
  int32_t result = v.kind == PdfObjectKind::Integer ? v.integer : fallback;
  // The value is copied out before the looked-up object is released.
  PdfObjectFree(&v);
  return result;
}

// A boolean parameter, or fallback when absent or of another type.
bool BoolParam(const PdfObject* params, const char* key, bool fallback) {
  if (params->kind != PdfObjectKind::Dictionary) return fallback;
  PdfObject v;
  PdfDictLookup(params->dict, key, &v);
  bool result = v.kind == PdfObjectKind::Boolean ? v.boolean != 0 : fallback;
  PdfObjectFree(&v);
  return result;
}

// This maker and the next two ignore the parameters but keep the signature that the filter table
// needs.
PdfStream* MakeAsciiHex(PdfStream* source, const PdfObject*) {
  return PdfNew<PdfAsciiHexStream>(source);
}
PdfStream* MakeAscii85(PdfStream* source, const PdfObject*) {
  return PdfNew<PdfAscii85Stream>(source);
}
PdfStream* MakeRunLength(PdfStream* source, const PdfObject*) {
  return PdfNew<PdfRunLengthStream>(source);
}
PdfStream* MakeFlate(PdfStream* source, const PdfObject* params) {
  return PdfNew<PdfFlateStream>(source, IntParam(params, PdfName::Predictor, kDefaultPredictor),
                                IntParam(params, PdfName::Columns, kDefaultColumns),
                                IntParam(params, PdfName::Colors, kDefaultColors),
                                IntParam(params, PdfName::BitsPerComponent, kDefaultBits));
}
PdfStream* MakeLzw(PdfStream* source, const PdfObject* params) {
  return PdfNew<PdfLzwStream>(source, IntParam(params, PdfName::Predictor, kDefaultPredictor),
                              IntParam(params, PdfName::Columns, kDefaultColumns),
                              IntParam(params, PdfName::Colors, kDefaultColors),
                              IntParam(params, PdfName::BitsPerComponent, kDefaultBits),
                              IntParam(params, PdfName::EarlyChange, kDefaultEarlyChange));
}
PdfStream* MakeCcittFax(PdfStream* source, const PdfObject* params) {
  // The fallbacks are the values a fresh PdfCcittParams starts with, so each default is defined in
  // that type and not repeated here.
  PdfCcittParams fax;
  fax.k = IntParam(params, PdfName::K, fax.k);
  fax.endOfLine = BoolParam(params, PdfName::EndOfLine, fax.endOfLine);
  fax.encodedByteAlign = BoolParam(params, PdfName::EncodedByteAlign, fax.encodedByteAlign);
  fax.columns = IntParam(params, PdfName::Columns, fax.columns);
  fax.rows = IntParam(params, PdfName::Rows, fax.rows);
  fax.endOfBlock = BoolParam(params, PdfName::EndOfBlock, fax.endOfBlock);
  fax.blackIs1 = BoolParam(params, PdfName::BlackIs1, fax.blackIs1);
  return PdfNew<PdfCcittFaxStream>(source, fax);
}
PdfStream* MakeJbig2(PdfStream* source, const PdfObject* params) {
  PdfObject globals;
  // Starts as none so that the create call gets a valid object even when there is no parameter
  // dictionary.
  PdfObjectInitNone(&globals);
  if (params->kind == PdfObjectKind::Dictionary) {
    PdfDictLookup(params->dict, PdfName::Jbig2Globals, &globals);
    // Only a stream can serve as globals; an object of another type is released here.
    if (globals.kind != PdfObjectKind::Stream) PdfObjectFree(&globals);
  }
  return PdfJbig2StreamCreate(source, &globals);
}
PdfStream* MakeDct(PdfStream* source, const PdfObject*) { return PdfNew<PdfDctStream>(source); }

struct FilterRow {
  const char* name;
  const char* abbreviation;  // null: none
  PdfStream* (*make)(PdfStream* source, const PdfObject* params);
};

// One table serves both the check and the construction, so a new row makes a filter known to both.
// Names are compared exactly, including case.
constexpr FilterRow kFilters[] = {
    {"ASCIIHexDecode", "AHx", MakeAsciiHex},
    {"ASCII85Decode", "A85", MakeAscii85},
    {"LZWDecode", "LZW", MakeLzw},
    {"RunLengthDecode", "RL", MakeRunLength},
    {"CCITTFaxDecode", "CCF", MakeCcittFax},
    {"DCTDecode", "DCT", MakeDct},
    {"FlateDecode", "Fl", MakeFlate},
    {"JBIG2Decode", nullptr, MakeJbig2},
};

}  // namespace

namespace {

bool KnownFilter(const PdfObject& name) {
  // An array element that isn't a name counts as unknown, matching PdfStreamAddFilters, which puts
  // an empty stream in its place.
  if (name.kind != PdfObjectKind::Name) return false;
  for (const FilterRow& row : kFilters)
    if (std::strcmp(name.name, row.name) == 0 || (row.abbreviation && std::strcmp(name.name, row.abbreviation) == 0))
      return true;
  return false;
}

}  // namespace

// Returns true if at least one filter has no row in the table: FlateDecode followed by an unknown
// name gives true. A missing dictionary, a missing filter entry or an empty array gives false,
// since nothing needs decoding.
bool PdfStreamHasUndecodableFilter(PdfDictionary* dict) {
  if (!dict) return false;
  PdfObject filter;
  PdfDictLookup(dict, PdfName::Filter, &filter);
  // The short key is consulted only when the full one yields null, so the full key wins if both
  // are present. The null is released before the variable is filled again.
  if (filter.kind == PdfObjectKind::Null) {
    PdfObjectFree(&filter);
    PdfDictLookup(dict, PdfName::FilterShort, &filter);
  }
  bool undecodable = false;
  if (filter.kind == PdfObjectKind::Name) {
    undecodable = !KnownFilter(filter);
  } else if (filter.kind == PdfObjectKind::Array) {
    const int32_t n = PdfArrayLength(filter.array);
    for (int32_t i = 0; i < n && !undecodable; i++) {
      PdfObject element;
      PdfArrayGet(filter.array, i, &element);
      undecodable = !KnownFilter(element);
      PdfObjectFree(&element);
    }
  }
  PdfObjectFree(&filter);
  return undecodable;
}

// An unknown name yields an empty stream over the source instead of null, so the chain still has a
// valid end and the source stays attached to it.
PdfStream* PdfMakeFilter(const char* name, PdfStream* source, const PdfObject* params) {
  for (const FilterRow& row : kFilters) {
    if (std::strcmp(name, row.name) == 0 ||
        (row.abbreviation && std::strcmp(name, row.abbreviation) == 0))
      return row.make(source, params);
  }
  return PdfNew<PdfEmptyStream>(source);
}

static PdfStream* MakeOrTerminate(const char* name, PdfStream* source, const PdfObject* params) {
  PdfStream* made = PdfMakeFilter(name, source, params);
  // A null maker result ends the operation here, so the chain is never continued from a missing
  // stream.
  if (!made) TnTerminate();
  return made;
}

// Returns the outermost stream, which the caller must use in place of the one passed in; with no
// dictionary or no filter that is the same stream.
PdfStream* PdfStreamAddFilters(PdfStream* stream, PdfDictionary* dict) {
  if (!dict) return stream;
  PdfObject filter, params;
  PdfDictLookup(dict, PdfName::Filter, &filter);
  if (filter.kind == PdfObjectKind::Null) {
    PdfObjectFree(&filter);
    PdfDictLookup(dict, PdfName::FilterShort, &filter);
  }
  PdfDictLookup(dict, PdfName::DecodeParms, &params);
  if (params.kind == PdfObjectKind::Null) {
    PdfObjectFree(&params);
    PdfDictLookup(dict, PdfName::DecodeParmsShort, &params);
  }
  PdfStream* current = stream;
  // A single filter gets the parameter object whole. If that is an array, the makers see no
  // dictionary and use their defaults.
  if (filter.kind == PdfObjectKind::Name) {
    current = MakeOrTerminate(filter.name, current, &params);
  } else if (filter.kind == PdfObjectKind::Array) {
    int32_t n = PdfArrayLength(filter.array);
    // Filters wrap in array order: ASCII85Decode then FlateDecode builds Flate over ASCII85 over
    // the source, so a read from the result undoes ASCII85 first. The test of current ends the
    // loop if an empty stream couldn't be made.
    for (int32_t i = 0; i < n && current; i++) {
      PdfObject element, elementParams;
      PdfArrayGet(filter.array, i, &element);
      // Parameters pair with filters by index, and only when both are arrays; otherwise each
      // filter in the array gets null and so its defaults.
      if (params.kind == PdfObjectKind::Array)
        PdfArrayGet(params.array, i, &elementParams);
      else
        PdfObjectInitNull(&elementParams);
      if (element.kind == PdfObjectKind::Name)
        current = MakeOrTerminate(element.name, current, &elementParams);
      else
        current = PdfNew<PdfEmptyStream>(current);
      PdfObjectFree(&element);
      PdfObjectFree(&elementParams);
    }
  }
  // Released only now because the makers read from these objects while the chain is being built.
  PdfObjectFree(&filter);
  PdfObjectFree(&params);
  return current;
}
