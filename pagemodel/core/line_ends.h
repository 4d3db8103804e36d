#pragma once
// Arrowheads at the two ends of a line, one record for the drawing elements
// of the document tree and the spreadsheet drawings. Size classes 0..8 are
// 3 x width class + length class; the document engine sizes both ends by
// startSize.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

struct LineEnds : EngineHeapObject {
  int32_t startKind = 0;  // 0 none, 1..5 the arrowhead shapes
  int32_t endKind = 0;
  int32_t startSize = 0;  // size class 0..8
  int32_t endSize = 0;

  // Both kinds 0: the owner drops the record.
  bool IsNone() const { return startKind == 0 && endKind == 0; }
  // A new record with the same kinds, the start class clamped to 0..8 and end class 0.
  LineEnds* CloneClamped() const;
  // The larger side of the start class's arrowhead in twips (170, 283 or 567).
  int32_t ArrowSize() const;
};

void LineEndsInitBase(LineEnds* ends);
