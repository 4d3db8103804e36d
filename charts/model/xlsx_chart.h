#pragma once
// The charts of .xlsx drawings: a graphic frame holding a chart becomes an
// XlsxChartFrame, a chart shape whose model reads the DrawingML chart part
// its drawing part names. The part's handlers read the legend (position,
// manual layout, fill, line and font), the plot area's chart groups and their
// settings (type, bar direction, grouping, overlap, varied colours, fill
// and line) and each series (order, name, categories or X values, values
// and bubble sizes with their caches) into the same chart model the BIFF8
// reader fills. Each series of a combination takes its own group's type;
// a group with a value axis of its own draws on the secondary axis.
//
// Beyond that the formats the model draws with are read: each series'
// fill, line and marker and its points' own fills and lines (c:spPr,
// c:marker, c:dPt), and of the axes of the first chart group their
// scaling, number format, gridlines, tick marks, label position, deletion
// and line. They are applied once the part is read and the series hold
// their final indexes and the axes their final scales.
//
// What the reader needs of the workbook beyond the model (sheet names, new
// number formats, the theme's colours) it asks the document it reads for
// (XlsDocument's virtual operations, answered by the .xlsx reader).
#include <cstdint>
#include <string>
#include <vector>

#include "charts/drawings/dml_lines_fills.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_shape.h"
#include "ooxml/xml/xml_handler.h"
#include "runtime/containers/typed_ptr_list.h"

class ChartPlotArea;
class ChartSeries;
class ChartSeriesData;
class DmlShapeProps;
class DmlShapeStyle;
class XlsSheet;
class XlsxChartFrame;
class XlsxChartModel;
struct OoxmlPackage;

// States of the chart handlers' frames (state A) and their sub-states
// (state B).
enum : uint32_t {
  kXlsxChartTop = 0,
  kXlsxChartInGroup = 1,     // below a chart-type element of the plot area
  kXlsxChartInLegend = 4,
  kXlsxChartInTitle = 6,
  kXlsxChartManualLayout = 5,  // sub-state inside the legend's manualLayout
  kXlsxChartInAxis = 7,        // below an axis element of the plot area
  kXlsxChartLegendText = 8,    // sub-state inside the legend's txPr
  kXlsxChartSpaceText = 9,     // below the chart space's own txPr
};

// Sub-states below an axis element.
enum : uint32_t {
  kXlsxAxisTop = 0,
  kXlsxAxisScaling = 1,
  kXlsxAxisMajorGrid = 2,
  kXlsxAxisMinorGrid = 3,
  kXlsxAxisTitle = 4,
  kXlsxAxisText = 5,  // below c:txPr: the labels' character properties
};

// Sub-states of a series' children: where the texts go.
enum : uint32_t {
  kXlsxSeriesTop = 0,
  kXlsxSeriesName = 1,
  kXlsxSeriesCategories = 2,
  kXlsxSeriesValues = 3,
  kXlsxSeriesElsewhere = 4,  // inside another child of c:ser: nothing is read
  kXlsxSeriesMarker = 5,
  kXlsxSeriesPoint = 6,
  kXlsxSeriesXValues = 7,      // c:xVal: the X values, read as categories
  kXlsxSeriesBubbleSizes = 8,
};

// Series read per chart part; later ones are passed over.
constexpr int32_t kXlsxMaxChartSeries = 1024;
// Axes read per chart part.
constexpr int32_t kXlsxMaxChartAxes = 16;
// Data points with formats of their own read per chart part (each keeps
// its shape properties until the part is read); later ones are passed over.
constexpr int32_t kXlsxMaxPointFormats = 4096;

// The own format of one data point (c:dPt): its index and shape properties.
struct XlsxPointFormat {
  int32_t index = -1;
  DmlShapeProps* props = nullptr;  // owned by the series handler
};

