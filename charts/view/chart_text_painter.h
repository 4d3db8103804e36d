#pragma once
// ChartTextPainter: measures chart texts in a workbook font through the
// drawing context's canvas. Without a context every text measures 0 by 0,
// so layouts still run (geometry only).
#include <cstdint>
#include <string>

#include "charts/view/chart_box.h"

class ChartDrawContext;
struct XlsFont;

class ChartTextPainter {
 public:
  explicit ChartTextPainter(ChartDrawContext* context) : context_(context) {}
  ChartTextPainter(const ChartTextPainter&) = delete;
  ChartTextPainter& operator=(const ChartTextPainter&) = delete;
  virtual ~ChartTextPainter() = default;

  void SetContext(ChartDrawContext* context) { context_ = context; }
  ChartDrawContext* Context() const { return context_; }

  // Selects the font (none: the canvas's current font); sets the font
  // height (its pixel size) and the line height (ascent + descent).
  virtual void SelectFont(const XlsFont* font);
  // Width of the whole text on one line.
  virtual int32_t Measure(const std::u16string& text);
  // The size of the text broken into lines of at most the width.
  virtual ChartBox MeasureWrapped(const std::u16string& text, int32_t width);

  int32_t fontHeight = 0;
  int32_t lineHeight = 0;

 protected:
  ChartDrawContext* context_;
};
