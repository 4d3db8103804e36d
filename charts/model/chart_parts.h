#pragma once
// The parts of a chart: the fill and line pair every element carries, the
// position record of a part (in 1/4000 of the chart area), and the parts
// with a text format of their own: the chart area, the title and the legend.
#include <cstdint>

#include "runtime/text/engine_string.h"
#include "workbook/model/xls_object.h"
#include "workbook/model/xls_pen.h"

class ChartModel;
struct ChartDrawAttributes;

// Fill and line of one chart element. A new pair is automatic.
struct ChartFillLine {
  XlsBrush fill;
  XlsPen line;

  void Copy(const ChartFillLine& other);
  // Both automatic; with none, then no line and no fill.
  void Reset(bool none);
};

// Units of a part's rectangle: the chart area is this wide and high.
constexpr int32_t kChartPositionUnits = 4000;

// A part's rectangle in 1/4000 of the chart area (x, width of its width;
// y, height of its height); all four -1 when the part has none.
class ChartPosition : public XlsDrawable {
 public:
  ChartPosition() : XlsDrawable(-1, -1, -1, -1) {}

  void CopyFrom(const ChartPosition& other);
  // Both flags set, no rectangle.
  void MakeAutomatic();
  bool PositionAutomatic() const { return positionAutomatic != 0; }
  bool SizeAutomatic() const { return sizeAutomatic != 0; }
  void SetPositionAutomatic(bool flag) { positionAutomatic = flag; }
  void SetSizeAutomatic(bool flag) { sizeAutomatic = flag; }
  bool HasRect() const { return !(left == -1 && top == -1 && width == -1 && height == -1); }
  bool IsAutomatic() const { return positionAutomatic && sizeAutomatic; }
  void ClearRect() { SetRect(-1, -1, -1, -1); }
  void SetBothFlags(bool flag) { positionAutomatic = sizeAutomatic = flag; }

  uint8_t positionAutomatic = 1;
  uint8_t sizeAutomatic = 1;
};

// Alignment codes of a part's text.
enum : int16_t {
  kChartAlignNear = 1,    // left / top
  kChartAlignCentre = 2,  // the value after reset
  kChartAlignFar = 3,     // right / bottom
  kChartAlignSpread = 5,  // horizontal only: drawn with a layout flag of its own
};

// A part with a frame, a position and a text format. Colour and font -1
// take the chart area's.
class ChartPart : public EngineHeapObject {
 public:
  ChartPart() = default;
  ChartPart(const ChartPart&) = delete;
  ChartPart& operator=(const ChartPart&) = delete;

  // Automatic pen and brush (with none: no line, no fill), automatic
  // position without rectangle, centred text; colour and font 0 for the
  // chart area, -1 for any other part.
  void Reset(bool none, bool isChartArea);
  // The part's own colour, or the chart area's when it is -1.
  int32_t TextColor() const;
  int32_t TextFont() const;
  // Format, position, colour, font and both alignments.
  void CopyTextFormat(const ChartPart& from);
  // A new drawing-attribute record of the part (the caller owns it).
  ChartDrawAttributes* MakeAttributes() const;

  ChartFillLine format;
  ChartPosition position;
  int16_t horizontalAlign = kChartAlignCentre;
  int16_t verticalAlign = kChartAlignCentre;
  ChartModel* owner = nullptr;
  int32_t colour = -1;  // palette index
  int32_t font = -1;    // workbook font index
};

class ChartTitle : public xlsObj {
 public:
  ChartTitle() { StrEmpty(&text); }
  ~ChartTitle() override { StrRelease(&text); }

  virtual ChartDrawAttributes* MakeAttributes() const { return part.MakeAttributes(); }
  // No fill, no line, automatic position, empty text.
  void Reset();
  bool IsPresent() const { return !StrIsEmpty(&text); }
  // A new non-empty text replaces the title and clears its rectangle; an
  // empty one empties it; the same text changes nothing.
  void SetText(const EngineString& newText);

  ChartPart part;
  EngineString text;
};

// Legend position codes.
enum : int16_t {
  kLegendBottom = 0,
  kLegendCorner = 1,  // top right
  kLegendTop = 2,
  kLegendRight = 3,
  kLegendLeft = 4,
};

constexpr int32_t kLegendDefaultSizePoints = 72;

class ChartLegend : public xlsObj {
 public:
  virtual ChartDrawAttributes* MakeAttributes() const { return part.MakeAttributes(); }
  // Automatic fill and line, automatic position, code 3, 72 by 72 points, hidden.
  void Reset();
  // Codes 0 to 4 kept, any other right (3).
  void SetPosition(int32_t code);
  // Showing also docks the legend at the right and clears its rectangle.
  void SetShown(bool flag);

  ChartPart part;
  int32_t width = kLegendDefaultSizePoints;   // whole points, written by the legend view
  int32_t height = kLegendDefaultSizePoints;
  int16_t shown = 0;
  int16_t position = kLegendRight;
};
