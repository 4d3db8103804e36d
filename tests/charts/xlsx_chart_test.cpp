// The charts of .xlsx drawings: graphic frames become chart frames whose
// models read their chart parts (chart types, grouping, overlap, varied
// colours, legend, plot-area formats, series order, names and caches), on
// small packages and on the corpus sample with three charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_series_data.h"
#include "charts/model/chart_shape_forward.h"
#include "charts/view/pie_renderers.h"
#include "charts/view/series_renderer.h"
#include "chart_view_support.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/wide_text_builder.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/sheet_chart_loader.h"
#include "charts/model/xlsx_chart.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "support/corpus_file.h"
#include "support/xlsx_builder.h"

namespace {

// The stylesheet of the built workbooks holds a single 11 point font. A font of 8 or 14 points
// found in a test therefore came from the chart's own text properties and not from here.
const char* const kStyles = "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>";
// The common front of the relationship types; Rel appends the last word to it, such as "drawing"
// or "chart".
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The namespace here is that of the relationship elements themselves and differs from kRel, which
// goes into their Type attributes. Swapping the two gives a part whose relationships no longer
// match what a reader of the format looks for.
std::string Rels(const std::string& entries) {
  return "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         entries + "</Relationships>";
}

// The pieces are pasted in unescaped, so ids and targets must hold no XML special characters. A
// target is relative to the part that owns the relationships: "../drawings/drawing1.xml" named by
// xl/worksheets/sheet1.xml is xl/drawings/drawing1.xml.
std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"/>";
}

// One chart frame over B2:H16 naming chart rId3.
const char* const kDrawing =
    "<?xml version=\"1.0\"?><xdr:wsDr "
    "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><xdr:twoCellAnchor><xdr:from>"
    "<xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to>"
    "<xdr:col>7</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>15</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
    "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
    "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
    "</xdr:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
    "<c:chart r:id=\"rId3\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>"
    "</xdr:wsDr>";

// The argument becomes the children of c:chart. Elements that belong beside c:chart, such as the
// text properties of the whole chart space, cannot be passed this way. The prefixes c and a are
// declared here; a fragment that uses another, such as mc, declares it itself.
std::string ChartPart(const std::string& chart) {
  return "<?xml version=\"1.0\"?><c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>" +
         chart + "</c:chart></c:chartSpace>";
}

// One number serves as both c:idx and c:order. The name arrives as the cached text of a reference,
// and the values argument is the whole content of the number cache, c:ptCount included, so a
// caller can pass Points or a cache with gaps written by hand.
std::string Series(int order, const std::string& name, const std::string& values) {
  return "<c:ser><c:idx val=\"" + std::to_string(order) + "\"/><c:order val=\"" + std::to_string(order) +
         "\"/><c:tx><c:strRef><c:f>Sheet1!$A$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>" + name +
         "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:val><c:numRef><c:f>Sheet1!$B$1:$B$3</c:f><c:numCache>" +
         values + "</c:numCache></c:numRef></c:val></c:ser>";
}

// The point count always agrees with the points, whose indices run from 0: two values give ptCount
// 2 and the indices 0 and 1. A cache that leaves out a point has to be spelled out by the test.
std::string Points(std::initializer_list<const char*> values) {
  std::string out = "<c:ptCount val=\"" + std::to_string(values.size()) + "\"/>";
  int i = 0;
  for (const char* v : values) out += "<c:pt idx=\"" + std::to_string(i++) + "\"><c:v>" + v + "</c:v></c:pt>";
  return out;
}

// Each character is narrowed to one char, which is exact for the ASCII names, titles and labels
// compared here. Text beyond ASCII would need real encoding first.
std::string Utf8(const EngineString* s) {
  std::string out;
  for (int32_t i = 0; i < StrLength(s); i++) out += char(StrCharAt(s, uint32_t(i)));
  return out;
}

// The fixture holds one open document at a time. Frames and models are reached through that
// document, and the next Open or Load destroys it, so a test must finish with one model before it
// loads another, or copy out the plain numbers it wants to compare later.
class XlsxChartTest : public ::testing::Test {
 protected:
  // GoogleTest also calls this after a failed ASSERT has left the test body early, so the document
  // is released on that path too.
  void TearDown() override { Close(); }
  // Destroying releases what the document holds and delete frees the object itself. Setting the
  // pointer to null lets Close run again without harm, as it does when Open is called repeatedly
  // and TearDown follows.
  void Close() {
    if (doc_) {
      XlsxDocumentDestroy(doc_);
      delete doc_;
      doc_ = nullptr;
    }
    // Cleared outside the condition, so that the global never outlives the document it pointed to.
    g_CurrentXlsDocument = nullptr;
  }

