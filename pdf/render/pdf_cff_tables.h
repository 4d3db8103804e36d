#pragma once
// The published CFF tables: standard strings, the predefined charsets and
// the predefined encodings (generated into pdf_cff_tables.inc).
#include <cstdint>

constexpr int32_t kCffStandardStringCount = 391;
constexpr int32_t kCffIsoAdobeCharsetCount = 229;  // SIDs 0..228 in order
constexpr int32_t kCffExpertCharsetCount = 166;
constexpr int32_t kCffExpertSubsetCharsetCount = 87;

extern const char* const kCffStandardStrings[kCffStandardStringCount];
extern const uint16_t kCffExpertCharset[kCffExpertCharsetCount];
extern const uint16_t kCffExpertSubsetCharset[kCffExpertSubsetCharsetCount];
// SID by code; 0 where the encoding has no glyph.
extern const uint16_t kCffStandardEncoding[256];
extern const uint16_t kCffExpertEncoding[256];

// The glyph name of a code in the Standard or Expert encoding, or null.
const char* PdfCffStandardEncodingName(int32_t code);
const char* PdfCffExpertEncodingName(int32_t code);
