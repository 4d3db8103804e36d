// The converter's helpers: colours, shading shapes, borders, spacing, fields, table records.
#include <gtest/gtest.h>

#include <string>

#include "worddoc/converter/doc_borders.h"
#include "worddoc/converter/doc_colours.h"
#include "worddoc/converter/doc_fields.h"
#include "worddoc/converter/doc_layout.h"
#include "worddoc/converter/doc_shading_shape.h"
#include "worddoc/converter/doc_table_records.h"
#include "worddoc/doc_fixture.h"
#include "autoshapes/auto_shape.h"
#include "support/doc_writer.h"

namespace {

// ShdProps lists the fore colour, the back colour and the pattern, in that order. Colours keep red
// in the low byte, so palette index 6 is 0x0000FF.
TEST(DocHelpers, PaletteGreysAndShading) {
  EXPECT_EQ(DocIcoColour(2), 0xFF0000u);
  EXPECT_EQ(DocIcoColour(16), 0xC0C0C0u);
  EXPECT_EQ(DocIcoColour(20), 20u);  // a colour already
  // The factor 0x010101 repeats one level in all three bytes: pattern 8 gives 0x808080 and pattern
  // 1 gives black.
  EXPECT_EQ(DocGreyLevel(8), 128u * 0x010101u);
  EXPECT_EQ(DocGreyLevel(1), 0u);

  ShdProps dark{kDocAutoColour, 1, 0};  // black back, no pattern
  EXPECT_EQ(DocShadingIsDark(&dark, 0), 1);
  ShdProps light{kDocAutoColour, 8, 0};
  EXPECT_EQ(DocShadingIsDark(&light, 0), 0);
  // With both colours automatic and no pattern nothing darkens the ground, so the shading is not
  // dark and its colour falls back to white.
  ShdProps none{kDocAutoColour, kDocAutoColour, 0};
  EXPECT_EQ(DocShadingIsDark(&none, 1), 0);
  EXPECT_EQ(DocShadingColour(&none), 0xFFFFFFu);
  // Automatic text on dark shading turns white: 90 percent is dark, 5 light.
  ShdProps heavy{kDocAutoColour, kDocAutoColour, 13};
  EXPECT_EQ(DocShadingIsDark(&heavy, 1), 1);
  ShdProps faint{kDocAutoColour, kDocAutoColour, 2};
  EXPECT_EQ(DocShadingIsDark(&faint, 1), 0);

  DocShadingFill fill;
  ShdProps lines{6, 8, 14};
  // The return value is the back colour, here index 8 as white, while fill receives the pattern
  // and the fore colour.
  EXPECT_EQ(DocShadingPattern(&lines, false, &fill), 0xFFFFFF);
  EXPECT_EQ(fill.pattern, 11);
  EXPECT_EQ(fill.fore, 0x0000FF);
  // fill still holds 11 from the call above, so 255 shows that this path writes the pattern too
  // and does not leave a stale one.
  EXPECT_EQ(DocShadingPattern(&lines, true, &fill), -1);
  EXPECT_EQ(fill.pattern, 255);
  // A solid pattern lets no back colour through, so the result is -1 even with the flag false.
  ShdProps solid{6, 8, 1};
  EXPECT_EQ(DocShadingPattern(&solid, false, &fill), -1);
}

TEST(DocHelpers, BordersAndCellBorders) {
  struct Case {
    uint8_t kind, width;
    int32_t style, twips;
  };
  // One unit of width is an eighth of a point, or 2.5 twips: 4 gives 10 and 6 gives 15. The double
  // border of width 2 would come to 5 and is raised to 50.
  const Case cases[] = {
      {3, 2, 513, 50},    // double: at least 50
      {1, 4, 257, 10},    // single
      {10, 1, 1281, 120}, // five lines
      {11, 8, 769, 90},
      {6, 6, 258, 15},
  };
  for (const Case& c : cases) {
    BrcProps brc{};
    brc.kind = c.kind;
    brc.width = c.width;
    brc.colour = 6;
    DocBorderLine line{};
    DocBorderFromBrc(&brc, &line, 0);
    EXPECT_EQ(DocBorderLineStyle(line), c.style) << int(c.kind);
    EXPECT_EQ(line.width, c.twips) << int(c.kind);
    EXPECT_EQ(line.color, 0x0000FF);
  }
  DocBorderLine line{};
  // A null border is accepted and gives a default line, 5 twips wide with colour -1.
  DocBorderFromBrc(nullptr, &line, 0);
  EXPECT_EQ(line.width, 5);
  EXPECT_EQ(line.color, -1);

  // MemAlloc runs no constructor, so TapPropsInit has to come before any field is set. The checks
  // below are all EXPECT, which lets a failing test still reach MemFree.
  TapProps* tap = static_cast<TapProps*>(MemAlloc(sizeof(TapProps)));
  TapPropsInit(tap);
  tap->hasTableBorder[1] = 1;  // the table's left border
  tap->tableBorders[1].kind = 1;
  tap->tableBorders[1].width = 8;
  tap->hasTableBorder[5] = 1;  // inside vertical
  tap->tableBorders[5].kind = 3;
  tap->tableBorders[5].width = 2;
  tap->cellBorders[1][2].kind = 1;  // a diagonal in cell 1
  BorderSet set;
  DocBorderLine diagonals[2] = {};
  // The first cell with no left border of its own takes the table's.
  EXPECT_EQ(DocCellBorders(tap, 0, false, true, true, &set, diagonals), 0);
  EXPECT_EQ(DocBorderLineStyle(set.lines[0]), 257);
  EXPECT_EQ(set.lines[0].width, 20);
  EXPECT_EQ(DocBorderLineStyle(set.lines[2]), 513);  // inside vertical on the right
  // Cell 1 has a neighbour on its left, so its left line is the inside vertical (513) and not the
  // table's left border (257). The result is 2 for its diagonal, where cell 0 gave 0.
  EXPECT_EQ(DocCellBorders(tap, 1, true, true, true, &set, diagonals), 2);
  EXPECT_EQ(DocBorderLineStyle(set.lines[0]), 513);
  EXPECT_EQ(DocBorderLineStyle(diagonals[1]), 257);  // slot 2 rises
  DocTableCell cell;
  // This form stores the borders in a cell record; the mask it returns is also kept in
  // diagonalMask.
  EXPECT_EQ(DocCellBordersInto(tap, 1, true, true, true, &cell), kCellDiagonalRising);
  EXPECT_EQ(cell.diagonalMask, kCellDiagonalRising);
  EXPECT_EQ(DocBorderLineStyle(cell.diagonals[1]), 257);
  EXPECT_EQ(DocBorderLineStyle(cell.borders[0]), 513);
  // A Word row holds at most 63 cells, so index 500 is out of range and reports no diagonals.
  EXPECT_EQ(DocCellBorders(tap, 500, true, true, true, &set, diagonals), 0);
  MemFree(tap);
}

TEST(DocHelpers, LineSpacing) {
  SepProps sep;
  SepPropsInit(&sep);
  PapProps pap;
  PapPropsInit(&pap);
  // 240 stands for a single line, so 480 asks for double. The two states differ only in their
  // first two fields, and that alone moves the percentage from 230 to 260.
  pap.lineSpacing = 480;
  DocSpacingState latin{1, 1, 0, 0, 1, 20, 0};
  DocSpacingState other{0, 0, 0, 0, 1, 20, 0};
  int32_t kind = 0;
  EXPECT_EQ(DocLineSpacing(&latin, &sep, &pap, 20, &kind), 230);
  EXPECT_EQ(kind, kSpacingPercent);
  EXPECT_EQ(DocLineSpacing(&other, &sep, &pap, 20, &kind), 260);
  // A negative value with the multiple flag clear is an exact height: -300 comes back as 300 with
  // the exact kind.
  pap.lineSpacing = -300;
  pap.multipleLineSpacing = 0;
  EXPECT_EQ(DocLineSpacing(&latin, &sep, &pap, 20, &kind), 300);
  EXPECT_EQ(kind, kSpacingExact);
  // A grid without a line pitch divides by nothing.
  sep.gridMode = 1;
  sep.linePitch = 0;
  pap.lineSpacing = 240;
  pap.multipleLineSpacing = 1;
  EXPECT_EQ(DocLineSpacing(&latin, &sep, &pap, 20, &kind), 100);
  sep.linePitch = 360;
  bool more = false;
  // A line of 200 fits one grid pitch and is raised to 360. A line of 400 does not fit, so it gets
  // more than one pitch and sets more.
  EXPECT_EQ(DocGridLineHeight(&latin, &sep, 200, 1.0, &more), 360);
  EXPECT_FALSE(more);
  EXPECT_GT(DocGridLineHeight(&latin, &sep, 400, 1.0, &more), 360);
  EXPECT_TRUE(more);
}

// PAGE and PAGEREF begin alike and must still be told apart. A field that is not recognised, such
// as DATE, gives -1.
TEST(DocHelpers, FieldKinds) {
  struct Case {
    std::u16string code;
    int32_t kind;
    std::u16string target;
  };
  const Case cases[] = {
      {u" TOC \\o", kFieldToc, u""},
      {u" HYPERLINK \\l _Toc1", kFieldHyperlink, u"_Toc1"},
      {u" PAGEREF _Ref123 \\h", kFieldPageRef, u"_Ref123 \\h"},
      {u" PAGE ", kFieldPage, u""},
      {u" NUMPAGES ", kFieldNumPages, u""},
      {u" EQ \\f", kFieldEq, u""},
      {u"  MACROBUTTON x", kFieldMacroButton, u""},
      {u" DATE ", -1, u""},
  };
  for (const Case& c : cases) {
    // The code is passed with its length, and the target start begins at -1 so that a field
    // without a target leaves it unset.
    DocFieldCode f{-1, reinterpret_cast<const uint16_t*>(c.code.data()), int32_t(c.code.size()), -1};
    EXPECT_EQ(DocFieldKind(&f), c.kind) << std::string(c.code.begin(), c.code.end());
    // Only the start of the target is recorded, so the text runs to the end of the code: PAGEREF
    // keeps its trailing switch, while the switch before a HYPERLINK target is skipped.
    std::u16string target = f.targetStart >= 0 ? c.code.substr(size_t(f.targetStart)) : u"";
    EXPECT_EQ(target, c.target);
  }
}

TEST(DocHelpers, NoteNumbersInsetsAndGroups) {
  DocWriter w;
  w.AddText("Main\rNote one\rNote two\r");
  w.BuildStreams();
  // The main story is the 5 characters of "Main\r" and the notes take the next 18. Positions in
  // the note table count from the start of the note story, so the second note, at 9, begins at CP
  // 5 + 9 = 14.
  DocWriter::Put32(w.fib, kFibStoryLengths, 5);
  DocWriter::Put32(w.fib, kFibStoryLengths + 4, 18);
  std::vector<uint8_t> texts;
  for (uint32_t v : {0u, 9u, 18u}) DocWriter::Add32(texts, v);
  w.PlaceTable(kFibFootnoteTexts, texts);
  OpenedDoc doc(w.Pack());
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(DocNoteNumberAtCp(doc.file(), 2), 0);  // main text
  EXPECT_EQ(DocNoteNumberAtCp(doc.file(), 5), 1);
  // The end of the first note's text still belongs to it.
  EXPECT_EQ(DocNoteNumberAtCp(doc.file(), 12), 1);
  EXPECT_EQ(DocNoteNumberAtCp(doc.file(), 14), 2);
  EXPECT_EQ(DocNoteNumberAtCp(doc.file(), 22), 2);

  DocChildAnchor rect{};
  // The value is in EMU, 635 to a twip: 91440 / 635 = 144. A property that is not an inset returns
  // 0.
  DocShapeProp inset{130, 0, 0, 91440};
  EXPECT_EQ(DocShapeInsetProp(&inset, &rect), 1);
  EXPECT_EQ(rect.top, 144);
  DocShapeProp other{200, 0, 0, 1};
  EXPECT_EQ(DocShapeInsetProp(&other, &rect), 0);
  EXPECT_EQ(DocMmHundredthsToTwips(254), 144);

  DocChildAnchor kids[2] = {{0, 0, 100, 100}, {100, 100, 200, 200}};
  // The children's common box, 0 to 200, is mapped onto a box 100 wide, which halves distances:
  // 100 lands on 1000 + 50 = 1050 and 200 on 2100 vertically.
  DocScaleGroupChildren(1000, 2000, 1100, 2100, kids, 2);
  EXPECT_EQ(kids[0].left, 1000);
  EXPECT_EQ(kids[0].right, 1050);
  EXPECT_EQ(kids[1].left, 1050);
  EXPECT_EQ(kids[1].bottom, 2100);
  DocChildAnchor flat[1] = {{5, 5, 5, 5}};
  DocScaleGroupChildren(0, 0, 0, 0, flat, 1);  // an empty box: moved only
  EXPECT_EQ(flat[0].left, 0);
}

}  // namespace

