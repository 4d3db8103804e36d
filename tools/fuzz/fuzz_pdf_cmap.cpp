// The CMap and ToUnicode parsers on arbitrary text: the input is parsed as
// a CMap member (usecmap reaching the built-ins only) and as ToUnicode
// maps of 8- and 16-bit codes, and the CMap then splits the input itself
// into codes while every code of the maps is looked up.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "pdf/core/pdf_cmap.h"
#include "pdf/core/pdf_to_unicode.h"
#include "runtime/memory/kel_try.h"

namespace {
constexpr size_t kInputLimit = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kInputLimit) return 0;
  KelTryFrame frame;
  kel_try(frame) {
    PdfCMapCache cache;
    PdfCMapCacheInit(&cache, nullptr);
    if (PdfCMap* m = PdfCMapParseText(&cache, "Adobe-Korea1", "Fuzz-H", data, uint32_t(size))) {
      for (size_t at = 0; at < size;) {
        int32_t used = 0;
        PdfCMapGetCid(m, data + at, int32_t(size - at), &used);
        if (used < 1 || size_t(used) > size - at) __builtin_trap();
        at += size_t(used);
      }
      PdfCMapRelease(m);
    }
    PdfCMapCacheDestroy(&cache);
    for (int32_t bits : {8, 16}) {
      PdfCharCodeToUnicode* map = PdfCharCodeToUnicodeParseMember(data, uint32_t(size), bits, nullptr);
      if (!map) continue;
      if (map->length > kPdfToUnicodeCodeLimit) __builtin_trap();
      uint32_t units[kPdfToUnicodeMaxUnits];
      for (uint32_t code = 0; code < map->length; code++)
        if (PdfCharCodeToUnicodeMap(map, code, units, kPdfToUnicodeMaxUnits) > kPdfToUnicodeMaxUnits)
          __builtin_trap();
      PdfCharCodeToUnicodeRelease(map);
    }
  }
  KelTryFailed(&frame);
  return 0;
}