  // A sheet whose drawing holds one chart frame; its part as given.
  static XlsxBuilder Book(const std::string& chartPart) {
    // The parts form a chain: the sheet names rId1, its relationships lead to drawing1.xml, the
    // frame in that drawing names rId3, and the drawing's relationships lead to chart1.xml. The
    // ids must match those in kDrawing or the frame finds no chart.
    XlsxBuilder b;
    b.Sheet("Sheet1", "<sheetData/><drawing r:id=\"rId1\"/>").Styles(kStyles);
    b.Item("xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
    b.Item("xl/drawings/drawing1.xml", kDrawing);
    b.Item("xl/drawings/_rels/drawing1.xml.rels", Rels(Rel("rId3", "chart", "../charts/chart1.xml")));
    // With an empty text the part is left out while the relationship to it stays, which gives a
    // frame that points at a chart part the package does not have.
    if (!chartPart.empty()) b.Item("xl/charts/chart1.xml", chartPart);
    return b;
  }

  // Closes the previous document first, then initialises the new one before its package is opened.
  // The result is false when the package does not open or the workbook read returns anything but
  // 1; the document is kept in doc_ even then, and the next Close frees it.
  bool Open(const std::string& path) {
    Close();
    doc_ = new XlsxDocument;
    XlsxDocumentInit(doc_, 1);
    if (!doc_->package.Open(path.c_str())) return false;
    // Set after the package has opened and before the workbook is read, so the global already
    // names this document while the reader runs.
    g_CurrentXlsDocument = doc_;
    return XlsxReadWorkbook(doc_) == 1;
  }

  // The chart frame of sheet n (first one), or null.
  XlsxChartFrame* Frame(int32_t n = 0) {
    // The sheet is loaded before its drawings are searched. The status is needed for the call, but
    // the return value alone decides here.
    int32_t status = 0;
    if (!XlsxLoadSheet(doc_, n, &status)) return nullptr;
    XlsSheet* s = doc_->sheets.At(n);
    // The list entries are cast to their common base first, and dynamic_cast then picks out the
    // chart frames, giving null for other kinds of drawing. A missing sheet ends the loop at once.
    for (int32_t i = 0; s && i < s->drawings.Count(); i++)
      if (auto* f = dynamic_cast<XlsxChartFrame*>(static_cast<SheetDrawingObject*>(s->drawings.At(i)))) return f;
    return nullptr;
  }

  // Takes the children of c:chart through the whole path: package written, workbook opened, first
  // sheet loaded, frame found. Null means that one of these steps failed or that the frame has no
  // model, so tests assert on the result before using it.
  ChartModel* Load(const std::string& chart) {
    std::string path = Book(ChartPart(chart)).WriteFile("c.xlsx");
    bool ok = Open(path);
    // The file goes as soon as Open returns, also when it failed, so no test leaves one behind.
    // Frame loads the sheet after this point and so must not depend on the path still existing.
    std::remove(path.c_str());
    if (!ok) return nullptr;
    XlsxChartFrame* f = Frame();
    frame_ = f;
    return f ? f->model : nullptr;
  }

  XlsxDocument* doc_ = nullptr;
  // Set by Load alone, for tests that need the series data held by the frame beside the model.
  // Tests that call Open and Frame themselves keep their own pointer.
  XlsxChartFrame* frame_ = nullptr;
};

// Groups of one type keep that type and different types combine. Two column groups stay columns,
// while a column and a bar group combine, since the direction counts as part of the type. Scatter
// charts are taken as line charts, and the 3-D pie and area as their flat types.
TEST_F(XlsxChartTest, ChartGroupsGiveTheChartType) {
  struct Case {
    const char* groups;
    int16_t type;
  } cases[] = {
      {"<c:barChart><c:barDir val=\"bar\"/></c:barChart>", kChartBar},
      {"<c:barChart><c:barDir val=\"col\"/></c:barChart>", kChartColumn},
      {"<c:lineChart/><c:barChart/>", kChartCombination},
      {"<c:barChart><c:barDir val=\"col\"/></c:barChart><c:lineChart/>", kChartCombination},
      // A bar direction is its own group's: columns after lines combine.
      {"<c:lineChart/><c:barChart><c:barDir val=\"col\"/></c:barChart>", kChartCombination},
      {"<c:barChart><c:barDir val=\"col\"/></c:barChart><c:barChart><c:barDir val=\"col\"/></c:barChart>",
       kChartColumn},
      {"<c:barChart><c:barDir val=\"col\"/></c:barChart><c:barChart><c:barDir val=\"bar\"/></c:barChart>",
       kChartCombination},
      {"<c:scatterChart/>", kChartLine},
      {"<c:pie3DChart/>", kChartPie},
      {"<c:doughnutChart/>", kChartDoughnut},
      {"<c:area3DChart/>", kChartArea},
      {"<c:bubbleChart/>", kChartBubble},
  };
  for (const Case& c : cases) {
    // A layout before the groups and a value axis after them surround the tested elements, so the
    // type has to come from the groups and not be disturbed by their neighbours.
    ChartModel* m = Load(std::string("<c:plotArea><c:layout/>") + c.groups + "<c:valAx/></c:plotArea>");
    ASSERT_NE(m, nullptr) << c.groups;
    EXPECT_EQ(m->ChartType(), c.type) << c.groups;
  }
}

// A series of a combination draws as its own group's type, and a group
// whose value axis is not the first group's draws on the secondary axis.
TEST_F(XlsxChartTest, CombinationSeriesTakeTheirGroupsTypeAndAxis) {
  // The bars use category axis 1 and value axis 2, which makes axis 2 the primary value axis
  // against which the line's axis is compared.
  const std::string bars = "<c:barChart><c:barDir val=\"col\"/>" + Series(0, "bars", Points({"10", "20", "30"})) +
                           "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>";
  // Both value axes are present in both cases. What changes is whether the line names axis 3, so
  // the axis group has to follow the reference and not the mere presence of a second axis.
  const std::string axes =
      "<c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx>"
      "<c:valAx><c:axId val=\"3\"/><c:scaling><c:max val=\"2\"/></c:scaling></c:valAx>";
  // The line's value axis id and the axis group expected from it: 2 is shared with the bars and
  // gives group 0, 3 is another axis and gives group 1.
  const struct {
    const char* lineAxis;
    int32_t axisGroup;
  } cases[] = {{"2", 0}, {"3", 1}};
  for (const auto& k : cases) {
    ChartModel* m = Load("<c:plotArea>" + bars + "<c:lineChart>" + Series(1, "line", Points({"1", "2", "1"})) +
                         "<c:axId val=\"1\"/><c:axId val=\"" + k.lineAxis + "\"/></c:lineChart>" + axes +
                         "</c:plotArea>");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ChartType(), kChartCombination);
    ASSERT_EQ(m->plotArea->SeriesCount(), 2);
    EXPECT_EQ(m->plotArea->Series(0)->seriesType, kChartColumn);
    EXPECT_EQ(m->plotArea->Series(1)->seriesType, kChartLine);
    EXPECT_EQ(m->plotArea->Series(0)->axisGroup, 0);
    EXPECT_EQ(m->plotArea->Series(1)->axisGroup, k.axisGroup);
    if (k.axisGroup) {
      ASSERT_GE(m->plotArea->ValueAxisCount(), 2);
      ValueScale* secondary = m->plotArea->ValueAxisAt(1)->Values();
      ASSERT_NE(secondary, nullptr);
      // This is a flag and not the bound: the file sets the maximum to 2, and 1 here says that the
      // maximum is fixed.
      EXPECT_EQ(secondary->fixedMaximum, 1);
    }
    // Drawn: three columns of the first series and a line of two segments.
    RecordingContext dc;
    // The view is declared after the context it draws on, so it is destroyed first and never holds
    // a context that is gone. Painter and size are set before Draw, because the drawing needs
    // both.
    ChartView view(m, &dc);
    view.SetPainter(std::make_unique<FixedPainter>(&dc));
    view.SetSize(400, 300);
    view.Draw(&dc);
    ASSERT_TRUE(view.renderer);
    // One renderer per series, in series order, so index 0 is the bars and index 1 the line.
    ASSERT_EQ(view.renderer->SeriesRendererCount(), 2);
    EXPECT_NE(dynamic_cast<BarSeriesRenderer*>(view.renderer->SeriesRendererAt(0)), nullptr);
    auto* line = dynamic_cast<LineSeriesRenderer*>(view.renderer->SeriesRendererAt(1));
    ASSERT_NE(line, nullptr) << k.lineAxis;
    // The entries are the points: three of them give the two segments of the line.
    EXPECT_EQ(line->EntryCount(), 3);
  }
}

// Bubbles take their X values and sizes; without X values the points count
// from 1.
TEST_F(XlsxChartTest, BubblesTakeTheirXValuesAndSizes) {
  // The Y values come from the cache of a reference and the sizes from literal numbers, so both
  // forms are read within one series. The X element is passed in whole, and an empty text leaves
  // it out. Two value axes follow, as a bubble chart has no category axis.
  auto bubble = [](const std::string& xValues) {
    return "<c:plotArea><c:bubbleChart><c:ser><c:order val=\"0\"/>" + xValues +
           "<c:yVal><c:numRef><c:f>Sheet1!$B$1:$B$3</c:f><c:numCache>" + Points({"5", "7", "9"}) +
           "</c:numCache></c:numRef></c:yVal><c:bubbleSize><c:numLit>" + Points({"1", "4", "2"}) +
           "</c:numLit></c:bubbleSize></c:ser></c:bubbleChart><c:valAx/><c:valAx/></c:plotArea>";
  };
  // Each case pairs the X element with the X values expected of the three points.
  const struct {
    std::string xValues;
    double x[3];
  } cases[] = {
      {"<c:xVal><c:numLit>" + Points({"10", "20", "40"}) + "</c:numLit></c:xVal>", {10, 20, 40}},
      {"", {1, 2, 3}},
  };
  for (const auto& k : cases) {
    ChartModel* m = Load(bubble(k.xValues));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ChartType(), kChartBubble);
    // Validate refreshes the points from the series data, so it comes before their values are
    // read.
    ASSERT_EQ(m->Validate(nullptr), 1);
    ChartSeries* s = m->plotArea->Series(0);
    ASSERT_EQ(s->PointCount(), 3);
    // The sizes are deliberately not in order: the largest belongs to the middle point, so a
    // renderer that mixed up sizes and positions would fail the width checks below.
    const double sizes[] = {1, 4, 2}, values[] = {5, 7, 9};
    for (int32_t i = 0; i < 3; i++) {
      ChartPoint* p = s->Point(i);
      ASSERT_TRUE(p->HasValues()) << i;
      EXPECT_EQ(p->Value(), values[i]);
      EXPECT_EQ(p->XValue(), k.x[i]);
      EXPECT_EQ(p->BubbleSize(), sizes[i]);
    }
    RecordingContext dc;
    ChartView view(m, &dc);
    view.SetPainter(std::make_unique<FixedPainter>(&dc));
    view.SetSize(400, 300);
    view.Draw(&dc);
    // Without a renderer the cast gets null, and the assertion below reports it instead of the
    // test crashing.
    auto* bubbles = dynamic_cast<BubbleSeriesInfo*>(view.renderer ? view.renderer->SeriesRendererAt(0) : nullptr);
    ASSERT_NE(bubbles, nullptr);
    ASSERT_EQ(bubbles->polygons.size(), 3u);
    // The largest bubble is the second; the diameter follows the size.
    auto width = [&](size_t i) {
      // The bounds start at opposite extremes, so the first corner replaces both. The polygon must
      // have at least one corner for the difference to mean anything.
      int32_t lo = INT32_MAX, hi = INT32_MIN;
      for (const EnginePoint& q : bubbles->polygons[i]) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.x);
      }
      return hi - lo;
    };
    // Sizes 1, 4 and 2 must give widths in the order second, third, first. Only the order is
    // checked and not the ratio, which leaves the scaling of the bubbles free to change.
    EXPECT_GT(width(1), width(2));
    EXPECT_GT(width(2), width(0));
    EXPECT_GT(width(0), 0);
  }
}

