/*
 * Maps a code through an encoding table to a SID and then to its standard string; null means out
 * of range or no glyph.
 */
#include "pdf/render/pdf_cff_tables.h"

#include "pdf/render/pdf_cff_tables.inc"

namespace {

const char* NameOf(const uint16_t* encoding, int32_t code) {
  if (code < 0 || code > 255 || encoding[code] == 0) return nullptr;
  return kCffStandardStrings[encoding[code]];
}

}  // namespace

const char* PdfCffStandardEncodingName(int32_t code) { return NameOf(kCffStandardEncoding, code); }
const char* PdfCffExpertEncodingName(int32_t code) { return NameOf(kCffExpertEncoding, code); }
