// The drawing parts of .xlsx sheets on small packages: anchors and their
// markers, shapes with fills, lines, arrowheads and text, pictures, groups,
// chart sheets, and bad input (markers out of range, huge extents, missing
// parts, groups nested past the handler stack).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pagemodel/core/line_ends.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_drawings.h"
#include "sheet/xlsx/xlsx_drawing.h"
#include "sheet/xlsx/xlsx_sheet.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "support/tiny_gif.h"
#include "support/xlsx_builder.h"

namespace {

// A style sheet of one 11-point font is all the sheets here need; the fonts that text runs point
// at come from the drawing text itself.
const char* const kStyles = "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>";
// Rel appends the bare type name to this prefix, so "drawing" or "image" becomes the full
// relationship type.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The entries are pasted in as they are, without escaping, so they must already be markup,
// normally the output of one or more Rel calls joined together.
std::string Rels(const std::string& entries) {
  return "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         entries + "</Relationships>";
}

// The target is relative to the folder of the part that owns the relationships: from a sheet in
// xl/worksheets, "../drawings/drawing1.xml" leads to xl/drawings/drawing1.xml.
std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"/>";
}

// Only the prefixes xdr, a and r are declared here. Markup that uses another one, as Alternates
// does with mc, has to declare it on its own element.
std::string Drawing(const std::string& anchors) {
  return "<?xml version=\"1.0\"?><xdr:wsDr "
         "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
         anchors + "</xdr:wsDr>";
}

// Columns and rows count from zero and the offsets are in EMU, 635 to a twip. Numbers are written
// without a range check, which lets a test put negative or huge values into the part.
std::string Marker(const char* name, long col, long colOff, long row, long rowOff) {
  return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>" +
         std::to_string(colOff) + "</xdr:colOff><xdr:row>" + std::to_string(row) + "</xdr:row><xdr:rowOff>" +
         std::to_string(rowOff) + "</xdr:rowOff></xdr:" + name + ">";
}

// The default markers run from column 1, row 1 to column 3, row 5, that is from B2 to D6; tests
// that don't care about placement rely on them.
std::string TwoCell(const std::string& shape, long c1 = 1, long c1Off = 0, long r1 = 1, long r1Off = 0, long c2 = 3,
                    long c2Off = 0, long r2 = 5, long r2Off = 0) {
  return "<xdr:twoCellAnchor>" + Marker("from", c1, c1Off, r1, r1Off) + Marker("to", c2, c2Off, r2, r2Off) + shape +
         "<xdr:clientData/></xdr:twoCellAnchor>";
}

// An sp with its xfrm, a preset and the rest of its shape properties.
std::string Sp(const std::string& props, const std::string& more = "", const char* preset = "rect") {
  // The properties follow the geometry inside spPr, so they can hold a fill and then a line. What
  // comes after spPr, a text body or a style, goes into the second argument. The rectangle spans
  // 100 to 1100 across and 200 to 2200 down, in EMU.
  return std::string("<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"s\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>"
                     "<a:xfrm><a:off x=\"100\" y=\"200\"/><a:ext cx=\"1000\" cy=\"2000\"/></a:xfrm><a:prstGeom prst=\"") +
         preset + "\"><a:avLst/></a:prstGeom>" + props + "</xdr:spPr>" + more + "</xdr:sp>";
}

// The second argument continues the open rPr start tag: further attributes first, then the ">"
// that ends the tag, then any child elements. A run without properties therefore passes ">" alone.
std::string TextRun(const std::string& text, const std::string& props = "") {
  return "<a:r><a:rPr lang=\"en\"" + props + "</a:rPr><a:t>" + text + "</a:t></a:r>";
}

// The argument lands after the font scheme, where a theme's format scheme belongs; an empty string
// leaves the theme with colours and fonts only. Tests compare against these values, such as
// accent1 as 4F81BD, accent2 as C0504D and Calibri as the minor font.
std::string ThemeXml(const std::string& formats) {
  return "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "name=\"T\"><a:themeElements><a:clrScheme name=\"C\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
         "<a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2>"
         "<a:srgbClr val=\"EEECE1\"/></a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2>"
         "<a:srgbClr val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4>"
         "<a:srgbClr val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6>"
         "<a:srgbClr val=\"F79646\"/></a:accent6><a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink>"
         "<a:srgbClr val=\"800080\"/></a:folHlink></a:clrScheme><a:fontScheme name=\"F\"><a:majorFont>"
         "<a:latin typeface=\"Cambria\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont>"
         "</a:fontScheme>" +
         formats + "</a:themeElements></a:theme>";
}

// Each test builds a package, loads its first sheet through Load and inspects the model. The
// sheet, its objects and its fonts are reached through doc_, so their pointers are good only until
// TearDown destroys it. Load initialises doc_ without destroying an earlier one, so a test calls
// it once.
class XlsxDrawingTest : public ::testing::Test {
 protected:
  // The document is destroyed only if Load got as far as initialising it. The global is cleared in
  // either case, because doc_ goes away with the fixture and the pointer would dangle into the
  // next test.
  void TearDown() override {
    if (open_) XlsxDocumentDestroy(&doc_);
    g_CurrentXlsDocument = nullptr;
  }

