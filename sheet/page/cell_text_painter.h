#pragma once
// XlsCellTextPainter: measures text in the workbook's fonts and breaks it
// into lines for a box width. Row heights ask it how tall wrapped cell text
// is; chart titles and labels lay their text out with it and draw the lines
// from its tables. Sizes are pixels at 96 dpi and 100 percent.
#include <cstdint>

#include "runtime/base/geometry.h"
#include "runtime/containers/byte_buffer.h"

struct SheetDrawContext;
class WideTextBuilder;

// Layout flags.
enum : uint32_t {
  kPainterWrap = 0x100,         // break into lines at the box width
  kPainterWriteHeight = 0x200,  // the box's bottom becomes top + total height
  kPainterWriteWidth = 0x800,   // with the height, its right becomes left + widest line
};

// A text that knows its box: position and size fields, right and bottom
// through its own operations (chart text objects derive from it).
class XlsTextFrame {
 public:
  virtual ~XlsTextFrame() = default;
  virtual int32_t Right() const { return x + width; }
  virtual int32_t Bottom() const { return y + height; }
  int32_t x = 0, y = 0, width = 0, height = 0;
};

class XlsCellTextPainter {
 public:
  explicit XlsCellTextPainter(SheetDrawContext* context);
  virtual ~XlsCellTextPainter();
  XlsCellTextPainter(const XlsCellTextPainter&) = delete;
  XlsCellTextPainter& operator=(const XlsCellTextPainter&) = delete;

  // Selects the workbook font (font 0 for an index past the list); returns
  // the descent.
  virtual int32_t SelectFontRecord(int32_t index);
  // Width of count units of text from start in the current font.
  virtual int32_t MeasureRun(const uint16_t* text, int32_t start, int32_t count);

  // Width of the whole text in the current font index (selected again).
  int32_t DrawText(const WideTextBuilder* text);
  void Layout(const WideTextBuilder* text, EngineRect* box, uint32_t flags);
  // Lays the text out in the frame's box; with kPainterWriteHeight the total
  // height goes back into the frame, with kPainterWriteWidth the widest line.
  void DrawCellText(const WideTextBuilder* text, XlsTextFrame* frame, uint32_t flags);

  int32_t LineCount() const { return lineIndex + 1; }
  int32_t LineStart(int32_t line) const { return starts.Item<int32_t>(line); }
  int32_t LineEnd(int32_t line) const { return ends.Item<int32_t>(line); }
  int32_t LineWidth(int32_t line) const { return widths.Item<int32_t>(line); }

  SheetDrawContext* context;
  int32_t fontIndex = 0;
  int32_t ascent = 0;
  DynArray ends, widths, starts;  // one entry per line
  int32_t lineIndex = 0;
  int32_t descent = 0;
  int32_t lineHeight = 0;
  int32_t totalHeight = 0;
  int32_t widestLine = 0;
  EngineRect box;

 private:
  void SelectFont(int32_t index);
  void StoreLine(int32_t start, int32_t end, int32_t width);
};

// The pixel size of a font height in twips at 96 dpi and 100 percent.
int32_t XlsFontPixelSize(int32_t twips);