// The font a c:txPr gives its texts: from its first a:defRPr, the size,
// weight and slant, and the Latin face. -1 and 0: not given.
struct XlsxTextFont {
  // Takes a:defRPr (the first one) and a:latin after it.
  void Read(const XmlHandlerContext* c);
  // A workbook font: the default font with what was given; an equal font
  // already in the list is taken again, so that reloading a sheet adds
  // none. -1 when nothing was given.
  int32_t Index(XlsDocument* doc) const;

  int32_t size = 0;  // hundredths of a point
  int8_t bold = -1, italic = -1;
  std::string name;
  uint8_t seen = 0;
};

// What an axis element gives, kept until the chart type has chosen the
// axes' scales. -1: not given.
struct XlsxAxisRecord {
  XlsxAxisRecord() = default;
  ~XlsxAxisRecord();
  XlsxAxisRecord(const XlsxAxisRecord&) = delete;
  XlsxAxisRecord& operator=(const XlsxAxisRecord&) = delete;

  uint8_t valueKind = 0;  // c:valAx
  std::string id;
  uint8_t deleted = 0;
  int16_t labelPosition = -1;
  int16_t majorTick = -1, minorTick = -1;
  uint8_t majorGrid = 0, minorGrid = 0;
  DmlShapeProps* majorGridProps = nullptr;  // owned
  DmlShapeProps* minorGridProps = nullptr;  // owned
  DmlShapeProps* lineProps = nullptr;       // owned
  std::string formatCode;
  int8_t sourceLinked = -1;
  uint8_t reversed = 0;
  uint8_t hasMinimum = 0, hasMaximum = 0;
  double minimum = 0, maximum = 0;
  int32_t logBase = 0;
  std::string title;  // the axis title's text (UTF-8), paragraphs joined by a space
  XlsxTextFont font;  // of the labels (c:txPr)
};

// One chart-type element of the plot area: its type (a bar group's
// direction applied) and the ids of its category and value axes.
struct XlsxChartGroup {
  int16_t type = -1;
  std::string axisIds[2];
  int32_t axisIdCount = 0;
};

// The c:ser handler of one series: its order, name and caches.
class XlsxSeriesHandler : public XmlElementHandler {
 public:
  XlsxSeriesHandler(XlsxChartModel* model, ChartSeries* series) : model(model), series(series) {}
  ~XlsxSeriesHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  // The series in the plot area's lists at its index (once).
  void Place(int32_t index);
  // The series' data record, made and stored once.
  ChartSeriesData* Data();
  // Roles whose reference came without a cache read the workbook's cells
  // through it instead.
  void ResolveUncachedReferences();
  // The series' and its points' fills, lines and marker as the part gave them.
  void ApplyFormats();

  XlsxChartModel* model;
  ChartSeries* series;  // owned by the plot area once placed
  ChartSeriesData* data = nullptr;  // owned by the frame's series list
  int32_t group = 0;    // the chart-type element that holds it
  uint8_t placed = 0;
  uint8_t orderSeen = 0;
  uint8_t categoriesSeen = 0;  // c:cat or c:xVal
  std::string formula[4];  // the reference text of each role, UTF-8
  DmlShapeProps* props = nullptr;        // owned, the series' c:spPr
  DmlShapeProps* markerProps = nullptr;  // owned, c:marker's c:spPr
  int32_t markerKind = -1;               // marker code of c:symbol; -1 automatic
  int32_t markerPoints = 0;              // c:size; 0 not given
  std::vector<XlsxPointFormat> points;   // in reading order

 private:
  void MarkerChild(XmlHandlerContext* c);
  void PointChild(XmlHandlerContext* c);
};

// The children of c:plotArea: chart groups, their settings and series, and
// the plot area's shape properties.
class XlsxPlotAreaHandler : public XmlElementHandler {
 public:
  explicit XlsxPlotAreaHandler(XlsxChartModel* model) : model(model) {}
  ~XlsxPlotAreaHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  // After the chart type is set: each series of a combination takes its
  // group's type, the series of a group with a value axis of its own go
  // to the secondary axis, and the axis records reach the axes.
  void ApplyGroups();