  // A workbook of one sheet whose one drawing part holds the anchors; the
  // drawing part's relationships and further items as given.
  XlsxBuilder Book(const std::string& anchors, const std::string& drawingRels = "") {
    // The sheet's drawing element, the sheet's relationship and the drawing part are tied together
    // by the id rId1 and the part name, so changing one means changing the others. The builder is
    // returned by value and can take more items, such as a theme or a picture, before Load writes
    // it.
    XlsxBuilder b;
    b.Sheet("S", "<sheetData/><drawing r:id=\"rId1\"/>").Styles(kStyles);
    b.Item("xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
    b.Item("xl/drawings/drawing1.xml", Drawing(anchors));
    // Without relationships the drawing gets no relationships part at all, rather than an empty
    // one.
    if (!drawingRels.empty()) b.Item("xl/drawings/_rels/drawing1.xml.rels", Rels(drawingRels));
    return b;
  }

  // Returns null when the package does not open, the workbook cannot be read or the sheet does not
  // load, so tests assert on the result before using it.
  XlsSheet* Load(const XlsxBuilder& b) {
    XlsxDocumentInit(&doc_, 1);
    // Set straight after the initialisation, so that TearDown also cleans up when one of the steps
    // below fails and returns early.
    open_ = true;
    std::string path = b.WriteFile("d.xlsx");
    bool opened = doc_.package.Open(path.c_str());
    // The file is removed before the result of opening is looked at, so a failed open leaves
    // nothing behind either.
    std::remove(path.c_str());
    if (!opened) return nullptr;
    // The global points at this document while the workbook and sheet are read and stays so for
    // calls the test makes afterwards, such as XlsAnchorToRect.
    g_CurrentXlsDocument = &doc_;
    if (!XlsxReadWorkbook(&doc_)) return nullptr;
    int32_t status = 0;
    // Only the return value decides here; the status the loader writes is not looked at.
    if (!XlsxLoadSheet(&doc_, 0, &status)) return nullptr;
    return doc_.sheets.At(0);
  }

  // The drawing list hands out untyped pointers, hence the cast. A null sheet gives null, but most
  // tests have already asserted the sheet and the count.
  static SheetDrawingObject* Object(XlsSheet* s, int32_t i) {
    return s ? static_cast<SheetDrawingObject*>(s->drawings.At(i)) : nullptr;
  }
  // Fonts, brushes and pens hold an index into the document's palette, not a colour. This turns
  // the index into 0xRRGGBB, so expectations can be written as the hex values in the markup.
  uint32_t Colour(int32_t index) { return doc_.palette.GetColour(index); }
  // Each character is cut down to one byte, which suits the ASCII texts used here and nothing
  // wider.
  std::string Text(const SheetDrawingObject* o) {
    std::string out;
    for (int32_t i = 0; i < StrLength(&o->text); i++) out += char(StrCharAt(&o->text, uint32_t(i)));
    return out;
  }
  // A run is four bytes: the font index in the first two, the start position in the last two, low
  // byte first. Run 1 thus has its font in bytes 4 and 5 and its start in bytes 6 and 7.
  static int32_t RunFont(const SheetDrawingObject* o, int32_t k) {
    return o->runs->data[4 * k] | o->runs->data[4 * k + 1] << 8;
  }
  static int32_t RunStart(const SheetDrawingObject* o, int32_t k) {
    return o->runs->data[4 * k + 2] | o->runs->data[4 * k + 3] << 8;
  }

  XlsxDocument doc_;
  bool open_ = false;
};

TEST_F(XlsxDrawingTest, TwoCellAnchorKeepsItsMarkersInTwips) {
  // The row offset of 190500 EMU is 300 twips at 635 EMU each; column and row numbers pass through
  // unchanged.
  XlsSheet* s = Load(Book(TwoCell(Sp("<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"), 1, 0, 2, 190500, 4, 0,
                                  10, 0)));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 1);
  SheetDrawingObject* o = Object(s, 0);
  EXPECT_EQ(o->ShapeType(), 1);
  EXPECT_EQ(o->offsetsInTwips, 1);
  EXPECT_EQ(o->anchor.firstColumn, 1);
  EXPECT_EQ(o->anchor.firstRow, 2);
  EXPECT_EQ(o->anchor.firstRowOffset, 300);
  EXPECT_EQ(o->anchor.lastColumn, 4);
  EXPECT_EQ(o->anchor.lastRow, 10);
  EXPECT_EQ(o->anchor.lastRowOffset, 0);
  // The shape's own rectangle, in EMU, for placement inside a group.
  EXPECT_EQ(o->childRect[0], 100);
  // The rectangle is kept as edges, not as a size: the bottom is the offset 200 plus the height
  // 2000.
  EXPECT_EQ(o->childRect[3], 2200);
  EXPECT_EQ(o->fill.kind, kXlsBrushSolid);
  EXPECT_EQ(Colour(o->fill.foreColour), 0xFF0000u);
  // The shape has neither a line element nor a style reference, so no outline is drawn.
  EXPECT_EQ(o->line.style, kXlsPenNone);
}

