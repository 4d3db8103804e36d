#pragma once
// The separator records of a page: the line below the header and the one
// above the footer, with the gap each keeps between its frame and the text.
#include <cstdint>

class DrawLine;

constexpr int32_t kSeparatorGapMm = 10;

struct PageSeparator {
  int32_t sepOffset;  // twips
  int32_t gap;        // kept between the header (footer) frame and the text
  int32_t sepLength;  // twips
  int32_t metric2;
  uint8_t bytes[2];
  DrawLine* line;     // owned line element
};

void PageSeparatorInit(PageSeparator* record);
// sepOffset = edge - 10 mm; returns the gap (10 mm in twips).
int32_t PageSeparatorSetOffset(PageSeparator* record, int32_t edge);
void PageSeparatorDestroy(PageSeparator* record);