namespace {

// Shading that would paint nothing gives no shape at all, so callers have to expect a null result.
TEST(DocHelpers, ShadingAsADrawnRectangle) {
  EngineRect r{0, 0, 100, 50};
  ShdProps none{kDocAutoColour, kDocAutoColour, 0};
  EXPECT_EQ(DocShadingShape(&none, true, r), nullptr);
  ShdProps zero{0, 0, 0};
  EXPECT_EQ(DocShadingShape(&zero, true, r), nullptr);
  // The rgb flag says whether the two colours are colour values or palette indices. A pattern of
  // -1 means a plain fill. The percent row takes its fill from the back index 6, not from the fore
  // index 2.
  struct Case {
    const char* what;
    ShdProps shd;
    bool rgb;
    int32_t color, back, pattern;
  } cases[] = {
      {"back colour alone fills solid", {kDocAutoColour, 0x123456, 0}, true, 0x123456, 0xFFFFFF, -1},
      {"palette back fills solid", {kDocAutoColour, 6, 0}, false, 0x0000FF, 0xFFFFFF, -1},
      {"solid pattern: the fore colour", {0x00FF00, 0xFF0000, 1}, true, 0x00FF00, 0xFFFFFF, -1},
      {"a percent pattern over white", {2, 6, 2}, false, 0x0000FF, 0xFFFFFF, 1},
      {"a grey pattern over automatic colours", {kDocAutoColour, kDocAutoColour, 8}, true, 0x808080, 0x808080, -1},
  };
  for (const Case& c : cases) {
    // The caller owns the returned shape and deletes it. The rectangle has no outline, so only its
    // fill shows.
    AutoShape* s = DocShadingShape(&c.shd, c.rgb, r);
    ASSERT_NE(s, nullptr) << c.what;
    EXPECT_EQ(s->line.color, kNoLine) << c.what;
    EXPECT_EQ(s->line.width, 0) << c.what;
    EXPECT_EQ(s->attr.fillColor, c.color) << c.what;
    EXPECT_EQ(s->attr.fillBackColor, c.back) << c.what;
    EXPECT_EQ(s->attr.fillPattern, c.pattern) << c.what;
    delete s;
  }
}

TEST(DocHelpers, TableRecordsOwnTheirRows) {
  auto* table = new DocTableRecord;
  for (int i = 0; i < 3; ++i) {
    auto* row = new DocTableRowRecord;
    row->cells.Append(new DocTableRowRecord);  // any record deletes through its base
    table->rows.Append(row);
  }
  EXPECT_EQ(table->rows.Size(), 3);
  // Emptying one row's cells early leaves the row itself in the table, and deleting the table
  // later must cope with the emptied list.
  DocTableCellListClear(&static_cast<DocTableRowRecord*>(table->rows.Get(0))->cells);
  EXPECT_EQ(static_cast<DocTableRowRecord*>(table->rows.Get(0))->cells.Size(), 0);
  delete table;  // the rest goes with it (the leak checker sees it)
  int32_t a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, b[10] = {};
  // The destination comes first, as with memcpy.
  DocCopyTenWords(b, a);
  EXPECT_EQ(b[9], 10);
}

}  // namespace
