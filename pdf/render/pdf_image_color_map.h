#pragma once
// The colour map of one image: for every possible sample value the decoded
// component (through "Decode"), the palette colour of an Indexed space or
// the alternate colour of a Separation space, computed once so that each
// pixel costs table look-ups and one colour-space conversion.
#include <cstdint>

#include "pdf/core/pdf_object.h"
#include "pdf/render/pdf_color_space.h"

struct PdfImageColorMap {
  PdfColorSpace* space;      // owned
  int32_t bits;              // 1, 2, 4 or 8
  int32_t componentCount;
  PdfColorSpace* base;       // Indexed base or Separation alternate; not owned
  int32_t baseComponentCount;
  double* lookup;            // owned; entries x count per entry
  int32_t entries;           // rows of lookup
  double decodeMinimums[kPdfMaxColorComponents];
  double decodeRanges[kPdfMaxColorComponents];
  int32_t ok;
  PdfColor scratch;
};

// Takes over space (also when the map is not ok); decode is the image's
// "Decode" value, a Null object when absent. Bits other than 1, 2, 4 and 8
// and Decode arrays of the wrong length or kind leave ok at 0.
void PdfImageColorMapInit(PdfImageColorMap* map, int32_t bits, const PdfObject* decode,
                          PdfColorSpace* space);
// samples: one byte per component, as the image line reader gives them.
void PdfImageColorMapGetRgbBytes(PdfImageColorMap* map, const uint8_t* samples, PdfRgbBytes* out);
void PdfImageColorMapFree(PdfImageColorMap* map);
