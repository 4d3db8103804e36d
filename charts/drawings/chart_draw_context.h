#pragma once
// ChartDrawContext: what charts and self-drawing pictures of a worksheet
// draw with: the canvas of their bitmap and a current pen, brush, font and
// text colour in the workbook's terms (palette indexes, twips, font
// records), turned into canvas pens, brushes and pixels for each drawing
// operation; and text laid out in a rectangle with line breaks, word wrap,
// alignment and justification.
#include <cstdint>
#include <vector>

#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "runtime/base/geometry.h"
#include "workbook/model/xls_pen.h"

class Canvas;
class XlsDocument;
struct XlsFont;

// Flags of DrawTextInRect.
enum : uint32_t {
  kTextAlignMask = 0x007,
  kTextAlignCentre = 2,
  kTextAlignRight = 4,
  kTextJustify = 0x008,
  kTextVerticalMask = 0x070,
  kTextVerticalCentre = 0x20,
  kTextVerticalBottom = 0x40,
  kTextMultiLine = 0x100,
  kTextMeasureOnly = 0x200,
  kTextMeasureWidth = 0x800,
};

// One laid-out line: characters start .. end - 1 and their width.
struct ChartTextLine {
  int32_t start = 0, end = 0, width = 0;
};

// The width in pixels of characters start .. start + count - 1.
using ChartMeasure = int32_t (*)(void* measurer, const uint16_t* text, int32_t start, int32_t count);

// Breaks the text into lines for the width (with kTextMultiLine: at CR, LF
// and word ends, a word wider than the line cut where it stops fitting);
// the largest width in *widest.
std::vector<ChartTextLine> ChartLayoutText(const uint16_t* text, int32_t n, int32_t width, uint32_t flags,
                                           ChartMeasure measure, void* measurer, int32_t* widest);

// low when value < low, else the smaller of value and high.
inline int32_t ClampInt(int32_t low, int32_t value, int32_t high) {
  return value < low ? low : value < high ? value : high;
}

class ChartDrawContext {
 public:
  ChartDrawContext(Canvas* canvas, XlsDocument* document);
  ChartDrawContext(const ChartDrawContext&) = delete;
  ChartDrawContext& operator=(const ChartDrawContext&) = delete;
  virtual ~ChartDrawContext();

  // The canvas pen and brush from the current ones, selected into the canvas.
  void SelectPenBrush();
  void RestorePenBrush();
  // The drawing operations (a recording context in tests overrides them).
  virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  virtual void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void Ellipse(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void Polygon(const EnginePoint* points, int32_t count);
  void SelectFont();
  // The canvas's measure and text drawing in the text colour, top at y.
  virtual int32_t MeasureRun(const uint16_t* text, int32_t start, int32_t count);
  virtual void DrawRun(const uint16_t* text, int32_t start, int32_t count, int32_t x, int32_t y);
  void DrawRunDecorated(const uint16_t* text, int32_t start, int32_t count, int32_t x, int32_t y);
  // Lays the text out in the rectangle and draws it, or with
  // kTextMeasureOnly sets the rectangle's bottom (and right) only.
  void DrawTextInRect(const uint16_t* text, int32_t n, EngineRect* rect, uint32_t flags);

  Canvas* canvas = nullptr;
  XlsDocument* document = nullptr;
  XlsPen pen;
  XlsBrush brush;
  const XlsFont* font = nullptr;  // not owned
  int32_t textColour = 0;
  int32_t ascent = 0, descent = 0, lineHeight = 0;

 private:
  uint32_t Packed(int32_t index) const;

  ColorValue canvasBrush_;
  PenRecord canvasPen_;
  ColorValue* previousBrush_ = nullptr;
  PenRecord* previousPen_ = nullptr;
};