// The legend's text properties give its entries their font; those of the
// chart space every text without its own.
TEST_F(XlsxChartTest, TheLegendAndTheChartTakeTheFontsOfTheirTextProperties) {
  const std::string legend =
      "<c:legend><c:legendPos val=\"r\"/><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"800\" b=\"0\"><a:latin "
      "typeface=\"Arial\"/></a:defRPr></a:pPr><a:endParaRPr lang=\"en-US\"/></a:p></c:txPr></c:legend>";
  // Written out in full because the second c:txPr belongs to the chart space and stands after
  // c:chart, where ChartPart cannot put anything.
  const std::string part =
      "<?xml version=\"1.0\"?><c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:barChart>" +
      Series(0, "a", Points({"1"})) + "</c:barChart></c:plotArea>" + legend +
      "</c:chart><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1400\"/></a:pPr></a:p></c:txPr></c:chartSpace>";
  std::string path = Book(part).WriteFile("fonts.xlsx");
  ASSERT_TRUE(Open(path));
  std::remove(path.c_str());
  XlsxChartFrame* f = Frame();
  ASSERT_NE(f, nullptr);
  ChartModel* m = f->model;
  const XlsFont* legendFont = XlsDocGetFont(doc_, m->legend->part.TextFont());
  ASSERT_NE(legendFont, nullptr);
  // Sizes in the file are hundredths of a point and font heights are twips: 800 is 8 points, times
  // 20 is 160. The legend keeps this although the chart space asks for 14 points.
  EXPECT_EQ(legendFont->height, 160);
  EXPECT_EQ(Utf8(&legendFont->name), "Arial");
  const XlsFont* chartFont = XlsDocGetFont(doc_, m->chartArea->font);
  ASSERT_NE(chartFont, nullptr);
  // 1400 is 14 points, which is 280 twips.
  EXPECT_EQ(chartFont->height, 280);
  // A part without text properties keeps the workbook's default font.
  ChartModel* plain = Load("<c:plotArea><c:barChart/></c:plotArea><c:legend/>");
  ASSERT_NE(plain, nullptr);
  // -1 marks a legend without a font of its own, whereas the chart area falls back to font 0, the
  // first of the workbook.
  EXPECT_EQ(plain->legend->part.font, -1);
  EXPECT_EQ(plain->chartArea->font, 0);
}

// The settings are spelled as files may have them, with an upper-case TRUE for the varied colours,
// which must count as true.
TEST_F(XlsxChartTest, GroupSettingsReachThePlotArea) {
  ChartModel* m = Load(
      "<c:plotArea><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"percentStacked\"/><c:varyColors "
      "val=\"TRUE\"/><c:gapWidth val=\"30\"/><c:overlap val=\"100\"/></c:barChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // The one grouping value "percentStacked" sets two fields, since a percent chart is stacked as
  // well.
  EXPECT_EQ(m->plotArea->stacked, 1);
  EXPECT_EQ(m->plotArea->percent, 1);
  EXPECT_EQ(m->plotArea->varyColors, 1);
  // The sign turns round on the way in: 100 in the file means full overlap and is held as -100 in
  // the model.
  EXPECT_EQ(m->plotArea->overlap, -100);
  // Gap width is not read.
  EXPECT_EQ(m->plotArea->gap, 100);
}

// The cases show the ranges kept: the angle from 0 to 360, the hole from 1 to 90 and the explosion
// from 0 to 80. So 720, 95 and 400 become 360, 90 and 80, and -10, 0 and -3 become 0, 1 and 0.
TEST_F(XlsxChartTest, PieSettingsReachThePlotAreaAndTheSeries) {
  struct Case {
    const char* group;
    // The hole is expected for pies too: their group has no c:holeSize, so the field keeps its
    // default of 50.
    int16_t angle, hole, explosion;
  };
  const Case cases[] = {
      {"<c:pieChart><c:ser><c:order val=\"0\"/><c:explosion val=\"25\"/></c:ser><c:firstSliceAng "
       "val=\"90\"/></c:pieChart>",
       90, 50, 25},
      {"<c:pieChart><c:ser><c:order val=\"0\"/></c:ser><c:firstSliceAng val=\"0\"/></c:pieChart>", 0, 50, 0},
      // Values past their ranges are held at the ends.
      {"<c:doughnutChart><c:ser><c:order val=\"0\"/><c:explosion val=\"400\"/></c:ser><c:firstSliceAng "
       "val=\"720\"/><c:holeSize val=\"95\"/></c:doughnutChart>",
       360, 90, 80},
      {"<c:doughnutChart><c:ser><c:order val=\"0\"/><c:explosion val=\"-3\"/></c:ser><c:firstSliceAng "
       "val=\"-10\"/><c:holeSize val=\"0\"/></c:doughnutChart>",
       0, 1, 0},
  };
  for (const Case& c : cases) {
    ChartModel* m = Load(std::string("<c:plotArea>") + c.group + "</c:plotArea>");
    ASSERT_NE(m, nullptr) << c.group;
    EXPECT_EQ(m->plotArea->firstSliceAngle, c.angle) << c.group;
    EXPECT_EQ(m->plotArea->holeSize, c.hole) << c.group;
    ASSERT_NE(m->plotArea->Series(0), nullptr) << c.group;
    EXPECT_EQ(m->plotArea->Series(0)->explosion, c.explosion) << c.group;
  }
}

// "standard" sets nothing and clears nothing, so the "stacked" read before it still holds.
TEST_F(XlsxChartTest, StandardGroupingLeavesStackingAsItWas) {
  ChartModel* m = Load(
      "<c:plotArea><c:barChart><c:grouping val=\"stacked\"/><c:grouping val=\"standard\"/><c:varyColors "
      "val=\"0\"/><c:overlap other=\"5\"/></c:barChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->plotArea->stacked, 1);
  EXPECT_EQ(m->plotArea->percent, 0);
  EXPECT_EQ(m->plotArea->varyColors, 0);
  // The 5 stands in an attribute other than val, so the overlap counts as not given and stays 0.
  EXPECT_EQ(m->plotArea->overlap, 0);
}

// Two positions are given, "tr" and then the unknown "x". The unknown one is passed over and must
// not reset the corner already read.
TEST_F(XlsxChartTest, ALegendIsShownWhereItsPositionSays) {
  ChartModel* m = Load("<c:plotArea><c:lineChart/></c:plotArea><c:legend><c:legendPos val=\"tr\"/>"
                       "<c:legendPos val=\"x\"/></c:legend>");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->legend->shown, 1);
  EXPECT_EQ(m->legend->position, kLegendCorner);
  // Without shape properties: neither fill nor border.
  EXPECT_EQ(m->legend->part.format.fill.kind, kXlsBrushNone);
  EXPECT_EQ(m->legend->part.format.line.style, kXlsPenNone);
}

// The model has a legend object even when the part has none; the shown flag tells the two apart,
// so code may use the pointer but must look at the flag.
TEST_F(XlsxChartTest, WithoutALegendThereIsNone) {
  ChartModel* m = Load("<c:plotArea><c:lineChart/></c:plotArea>");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->legend->shown, 0);
  // The plot area's defaults: a solid interior of colour 1 over 4, a line of colour 2.
  const ChartFillLine& f = m->plotArea->frame;
  EXPECT_EQ(f.fill.kind, kXlsBrushSolid);
  EXPECT_EQ(f.fill.foreColour, 1);
  EXPECT_EQ(f.fill.backColour, 4);
  EXPECT_EQ(f.line.style, 1);
  EXPECT_EQ(f.line.colour, 2);
  // There is no c:valAx in this part, yet the model has a value axis, and it starts with major
  // gridlines drawn.
  ASSERT_NE(m->plotArea->ValueAxisAt(0), nullptr);
  EXPECT_EQ(m->plotArea->ValueAxisAt(0)->majorGridlines.pen.style, 1);
}