TEST_F(XlsxDrawingTest, OneCellAndAbsoluteAnchorsTakeTheirExtent) {
  // This anchor has a start marker and a size but no end marker, so the end has to be worked out.
  // 914400 by 457200 EMU are 1440 by 720 twips, expected as offsets from the same first cell.
  std::string one = "<xdr:oneCellAnchor>" + Marker("from", 0, 0, 0, 0) +
                    "<xdr:ext cx=\"914400\" cy=\"457200\"/>" + Sp("") + "<xdr:clientData/></xdr:oneCellAnchor>";
  // This anchor has no cell at all: its position becomes an offset from A1. The end is position
  // plus extent, so 1440 twips and one more (635 EMU) give 1441 across, and 12700 EMU give 20
  // down.
  std::string absolute = "<xdr:absoluteAnchor><xdr:pos x=\"914400\" y=\"0\"/><xdr:ext cx=\"635\" cy=\"12700\"/>" +
                         Sp("") + "<xdr:clientData/></xdr:absoluteAnchor>";
  XlsSheet* s = Load(Book(one + absolute));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 2);
  const SheetCellAnchor& a = Object(s, 0)->anchor;
  EXPECT_EQ(a.lastColumn, 0);
  EXPECT_EQ(a.lastColumnOffset, 1440);
  EXPECT_EQ(a.lastRow, 0);
  EXPECT_EQ(a.lastRowOffset, 720);
  const SheetCellAnchor& b = Object(s, 1)->anchor;
  EXPECT_EQ(b.firstColumn, 0);
  EXPECT_EQ(b.firstColumnOffset, 1440);
  EXPECT_EQ(b.lastColumnOffset, 1441);
  EXPECT_EQ(b.lastRowOffset, 20);
}

TEST_F(XlsxDrawingTest, OffsetsPastSixteenBitsAreCarriedIntoColumnsAndRows) {
  // 40 inches wide and 30 inches tall from A1: 57600 and 43200 twips.
  std::string one = "<xdr:oneCellAnchor>" + Marker("from", 0, 0, 0, 0) +
                    "<xdr:ext cx=\"36576000\" cy=\"27432000\"/>" + Sp("") + "<xdr:clientData/></xdr:oneCellAnchor>";
  XlsSheet* s = Load(Book(one));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  // Both sizes exceed 32767, the most a signed 16-bit offset can hold, so part of each has to move
  // into the column and row numbers. How much depends on the sheet's cell sizes, so only the
  // direction is checked.
  EXPECT_GT(o->anchor.lastColumn, 0);
  EXPECT_GT(o->anchor.lastRow, 0);
  EXPECT_GE(o->anchor.lastColumnOffset, 0);
  EXPECT_GE(o->anchor.lastRowOffset, 0);
  // Placed, the object keeps its size: 57600 twips are 3840 pixels.
  EngineRect r;
  XlsAnchorToRect(&r, s, o);
  // At 15 twips to a pixel, 43200 twips give 2880 pixels. The tolerance of two pixels leaves room
  // for rounding on the way through cells.
  EXPECT_NEAR(r.right - r.left, 3840, 2);
  EXPECT_NEAR(r.bottom - r.top, 2880, 2);
}

// A rectangle as the choice that requires the namespace declared, an
// ellipse as the fallback.
std::string Alternates(const char* declaration) {
  // Requires names a prefix, not a namespace, and the prefix x means whatever the declaration
  // binds it to. The two tests below differ in that binding alone. Rectangle and ellipse have
  // different shape types, so the type shows which branch was read, and a count of one shows that
  // the other was not.
  return std::string("<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                     "<mc:Choice xmlns:x=\"") +
         declaration + "\" Requires=\"x\">" + TwoCell(Sp("")) + "</mc:Choice><mc:Fallback>" +
         TwoCell(Sp("", "", "ellipse")) + "</mc:Fallback></mc:AlternateContent>";
}

// The drawing reader reads the 2010 drawing extensions: a choice that
// requires them is read; never both branches.
TEST_F(XlsxDrawingTest, AlternateContentGivesTheChoiceOfTheDrawingExtensions) {
  XlsSheet* s = Load(Book(Alternates("http://schemas.microsoft.com/office/drawing/2010/main")));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 1);
  EXPECT_EQ(Object(s, 0)->ShapeType(), 1);
}

// A choice that requires anything else (slicers) gives its fallback.
TEST_F(XlsxDrawingTest, AlternateContentOfOtherExtensionsGivesItsFallback) {
  XlsSheet* s = Load(Book(Alternates("http://schemas.microsoft.com/office/drawing/2010/slicer")));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 1);
  EXPECT_EQ(Object(s, 0)->ShapeType(), 3);
}

TEST_F(XlsxDrawingTest, MarkersOutOfRangeAreHeldInsideTheSheet) {
  // The first anchor is wrong in nearly every field: negative column and offsets, rows and a
  // column far past the sheet, and an offset of 2000000000 EMU, over three million twips. The
  // second is ordinary and shows that reading goes on after the bad one.
  XlsSheet* s = Load(Book(TwoCell(Sp(""), -5, -100, 99999999, 2000000000, 2147483647, 0, 1048576 * 4, -1) +
                          TwoCell(Sp(""), 0, 0, 0, 0, 1, 0, 1, 0)));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 2);
  const SheetCellAnchor& a = Object(s, 0)->anchor;
  EXPECT_EQ(a.firstColumn, 0);
  EXPECT_EQ(a.firstColumnOffset, 0);
  // Numbers past the end are held at the last valid index, which is one below the maximum because
  // rows and columns count from zero.
  EXPECT_EQ(a.firstRow, kXlsxMaxRows - 1);
  EXPECT_EQ(a.lastColumn, kXlsxMaxColumns - 1);
  EXPECT_EQ(a.lastRow, kXlsxMaxRows - 1);
  // Only the sign of the row offsets is fixed here; the value left over after the row has been
  // held at the end is not part of the expectation.
  EXPECT_GE(a.firstRowOffset, 0);
  EXPECT_GE(a.lastRowOffset, 0);
}

