// The charts of .xlsx drawings: graphic frames become chart frames whose
// models read their chart parts (chart types, grouping, overlap, varied
// colours, legend, plot-area formats, series order, names and caches), on
// small packages and on the corpus sample with three charts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_series_data.h"
#include "charts/model/chart_shape_forward.h"
#include "sheet/model/sheet_drawing.h"
#include "sheet/model/wide_text.h"
#include "sheet/model/xls_sheet.h"
#include "sheet/sheet_chart_loader.h"
#include "sheet/xlsx/xlsx_chart.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "support/xlsx_builder.h"

namespace {

// Smallest styles part the tests need: one font. Both the worksheet books and the chart-sheet book
// use it.
const char* const kStyles = "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>";
// Rel appends the bare type to this prefix, so the trailing slash has to stay: "chart" gives a
// type ending in relationships/chart.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Wraps ready-made Relationship elements. The entries are pasted in as they are, so they must
// already be well-formed XML.
std::string Rels(const std::string& entries) {
  return "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         entries + "</Relationships>";
}

// The id must equal the r:id used in the part that owns the relationships. The target is relative
// to that part's folder: "../charts/chart1.xml" from xl/drawings means xl/charts/chart1.xml.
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

// Declares the c and a prefixes on the root, so the fragments in the tests can use both without
// declaring them.
std::string ChartPart(const std::string& chart) {
  return "<?xml version=\"1.0\"?><c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>" +
         chart + "</c:chart></c:chartSpace>";
}

// The order value also serves as c:idx. Every series refers to the same cells, which are empty in
// Book's Sheet1, so names and numbers can come only from the caches. The values text must bring
// its own c:ptCount, as Points does.
std::string Series(int order, const std::string& name, const std::string& values) {
  return "<c:ser><c:idx val=\"" + std::to_string(order) + "\"/><c:order val=\"" + std::to_string(order) +
         "\"/><c:tx><c:strRef><c:f>Sheet1!$A$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>" + name +
         "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:val><c:numRef><c:f>Sheet1!$B$1:$B$3</c:f><c:numCache>" +
         values + "</c:numCache></c:numRef></c:val></c:ser>";
}

// Gives a cache without gaps: {"1", "2"} becomes ptCount 2 with points 0 and 1. A cache with
// missing points has to be written by hand, as the series-order test does.
std::string Points(std::initializer_list<const char*> values) {
  std::string out = "<c:ptCount val=\"" + std::to_string(values.size()) + "\"/>";
  int i = 0;
  for (const char* v : values) out += "<c:pt idx=\"" + std::to_string(i++) + "\"><c:v>" + v + "</c:v></c:pt>";
  return out;
}

// Narrows each character to one char without any encoding step, so the result holds for ASCII
// text, which is all that these tests compare.
std::string Utf8(const EngineString* s) {
  std::string out;
  for (int32_t i = 0; i < StrLength(s); i++) out += char(StrCharAt(s, uint32_t(i)));
  return out;
}

// Keeps one open document at a time. Frames and models handed out are found inside that document,
// so they must not be used after the next Open or Load, which begins by destroying it.
class XlsxChartTest : public ::testing::Test {
 protected:
  void TearDown() override { Close(); }
  // Runs at the start of Open and again after each test. Setting doc_ to null makes a repeated
  // call do nothing more than clear the global.
  void Close() {
    if (doc_) {
      // XlsxDocumentDestroy pairs with XlsxDocumentInit and needs the object still allocated, so
      // it comes before delete.
      XlsxDocumentDestroy(doc_);
      delete doc_;
      doc_ = nullptr;
    }
    // Stands outside the test of doc_ so that the global is cleared in either case and never
    // outlives the document it pointed to.
    g_CurrentXlsDocument = nullptr;
  }