// The plot area gives a fill and switches its line off, while the legend gives a line and no fill,
// so each half of a format is seen to be set without the other.
TEST_F(XlsxChartTest, ShapePropertiesOfLegendAndPlotAreaBecomeTheirFormats) {
  ChartModel* m = Load(
      "<c:plotArea><c:lineChart/><c:spPr><a:solidFill><a:srgbClr val=\"102030\"/></a:solidFill><a:ln><a:noFill/>"
      "</a:ln></c:spPr></c:plotArea><c:legend><c:legendPos val=\"b\"/><c:layout><c:manualLayout><c:xMode "
      "val=\"edge\"/><c:x val=\"0.25\"/><c:y val=\"0.5\"/><c:w val=\"0.125\"/><c:h val=\"7\"/></c:manualLayout>"
      "</c:layout><c:spPr><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>"
      "</c:spPr></c:legend>");
  ASSERT_NE(m, nullptr);
  const ChartFillLine& plot = m->plotArea->frame;
  EXPECT_EQ(plot.fill.kind, kXlsBrushSolid);
  // Formats hold palette indices and not colours, so the index is looked up in the document's
  // palette before it is compared with the RGB value of the file.
  EXPECT_EQ(doc_->palette.GetColour(plot.fill.foreColour), 0x102030u);
  EXPECT_EQ(plot.line.style, kXlsPenNone);
  const ChartLegend* legend = m->legend;
  EXPECT_EQ(legend->position, kLegendBottom);
  EXPECT_EQ(legend->part.format.fill.kind, kXlsBrushNone);
  EXPECT_EQ(legend->part.format.line.style, 1);
  // Line widths in the file are EMU, 12700 to the point, and the model holds twips: 12700 is one
  // point, which is 20.
  EXPECT_EQ(legend->part.format.line.width, 20);
  EXPECT_EQ(doc_->palette.GetColour(legend->part.format.line.colour), 0xFF0000u);
  // A manual layout in 1/4000 of the chart: fractions past 1 are held at 1.
  EXPECT_FALSE(legend->part.position.PositionAutomatic());
  // 0.25 times 4000 is 1000, 0.5 gives 2000 and 0.125 gives 500. The height of 7 is first held at
  // 1 and so becomes 4000.
  EXPECT_EQ(legend->part.position.left, 1000);
  EXPECT_EQ(legend->part.position.top, 2000);
  EXPECT_EQ(legend->part.position.width, 500);
  EXPECT_EQ(legend->part.position.height, 4000);
}

