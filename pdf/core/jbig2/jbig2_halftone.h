#pragma once
// Pattern dictionary segments (type 16, T.88 6.7 and 7.4.4) and halftone
// region segments (types 20, 22, 23, T.88 6.6 and 7.4.5).
#include <cstdint>

#include "pdf/core/jbig2/jbig2_bitmap.h"
#include "pdf/core/jbig2/jbig2_coders.h"
#include "pdf/core/jbig2/jbig2_segments.h"

struct PdfJbig2PatternDictionary : PdfJbig2Segment {
  explicit PdfJbig2PatternDictionary(uint32_t number) : PdfJbig2Segment(number) {}
  ~PdfJbig2PatternDictionary() override;
  Jbig2SegmentKind Kind() const override { return Jbig2SegmentKind::kPatternDictionary; }

  uint32_t count = 0;
  PdfJbig2Bitmap** patterns = nullptr;  // owned
};

// Patterns of one dictionary: 16-bit gray values at most. A dictionary that
// announces more is refused.
constexpr uint64_t kJbig2MaxPatterns = uint64_t(1) << 16;

// Reads a pattern dictionary segment's data (dataLength for the MMR data
// that follows the 7 header bytes); null when the fields run out or the
// sizes are out of limits.
PdfJbig2PatternDictionary* Jbig2ReadPatternDictionary(PdfJbig2Coders* coders, uint32_t number, int64_t dataLength);

// Reads a halftone region segment's data into a region bitmap. Null when
// the segment does not refer to exactly one pattern dictionary, or as above.
PdfJbig2Bitmap* Jbig2ReadHalftoneRegion(PdfJbig2Coders* coders, const Jbig2Referred& referred, Jbig2RegionInfo* info);
