#pragma once
// What the segment readers share: the segment header, the region segment
// information, and the referred-to segments that a reader gets.
#include <cstdint>

#include "pdf/core/jbig2/jbig2_bitmap.h"

class Jbig2Input;
struct PdfJbig2HuffmanTable;

// Segment types (T.88 7.3).
enum Jbig2SegmentType : int32_t {
  kJbig2SymbolDictionary = 0,
  kJbig2IntermediateText = 4,
  kJbig2ImmediateText = 6,
  kJbig2ImmediateLosslessText = 7,
  kJbig2PatternDictionary = 16,
  kJbig2IntermediateHalftone = 20,
  kJbig2ImmediateHalftone = 22,
  kJbig2ImmediateLosslessHalftone = 23,
  kJbig2IntermediateGeneric = 36,
  kJbig2ImmediateGeneric = 38,
  kJbig2ImmediateLosslessGeneric = 39,
  kJbig2IntermediateRefinement = 40,
  kJbig2ImmediateRefinement = 42,
  kJbig2ImmediateLosslessRefinement = 43,
  kJbig2PageInformation = 48,
  kJbig2EndOfPage = 49,
  kJbig2EndOfStripe = 50,
  kJbig2EndOfFile = 51,
  kJbig2Profiles = 52,
  kJbig2CodeTable = 53,
  kJbig2Extension = 62,
};

// A data length of this value means the length is not known in advance.
constexpr uint32_t kJbig2UnknownLength = 0xFFFFFFFF;

struct Jbig2SegmentHeader {
  uint32_t number = 0;
  int32_t type = 0;
  uint32_t referredCount = 0;
  // The referred-to segment numbers (engine heap, owned by the reader of the
  // header); only the first kJbig2MaxReferred are kept.
  uint32_t* referred = nullptr;
  uint32_t dataLength = 0;
};

// More referred-to segments than this are read past and dropped: no segment
// refers to more than a handful of dictionaries and tables.
constexpr uint32_t kJbig2MaxReferred = 1024;

// Reads a segment header (T.88 7.2); false when the data ends inside it.
// On success header->referred must be freed with MemFree.
bool Jbig2ReadSegmentHeader(Jbig2Input* input, Jbig2SegmentHeader* header);

// Region segment information (T.88 7.4.1).
struct Jbig2RegionInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t op = 0;
};
bool Jbig2ReadRegionInfo(Jbig2Input* input, Jbig2RegionInfo* info);

// The referred-to segments that were found, in the header's order.
struct Jbig2Referred {
  PdfJbig2Segment* const* segments = nullptr;
  uint32_t count = 0;
};
