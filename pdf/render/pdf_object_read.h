#pragma once
// Small readers of dictionary and array entries shared by the colour,
// function and pattern parsers. Integers are taken as doubles throughout.
#include <cstdint>

#include "pdf/core/pdf_object.h"

// An entry looked up (resolved) for the scope of one read; freed on exit.
class PdfHeldObject {
 public:
  PdfHeldObject() { PdfObjectInitNone(&obj); }
  ~PdfHeldObject() { PdfObjectFree(&obj); }
  PdfHeldObject(const PdfHeldObject&) = delete;
  PdfHeldObject& operator=(const PdfHeldObject&) = delete;
  PdfObject* Lookup(const PdfDictionary* d, const char* key) {
    PdfObjectFree(&obj);
    return PdfDictLookup(d, key, &obj);
  }
  PdfObject* Get(const PdfArray* a, int32_t i) {
    PdfObjectFree(&obj);
    return PdfArrayGet(a, i, &obj);
  }
  PdfObject obj;
};

// Element i of the array as a number; false (out unchanged) when it is none.
bool PdfArrayNumberAt(const PdfArray* a, int32_t i, double* out);
// The dictionary's key as a number; false when absent or not a number.
bool PdfDictNumber(const PdfDictionary* d, const char* key, double* out);
bool PdfDictInteger(const PdfDictionary* d, const char* key, int32_t* out);
// Reads an array of exactly n elements under key into out: each element
// that is a number replaces its slot. False (out unchanged) when the entry
// is not an array of n elements.
bool PdfDictNumbersExactly(const PdfDictionary* d, const char* key, int32_t n, double* out);
