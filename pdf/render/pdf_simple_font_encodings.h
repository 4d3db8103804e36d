#pragma once
// The built-in encodings of simple fonts: 256 glyph names each, null where
// a code has none. StandardEncoding is also what Type 1 programs default to.
extern const char* const kPdfStandardEncoding[256];
extern const char* const kPdfMacRomanEncoding[256];
extern const char* const kPdfWinAnsiEncoding[256];
extern const char* const kPdfMacExpertEncoding[256];
