#pragma once
// The fax run and mode codes of ITU-T T.4 and T.6, shared by the CCITTFax
// filter and the JBIG2 MMR decoder: lookups by code length and code value.
#include <cstdint>

enum PdfFaxMode : int32_t {
  kPdfFaxNoMatch = -1,
  kPdfFaxPass = 0,
  kPdfFaxHorizontal = 1,
  kPdfFaxVertical0 = 2,
  kPdfFaxVerticalRight1 = 3,
  kPdfFaxVerticalRight2 = 4,
  kPdfFaxVerticalRight3 = 5,
  kPdfFaxVerticalLeft1 = 6,
  kPdfFaxVerticalLeft2 = 7,
  kPdfFaxVerticalLeft3 = 8,
};

constexpr int32_t kPdfFaxMaxCodeLength = 13;

// Codes by length: entry (2^length - 2 + code) holds the value, -1 for none.
struct PdfFaxCodeLookup {
  int16_t values[(1 << (kPdfFaxMaxCodeLength + 1)) - 2];
  int32_t longest;
  int16_t Find(int32_t length, uint32_t code) const { return values[(1 << length) - 2 + code]; }
};

struct PdfFaxCodeTables {
  PdfFaxCodeLookup mode;   // PdfFaxMode values
  PdfFaxCodeLookup white;  // run lengths, terminating, make-up and extended
  PdfFaxCodeLookup black;
};

// Built on first use; never freed.
const PdfFaxCodeTables& PdfFaxCodes();
