// A workbook made for the eye: fills and patterns, every border style with
// double borders, text running over empty cells left, right and to both
// sides, fill and centre-across spans, a merged range, wrapped text and
// right-to-left text, drawn by paperlantern-render as the engine shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/corpus_file.h"
#include "support/rendered_fixture.h"
#include "support/xls_builder.h"
#include "support/xlsx_builder.h"

namespace {

using B = XlsBuilder;

Bytes Font(uint16_t height, uint16_t weight, uint16_t colour, const std::string& name) {
  return B::U16(height) + B::U16(0) + B::U16(colour) + B::U16(weight) + B::U16(0) + B::U8(0) + B::U8(0) + B::U8(0) +
         B::U8(0) + B::U8(uint32_t(name.size())) + B::U8(0) + Bytes(name.begin(), name.end());
}

struct XfSpec {
  uint8_t horizontal = 0, vertical = 2, wrap = 0;
  uint8_t left = 0, right = 0, top = 0, bottom = 0;  // border styles
  uint8_t borderColour = 8;
  uint8_t pattern = 0, fore = 64, back = 65;
  uint16_t font = 0;
  uint8_t diagonal = 0, diagonalKind = 0;
};

// A BIFF8 XF record of a cell.
Bytes Xf(const XfSpec& x) {
  uint8_t align = uint8_t(x.horizontal | (x.wrap << 3) | (x.vertical << 4));
  uint16_t styles = uint16_t(x.left | x.right << 4 | x.top << 8 | x.bottom << 12);
  uint16_t w12 = uint16_t(x.borderColour | x.borderColour << 7 | x.diagonalKind << 14);
  uint32_t w14 = uint32_t(x.borderColour) | uint32_t(x.borderColour) << 7 | uint32_t(x.borderColour) << 14 |
                 uint32_t(x.diagonal) << 21 | uint32_t(x.pattern) << 26;
  uint16_t w18 = uint16_t(x.fore | x.back << 7);
  return B::U16(x.font) + B::U16(0) + B::U16(0x0001) + B::U8(align) + B::U8(0) + B::U8(0) + B::U8(0xF8) +
         B::U16(styles) + B::U16(w12) + B::U32(w14) + B::U16(w18);
}

Bytes Label(uint32_t row, uint32_t column, uint32_t xf, const std::u16string& text) {
  Bytes body = B::Cell(row, column, xf) + B::U16(uint32_t(text.size())) + B::U8(1);
  for (char16_t c : text) body = body + B::U16(c);
  return body;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string MakeWorkbook() {
  B b;
  for (int i = 0; i < 4; i++) b.Global(0x0031, Font(200, 400, 0x7FFF, "Arial"));
  b.Global(0x0031, Font(200, 700, 0x7FFF, "Arial"));  // font 5: bold
  b.Global(0x0031, Font(240, 400, 12, "Arial"));      // font 6: 12 points, blue
  // XFs 0-15: the style records and the default cell format.
  for (int i = 0; i < 16; i++) b.Global(0x00E0, Xf(XfSpec{}));
  int next = 16;
  auto add = [&](const XfSpec& x) {
    b.Global(0x00E0, Xf(x));
    return next++;
  };
  XfSpec s;
  s.pattern = 1;
  s.fore = 10;
  int red = add(s);
  s = {};
  s.pattern = 3;
  s.fore = 12;
  s.back = 9;
  int blueDots = add(s);
  s = {};
  s.pattern = 7;
  s.fore = 17;
  s.back = 13;
  int stripes = add(s);
  s = {};
  s.left = s.right = s.top = s.bottom = 6;
  s.pattern = 1;
  s.fore = 13;
  int doubleBox = add(s);
  s = {};
  s.bottom = 6;
  s.right = 6;
  int doubleCorner = add(s);
  s = {};
  s.bottom = 2;
  int medium = add(s);
  s = {};
  s.bottom = 5;
  int thick = add(s);
  s = {};
  s.bottom = 3;
  s.top = 4;
  int dashedDotted = add(s);
  s = {};
  s.diagonal = 1;
  s.diagonalKind = 3;
  s.left = s.right = s.top = s.bottom = 1;
  int diagonal = add(s);
  s = {};
  s.horizontal = 1;
  int left = add(s);
  s = {};
  s.horizontal = 2;
  s.font = 5;
  int centre = add(s);
  s = {};
  s.horizontal = 3;
  int right = add(s);
  s = {};
  s.horizontal = 4;
  int fill = add(s);
  s = {};
  s.horizontal = 6;
  s.pattern = 1;
  s.fore = 42;
  int across = add(s);
  s = {};
  s.horizontal = 2;
  s.vertical = 1;
  s.left = s.right = s.top = s.bottom = 2;
  s.borderColour = 12;
  s.font = 6;
  int merged = add(s);
  s = {};
  s.horizontal = 3;
  int rtl = add(s);

  int sh = b.AddSheet("Cells");
  auto label = [&](uint32_t r, uint32_t c, int xf, const std::u16string& t) { b.SheetRecord(sh, 0x0204, Label(r, c, uint32_t(xf), t)); };
  auto blank = [&](uint32_t r, uint32_t c, int xf) { b.SheetRecord(sh, 0x0201, B::Cell(r, c, uint32_t(xf))); };
  auto number = [&](uint32_t r, uint32_t c, int xf, double v) { b.SheetRecord(sh, 0x0203, B::Cell(r, c, uint32_t(xf)) + B::F64(v)); };
  label(0, 0, 15, u"Fills");
  blank(0, 1, red);
  blank(0, 2, blueDots);
  blank(0, 3, stripes);
  label(0, 4, doubleBox, u"double");
  label(2, 0, 15, u"Borders");
  blank(2, 1, doubleCorner);
  blank(2, 2, medium);
  blank(2, 3, thick);
  blank(2, 4, dashedDotted);
  blank(2, 5, diagonal);
  label(4, 0, left, Wide("Left text runs over the empty cells"));
  number(4, 3, 15, 42);
  label(5, 2, centre, Wide("Centred text spills both ways"));
  label(6, 4, right, Wide("Right-aligned runs left"));
  label(7, 0, fill, u"=-");
  blank(7, 1, fill);
  blank(7, 2, fill);
  label(7, 3, across, Wide("Across"));
  blank(7, 4, across);
  blank(7, 5, across);
  label(9, 1, merged, Wide("Merged B10:D11"));
  for (uint32_t r = 9; r <= 10; r++)
    for (uint32_t c = 1; c <= 3; c++)
      if (r != 9 || c != 1) blank(r, c, merged);
  b.SheetRecord(sh, 0x00E5, B::U16(1) + B::U16(9) + B::U16(10) + B::U16(1) + B::U16(3));
  label(12, 2, rtl, u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
  label(13, 2, rtl, u"\u05e9\u05dc\u05d5\u05dd 123 abc");
  label(14, 2, left, Wide("mixed: ") + u"\u05d0\u05d1\u05d2 end");
  std::string path = ::testing::TempDir() + "/sheet_cells_fixture.xls";
  Bytes file = b.File();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  return path;
}

// Looked at: solid, dotted and striped fills; double, medium, thick, dashed,
// dotted and diagonal borders; text over empty cells to the right (clipped by
// a number), to both sides and to the left; a fill and a centre-across span;
// a merged range with a blue medium frame; Hebrew text in the order the
// right-to-left runs give, "mixed: " and "end" each a space away from the
// Hebrew word between them.
TEST(SheetFixtureTest, FillsBordersOverflowAndRightToLeftText) {
  ExpectRenderedPage(MakeWorkbook(), 1, std::string(PL_TEST_DATA_DIR) + "/sheet/cells-1.png", 500);
}

}  // namespace

namespace {

// Looked at: the BIFF5 sample's table of numbers and squares with a wrapped
// note below it in its fitted row; the right-to-left sheet of a corpus
// workbook, its Hebrew letters (Liberation Sans) and its Arabic letters and
// marks (DejaVu Sans) in right-to-left runs, none of them a box: the Arabic
// joined and packed as drawn, the Hebrew word, " and " and the Arabic word
// from left to right with a space on each side of "and".
TEST(SheetFixtureTest, CorpusSheetsWithWrappedAndRightToLeftText) {
  PL_CORPUS_FILE_OR_SKIP(excel95, "xls/poi__spreadsheet__testEXCEL_95.xls");
  const std::string data = std::string(PL_TEST_DATA_DIR) + "/sheet/";
  ExpectRenderedPage(excel95, 1, data + "numbers_squares-1.png", 1000);
  ExpectRenderedPage(CorpusPath("xlsx/poi__spreadsheet__right-to-left.xlsx"), 2, data + "right_to_left-2.png", 100);
}

// Looked at: .xlsx drawings: the corpus line chart with markers and its
// legend above the pie with its title and varied colours; the area chart
// with its title (beside the .xls twin of the same workbook); the text box
// at its anchor with its coloured runs; the picture at its anchor.
TEST(SheetFixtureTest, CorpusXlsxChartsTextBoxAndPicture) {
  PL_CORPUS_FILE_OR_SKIP(threeCharts, "xlsx/poi__spreadsheet__WithThreeCharts.xlsx");
  const std::string corpus = CorpusPath("xlsx/");
  const std::string data = std::string(PL_TEST_DATA_DIR) + "/sheet/";
  ExpectRenderedPage(corpus + "poi__spreadsheet__WithThreeCharts.xlsx", 2, data + "xlsx_three_charts-2.png", 1000);
  ExpectRenderedPage(corpus + "poi__spreadsheet__WithThreeCharts.xlsx", 3, data + "xlsx_three_charts-3.png", 500);
  ExpectRenderedPage(corpus + "poi__spreadsheet__WithTextBox.xlsx", 1, data + "xlsx_text_box-900x300.png", 100,
                     "900x300");
  ExpectRenderedPage(corpus + "poi__spreadsheet__picture.xlsx", 1, data + "xlsx_picture-1.png", 1000);
}

}  // namespace

namespace {

// Column B and row 12 filled yellow, with only A1 holding a value: the
// fills reach down and across the whole frame, past the last row of cells.
std::string FilledColumnAndRowWorkbook() {
  XlsxBuilder b;
  b.Styles(
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/>"
      "</fill><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/></patternFill></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" applyFill=\"1\"/></cellXfs>");
  b.Sheet("Fills",
          "<cols><col min=\"2\" max=\"2\" width=\"9.140625\" style=\"1\"/></cols><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A1</t></is></c></row>"
          "<row r=\"12\" s=\"1\" customFormat=\"1\"/></sheetData>");
  return b.WriteFile("filled_column.xlsx");
}

bool Yellow(const std::vector<uint8_t>& rgb, uint32_t w, uint32_t x, uint32_t y) {
  const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
  return p[0] > 240 && p[1] > 240 && p[2] < 16;
}

TEST(SheetFixtureTest, ColumnAndRowFillsReachPastTheLastRowOfCells) {
  const std::string path = FilledColumnAndRowWorkbook();
  // Looked at (both sizes): column B yellow from the top to the bottom of
  // the frame, row 12 yellow across it, A1 in the corner.
  for (const char* size : {"480x640", "240x320"}) {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(RenderedPageRgb(path, 1, std::string("filled_column_") + size, &w, &h, &rgb, size)) << size;
    // The column's middle, in every eighth of the frame down to its last
    // pixel row; column A and C beside it stay unfilled there.
    uint32_t columnB = 0;
    for (uint32_t x = 0; x < w && !columnB; x++)
      if (Yellow(rgb, w, x, 2)) columnB = x + 4;
    ASSERT_GT(columnB, 0u) << size;
    for (uint32_t y = 0; y < h; y += h / 8) EXPECT_TRUE(Yellow(rgb, w, columnB, y)) << size << " y " << y;
    EXPECT_TRUE(Yellow(rgb, w, columnB, h - 1)) << size;
    EXPECT_FALSE(Yellow(rgb, w, 2, h - 2)) << size;
    EXPECT_FALSE(Yellow(rgb, w, w - 2, h - 2)) << size;
    // Row 12 (far below A1) filled across to the frame's right edge.
    uint32_t filledRows = 0;
    for (uint32_t y = 0; y < h; y++) filledRows += Yellow(rgb, w, w - 2, y) ? 1 : 0;
    EXPECT_GT(filledRows, 8u) << size;
  }
  std::remove(path.c_str());
}

}  // namespace