// The series stand in the file in the order 2, 0, 1, so a reader that kept the file's order would
// put each name at the wrong place.
TEST_F(XlsxChartTest, OrderPlacesTheSeriesAndCachesBecomeTexts) {
  ChartModel* m = Load("<c:plotArea><c:barChart>" + Series(2, "third", Points({"1", "2"})) +
                       Series(0, "first", "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>5</c:v></c:pt><c:pt idx=\"2\">"
                                          "<c:v>7</c:v></c:pt>") +
                       Series(1, "second", Points({"3"})) + "</c:barChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  ChartPlotArea* plot = m->plotArea;
  ASSERT_EQ(plot->SeriesCount(), 3);
  EXPECT_EQ(Utf8(&plot->Series(2)->nameText), "third");
  EXPECT_EQ(Utf8(&plot->Series(0)->nameText), "first");
  EXPECT_EQ(plot->Series(2)->index, 2);
  // The frame keeps a list of series data beside the plot area's series, and one index must serve
  // for both.
  ASSERT_EQ(frame_->seriesList.Count(), 3);
  ChartSeriesData* first = frame_->SeriesData(0);
  ASSERT_NE(first, nullptr);
  // The values came from a cache and not from cells, which the data records as literal.
  EXPECT_EQ(first->literal, 1);
  ChartDataRef* values = first->Result(kRoleValues);
  ASSERT_NE(values, nullptr);
  // ptCount 3 with two points: two cached texts.
  EXPECT_EQ(values->LiteralCount(), 2);
  EXPECT_EQ(values->type, kCellNumber);
  // In file order, entry 2 would be "second" with one value. Finding two values shows that the
  // data was placed by c:order, just like the series.
  EXPECT_EQ(frame_->SeriesData(2)->Result(kRoleValues)->LiteralCount(), 2);
  EXPECT_EQ(m->Validate(nullptr), 1);
  // The series hold two, one and two values, and the largest count is taken, not the ptCount of 3.
  EXPECT_EQ(m->MaxValueCount(), 2);
}

// Alternate content in a chart part gives one branch: the chart reader
// understands none of the chart extensions, so the fallback's series is
// read and the choice's is not (both had been read).
TEST_F(XlsxChartTest, AlternateContentGivesTheFallbacksSeriesAlone) {
  ChartModel* m = Load("<c:plotArea><c:barChart><mc:AlternateContent "
                       "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                       "<mc:Choice xmlns:c14=\"http://schemas.microsoft.com/office/drawing/2007/8/2/chart\" "
                       "Requires=\"c14\">" +
                       Series(0, "newer", Points({"1"})) + "</mc:Choice><mc:Fallback>" +
                       Series(0, "older", Points({"2"})) + "</mc:Fallback></mc:AlternateContent></c:barChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // Both branches hold a series of order 0, so the count shows that one was read and the name
  // below shows which.
  ASSERT_EQ(m->plotArea->SeriesCount(), 1);
  EXPECT_EQ(Utf8(&m->plotArea->Series(0)->nameText), "older");
}

// The name has a reference without a cached text, and the sheet has no cells to supply one. Later
// in the same series come a data label with a cached text and X values, elements that could be
// mistaken for the name or the values.
TEST_F(XlsxChartTest, ANameGivenOnlyByReferenceStaysEmpty) {
  ChartModel* m = Load(
      "<c:plotArea><c:lineChart><c:ser><c:order val=\"0\"/><c:tx><c:strRef><c:f>Sheet1!$A$1</c:f></c:strRef></c:tx>"
      "<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$3</c:f><c:strCache><c:pt idx=\"0\"><c:v>a</c:v></c:pt><c:pt "
      "idx=\"1\"><c:v>b</c:v></c:pt></c:strCache></c:strRef></c:cat><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v>"
      "</c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt></c:numLit></c:val><c:dLbls><c:dLbl><c:tx><c:strRef><c:strCache>"
      "<c:pt idx=\"0\"><c:v>label</c:v></c:pt></c:strCache></c:strRef></c:tx></c:dLbl></c:dLbls><c:xVal>"
      "<c:numLit><c:pt idx=\"0\"><c:v>9</c:v></c:pt></c:numLit></c:xVal></c:ser></c:lineChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->plotArea->SeriesCount(), 1);
  // The text "label" sits in a c:tx as well, but one inside the data labels, and it must not
  // become the series name.
  EXPECT_EQ(StrLength(&m->plotArea->Series(0)->nameText), 0);
  ChartSeriesData* d = frame_->SeriesData(0);
  ASSERT_NE(d, nullptr);
  ChartDataRef* categories = d->Result(kRoleCategories);
  EXPECT_EQ(categories->type, kCellString);
  EXPECT_EQ(categories->LiteralCount(), 2);
  // Still the two numbers of c:val: the single X value that follows in this line chart neither
  // replaces them nor adds to them.
  EXPECT_EQ(d->Result(kRoleValues)->LiteralCount(), 2);
}

// The four series have no order, the largest 32-bit number, a negative number, and two orders at
// once. An order used directly as a list position would need an enormous list or a negative index,
// so the reader has to bound it.
TEST_F(XlsxChartTest, SeriesWithoutOrderOrWithHugeOrdersStayBounded) {
  std::string series;
  series += "<c:ser><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numLit></c:val></c:ser>";
  series += "<c:ser><c:order val=\"2147483647\"/><c:val><c:numLit><c:pt idx=\"0\"><c:v>2</c:v></c:pt></c:numLit>"
            "</c:val></c:ser>";
  series += "<c:ser><c:order val=\"-7\"/></c:ser>";
  // Two orders in one series must move it and not enter it twice.
  series += "<c:ser><c:order val=\"0\"/><c:order val=\"5\"/></c:ser>";
  ChartModel* m = Load("<c:plotArea><c:lineChart>" + series + "</c:lineChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // Every series kept once, renumbered without gaps, each with its data.
  EXPECT_EQ(m->plotArea->SeriesCount(), 4);
  // The ordered list may be longer than the number of series, so this sets just a lower bound,
  // while SeriesCount above must match exactly.
  EXPECT_EQ(m->plotArea->ordered.Count() >= 4, true);
  EXPECT_EQ(frame_->seriesList.Count(), 4);
  for (int32_t i = 0; i < 4; i++) {
    ASSERT_NE(m->plotArea->Series(i), nullptr);
    EXPECT_EQ(m->plotArea->Series(i)->index, i);
  }
}

// The first text is empty, so the package has no chart part. The second breaks off inside a point
// and never declares its prefix. In both cases the frame and its model must exist, and Validate
// returns 0 because there is nothing to draw.
TEST_F(XlsxChartTest, AMissingOrBrokenChartPartLeavesAnEmptyChart) {
  for (const std::string& part : {std::string(), std::string("<c:chartSpace><c:chart><c:plotArea><c:barChart><c:ser>"
                                                              "<c:order val=\"0\"/><c:val><c:numCache><c:pt>")}) {
    std::string path = Book(part).WriteFile("m.xlsx");
    ASSERT_TRUE(Open(path));
    std::remove(path.c_str());
    XlsxChartFrame* f = Frame();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->model, nullptr);
    EXPECT_EQ(f->model->Validate(nullptr), 0);
  }
}

// The first series takes both its name and its values from a hidden sheet. The name 'My data' is
// quoted in the references because of its space, and the sheet itself is named without quotes. The
// second series refers to a sheet that does not exist.
TEST_F(XlsxChartTest, ReferencesWithoutCachesReadTheCellsOfHiddenSheets) {
  XlsxBuilder b = Book(ChartPart(
      "<c:plotArea><c:barChart><c:ser><c:order val=\"0\"/><c:tx><c:strRef><c:f>'My data'!$B$1</c:f></c:strRef>"
      "</c:tx><c:val><c:numRef><c:f>'My data'!$A$1:$A$3</c:f></c:numRef></c:val></c:ser><c:ser><c:order val=\"1\"/>"
      "<c:val><c:numRef><c:f>Nowhere!$A$1:$A$3</c:f></c:numRef></c:val></c:ser></c:barChart></c:plotArea>"));
  b.Sheet("My data",
          "<sheetData><row r=\"1\"><c r=\"A1\"><v>4</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Sales</t></is></c>"
          "</row><row r=\"2\"><c r=\"A2\"><v>5</v></c></row><row r=\"3\"><c r=\"A3\"><v>6</v></c></row></sheetData>",
          "hidden");
  // The engine installs the loader at start-up.
  SheetInstallChartLoader();
  std::string path = b.WriteFile("h.xlsx");
  ASSERT_TRUE(Open(path));
  std::remove(path.c_str());
  // The hidden sheet shows no page.
  EXPECT_EQ(doc_->entries.Count(), 1);
  XlsxChartFrame* f = Frame();
  ASSERT_NE(f, nullptr);
  ChartModel* m = f->model;
  // Valid as a whole although the second series has no values: one usable series is enough.
  ASSERT_EQ(m->Validate(nullptr), 1);
  EXPECT_EQ(m->MaxValueCount(), 3);
  ChartSeries* first = m->plotArea->Series(0);
  ASSERT_NE(first->Point(2), nullptr);
  // A1 to A3 hold 4, 5 and 6, so the point at index 2 is 6.
  EXPECT_DOUBLE_EQ(first->Point(2)->Value(), 6.0);
  // StrEmpty makes the string ready before NameText writes to it, and StrRelease gives back its
  // storage afterwards; the two go together.
  EngineString name;
  StrEmpty(&name);
  first->NameText(&name);
  // NameText follows the reference to B1, whose text is stored inline in the cell.
  EXPECT_EQ(Utf8(&name), "Sales");
  StrRelease(&name);
  // A sheet the workbook does not have gives no values.
  EXPECT_EQ(m->plotArea->Series(1)->PointCount(), 0);
}

// Built by hand because Book makes an ordinary sheet. The relationships still go under
// xl/worksheets and sheet1.xml, as this is where the sheet's drawing is looked up.
TEST_F(XlsxChartTest, AChartSheetsChartIsReadAndSpansColumnsOneToEight) {
  XlsxBuilder b;
  b.ChartSheet("Chart1", "<drawing r:id=\"rId1\"/>").Styles(kStyles);
  b.Item("xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
  b.Item("xl/drawings/drawing1.xml", kDrawing);
  b.Item("xl/drawings/_rels/drawing1.xml.rels", Rels(Rel("rId3", "chart", "../charts/chart1.xml")));
  b.Item("xl/charts/chart1.xml", ChartPart("<c:plotArea><c:doughnutChart>" + Series(0, "d", Points({"1", "2"})) +
                                           "</c:doughnutChart></c:plotArea>"));
  std::string path = b.WriteFile("cs.xlsx");
  ASSERT_TRUE(Open(path));
  std::remove(path.c_str());
  XlsxChartFrame* f = Frame();
  ASSERT_NE(f, nullptr);
  // The markers in the drawing run from column 1 to 7 and from row 1 to 15. The frame of the chart
  // sheet nevertheless ends at column 8 and row 14, so the anchor is not a plain copy of the
  // markers.
  EXPECT_EQ(f->anchor.firstColumn, 1);
  EXPECT_EQ(f->anchor.lastColumn, 8);
  EXPECT_EQ(f->anchor.lastRow, 14);
  EXPECT_EQ(f->model->ChartType(), kChartDoughnut);
  EXPECT_EQ(f->model->Validate(nullptr), 1);
}

TEST_F(XlsxChartTest, TheTitleTakesItsTextRuns) {
  ChartModel* m = Load(
      "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Sales </a:t></a:r><a:r><a:t>2009</a:t></a:r></a:p><a:p>"
      "<a:r><a:t>by region</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/><c:txPr><a:p/></c:txPr>"
      "</c:title><c:plotArea><c:lineChart/><c:valAx><c:title><c:tx><c:rich><a:p><a:r><a:t>axis</a:t></a:r></a:p>"
      "</c:rich></c:tx></c:title></c:valAx></c:plotArea>");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->title->IsPresent());
  // Runs join as they stand, so the space after "Sales" is the file's own, and a single space
  // joins the two paragraphs. The empty paragraph in the title's text properties adds nothing, and
  // the value axis's "axis" stays out of the chart title.
  EXPECT_EQ(Utf8(&m->title->text), "Sales 2009 by region");
  ChartModel* none = Load("<c:autoTitleDeleted val=\"1\"/><c:plotArea><c:lineChart/></c:plotArea>");
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->title->IsPresent());
}

// The second argument comes back whatever the frame and the third argument are, and a null frame
// is accepted.
TEST_F(XlsxChartTest, TheFrameForwardsValuesUnchanged) {
  ChartModel* m = Load("<c:plotArea><c:pieChart/></c:plotArea>");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(ChartShapeForwardOp(frame_, 0x5A5A, 7), 0x5A5A);
  EXPECT_EQ(ChartShapeForwardOp(nullptr, -3, 0), -3);
}

// A series of one cached value with the further children given.
std::string FormattedSeries(int order, const std::string& children) {
  // The children are placed before c:val, so the formats of single points are read before the
  // series has any values. The reader has to keep them until the points exist.
  return "<c:ser><c:idx val=\"" + std::to_string(order) + "\"/><c:order val=\"" + std::to_string(order) + "\"/>" +
         children + "<c:val><c:numRef><c:f>Sheet1!$B$1:$B$3</c:f><c:numCache>" + Points({"1", "2", "3"}) +
         "</c:numCache></c:numRef></c:val></c:ser>";
}

TEST_F(XlsxChartTest, SeriesAndPointsTakeTheirFillsAndLines) {
  ChartModel* m = Load(
      "<c:plotArea><c:pieChart><c:varyColors val=\"1\"/>" +
      FormattedSeries(0, "<c:spPr><a:solidFill><a:srgbClr val=\"333399\"/></a:solidFill><a:ln><a:noFill/></a:ln>"
                         "</c:spPr><c:dPt><c:idx val=\"1\"/><c:spPr><a:solidFill><a:srgbClr val=\"CC9933\"/>"
                         "</a:solidFill><a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
                         "</a:ln></c:spPr></c:dPt><c:dPt><c:idx val=\"99999\"/><c:spPr><a:noFill/></c:spPr></c:dPt>"
                         "<c:dPt><c:idx val=\"2\"/><c:spPr><a:noFill/></c:spPr></c:dPt>") +
      "</c:pieChart></c:plotArea>");
  // The point formats name the indices 1, 99999 and 2 in that order, so neither rising order nor a
  // matching value can be assumed when they are read.
  ASSERT_NE(m, nullptr);
  ChartSeries* s = m->plotArea->Series(0);
  ASSERT_NE(s, nullptr);
  // A fill given in the file clears the automatic flag; without that the series would still count
  // as having its default colour.
  EXPECT_EQ(s->format.fill.automatic, 0);
  EXPECT_EQ(s->format.fill.kind, kXlsBrushSolid);
  EXPECT_EQ(doc_->palette.GetColour(s->format.fill.foreColour), 0x333399u);
  EXPECT_EQ(s->format.line.automatic, 0);
  EXPECT_EQ(s->format.line.style, kXlsPenNone);
  // Point 1 has its own fill and a green two-point line; point 0 follows
  // the series; point 2 is not filled; an index past the values is dropped.
  ASSERT_NE(s->Point(1), nullptr);
  ASSERT_TRUE(s->Point(1)->HasOwnFormat());
  const ChartFillLine& own = s->Point(1)->Format();
  EXPECT_EQ(doc_->palette.GetColour(own.fill.foreColour), 0xCC9933u);
  EXPECT_EQ(own.line.style, 1);
  // 25400 EMU are two points, which is 40 twips.
  EXPECT_EQ(own.line.width, 40);
  EXPECT_EQ(doc_->palette.GetColour(own.line.colour), 0x00FF00u);
  ASSERT_NE(s->Point(0), nullptr);
  EXPECT_FALSE(s->Point(0)->HasOwnFormat());
  EXPECT_EQ(s->Point(2)->Format().fill.kind, kXlsBrushNone);
  EXPECT_EQ(m->Validate(nullptr), 1);
  // Three points for three cached values: the format for index 99999 has not stretched the series.
  EXPECT_EQ(s->PointCount(), 3);
  // Refreshing the points keeps their own formats.
  EXPECT_TRUE(s->Point(1)->HasOwnFormat());
}

TEST_F(XlsxChartTest, ColoursThatDoNotResolveTakeTheAutomaticColour) {
  // Scheme colours without a theme, and a line that gives only its width.
  ChartModel* m = Load("<c:plotArea><c:lineChart>" +
                       FormattedSeries(0, "<c:spPr><a:ln w=\"28575\"><a:solidFill><a:schemeClr val=\"accent1\"/>"
                                          "</a:solidFill></a:ln></c:spPr>") +
                       FormattedSeries(1, "<c:spPr><a:ln w=\"12700\"/></c:spPr>") + "</c:lineChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  for (int32_t i = 0; i < 2; i++) {
    ChartSeries* s = m->plotArea->Series(i);
    ASSERT_NE(s, nullptr);
    // Both series leave the automatic state, the second merely because a line element with a width
    // is present.
    EXPECT_EQ(s->format.line.automatic, 0);
    EXPECT_EQ(s->format.line.style, 1);
    // The colours are compared through the palette, since the file's line and the default may sit
    // at different indices and still look the same. The default depends on the series index, so
    // the two series differ.
    EXPECT_EQ(doc_->palette.GetColour(s->format.line.colour), doc_->palette.GetColour(ChartSeriesDefaultColor(i)));
    // No fill given: it stays automatic.
    EXPECT_EQ(s->format.fill.automatic, 1);
  }
  // 28575 EMU divided by 12700 are 2.25 points, times 20 is 45 twips. The width holds even though
  // the colour beside it could not be resolved.
  EXPECT_EQ(m->plotArea->Series(0)->format.line.width, 45);
  EXPECT_EQ(m->plotArea->Series(1)->format.line.width, 20);
}

TEST_F(XlsxChartTest, SchemeColoursResolveThroughTheTheme) {
  XlsxBuilder b = Book(ChartPart(
      "<c:plotArea><c:barChart>" +
      FormattedSeries(0, "<c:spPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill></c:spPr>") +
      "</c:barChart></c:plotArea>"));
  // The first four entries are the light and dark colours and the accents follow, so accent2 is
  // the sixth entry, C0504D. The theme is added to the builder before writing, which is why this
  // test does not use Load.
  b.Theme({"FFFFFF", "000000", "EEECE1", "1F497D", "4F81BD", "C0504D", "9BBB59", "8064A2", "4BACC6", "F79646",
           "0000FF", "800080"});
  std::string path = b.WriteFile("t.xlsx");
  ASSERT_TRUE(Open(path));
  std::remove(path.c_str());
  XlsxChartFrame* f = Frame();
  ASSERT_NE(f, nullptr);
  ChartSeries* s = f->model->plotArea->Series(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(doc_->palette.GetColour(s->format.fill.foreColour), 0xC0504Du);
  // No line given: the automatic bar outline.
  EXPECT_EQ(s->format.line.automatic, 1);
}

// The group itself ends with a c:marker that has a value, a plain switch with the same element
// name as the series' marker. It must not touch the markers of the four series.
TEST_F(XlsxChartTest, MarkersTakeTheirSymbolSizeAndColours) {
  ChartModel* m = Load(
      "<c:plotArea><c:lineChart>" + FormattedSeries(0, "<c:marker><c:symbol val=\"none\"/></c:marker>") +
      FormattedSeries(1, "<c:marker><c:symbol val=\"square\"/><c:size val=\"7\"/><c:spPr><a:solidFill>"
                         "<a:srgbClr val=\"FF0000\"/></a:solidFill><a:ln><a:noFill/></a:ln></c:spPr></c:marker>") +
      FormattedSeries(2, "<c:marker><c:symbol val=\"auto\"/><c:size val=\"500\"/></c:marker>") +
      FormattedSeries(3, "<c:marker><c:spPr><a:ln><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:ln>"
                         "</c:spPr></c:marker>") +
      "<c:marker val=\"1\"/></c:lineChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  ChartPlotArea* plot = m->plotArea;
  ASSERT_EQ(plot->SeriesCount(), 4);
  const ChartMarker& none = plot->Series(0)->marker;
  EXPECT_EQ(none.automatic, 0);
  EXPECT_EQ(none.type, kMarkerNone);
  const ChartMarker& square = plot->Series(1)->marker;
  EXPECT_EQ(square.automatic, 0);
  EXPECT_EQ(square.type, kMarkerSquare);
  // The size is given in points and held in twips: 7 times 20 is 140.
  EXPECT_EQ(square.size, 140);
  EXPECT_EQ(doc_->palette.GetColour(square.interior), 0xFF0000u);
  // -1 stands for no colour: the marker's outline is switched off in the file.
  EXPECT_EQ(square.border, -1);
  // "auto" with a size out of range: the automatic marker.
  EXPECT_EQ(plot->Series(2)->marker.automatic, 1);
  // Only a border colour: the automatic symbol and fill of series 3.
  const ChartMarker& bordered = plot->Series(3)->marker;
  EXPECT_EQ(bordered.automatic, 0);
  // A marker that gives just one property is no longer automatic, so the symbol and the interior
  // must be filled in with the defaults of its series index, here 3.
  EXPECT_EQ(bordered.type, ChartMarker::DefaultType(3));
  EXPECT_EQ(bordered.interior, ChartMarker::DefaultInterior(3));
  EXPECT_EQ(doc_->palette.GetColour(bordered.border), 0x0000FFu);
}

// Two chart groups and their axes; the first group's (ids 1 and 2) come last.
const char* const kTwoGroupAxes =
    "<c:plotArea><c:lineChart><c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>"
    "<c:lineChart><c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>"
    "<c:catAx><c:axId val=\"3\"/><c:delete val=\"1\"/></c:catAx>"
    "<c:valAx><c:axId val=\"4\"/><c:scaling><c:logBase val=\"10\"/></c:scaling><c:majorGridlines/></c:valAx>"
    "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"maxMin\"/></c:scaling><c:delete val=\"0\"/>"
    "<c:majorTickMark val=\"none\"/><c:minorTickMark val=\"bogus\"/><c:tickLblPos val=\"none\"/></c:catAx>"
    "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/><c:max val=\"50\"/><c:min val=\"5\"/>"
    "</c:scaling><c:majorGridlines><c:spPr><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"FF00FF\"/></a:solidFill>"
    "</a:ln></c:spPr></c:majorGridlines><c:minorGridlines/><c:title><c:tx><c:rich><a:p><a:r><a:t>t</a:t></a:r>"
    "</a:p></c:rich></c:tx></c:title><c:numFmt formatCode=\"0.0%\" sourceLinked=\"0\"/>"
    "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"in\"/><c:tickLblPos val=\"high\"/><c:spPr><a:ln>"
    "<a:noFill/></a:ln></c:spPr></c:valAx></c:plotArea>";

// The first group names axes 1 and 2, but those of the second group come first in the part. Taking
// axes by position would give the model the deleted category axis and the logarithmic scale, so
// they have to be matched by id.
TEST_F(XlsxChartTest, TheFirstGroupsAxesTakeTheirFormats) {
  ChartModel* m = Load(kTwoGroupAxes);
  ASSERT_NE(m, nullptr);
  ChartPlotArea* plot = m->plotArea;
  CategoryAxis* cat = plot->categoryAxis;
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->majorTicks.labelPosition, kTickLabelsNone);
  EXPECT_EQ(cat->majorTicks.kind, kTickNone);
  // The unknown value "bogus" leaves the minor tick marks at none.
  EXPECT_EQ(cat->minorTicks.kind, kTickNone);
  ASSERT_NE(cat->Categories(), nullptr);
  // The orientation "maxMin" turns the axis round; the value axis below has "minMax" and stays as
  // it is.
  EXPECT_TRUE(cat->Categories()->IsReversed());
  EXPECT_FALSE(cat->majorGridlines.HasLine());

  ValueAxis* val = plot->ValueAxisAt(0);
  ASSERT_NE(val, nullptr);
  EXPECT_EQ(val->majorTicks.kind, kTickOutside);
  EXPECT_EQ(val->minorTicks.kind, kTickInside);
  // The file's "high" is held as 2; an axis that says nothing about its labels holds 3, as the
  // next test shows.
  EXPECT_EQ(val->majorTicks.labelPosition, 2);
  EXPECT_EQ(val->majorGridlines.pen.style, 1);
  // 9525 EMU are three quarters of a point, which is 15 twips.
  EXPECT_EQ(val->majorGridlines.pen.width, 15);
  EXPECT_EQ(doc_->palette.GetColour(val->majorGridlines.pen.colour), 0xFF00FFu);
  EXPECT_TRUE(val->minorGridlines.HasLine());
  EXPECT_EQ(val->line.style, kXlsPenNone);
  // sourceLinked 0 means that the axis uses its own number format and not that of the cells, which
  // the label further down relies on.
  EXPECT_EQ(val->formatLinked, 0);
  ValueScale* scale = val->Values();
  ASSERT_NE(scale, nullptr);
  // The other group's logarithmic base does not reach it.
  EXPECT_EQ(scale->logarithmic, 0);
  EXPECT_FALSE(scale->IsReversed());
  // The data range is set before Compute, which works out the bounds. The data runs from 12 to 30,
  // but the file fixes 5 and 50, and those win.
  scale->SetDataRange(12, 30);
  scale->Compute();
  EXPECT_DOUBLE_EQ(scale->minimum, 5);
  EXPECT_DOUBLE_EQ(scale->maximum, 50);
  ASSERT_GT(scale->Count(), 1);
  EngineString label;
  StrEmpty(&label);
  scale->LabelText(0, &label);
  // Label 0 belongs to the minimum, 5, and the format 0.0% multiplies by 100, giving 500.0%.
  EXPECT_EQ(Utf8(&label), "500.0%");
  StrRelease(&label);
}

// The value axis stands before the category axis and neither has an id, so the element name
// decides which is which.
TEST_F(XlsxChartTest, AxesWithoutIdsGoByKindAndAGridlessValueAxisHasNone) {
  ChartModel* m = Load(
      "<c:plotArea><c:barChart/><c:valAx><c:numFmt formatCode=\"0.00\" sourceLinked=\"1\"/>"
      "<c:delete/></c:valAx><c:catAx><c:majorGridlines/></c:catAx></c:plotArea>");
  ASSERT_NE(m, nullptr);
  ValueAxis* val = m->plotArea->ValueAxisAt(0);
  ASSERT_NE(val, nullptr);
  // A c:delete without a value deletes; a linked format stays the cells'.
  EXPECT_EQ(val->majorTicks.labelPosition, kTickLabelsNone);
  EXPECT_EQ(val->formatLinked, 1);
  // A value axis read from the part without c:majorGridlines has none, whereas a chart without any
  // c:valAx keeps the default gridlines. Reading the element must therefore clear them.
  EXPECT_FALSE(val->majorGridlines.HasLine());
  EXPECT_TRUE(m->plotArea->categoryAxis->majorGridlines.HasLine());
  EXPECT_EQ(m->plotArea->categoryAxis->majorTicks.labelPosition, 3);
}

TEST_F(XlsxChartTest, AxisTitlesTakeTheirTextRuns) {
  ChartModel* m = Load(
      "<c:plotArea><c:barChart/><c:catAx><c:title><c:tx><c:rich><a:p><a:r><a:t>Ye</a:t></a:r><a:r><a:t>ar</a:t>"
      "</a:r></a:p><a:p><a:r><a:t>2013</a:t></a:r></a:p></c:rich></c:tx></c:title><c:numFmt formatCode=\"0\"/>"
      "</c:catAx><c:valAx><c:title><c:tx><c:strRef><c:f>S!$A$1</c:f><c:strCache><c:pt idx=\"0\"><c:v>Revenue"
      "</c:v></c:pt></c:strCache></c:strRef></c:tx></c:title></c:valAx></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // Runs join, paragraphs by a space; a cached text serves as well; the
  // elements after the title are still read.
  EXPECT_EQ(Utf8(&m->plotArea->categoryAxis->title), "Year 2013");
  // The number format here has no sourceLinked attribute, and a missing one counts as not linked.
  EXPECT_EQ(m->plotArea->categoryAxis->formatLinked, 0);
  ASSERT_NE(m->plotArea->ValueAxisAt(0), nullptr);
  EXPECT_EQ(Utf8(&m->plotArea->ValueAxisAt(0)->title), "Revenue");
  ChartModel* none = Load("<c:plotArea><c:barChart/><c:catAx/><c:valAx/></c:plotArea>");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(StrIsEmpty(&none->plotArea->categoryAxis->title));
}

// The two axes ask for the same font in different spelling, bold as "1" and as "true". The value
// axis also has a run with a size of its own, 24 points, which must not override the default size
// of the paragraph.
TEST_F(XlsxChartTest, AxisLabelsTakeTheFontOfTheirTextProperties) {
  const std::string part =
      "<c:plotArea><c:barChart/><c:catAx><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"800\" b=\"1\"><a:latin "
      "typeface=\"Arial\"/></a:defRPr></a:pPr></a:p></c:txPr></c:catAx><c:valAx><c:txPr><a:p><a:pPr><a:defRPr "
      "sz=\"800\" b=\"true\"><a:latin typeface=\"Arial\"/></a:defRPr></a:pPr><a:r><a:rPr sz=\"2400\"/></a:r>"
      "</a:p></c:txPr></c:valAx></c:plotArea>";
  ChartModel* m = Load(part);
  ASSERT_NE(m, nullptr);
  int32_t font = m->plotArea->categoryAxis->font;
  // A negative index means that the axis has no font of its own, so this has to hold before the
  // lookup.
  ASSERT_GE(font, 0);
  const XlsFont* f = XlsDocGetFont(doc_, font);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->height, 160);  // 8 points in twips
  EXPECT_EQ(f->bold, 1);
  EXPECT_EQ(Utf8(&f->name), "Arial");
  // The same properties give the same font, also on the next load; an
  // axis without text properties keeps the chart's.
  ASSERT_NE(m->plotArea->ValueAxisAt(0), nullptr);
  // Equal indices, not just equal fonts: the second axis reuses the entry made for the first.
  EXPECT_EQ(m->plotArea->ValueAxisAt(0)->font, font);
  // Copied out as a number because the next Load replaces the document. Both counts are those of a
  // freshly opened workbook, so equal counts and indices show that loading adds the same fonts
  // each time.
  int32_t fonts = doc_->fonts.Count();
  ChartModel* again = Load(part);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->plotArea->categoryAxis->font, font);
  EXPECT_EQ(doc_->fonts.Count(), fonts);
  ChartModel* plain = Load("<c:plotArea><c:barChart/><c:catAx/></c:plotArea>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->plotArea->categoryAxis->font, -1);
}

// A bound given in the file is kept and the other is worked out from the data: with a minimum of
// 20 and data up to 87 the maximum becomes 100. A maximum of -5 lies below data from 3 to 50, so
// the minimum steps under it to -6. On base 2, data up to 60 ends at exponent 6, which is 64. A
// base of 1 and a minimum of "nan" are ignored.
TEST_F(XlsxChartTest, ScalingBoundsAndLogarithmicBases) {
  struct Case {
    const char* scaling;
    double dataLow, dataHigh;
    double minimum, maximum;  // exponents on a logarithmic scale
    bool logarithmic;
  } cases[] = {
      {"<c:min val=\"20\"/>", 25, 87, 20, 100, false},
      {"<c:max val=\"100\"/>", -3, 50, -20, 100, false},
      {"<c:max val=\"-5\"/>", 3, 50, -6, -5, false},
      {"<c:logBase val=\"10\"/><c:min val=\"1\"/><c:max val=\"1000\"/>", 3, 40, 0, 3, true},
      {"<c:logBase val=\"2\"/>", 3, 60, 0, 6, true},
      {"<c:logBase val=\"1\"/><c:min val=\"nan\"/>", 12, 87, 0, 100, false},
  };
  for (const Case& c : cases) {
    ChartModel* m = Load(std::string("<c:plotArea><c:lineChart/><c:catAx/><c:valAx><c:scaling>") + c.scaling +
                         "</c:scaling></c:valAx></c:plotArea>");
    ASSERT_NE(m, nullptr) << c.scaling;
    ValueScale* v = m->plotArea->ValueAxisAt(0)->Values();
    ASSERT_NE(v, nullptr);
    // The base of 1 is the case to watch here: it has no logarithm to divide by, so the scale has
    // to stay linear.
    EXPECT_EQ(v->logarithmic, c.logarithmic ? 1 : 0) << c.scaling;
    v->SetDataRange(c.dataLow, c.dataHigh);
    v->Compute();
    EXPECT_DOUBLE_EQ(v->minimum, c.minimum) << c.scaling;
    EXPECT_DOUBLE_EQ(v->maximum, c.maximum) << c.scaling;
    // There is at least one division even where the bounds leave little room, as with -6 to -5.
    EXPECT_GE(v->divisions, 1) << c.scaling;
  }
}

TEST_F(XlsxChartTest, TheCorpusChartsTakeTheirSeriesColoursAndAxisFormats) {
  // The file belongs to the corpus, so unlike the packages built by the other tests it is not
  // removed after opening.
  PL_CORPUS_FILE_OR_SKIP(path, "xlsx/poi__spreadsheet__123233_charts.xlsx");
  // The charts' references have no caches: they read the data sheets,
  // through the loader the engine installs at start-up.
  SheetInstallChartLoader();
  ASSERT_TRUE(Open(path));
  int32_t status = 0;
  ASSERT_TRUE(XlsxLoadSheet(doc_, 0, &status));
  XlsSheet* s = doc_->sheets.At(0);
  // Frame would stop at the first chart, so the models of the whole sheet are gathered here in
  // drawing order.
  std::vector<ChartModel*> models;
  for (int32_t i = 0; i < s->drawings.Count(); i++)
    if (auto* f = dynamic_cast<XlsxChartFrame*>(static_cast<SheetDrawingObject*>(s->drawings.At(i))))
      models.push_back(f->model);
  // An ASSERT, because the code below indexes the list and would otherwise run past its end.
  ASSERT_EQ(models.size(), 4u);
  // The column chart: five coloured series without outlines, a dollar
  // format on the value axis, no tick marks on either axis.
  const uint32_t kColours[5] = {0x333399, 0xCC9933, 0x993333, 0xCCCC00, 0x336633};
  // The column chart is the first in drawing order; the pie and the line chart are looked up by
  // type further down.
  ChartPlotArea* bars = models[0]->plotArea;
  ASSERT_EQ(bars->SeriesCount(), 5);
  for (int32_t i = 0; i < 5; i++) {
    EXPECT_EQ(doc_->palette.GetColour(bars->Series(i)->format.fill.foreColour), kColours[i]) << i;
    EXPECT_EQ(bars->Series(i)->format.line.style, kXlsPenNone) << i;
  }
  // Not linked, so the axis shows the dollar format of the chart part instead of the formats of
  // the cells.
  EXPECT_EQ(bars->ValueAxisAt(0)->formatLinked, 0);
  EXPECT_EQ(bars->ValueAxisAt(0)->majorTicks.kind, kTickNone);
  EXPECT_EQ(bars->categoryAxis->majorTicks.kind, kTickNone);
  EXPECT_EQ(doc_->palette.GetColour(bars->ValueAxisAt(0)->majorGridlines.pen.colour), 0xCCCCCCu);
  // Every legend takes its own 8 points of Arial, not the workbook's 10.
  for (ChartModel* m : models) {
    ASSERT_NE(m->legend, nullptr);
    const XlsFont* legendFont = XlsDocGetFont(doc_, m->legend->part.TextFont());
    ASSERT_NE(legendFont, nullptr);
    EXPECT_EQ(legendFont->height, 160);
    EXPECT_EQ(Utf8(&legendFont->name), "Arial");
  }
  // The pie: the same colours point by point.
  ChartModel* pie = nullptr;
  ChartModel* line = nullptr;
  // The sheet has four charts, and picking by type keeps the checks below independent of where the
  // pie and the line chart stand.
  for (ChartModel* m : models) {
    if (m->ChartType() == kChartPie) pie = m;
    if (m->ChartType() == kChartLine) line = m;
  }
  ASSERT_NE(pie, nullptr);
  // The pie has no cached values, so its points are there to be checked once Validate has read the
  // cells.
  ASSERT_EQ(pie->Validate(nullptr), 1);
  ChartSeries* slices = pie->plotArea->Series(0);
  ASSERT_NE(slices, nullptr);
  for (int32_t i = 0; i < 5; i++) {
    // The colours belong to the single points here and not to the series, so each point must exist
    // before its format is asked for.
    ASSERT_NE(slices->Point(i), nullptr) << i;
    EXPECT_EQ(doc_->palette.GetColour(slices->Point(i)->Format().fill.foreColour), kColours[i]) << i;
  }
  // The line chart: lines without markers.
  ASSERT_NE(line, nullptr);
  ASSERT_GE(line->plotArea->SeriesCount(), 1);
  EXPECT_EQ(line->plotArea->Series(0)->marker.automatic, 0);
  EXPECT_EQ(line->plotArea->Series(0)->marker.type, kMarkerNone);
  EXPECT_EQ(line->plotArea->Series(0)->format.line.automatic, 0);
}

TEST_F(XlsxChartTest, TheCorpusSampleWithThreeChartsReadsTheirSeries) {
  PL_CORPUS_FILE_OR_SKIP(path, "xlsx/poi__spreadsheet__WithThreeCharts.xlsx");
  ASSERT_TRUE(Open(path));
  // Sheet 2 holds a line chart and a pie; sheet 3 an area chart.
  int32_t status = 0;
  // Sheets count from 0, so index 1 is sheet 2. The area chart on sheet 3 is not loaded, which is
  // why two models are expected and not three.
  ASSERT_TRUE(XlsxLoadSheet(doc_, 1, &status));
  XlsSheet* s = doc_->sheets.At(1);
  std::vector<ChartModel*> models;
  for (int32_t i = 0; i < s->drawings.Count(); i++)
    if (auto* f = dynamic_cast<XlsxChartFrame*>(static_cast<SheetDrawingObject*>(s->drawings.At(i))))
      models.push_back(f->model);
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0]->ChartType(), kChartLine);
  EXPECT_EQ(models[0]->plotArea->SeriesCount(), 2);
  EXPECT_EQ(Utf8(&models[0]->plotArea->Series(1)->nameText), "2nd Column");
  EXPECT_EQ(models[0]->legend->shown, 1);
  EXPECT_EQ(models[0]->Validate(nullptr), 1);
  // The longest series of the line chart has six values.
  EXPECT_EQ(models[0]->MaxValueCount(), 6);
  EXPECT_EQ(models[1]->ChartType(), kChartPie);
  EXPECT_EQ(models[1]->plotArea->varyColors, 1);
  EXPECT_EQ(models[1]->Validate(nullptr), 1);
  EXPECT_EQ(models[1]->plotArea->Series(0)->explosion, 25);
  // Points count from 0 as well, so this is the fourth slice.
  ChartPoint* p = models[1]->plotArea->Series(0)->Point(3);
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->Value(), 9.0);
}

}  // namespace