TEST_F(XlsxDrawingTest, ParagraphsAreSeparatedByLineFeedsAndEndWithAClosingRun) {
  std::string body = "<xdr:txBody><a:bodyPr anchor=\"b\"/><a:p>" +
                     TextRun("ab", " sz=\"1400\" b=\"1\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>") +
                     "</a:p><a:p><a:pPr algn=\"r\"/>" + TextRun("cd", " i=\"1\" u=\"sng\" strike=\"sngStrike\">") +
                     "</a:p></xdr:txBody>";
  // The theme has no format scheme, but its colours and fonts are needed: the second run names
  // neither a colour nor a face and must find both there.
  XlsSheet* s = Load(Book(TwoCell(Sp("", body))).ThemeXml(ThemeXml("")));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->hasText, 1);
  // The line feed between the paragraphs belongs to the first one's run.
  EXPECT_EQ(Text(o), "ab\ncd");
  ASSERT_NE(o->runs, nullptr);
  // Two text runs and a closing one: "ab" with its line feed starts at 0, "cd" at 3, and the
  // closing run at 5, the length of the text, repeating the font of the run before it.
  ASSERT_EQ(o->runs->count, 3);
  EXPECT_EQ(RunStart(o, 0), 0);
  EXPECT_EQ(RunStart(o, 1), 3);
  EXPECT_EQ(RunStart(o, 2), 5);
  EXPECT_EQ(RunFont(o, 2), RunFont(o, 1));
  const XlsFont* first = doc_.fonts.At(RunFont(o, 0));
  const XlsFont* second = doc_.fonts.At(RunFont(o, 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Sizes in the markup are hundredths of a point and font heights are twips, so 1400 is 14
  // points, or 280.
  EXPECT_EQ(first->height, 280);
  EXPECT_EQ(first->bold, 1);
  EXPECT_EQ(Colour(first->colour), 0x00FF00u);
  EXPECT_EQ(second->italic, 1);
  EXPECT_EQ(second->underline, 1);
  EXPECT_EQ(second->strikeout, 1);
  // No size: 11 points; no colour: the theme's text colour; no face: the
  // theme's minor font.
  EXPECT_EQ(second->height, 220);
  EXPECT_EQ(Colour(second->colour), 0x000000u);
  // The face is checked by its length only: "Calibri", the minor font, has seven letters, as has
  // "Cambria", the major one.
  EXPECT_EQ(StrLength(&second->name), 7);
  // Right-aligned (the last paragraph's), at the bottom.
  EXPECT_EQ(o->textAlign, 0x23);
}

TEST_F(XlsxDrawingTest, EmptyParagraphsGiveEmptyLinesInTheirEndMarksSize) {
  std::string body = "<xdr:txBody><a:bodyPr/><a:p><a:endParaRPr sz=\"900\"/></a:p><a:p>" + TextRun("ab", ">") +
                     "</a:p><a:p><a:endParaRPr sz=\"2400\"/></a:p><a:p>" + TextRun("cd", ">") +
                     "<a:br><a:rPr/></a:br>" + TextRun("e", ">") + "</a:p><a:p/></xdr:txBody>";
  XlsSheet* s = Load(Book(TwoCell(Sp("", body))));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Text(o), "\nab\n\ncd\ne\n");
  ASSERT_NE(o->runs, nullptr);
  // The leading and the middle empty paragraph's line feeds are runs of
  // their own in their end marks' sizes; "cd", the break and "e" are runs.
  ASSERT_EQ(o->runs->count, 7);
  // By position: 0 is the leading line feed, 1 "ab" with its line feed, 4 the empty middle line, 5
  // "cd", 7 the break, 8 "e" with its line feed, and 10 the closing run at the end of the text.
  // The last empty paragraph adds only the line feed that separates it from "e".
  int32_t expectedStarts[7] = {0, 1, 4, 5, 7, 8, 10};
  for (int32_t k = 0; k < 7; k++) EXPECT_EQ(RunStart(o, k), expectedStarts[k]) << k;
  // Sizes 900 and 2400 are 9 and 24 points, 180 and 480 twips, so each empty line takes its height
  // from its own end mark and not from a neighbouring run.
  EXPECT_EQ(doc_.fonts.At(RunFont(o, 0))->height, 180);
  EXPECT_EQ(doc_.fonts.At(RunFont(o, 2))->height, 480);
}

TEST_F(XlsxDrawingTest, TextWithoutAColourIsBlackInAWorkbookWithoutATheme) {
  std::string body = "<xdr:txBody><a:bodyPr/><a:p>" + TextRun("ab", ">") + "</a:p></xdr:txBody>";
  XlsSheet* s = Load(Book(TwoCell(Sp("", body))));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->runs, nullptr);
  const XlsFont* font = doc_.fonts.At(RunFont(o, 0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Colour(font->colour), 0x000000u);
  // The index must lie inside the palette, so the black comes from a real entry and not from
  // whatever a lookup past the end returns.
  EXPECT_LT(font->colour, doc_.palette.count);
}

