#pragma once
// The small format records of chart elements: the line objects (gridlines,
// leader, high-low and drop lines), the fill holder of up and down bars, a
// line segment, the resolved drawing attributes of one element, and the
// data-label settings of series and points with their placement codes.
#include <cstdint>

#include "charts/model/chart_parts.h"
#include "runtime/text/engine_string.h"
#include "workbook/model/xls_object.h"
#include "workbook/model/xls_pen.h"

class ChartDrawContext;
class ChartDataSource;
class ChartModel;
class ChartPoint;
class ChartSeries;
class NumFormat;

// A line object: a pen (style 255 when there is no line).
class ChartLineFormat : public xlsObj {
 public:
  ChartLineFormat() = default;
  explicit ChartLineFormat(ChartModel* m) : model(m) {}

  bool HasLine() const { return pen.style != kXlsPenNone; }
  // Solid or no line, then the owner hears of it.
  void SetVisible(bool flag);
  // No line: style 255, colour 0, width 0, not automatic.
  void SetNone();
  ChartModel* Model() const { return model; }
  virtual void Changed() {}

  XlsPen pen;
  ChartModel* model = nullptr;
};

// The fill and line of up bars or down bars.
class ChartFillFormat : public xlsObj {
 public:
  ChartFillFormat() = default;
  explicit ChartFillFormat(ChartModel* m) : model(m) {}
  ChartDrawAttributes* MakeTextStyle() const;

  ChartFillLine format;
  ChartModel* model = nullptr;
};

// One straight line of a view.
class ChartLineRecord : public xlsObj {
 public:
  void Set(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) {
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
  }
  void Draw(ChartDrawContext* dc) const;

  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The resolved attributes of one element for drawing: palette indexes
// beside the RGB colours (0x00RRGGBB) they resolve to.
struct ChartDrawAttributes : EngineHeapObject {
  ChartDrawAttributes() {
    StrEmpty(&fontName);
    StrEmpty(&runText);
  }
  ~ChartDrawAttributes() {
    StrRelease(&fontName);
    StrRelease(&runText);
  }
  ChartDrawAttributes(const ChartDrawAttributes&) = delete;
  ChartDrawAttributes& operator=(const ChartDrawAttributes&) = delete;

  void SetFill(const XlsBrush& brush);
  void SetLine(const XlsPen& pen);
  void SetMarker(int16_t type, int32_t interior, int32_t border, int32_t size, uint8_t automatic);
  // Font name, size and style bytes of the workbook font (-1 indexes take
  // the chart area's).
  void SetFont(int32_t colourIndex, int32_t fontIndex);
  // The number format of the index and every colour index as RGB; marker
  // colour indexes of -1 stay without colour.
  void Resolve();

  // text
  uint8_t italic = 0, bold = 0, strikeout = 0, underline = 0;
  uint32_t textColour = 0;
  int32_t textColourIndex = 0;
  EngineString fontName;
  int32_t fontSize = 0;  // twips
  // line
  uint8_t lineAutomatic = 0;
  uint32_t lineColour = 0;
  int32_t lineColourIndex = 0;
  int32_t lineStyle = 1;
  int32_t lineWidth = 0;
  // fill
  int16_t fillKind = 0;
  uint8_t fillAutomatic = 0;
  uint32_t backColour = 0;
  int32_t backColourIndex = 0;
  uint32_t foreColour = 0;
  int32_t foreColourIndex = 0;
  // number format
  NumFormat* numberFormat = nullptr;  // not owned
  int32_t numberFormatIndex = 0;
  uint8_t formatLinked = 0;
  // alignment
  int16_t horizontalAlign = 0, verticalAlign = 0;
  // label
  int16_t placement = 0;
  int16_t labelKind = 0;
  // marker
  int16_t markerType = 0;
  uint32_t markerInterior = 0;
  int32_t markerInteriorIndex = -1;
  uint32_t markerBorder = 0;
  int32_t markerBorderIndex = -1;
  int32_t markerSize = 0;
  uint8_t markerAutomatic = 0;
  // series
  uint8_t uniformKind = 0, uniformPlacement = 0;
  // text run
  EngineString runText;
  // source of palette and fonts
  ChartDataSource* source = nullptr;
  ChartModel* model = nullptr;
};

// What a data label shows.
enum : int16_t {
  kLabelNone = 0,
  kLabelValue = 1,
  kLabelPercent = 2,
  kLabelCategory = 3,
  kLabelCategoryPercent = 4,
  kLabelBubbleSize = 5,
};

// Placement codes of a data label (0: the chart type's default).
enum : int16_t {
  kPlaceDefault = 0,
  kPlaceOutsideEnd = 1,
  kPlaceInsideEnd = 2,
  kPlaceCentre = 3,
  kPlaceInsideBase = 4,
  kPlaceAbove = 5,
  kPlaceBelow = 6,
  kPlaceLeft = 7,
  kPlaceRight = 8,
};

// The placement that position 0 stands for, by series type.
int16_t ChartDefaultPlacement(int16_t seriesType, bool stacked);

class DataLabelSettings : public xlsObj {
 public:
  DataLabelSettings() {
    StrEmpty(&text);
    Reset();
  }
  ~DataLabelSettings() override { StrRelease(&text); }

  // The attributes of the label text (the caller owns them).
  virtual ChartDrawAttributes* MakeTextStyle() const;
  // No fill, no line, automatic position, inherited colour and font,
  // linked format, position 0, kind 0, no text.
  void Reset();
  // Part, number-format fields, position, kind and text.
  void Assign(const DataLabelSettings& other);
  void SetText(const EngineString& newText);
  bool HasText() const { return !StrIsEmpty(&text); }

  ChartPart part;
  int32_t formatLinked = 1;
  int32_t numberFormat = 0;
  int16_t position = kPlaceDefault;
  int16_t kind = kLabelNone;
  EngineString text;
  ChartPoint* point = nullptr;    // owner when the settings are a point's
  ChartSeries* series = nullptr;  // owner when they are a series'
};
