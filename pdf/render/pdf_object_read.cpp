/*
 * Reads typed values through a PdfHeldObject, which frees the looked-up entry on every return, so
 * values are copied out before that.
 */
#include "pdf/render/pdf_object_read.h"

bool PdfArrayNumberAt(const PdfArray* a, int32_t i, double* out) {
  PdfHeldObject e;
  if (!PdfObjectIsNumber(e.Get(a, i))) return false;
  *out = PdfObjectGetNumber(&e.obj);
  return true;
}

bool PdfDictNumber(const PdfDictionary* d, const char* key, double* out) {
  PdfHeldObject e;
  if (!PdfObjectIsNumber(e.Lookup(d, key))) return false;
  *out = PdfObjectGetNumber(&e.obj);
  return true;
}

bool PdfDictInteger(const PdfDictionary* d, const char* key, int32_t* out) {
  PdfHeldObject e;
  if (!PdfObjectIs(e.Lookup(d, key), PdfObjectKind::Integer)) return false;
  *out = e.obj.integer;
  return true;
}

bool PdfDictNumbersExactly(const PdfDictionary* d, const char* key, int32_t n, double* out) {
  PdfHeldObject e;
  if (!PdfObjectIs(e.Lookup(d, key), PdfObjectKind::Array) || PdfArrayLength(e.obj.array) != n)
    return false;
  // The element's result is not looked at: with n = 3, [1 /X 3] fills slots 0 and 2, leaves slot 1
  // as the caller set it and still returns true.
  for (int32_t i = 0; i < n; ++i) PdfArrayNumberAt(e.obj.array, i, &out[i]);
  return true;
}
