#pragma once
// The generic region decoding procedure (T.88 6.2: MMR or templates 0-3) and
// the generic refinement procedure (T.88 6.3: templates 0-1).
#include <cstdint>

#include "pdf/core/jbig2/jbig2_bitmap.h"
#include "pdf/core/jbig2/jbig2_coders.h"
#include "pdf/core/jbig2/jbig2_segments.h"

// Jbig2BitmapCreate for a bitmap that a procedure decodes or draws: its
// pixels come out of the stream's decoding budget (null when that is spent).
PdfJbig2Bitmap* Jbig2BitmapCreatePaid(PdfJbig2Coders* coders, int64_t w, int64_t h);

struct Jbig2GenericParams {
  bool mmr = false;
  int64_t width = 0;
  int64_t height = 0;
  int32_t templ = 0;
  bool typicalPrediction = false;  // TPGDON
  const PdfJbig2Bitmap* skip = nullptr;
  int32_t atX[4] = {3, -3, 2, -2};
  int32_t atY[4] = {-1, -1, -2, -2};
  int64_t mmrDataLength = -1;  // -1: none
};

// The caller has reset the generic statistics and started the arithmetic
// decoder (arithmetic coding). Null when the size is out of limits or the heap
// refuses the bitmap; short data leaves the rest of the bitmap as decoded
// from the arithmetic decoder's 1 bits, or 0 after an MMR bitmap ended.
PdfJbig2Bitmap* Jbig2DecodeGeneric(PdfJbig2Coders* coders, const Jbig2GenericParams& params);

struct Jbig2RefinementParams {
  int64_t width = 0;
  int64_t height = 0;
  int32_t templ = 0;
  bool typicalPrediction = false;  // TPGRON
  const PdfJbig2Bitmap* reference = nullptr;
  // Offsets of the reference, 64-bit: a file may place it billions of pixels
  // away, and the template's positions around it must not wrap.
  int64_t dx = 0;
  int64_t dy = 0;
  int32_t atX[2] = {-1, -1};
  int32_t atY[2] = {-1, -1};
};

// The caller has reset the refinement statistics and started the arithmetic
// decoder. Null as for Jbig2DecodeGeneric.
PdfJbig2Bitmap* Jbig2DecodeRefinement(PdfJbig2Coders* coders, const Jbig2RefinementParams& params);

// Reads a generic region segment's data (types 36, 38, 39) into a region
// bitmap; dataLength is the segment's (for MMR data). Null when the fields
// run out or the region is out of limits.
PdfJbig2Bitmap* Jbig2ReadGenericRegion(PdfJbig2Coders* coders, uint32_t dataLength, Jbig2RegionInfo* info);

// Reads a refinement region segment's fields up to its coded data: region
// information, template, TPGRON and adaptive pixels into params (size set
// from the region). False when they run out.
bool Jbig2ReadRefinementFields(Jbig2Input* input, Jbig2RegionInfo* info, Jbig2RefinementParams* params);