TEST_F(XlsxDrawingTest, ABodyOfEmptyParagraphsGivesNoText) {
  // Joined by a line feed like other paragraphs, these two would give a text of one line feed.
  // With no characters in any paragraph the shape counts as having no text instead.
  std::string body = "<xdr:txBody><a:bodyPr/><a:p><a:endParaRPr sz=\"900\"/></a:p><a:p/></xdr:txBody>";
  XlsSheet* s = Load(Book(TwoCell(Sp("", body))));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->hasText, 0);
  EXPECT_EQ(StrLength(&o->text), 0);
}

TEST_F(XlsxDrawingTest, HiddenShapesAndGroupsAreDropped) {
  // Hidden and shown shapes are both ellipses here, and the argument is the attribute's text, so
  // the same markup serves for "1" and "0".
  auto hiddenSp = [](const char* hidden) {
    return std::string("<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"3\" name=\"h\" hidden=\"") + hidden +
           "\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst=\"ellipse\"/></xdr:spPr></xdr:sp>";
  };
  std::string hiddenPic =
      "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"4\" name=\"p\" hidden=\"1\"/><xdr:cNvPicPr/></xdr:nvPicPr>"
      "<xdr:blipFill/><xdr:spPr><a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:pic>";
  // The connector spells the attribute as "true" where the others use "1"; both forms must hide.
  std::string hiddenConnector =
      "<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id=\"6\" name=\"c\" hidden=\"true\"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>"
      "<xdr:spPr><a:prstGeom prst=\"line\"/></xdr:spPr></xdr:cxnSp>";
  // The member itself is not marked hidden, so its absence from the drawing list shows that a
  // hidden group takes its contents with it.
  std::string hiddenGroup =
      "<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"5\" name=\"g\" hidden=\"1\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>"
      "<xdr:grpSpPr/>" +
      Sp("") + "</xdr:grpSp>";
  std::string shownGroup =
      "<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"7\" name=\"g2\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr/>" +
      hiddenSp("1") + Sp("", "", "triangle") + "</xdr:grpSp>";
  XlsSheet* s = Load(Book(TwoCell(hiddenSp("1")) + TwoCell(hiddenSp("0")) + TwoCell(hiddenPic) +
                          TwoCell(hiddenConnector) + TwoCell(hiddenGroup) + TwoCell(shownGroup)));
  ASSERT_NE(s, nullptr);
  // Left: the shape marked hidden="0" and the shown group's visible member.
  ASSERT_EQ(s->drawings.Count(), 2);
  EXPECT_EQ(Object(s, 0)->ShapeType(), 3);
  EXPECT_EQ(Object(s, 1)->ShapeType(), 5);
  ASSERT_NE(s->groups, nullptr);
  // Only the shown group is listed; the hidden one leaves no entry.
  ASSERT_EQ(s->groups->Count(), 1);
  auto* g = static_cast<SheetDrawingObject*>(s->groups->At(0));
  ASSERT_EQ(g->children.Count(), 2);
  // A hidden member leaves a null in its place, so the triangle keeps index 1. Code that walks the
  // children of a group has to expect nulls.
  EXPECT_EQ(g->children.At(0), nullptr);
  EXPECT_EQ(g->children.At(1), Object(s, 1));
}

TEST_F(XlsxDrawingTest, AlignmentsOfTheLastParagraphAndTheBody) {
  // The expected word holds the horizontal alignment in its low hex digit (1 left, 2 centre, 3
  // right in the paragraph test above) and the vertical in the next (0 top, 1 middle, 2 bottom).
  // Thus "l" with "b" gives 0x21. Justified text shares the value of centred text, distributed
  // text that of left-aligned text, and a justified body that of a centred one.
  struct Case {
    const char* algn;
    const char* anchor;
    uint16_t word;
  } cases[] = {{"ctr", "t", 0x02}, {"just", "ctr", 0x12}, {"l", "b", 0x21}, {"dist", "just", 0x11}};
  std::string anchors;
  // Shapes are loaded in the order of their anchors, so shape i belongs to case i in the checks
  // below.
  for (const Case& c : cases) {
    std::string body = std::string("<xdr:txBody><a:bodyPr anchor=\"") + c.anchor + "\"/><a:p><a:pPr algn=\"" + c.algn +
                       "\"/>" + TextRun("x", ">") + "</a:p></xdr:txBody>";
    anchors += TwoCell(Sp("", body));
  }
  XlsSheet* s = Load(Book(anchors));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 4);
  for (int32_t i = 0; i < 4; i++)
    EXPECT_EQ(Object(s, i)->textAlign, cases[i].word) << cases[i].algn << " " << cases[i].anchor;
}

// The body's wrap and autofit: a text that does not wrap, a shape that
// grows with its text.
TEST_F(XlsxDrawingTest, TheBodySaysWhetherTextWrapsAndTheShapeGrows) {
  // A body that says nothing wraps and does not grow. Only spAutoFit makes the shape grow;
  // normAutofit leaves the flag at 0. The two settings are independent, as the second and last
  // cases show.
  struct Case {
    const char* bodyPr;
    uint8_t wraps, fits;
  } cases[] = {{"<a:bodyPr/>", 1, 0},
               {"<a:bodyPr wrap=\"none\"><a:spAutoFit/></a:bodyPr>", 0, 1},
               {"<a:bodyPr wrap=\"square\"><a:normAutofit/></a:bodyPr>", 1, 0},
               {"<a:bodyPr wrap=\"square\"><a:spAutoFit/></a:bodyPr>", 1, 1}};
  std::string anchors;
  for (const Case& c : cases)
    anchors += TwoCell(Sp("", std::string("<xdr:txBody>") + c.bodyPr + "<a:p>" + TextRun("x", ">") + "</a:p></xdr:txBody>"));
  XlsSheet* s = Load(Book(anchors));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 4);
  for (int32_t i = 0; i < 4; i++) {
    EXPECT_EQ(Object(s, i)->textWraps, cases[i].wraps) << cases[i].bodyPr;
    EXPECT_EQ(Object(s, i)->textFitsShape, cases[i].fits) << cases[i].bodyPr;
  }
}