  // A sheet whose drawing holds one chart frame; its part as given.
  static XlsxBuilder Book(const std::string& chartPart) {
    XlsxBuilder b;
    // The reader has to follow a chain of ids: rId1 in the sheet leads to the drawing, and rId3 in
    // the drawing leads to the chart part. Changing an id in one place breaks the chain.
    b.Sheet("Sheet1", "<sheetData/><drawing r:id=\"rId1\"/>").Styles(kStyles);
    b.Item("xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
    b.Item("xl/drawings/drawing1.xml", kDrawing);
    b.Item("xl/drawings/_rels/drawing1.xml.rels", Rels(Rel("rId3", "chart", "../charts/chart1.xml")));
    // With an empty chartPart the relationship rId3 still exists but its target does not, which is
    // the missing-part case.
    if (!chartPart.empty()) b.Item("xl/charts/chart1.xml", chartPart);
    return b;
  }

  // False means that the package did not open or the workbook did not read. The new document stays
  // in doc_ even then, and the next Close frees it.
  bool Open(const std::string& path) {
    Close();
    doc_ = new XlsxDocument;
    XlsxDocumentInit(doc_, 1);
    if (!doc_->package.Open(path.c_str())) return false;
    // Set before the workbook is read, so the global already names this document during reading.
    // It stays null when the package fails to open.
    g_CurrentXlsDocument = doc_;
    return XlsxReadWorkbook(doc_) == 1;
  }

  // The chart frame of sheet n (first one), or null.
  XlsxChartFrame* Frame(int32_t n = 0) {
    // The index counts from 0. Drawings are looked at only after XlsxLoadSheet has succeeded; the
    // status it writes is not examined here.
    int32_t status = 0;
    if (!XlsxLoadSheet(doc_, n, &status)) return nullptr;
    XlsSheet* s = doc_->sheets.At(n);
    // A null sheet ends the loop at once and gives null. Each entry is first cast to the drawing
    // base class, which dynamic_cast needs to tell chart frames from other drawings.
    for (int32_t i = 0; s && i < s->drawings.Count(); i++)
      if (auto* f = dynamic_cast<XlsxChartFrame*>(static_cast<SheetDrawingObject*>(s->drawings.At(i)))) return f;
    return nullptr;
  }

  // Takes the inside of c:chart and goes the whole way: build, write, open, load the first sheet,
  // find its frame. Null means that the workbook did not open or has no chart frame.
  ChartModel* Load(const std::string& chart) {
    std::string path = Book(ChartPart(chart)).WriteFile("c.xlsx");
    bool ok = Open(path);
    // Removed before the result is checked, so a failed open leaves no file behind. The sheet is
    // loaded only after this, so loading must not need to open the path again.
    std::remove(path.c_str());
    if (!ok) return nullptr;
    XlsxChartFrame* f = Frame();
    frame_ = f;
    return f ? f->model : nullptr;
  }

  // Owned by the fixture: created in Open, freed in Close.
  XlsxDocument* doc_ = nullptr;
  // Borrowed from the open document and set by Load, for tests that need the series data beside
  // the model. Tests that call Open themselves use the result of Frame instead.
  XlsxChartFrame* frame_ = nullptr;
};

TEST_F(XlsxChartTest, ChartGroupsGiveTheChartType) {
  // The order of elements matters. A second group makes the chart a combination, but a c:barDir
  // read after that sets the type outright. So line followed by bar with "col" ends as a column
  // chart, while the reverse order ends as a combination.
  struct Case {
    const char* groups;
    int16_t type;
  } cases[] = {
      {"<c:barChart><c:barDir val=\"bar\"/></c:barChart>", kChartBar},
      {"<c:barChart><c:barDir val=\"col\"/></c:barChart>", kChartColumn},
      {"<c:lineChart/><c:barChart/>", kChartCombination},
      {"<c:barChart><c:barDir val=\"col\"/></c:barChart><c:lineChart/>", kChartCombination},
      {"<c:lineChart/><c:barChart><c:barDir val=\"col\"/></c:barChart>", kChartColumn},
      {"<c:scatterChart/>", kChartLine},
      {"<c:pie3DChart/>", kChartPie},
      {"<c:doughnutChart/>", kChartDoughnut},
      {"<c:area3DChart/>", kChartArea},
      {"<c:bubbleChart/>", kChartBubble},
  };
  for (const Case& c : cases) {
    // Each Load destroys the document of the previous round, so m is good for one round only. The
    // value axis after the groups must not alter the type.
    ChartModel* m = Load(std::string("<c:plotArea><c:layout/>") + c.groups + "<c:valAx/></c:plotArea>");
    ASSERT_NE(m, nullptr) << c.groups;
    EXPECT_EQ(m->ChartType(), c.type) << c.groups;
  }
}

TEST_F(XlsxChartTest, GroupSettingsReachThePlotArea) {
  ChartModel* m = Load(
      "<c:plotArea><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"percentStacked\"/><c:varyColors "
      "val=\"TRUE\"/><c:gapWidth val=\"30\"/><c:overlap val=\"100\"/></c:barChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // The one value percentStacked sets both flags, stacked and percent.
  EXPECT_EQ(m->plotArea->stacked, 1);
  EXPECT_EQ(m->plotArea->percent, 1);
  // The upper-case "TRUE" counts as true, as "1" would.
  EXPECT_EQ(m->plotArea->varyColors, 1);
  // The model keeps overlap with the opposite sign: 100 in the part becomes -100.
  EXPECT_EQ(m->plotArea->overlap, -100);
  // Gap width is not read.
  EXPECT_EQ(m->plotArea->gap, 100);
}

TEST_F(XlsxChartTest, StandardGroupingLeavesStackingAsItWas) {
  ChartModel* m = Load(
      "<c:plotArea><c:barChart><c:grouping val=\"stacked\"/><c:grouping val=\"standard\"/><c:varyColors "
      "val=\"0\"/><c:overlap other=\"5\"/></c:barChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // The later "standard" does not undo the earlier "stacked"; it leaves both flags alone.
  EXPECT_EQ(m->plotArea->stacked, 1);
  EXPECT_EQ(m->plotArea->percent, 0);
  EXPECT_EQ(m->plotArea->varyColors, 0);
  // The c:overlap element here has no val attribute, so the overlap stays at 0.
  EXPECT_EQ(m->plotArea->overlap, 0);
}

TEST_F(XlsxChartTest, ALegendIsShownWhereItsPositionSays) {
  ChartModel* m = Load("<c:plotArea><c:lineChart/></c:plotArea><c:legend><c:legendPos val=\"tr\"/>"
                       "<c:legendPos val=\"x\"/></c:legend>");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->legend->shown, 1);
  // "tr" gives the corner position, and the unknown "x" after it does not replace it.
  EXPECT_EQ(m->legend->position, kLegendCorner);
  // Without shape properties: neither fill nor border.
  EXPECT_EQ(m->legend->part.format.fill.kind, kXlsBrushNone);
  EXPECT_EQ(m->legend->part.format.line.style, kXlsPenNone);
}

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
  // The part names no axis, yet the model has a value axis whose major gridlines are drawn.
  ASSERT_NE(m->plotArea->ValueAxisAt(0), nullptr);
  EXPECT_EQ(m->plotArea->ValueAxisAt(0)->majorGridlines.pen.style, 1);
}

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
  // The format holds a palette index, not a colour, so the colour is looked up in the palette of
  // the document that is still open.
  EXPECT_EQ(doc_->palette.GetColour(plot.fill.foreColour), 0x102030u);
  EXPECT_EQ(plot.line.style, kXlsPenNone);
  const ChartLegend* legend = m->legend;
  EXPECT_EQ(legend->position, kLegendBottom);
  // Shape properties that give only a line leave the legend without a fill.
  EXPECT_EQ(legend->part.format.fill.kind, kXlsBrushNone);
  EXPECT_EQ(legend->part.format.line.style, 1);
  // 12700 EMU are one point, and the width is kept in twentieths of a point: 20.
  EXPECT_EQ(legend->part.format.line.width, 20);
  EXPECT_EQ(doc_->palette.GetColour(legend->part.format.line.colour), 0xFF0000u);
  // A manual layout in 1/4000 of the chart: fractions past 1 are held at 1.
  EXPECT_FALSE(legend->part.position.PositionAutomatic());
  // 0.25 of 4000 is 1000, 0.5 gives 2000 and 0.125 gives 500. The height of 7 is held at 1 and so
  // gives 4000.
  EXPECT_EQ(legend->part.position.left, 1000);
  EXPECT_EQ(legend->part.position.top, 2000);
  EXPECT_EQ(legend->part.position.width, 500);
  EXPECT_EQ(legend->part.position.height, 4000);
}

TEST_F(XlsxChartTest, OrderPlacesTheSeriesAndCachesBecomeTexts) {
  // The series stand in the part with orders 2, 0, 1, so position in the file and position in the
  // plot area differ for each of them.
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
  // The frame's own list has to run in the same order as the plot area's series.
  ASSERT_EQ(frame_->seriesList.Count(), 3);
  ChartSeriesData* first = frame_->SeriesData(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->literal, 1);
  ChartDataRef* values = first->Result(kRoleValues);
  ASSERT_NE(values, nullptr);
  // ptCount 3 with two points: two cached texts.
  EXPECT_EQ(values->LiteralCount(), 2);
  EXPECT_EQ(values->type, kCellNumber);
  // Entry 2 is "third" with two points. In file order it would be "second" with one, so this count
  // shows that the data moved along with its series.
  EXPECT_EQ(frame_->SeriesData(2)->Result(kRoleValues)->LiteralCount(), 2);
  EXPECT_EQ(m->Validate(nullptr), 1);
  // The series have 2, 1 and 2 cached points. The ptCount of 3 does not raise the maximum.
  EXPECT_EQ(m->MaxValueCount(), 2);
}

TEST_F(XlsxChartTest, ANameGivenOnlyByReferenceStaysEmpty) {
  // The series also holds texts in places that must not count: a data label with its own c:tx,
  // which must not become the series name, and an xVal point, which must not change the two
  // categories or the two values.
  ChartModel* m = Load(
      "<c:plotArea><c:lineChart><c:ser><c:order val=\"0\"/><c:tx><c:strRef><c:f>Sheet1!$A$1</c:f></c:strRef></c:tx>"
      "<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$3</c:f><c:strCache><c:pt idx=\"0\"><c:v>a</c:v></c:pt><c:pt "
      "idx=\"1\"><c:v>b</c:v></c:pt></c:strCache></c:strRef></c:cat><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v>"
      "</c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt></c:numLit></c:val><c:dLbls><c:dLbl><c:tx><c:strRef><c:strCache>"
      "<c:pt idx=\"0\"><c:v>label</c:v></c:pt></c:strCache></c:strRef></c:tx></c:dLbl></c:dLbls><c:xVal>"
      "<c:numLit><c:pt idx=\"0\"><c:v>9</c:v></c:pt></c:numLit></c:xVal></c:ser></c:lineChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->plotArea->SeriesCount(), 1);
  EXPECT_EQ(StrLength(&m->plotArea->Series(0)->nameText), 0);
  ChartSeriesData* d = frame_->SeriesData(0);
  ASSERT_NE(d, nullptr);
  ChartDataRef* categories = d->Result(kRoleCategories);
  EXPECT_EQ(categories->type, kCellString);
  EXPECT_EQ(categories->LiteralCount(), 2);
  EXPECT_EQ(d->Result(kRoleValues)->LiteralCount(), 2);
}

TEST_F(XlsxChartTest, SeriesWithoutOrderOrWithHugeOrdersStayBounded) {
  // Four awkward orders: none at all, the largest 32-bit value, a negative one, and one given
  // twice. Used directly as a position, 2147483647 would call for a list of two thousand million
  // entries.
  std::string series;
  series += "<c:ser><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numLit></c:val></c:ser>";
  series += "<c:ser><c:order val=\"2147483647\"/><c:val><c:numLit><c:pt idx=\"0\"><c:v>2</c:v></c:pt></c:numLit>"
            "</c:val></c:ser>";
  series += "<c:ser><c:order val=\"-7\"/></c:ser>";
  series += "<c:ser><c:order val=\"0\"/><c:order val=\"5\"/></c:ser>";
  ChartModel* m = Load("<c:plotArea><c:lineChart>" + series + "</c:lineChart></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // Every series kept once, renumbered without gaps, each with its data.
  EXPECT_EQ(m->plotArea->SeriesCount(), 4);
  // The ordered list may have more entries than there are series, so only a lower bound is
  // checked.
  EXPECT_EQ(m->plotArea->ordered.Count() >= 4, true);
  EXPECT_EQ(frame_->seriesList.Count(), 4);
  for (int32_t i = 0; i < 4; i++) {
    ASSERT_NE(m->plotArea->Series(i), nullptr);
    EXPECT_EQ(m->plotArea->Series(i)->index, i);
  }
}

TEST_F(XlsxChartTest, AMissingOrBrokenChartPartLeavesAnEmptyChart) {
  // The empty string makes Book leave the chart part out. The other text breaks off inside a
  // point, after a series has already begun.
  for (const std::string& part : {std::string(), std::string("<c:chartSpace><c:chart><c:plotArea><c:barChart><c:ser>"
                                                              "<c:order val=\"0\"/><c:val><c:numCache><c:pt>")}) {
    std::string path = Book(part).WriteFile("m.xlsx");
    // A bad chart part must not stop the workbook from opening; only the chart itself comes out
    // empty.
    ASSERT_TRUE(Open(path));
    std::remove(path.c_str());
    XlsxChartFrame* f = Frame();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->model, nullptr);
    EXPECT_EQ(f->model->Validate(nullptr), 0);
  }
}

TEST_F(XlsxChartTest, ReferencesWithoutCachesReadTheCellsOfHiddenSheets) {
  // Neither series has a cache, so values and name can come only from cells. The quotes in the
  // references are needed because the sheet name contains a space.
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
  ASSERT_EQ(m->Validate(nullptr), 1);
  // A1:A3 gives three values, and the series on the unknown sheet adds none.
  EXPECT_EQ(m->MaxValueCount(), 3);
  ChartSeries* first = m->plotArea->Series(0);
  // Points count from 0, so point 2 is cell A3 with the value 6.
  ASSERT_NE(first->Point(2), nullptr);
  EXPECT_DOUBLE_EQ(first->Point(2)->Value(), 6.0);
  EngineString name;
  // The string is made empty before NameText fills it and released after its last use. Unlike the
  // nameText field read in other tests, this call gives the name found in cell B1.
  StrEmpty(&name);
  first->NameText(&name);
  EXPECT_EQ(Utf8(&name), "Sales");
  StrRelease(&name);
  // A sheet the workbook does not have gives no values.
  EXPECT_EQ(m->plotArea->Series(1)->PointCount(), 0);
}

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
  EXPECT_EQ(f->anchor.firstColumn, 1);
  // The drawing ends at column 7; on a chart sheet the frame reaches 8 instead.
  EXPECT_EQ(f->anchor.lastColumn, 8);
  // The drawing ends at row 15 with offset 0, which is the top edge of that row, so the last row
  // covered is 14.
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
  // Runs within a paragraph join directly, "Sales " and "2009", while a new paragraph adds one
  // space. The axis title must not find its way into this text.
  EXPECT_EQ(Utf8(&m->title->text), "Sales 2009 by region");
  // This Load destroys the first document, so m must not be used from here on.
  ChartModel* none = Load("<c:autoTitleDeleted val=\"1\"/><c:plotArea><c:lineChart/></c:plotArea>");
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->title->IsPresent());
}

