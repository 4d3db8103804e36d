#pragma once
// ChartLineList: straight lines of one kind (tick marks, gridlines, drop,
// high-low and leader lines) with the pen they are drawn with.
#include <cstdint>
#include <vector>

class ChartDrawContext;
class XlsPen;

struct ChartSegment {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class ChartLineList {
 public:
  // Draws every line with the pen; nothing without a pen or when its style
  // draws no line.
  void Draw(ChartDrawContext* dc) const;

  std::vector<ChartSegment> lines;
  const XlsPen* pen = nullptr;  // not owned
};

// Puts the pen's style, colour and width into the context's pen.
void ChartSelectPen(ChartDrawContext* dc, const XlsPen& pen);