TEST_F(XlsxDrawingTest, APictureAndABlipFilledShapeCarryThePictureBytes) {
  std::string gif = TinyAnimatedGif(1);
  std::string pic =
      "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"3\" name=\"p\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill>"
      "<a:blip r:embed=\"rId7\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:prstGeom "
      "prst=\"rect\"/></xdr:spPr></xdr:pic>";
  std::string filled = Sp("<a:blipFill><a:blip r:embed=\"rId7\"/><a:tile/></a:blipFill>");
  // Both blips use the same id, which is looked up in the drawing's own relationships, not the
  // sheet's; its target is relative to xl/drawings and so leads to xl/media/image1.gif.
  XlsSheet* s = Load(Book(TwoCell(pic) + TwoCell(filled), Rel("rId7", "image", "../media/image1.gif"))
                         .Item("xl/media/image1.gif", gif));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 2);
  for (int32_t i = 0; i < 2; i++) {
    SheetDrawingObject* o = Object(s, i);
    // An ordinary shape filled with a picture is turned into a picture object too, the same type
    // as the pic element gives.
    EXPECT_EQ(o->ShapeType(), kSheetShapePicture);
    // The length is asserted before the bytes are compared, since the comparison reads as many
    // bytes as the original has.
    ASSERT_EQ(o->pictureLength, gif.size());
    ASSERT_NE(o->pictureData, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(o->pictureData), gif.size()), gif);
    EXPECT_EQ(o->pictureParameter2, i);  // the tiled flag
  }
}

TEST_F(XlsxDrawingTest, AMissingPictureLeavesAPictureFrameWithoutBytes) {
  std::string pic =
      "<xdr:pic><xdr:blipFill><a:blip r:embed=\"rId9\"/></xdr:blipFill><xdr:spPr/></xdr:pic>";
  // The blip asks for rId9 while the drawing knows only rId8, so the lookup of the id already
  // finds nothing. The frame itself must survive.
  XlsSheet* s = Load(Book(TwoCell(pic), Rel("rId8", "image", "../media/none.png")));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 1);
  EXPECT_EQ(Object(s, 0)->ShapeType(), kSheetShapePicture);
  EXPECT_EQ(Object(s, 0)->pictureData, nullptr);
  EXPECT_EQ(Object(s, 0)->pictureLength, 0u);
}

TEST_F(XlsxDrawingTest, GradientAndPatternFillsBecomeBrushes) {
  // Angles are in 60000ths of a degree, so 5400000 is 90 degrees.
  std::string gradient =
      "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"112233\"/></a:gs><a:gs pos=\"100000\">"
      "<a:srgbClr val=\"445566\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill>";
  std::string pattern =
      "<a:pattFill prst=\"dkHorz\"><a:fgClr><a:srgbClr val=\"FF0000\"/></a:fgClr><a:bgClr><a:srgbClr "
      "val=\"0000FF\"/></a:bgClr></a:pattFill>";
  XlsSheet* s = Load(Book(TwoCell(Sp(gradient)) + TwoCell(Sp(pattern))));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 2);
  const XlsBrush& g = Object(s, 0)->fill;
  EXPECT_EQ(g.kind, 70);
  // The first stop becomes the foreground colour and the last stop the background colour.
  EXPECT_EQ(Colour(g.foreColour), 0x112233u);
  EXPECT_EQ(Colour(g.backColour), 0x445566u);
  const XlsBrush& p = Object(s, 1)->fill;
  EXPECT_EQ(p.kind, 11);
  // Patterns go the other way round from gradients: the markup's foreground colour lands in the
  // brush's background and its background in the foreground.
  EXPECT_EQ(Colour(p.backColour), 0xFF0000u);
  EXPECT_EQ(Colour(p.foreColour), 0x0000FFu);
}