TEST_F(XlsxChartTest, TheFrameForwardsValuesUnchanged) {
  ChartModel* m = Load("<c:plotArea><c:pieChart/></c:plotArea>");
  ASSERT_NE(m, nullptr);
  // The second argument comes back as given, with a frame or with null, and the third has no
  // effect on it.
  EXPECT_EQ(ChartShapeForwardOp(frame_, 0x5A5A, 7), 0x5A5A);
  EXPECT_EQ(ChartShapeForwardOp(nullptr, -3, 0), -3);
}

TEST_F(XlsxChartTest, TheCorpusSampleWithThreeChartsReadsTheirSeries) {
  const std::string path = std::string(PL_CORPUS_DIR) + "/xlsx/poi__spreadsheet__WithThreeCharts.xlsx";
  if (!std::fopen(path.c_str(), "rb")) GTEST_SKIP() << "no corpus at " << path;
  // Opened directly and not removed afterwards, because the sample is a lasting file and not one
  // built by the test.
  ASSERT_TRUE(Open(path));
  // Sheet 2 holds a line chart and a pie; sheet 3 an area chart.
  int32_t status = 0;
  ASSERT_TRUE(XlsxLoadSheet(doc_, 1, &status));
  XlsSheet* s = doc_->sheets.At(1);
  std::vector<ChartModel*> models;
  // Frame would stop at the first chart, so the frames are gathered here in the order of the
  // drawing list.
  for (int32_t i = 0; i < s->drawings.Count(); i++)
    if (auto* f = dynamic_cast<XlsxChartFrame*>(static_cast<SheetDrawingObject*>(s->drawings.At(i))))
      models.push_back(f->model);
  // An ASSERT, because the checks below index both models.
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0]->ChartType(), kChartLine);
  EXPECT_EQ(models[0]->plotArea->SeriesCount(), 2);
  EXPECT_EQ(Utf8(&models[0]->plotArea->Series(1)->nameText), "2nd Column");
  EXPECT_EQ(models[0]->legend->shown, 1);
  EXPECT_EQ(models[0]->Validate(nullptr), 1);
  EXPECT_EQ(models[0]->MaxValueCount(), 6);
  EXPECT_EQ(models[1]->ChartType(), kChartPie);
  EXPECT_EQ(models[1]->plotArea->varyColors, 1);
  EXPECT_EQ(models[1]->Validate(nullptr), 1);
  // The pie's fourth point, counting from 0.
  ChartPoint* p = models[1]->plotArea->Series(0)->Point(3);
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->Value(), 9.0);
}

}  // namespace
