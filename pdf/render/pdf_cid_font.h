#pragma once
// Composite ("Type0") fonts: the CMap splits a shown string into codes of
// one or more bytes, each code a CID; the CID gives the advance ("W"/"DW",
// or "W2"/"DW2" in vertical writing) and the Unicode text (ToUnicode, a
// cidToUnicode member, or the collection's multi-byte code page through a
// cidToMulticode member).
#include <cstdint>

#include "pdf/render/pdf_font.h"

struct PdfCMap;

struct PdfCidWidth {
  uint32_t first;
  uint32_t last;
  double width;
};

struct PdfCidVerticalMetric {
  uint32_t first;
  uint32_t last;
  double height;  // vertical displacement
  double originX;
  double originY;
};

class PdfCidFont : public PdfFont {
 public:
  int32_t InitCidFont(PdfXrefTable* xref, const char* tag, int32_t number, int32_t generation, PdfString* baseName,
                      const PdfDictionary* dict) override;
  void Destroy(int32_t flags) override;
  int32_t IsCidFont() override { return 1; }
  int32_t GetWMode() override;
  int32_t GetNextChar(const uint8_t* bytes, int32_t length, uint32_t* code, uint32_t* unicode, int32_t unicodeSize,
                      int32_t* unicodeCount, double* dx, double* dy, double* originX, double* originY) override;
  int32_t HasToUnicode() override { return toUnicode != nullptr; }
  virtual int32_t HasCidToGidMap() { return cidToGid != nullptr; }

  PdfCMap* cMap = nullptr;
  PdfCharCodeToUnicode* toUnicode = nullptr;
  PdfCharCodeToUnicode* multicode = nullptr;  // CID to a multi-byte code value
  double defaultWidth = 1.0;
  double defaultHeight = -1.0;   // vertical displacement
  double defaultOriginY = 0.88;
  PdfCidWidth* widthRanges = nullptr;
  int32_t widthCount = 0;
  PdfCidVerticalMetric* verticalRanges = nullptr;
  int32_t verticalCount = 0;
  uint16_t* cidToGid = nullptr;  // CIDType2 with a CIDToGIDMap stream
  int32_t cidToGidCount = 0;
};

// The device symbol code of a Wingdings code.
uint32_t PdfWingdingsCodeMap(uint32_t code);