  XlsxChartModel* model;
  XlsxSeriesHandler* current = nullptr;
  DmlShapeProps* props = nullptr;               // owned
  TypedPtrList<XlsxSeriesHandler> seriesHandlers;  // owned
  std::vector<XlsxChartGroup> groups;           // in reading order
  std::vector<XlsxAxisRecord*> axes;            // owned
  XlsxAxisRecord* currentAxis = nullptr;

 private:
  void GroupChild(XmlHandlerContext* c);
  // The chart type from the groups read so far: the first group's, or a
  // combination once another group's type differs.
  void GroupTypes();
  void AxisChild(XmlHandlerContext* c);
  const XlsxAxisRecord* AxisById(const std::string& id) const;
  void ApplyAxes();
};

// The children of c:chart: the plot area and the legend.
class XlsxChartSpaceHandler : public XmlElementHandler {
 public:
  explicit XlsxChartSpaceHandler(XlsxChartModel* model) : model(model) {}
  ~XlsxChartSpaceHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  XlsxChartModel* model;
  DmlShapeProps* legendProps = nullptr;  // owned
  XlsxTextFont legendFont;               // of the legend's entries (c:txPr)
  std::string title;                     // UTF-8, collected inside c:title

 private:
  void LegendChild(XmlHandlerContext* c);
};

// The chart model of an .xlsx chart frame: the theme and palette its
// DrawingML properties resolve with, and its element handlers.
class XlsxChartModel : public ChartModel {
 public:
  explicit XlsxChartModel(XlsxChartFrame* frame);
  ~XlsxChartModel() override;
  // Records the frame and makes the chart-space handler (once) the handler
  // of c:chart's children.
  void ChartSpaceHandler(XlsxChartFrame* frame, XmlHandlerContext* c);
  // The plot area takes c:plotArea: the defaults of an .xlsx plot area,
  // and its handler (once) for the children.
  void StartPlotArea(XmlHandlerContext* c);

  XlsxChartFrame* frame;
  XlsxColourContext colours;
  XlsxChartSpaceHandler* chartSpace = nullptr;  // owned
  XlsxPlotAreaHandler* plotHandler = nullptr;   // owned
  int32_t seriesMade = 0;
  int32_t pointFormatsMade = 0;
};

// The root of a chart part: c:chart goes to the model, the chart space's
// own spPr, style and text font are kept.
class XlsxChartPartHandler : public XmlElementHandler {
 public:
  explicit XlsxChartPartHandler(XlsxChartFrame* frame) : frame(frame) {}
  ~XlsxChartPartHandler() override;
  int StartElement(XmlHandlerContext* c) override;

  XlsxChartFrame* frame;
  DmlShapeStyle* style = nullptr;  // owned
  DmlShapeProps* props = nullptr;  // owned
  XlsxTextFont font;               // the chart's texts by default (c:txPr)
};

class XlsxChartFrame : public ChartShape {
 public:
  XlsxChartFrame(XlsSheet* sheet, OoxmlPackage* package);
  ~XlsxChartFrame() override;
  // A model of the .xlsx kind: parts built, this frame its data source, reset.
  void CreateModel() override;
  void SetRelId(const char* id) { relId = id ? id : ""; }

  XlsxChartPartHandler* partHandler = nullptr;  // owned, made when the part is read
  std::string relId;                            // of the chart in the drawing part
  OoxmlPackage* package;
};

// A chart frame over the sheet with its model, or null.
XlsxChartFrame* XlsxChartFrameCreate(XlsSheet* sheet, OoxmlPackage* package);
// Makes the frame's part handler (once) the handler of the part's root.
XlsxChartPartHandler* XlsxChartPartHandlerAttach(XlsxChartFrame* frame);
// Reads the chart part of every chart frame of the sheet, named by the
// frame's relationship id in the sheet's drawing parts.
void XlsxSheetLoadCharts(XlsSheet* sheet, OoxmlPackage* package, const char* sheetRelId);