TEST_F(XlsxDrawingTest, LinesTakeDashWidthInTwipsColourAndArrowheads) {
  // The width of 25400 EMU is 40 twips and the rotation of 5400000 is 90 degrees. The head end
  // becomes the start of the line and the tail end its end.
  std::string cxn =
      "<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id=\"4\" name=\"c\"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr>"
      "<a:xfrm flipH=\"1\" rot=\"5400000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/></a:xfrm>"
      "<a:prstGeom prst=\"straightConnector1\"/><a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"123456\"/>"
      "</a:solidFill><a:prstDash val=\"dashDot\"/><a:headEnd type=\"oval\"/><a:tailEnd type=\"triangle\" w=\"lg\" "
      "len=\"sm\"/></a:ln></xdr:spPr></xdr:cxnSp>";
  XlsSheet* s = Load(Book(TwoCell(cxn) + TwoCell(Sp("<a:ln><a:noFill/></a:ln>"))));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->drawings.Count(), 2);
  SheetDrawingObject* o = Object(s, 0);
  EXPECT_EQ(o->ShapeType(), kSheetShapeConnector);
  EXPECT_EQ(o->line.style, 5);
  EXPECT_EQ(o->line.width, 40);  // two points
  EXPECT_EQ(Colour(o->line.colour), 0x123456u);
  // Line ends hang off the line as a separate record that may be absent, so the pointer is
  // asserted before its fields are read.
  ASSERT_NE(o->line.lineEnds, nullptr);
  EXPECT_EQ(o->line.lineEnds->startKind, 5);
  EXPECT_EQ(o->line.lineEnds->startSize, 4);  // medium by medium
  EXPECT_EQ(o->line.lineEnds->endKind, 1);
  // Both sizes fit three times the width step plus the length step, with small, medium and large
  // as 0, 1 and 2: medium by medium is 3 + 1 = 4, large by small is 6 + 0 = 6.
  EXPECT_EQ(o->line.lineEnds->endSize, 6);  // large width, small length
  EXPECT_EQ(o->flipH, 1);
  EXPECT_EQ(o->flipV, 0);
  EXPECT_EQ(o->rotation, 90);
  // A line element that says noFill gives no outline, the same result as having no line element.
  EXPECT_EQ(Object(s, 1)->line.style, kXlsPenNone);
}

TEST_F(XlsxDrawingTest, StyleReferencesSupplyTheThemesLineAndFill) {
  // The format lists use the placeholder phClr, which stands for the colour given in the shape's
  // reference. The same placeholder therefore yields accent2 for the line and accent1 for the
  // fill.
  std::string formats =
      "<a:fmtScheme name=\"F\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
      "</a:fillStyleLst><a:lnStyleLst><a:ln w=\"19050\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
      "<a:prstDash val=\"sysDot\"/></a:ln></a:lnStyleLst></a:fmtScheme>";
  // An idx counts from one, so 1 picks the first entry of each list: the solid fill, and the line
  // of 19050 EMU, or 30 twips.
  std::string style =
      "<xdr:style><a:lnRef idx=\"1\"><a:schemeClr val=\"accent2\"/></a:lnRef><a:fillRef idx=\"1\">"
      "<a:schemeClr val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"/><a:fontRef idx=\"minor\"/></xdr:style>";
  XlsSheet* s = Load(Book(TwoCell(Sp("", style))).ThemeXml(ThemeXml(formats)));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->line.style, 1);
  EXPECT_EQ(o->line.width, 30);
  EXPECT_EQ(Colour(o->line.colour), 0xC0504Du);
  EXPECT_EQ(o->fill.kind, kXlsBrushSolid);
  EXPECT_EQ(Colour(o->fill.foreColour), 0x4F81BDu);
}

// A scheme colour lightened or darkened by luminance reaches the shape as
// the theme's colour transformed: "Accent 1, lighter 80 %" is a pale blue,
// not the accent itself.
TEST_F(XlsxDrawingTest, SchemeColoursTakeTheirLuminanceTransforms) {
  XlsSheet* s = Load(Book(TwoCell(Sp(
                              "<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"20000\"/><a:lumOff "
                              "val=\"80000\"/></a:schemeClr></a:solidFill><a:ln><a:solidFill><a:schemeClr "
                              "val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr></a:solidFill></a:ln>")))
                         .ThemeXml(ThemeXml("")));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->fill.kind, kXlsBrushSolid);
  // Luminance is scaled by lumMod and then raised by lumOff, with hue and saturation kept. The
  // accent's luminance is about 0.53; a fifth of it plus 0.8 gives about 0.91, the pale blue. The
  // line's half gives about 0.26, the dark blue.
  EXPECT_EQ(Colour(o->fill.foreColour), 0xDBE5F1u);
  EXPECT_EQ(Colour(o->line.colour), 0x244061u);
}

TEST_F(XlsxDrawingTest, SchemeColoursWithoutAThemeLeaveTheColourAlone) {
  XlsSheet* s = Load(Book(TwoCell(Sp("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"))));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->fill.kind, kXlsBrushSolid);
  // The fill still becomes solid although its colour cannot be resolved. The index is compared
  // with that of a fresh brush, since what matters is that it was never written.
  EXPECT_EQ(o->fill.foreColour, XlsBrush().foreColour);
}

TEST_F(XlsxDrawingTest, AGroupKeepsItsChildrenWhichJoinTheDrawingList) {
  std::string group =
      "<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"5\" name=\"g\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>"
      "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"4000\" cy=\"4000\"/><a:chOff x=\"0\" y=\"0\"/>"
      "<a:chExt cx=\"4000\" cy=\"4000\"/></a:xfrm></xdr:grpSpPr>" +
      Sp("") + Sp("", "", "ellipse") + "<xdr:graphicFrame/></xdr:grpSp>";
  XlsSheet* s = Load(Book(TwoCell(group)));
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->groups, nullptr);
  ASSERT_EQ(s->groups->Count(), 1);
  auto* g = static_cast<SheetDrawingObject*>(s->groups->At(0));
  EXPECT_EQ(g->ShapeType(), kSheetShapeGroup);
  EXPECT_EQ(g->group, 1);
  // The group carries the anchor, here the default markers of TwoCell with last row 5.
  EXPECT_EQ(g->anchor.lastRow, 5);
  // The graphic frame without a chart keeps a null place.
  ASSERT_EQ(g->children.Count(), 3);
  EXPECT_EQ(g->children.At(2), nullptr);
  // The group itself is not in the drawing list, only its two shapes. The same objects are reached
  // from the group's children and from the list, and each points back to its group.
  ASSERT_EQ(s->drawings.Count(), 2);
  EXPECT_EQ(g->children.At(0), Object(s, 0));
  EXPECT_EQ(Object(s, 1)->ShapeType(), 3);
  EXPECT_EQ(Object(s, 1)->parent, g);
  EXPECT_EQ(Object(s, 1)->child, 1);
}

