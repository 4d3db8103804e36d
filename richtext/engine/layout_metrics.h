#pragma once
// The layout metrics: one program-wide record that the converted-document
// cache makes with the document engine. Line building keeps the obstacles
// and free spans of the line in progress here, and the page whose node is
// being laid out; the view and the note settings copy the resolutions and
// the millimetre.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/byte_buffer.h"

constexpr int32_t kLayoutObstacles = 50;
constexpr int32_t kLayoutSpans = 51;
constexpr int32_t kLayoutResolution = 72;
constexpr int32_t kLineScratchArrays = 6;

struct LayoutSpan {
  int32_t start;
  int32_t end;
};

struct LayoutMetrics : EngineHeapObject {
  virtual ~LayoutMetrics() {
    for (DynArray& a : lineScratch) a.Destroy();
  }

  uint8_t inNotePlacement = 0;  // 1 while notes are being placed
  uint8_t spareByte = 0;
  EngineRect obstacles[kLayoutObstacles];
  LayoutSpan spans[kLayoutSpans] = {};
  int32_t layoutPage = 0;  // the page whose node is being laid out
  int32_t resolutionX = 0;
  int32_t resolutionY = 0;
  int32_t noteLimit = 0;   // the last note number being placed
  int32_t twipsPerMm = 0;
  // The per-cell arrays of line building, lent to one line at a time and
  // kept between lines so that a line allocates nothing.
  DynArray lineScratch[kLineScratchArrays];
  uint8_t lineScratchLent = 0;
};

// Obstacles unset, both bytes 0, resolutions 72 and 72, the twips of one
// millimetre (57).
void LayoutMetricsInit(LayoutMetrics* metrics);

// The program-wide record; null until the document cache makes it.
extern LayoutMetrics* g_LayoutMetrics;
