#pragma once
// Symbol dictionary segments (type 0, T.88 6.5 and 7.4.2) and text region
// segments (types 4, 6, 7, T.88 7.4.3).
#include <cstdint>

#include "pdf/core/jbig2/jbig2_arith.h"
#include "pdf/core/jbig2/jbig2_bitmap.h"
#include "pdf/core/jbig2/jbig2_coders.h"
#include "pdf/core/jbig2/jbig2_segments.h"

struct PdfJbig2SymbolDictionary : PdfJbig2Segment {
  explicit PdfJbig2SymbolDictionary(uint32_t number) : PdfJbig2Segment(number) {}
  ~PdfJbig2SymbolDictionary() override;
  Jbig2SegmentKind Kind() const override { return Jbig2SegmentKind::kSymbolDictionary; }

  // Exported symbols, owned (entries may be null where the heap refused).
  uint32_t count = 0;
  PdfJbig2Bitmap** symbols = nullptr;
  // Statistics kept for a later dictionary (or null).
  PdfJbig2ContextStates* genericStats = nullptr;
  PdfJbig2ContextStates* refinementStats = nullptr;
};

// Symbols of one dictionary beyond this are not decoded: each is a block of
// its own, and a book's shared dictionary holds some tens of thousands.
constexpr uint32_t kJbig2MaxSymbols = 1u << 18;

// Reads a symbol dictionary segment's data. Null when the fields run out,
// when the tables the flags ask for are not among the referred-to segments,
// or when the heap refuses.
PdfJbig2SymbolDictionary* Jbig2ReadSymbolDictionary(PdfJbig2Coders* coders, uint32_t number,
                                                    const Jbig2Referred& referred);

// Reads a text region segment's data into a region bitmap (null as above).
PdfJbig2Bitmap* Jbig2ReadTextRegion(PdfJbig2Coders* coders, const Jbig2Referred& referred, Jbig2RegionInfo* info);
