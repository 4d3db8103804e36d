/*
 * Measures chart texts through the drawing context, with sizes of 0 when there is none. SelectFont
 * has to come before the measuring calls, because it selects the font on the context and sets the
 * line height that wrapped texts are multiplied by.
 */
#include "charts/view/chart_text_painter.h"

#include "charts/drawings/chart_draw_context.h"
#include "runtime/base/numbers.h"
#include "workbook/model/xls_document.h"

namespace {

constexpr int32_t kDpi = 96;
constexpr int32_t kFullZoom = 100;

// Adapts the context's member function to the plain callback that the line breaker takes.
int32_t ContextMeasure(void* m, const uint16_t* text, int32_t start, int32_t count) {
  return static_cast<ChartDrawContext*>(m)->MeasureRun(text, start, count);
}

const uint16_t* Units(const std::u16string& s) { return reinterpret_cast<const uint16_t*>(s.data()); }

}  // namespace

void ChartTextPainter::SelectFont(const XlsFont* font) {
  // Cleared before the context test, so no height of an earlier font survives without a context.
  fontHeight = lineHeight = 0;
  if (!context_) return;
  context_->font = font;
  context_->SelectFont();
  lineHeight = context_->lineHeight;
  fontHeight = font ? TwipsToScreen(font->height, kDpi, kFullZoom) : context_->ascent;
}

int32_t ChartTextPainter::Measure(const std::u16string& text) {
  if (!context_ || text.empty()) return 0;
  return context_->MeasureRun(Units(text), 0, int32_t(text.size()));
}

ChartBox ChartTextPainter::MeasureWrapped(const std::u16string& text, int32_t width) {
  ChartBox b;
  if (!context_ || text.empty()) return b;
  int32_t widest = 0;
  std::vector<ChartTextLine> lines =
      ChartLayoutText(Units(text), int32_t(text.size()), width, kTextMultiLine, ContextMeasure, context_, &widest);
  b.width = widest;
  // Three lines at a line height of 15 give a height of 45.
  b.height = ChartClamp32(int64_t(lineHeight) * int64_t(lines.size()));
  return b;
}