TEST_F(XlsxDrawingTest, GroupsNestedPastTheStackEndCleanly) {
  std::string nested;
  for (int i = 0; i < 100; i++) nested += "<xdr:grpSp>";
  nested += Sp("");
  // The closing tags match the opening ones, so the reader also has to unwind past the levels it
  // could not hold without losing its place.
  for (int i = 0; i < 100; i++) nested += "</xdr:grpSp>";
  XlsSheet* s = Load(Book(TwoCell(nested)));
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->groups, nullptr);
  // The whole nest counts as one entry, for the outermost group.
  EXPECT_EQ(s->groups->Count(), 1);
  // The shape lies deeper than the handler stack: nothing but groups.
  EXPECT_EQ(s->drawings.Count(), 0);
}

TEST_F(XlsxDrawingTest, ACustomGeometryBecomesAFreeform) {
  std::string props =
      "<a:custGeom><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:lnTo>"
      "<a:pt x=\"10\" y=\"0\"/></a:lnTo><a:lnTo><a:pt x=\"10\" y=\"10\"/></a:lnTo><a:close/></a:path></a:pathLst>"
      "</a:custGeom>";
  // Written out by hand because Sp puts a preset geometry into every shape. The extent is given
  // because the path's 10 by 10 units mean nothing without a size to scale them to.
  std::string sp = "<xdr:sp><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
                   "</a:xfrm>" + props + "</xdr:spPr></xdr:sp>";
  XlsSheet* s = Load(Book(TwoCell(sp)));
  ASSERT_NE(s, nullptr);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ShapeType(), kSheetShapeFreeform);
  // Three points are drawn, and the lower bounds leave open whether closing the path adds more.
  EXPECT_GE(o->points.Count(), 3);
  EXPECT_GE(o->segmentKinds.Count(), 1);
}

TEST_F(XlsxDrawingTest, AChartSheetsDrawingSpansColumnsOneToEight) {
  XlsxBuilder b;
  b.ChartSheet("C", "<drawing r:id=\"rId1\"/>").Styles(kStyles);
  b.Item("xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
  // The anchor in the part says almost nothing: 9 EMU is less than one twip. The expected cells
  // below come from the chart sheet's fixed placement, not from this position and extent.
  b.Item("xl/drawings/drawing1.xml", Drawing("<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"9\" "
                                             "cy=\"9\"/>" + Sp("") + "</xdr:absoluteAnchor>"));
  XlsSheet* s = Load(b);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rowHeightsFitted, 1);
  SheetDrawingObject* o = Object(s, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->anchor.firstColumn, 1);
  EXPECT_EQ(o->anchor.lastColumn, 8);
  EXPECT_EQ(o->anchor.firstRow, 1);
  EXPECT_EQ(o->anchor.lastRow, 14);
  // Zero, unlike for the anchors of ordinary sheets, which are kept in twips.
  EXPECT_EQ(o->offsetsInTwips, 0);
  // The shape names no fill, so the white is not taken from its markup.
  EXPECT_EQ(Colour(o->fill.foreColour), 0xFFFFFFu);
}

TEST_F(XlsxDrawingTest, RelationshipsAreFoundWhateverTheCaseOfTheirPartName) {
  XlsxBuilder b;
  b.Sheet("S", "<sheetData/><drawing r:id=\"rId1\"/>").Styles(kStyles);
  // The part is sheet1.xml but its relationships are stored under SHEET1. Names inside a zip
  // archive are distinct by case, so an exact lookup would miss them and the sheet would lose its
  // drawing.
  b.Item("xl/worksheets/_rels/SHEET1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
  b.Item("xl/drawings/drawing1.xml", Drawing(TwoCell(Sp(""))));
  XlsSheet* s = Load(b);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->drawings.Count(), 1);
}

TEST_F(XlsxDrawingTest, MissingAndBrokenDrawingPartsLeaveTheSheetReadable) {
  // A relationship to no part, then a part that is no XML.
  XlsxBuilder b;
  b.Sheet("S", "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>").Styles(kStyles);
  b.Item("xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/none.xml") +
                                                     Rel("rId2", "drawing", "../drawings/bad.xml")));
  // The text stops inside the first marker with every element still open, so the parser fails
  // after the anchor has begun.
  b.Item("xl/drawings/bad.xml", "<xdr:wsDr><xdr:twoCellAnchor><xdr:from><xdr:col>1");
  XlsSheet* s = Load(b);
  ASSERT_NE(s, nullptr);
  // The cell is the point of the test: drawing parts that fail must not cost the sheet its data.
  EXPECT_EQ(s->CellCount(), 1);
  // Whether the broken anchor leaves an object behind is left open; more than one would be wrong.
  EXPECT_LE(s->drawings.Count(), 1);
}

}  // namespace
