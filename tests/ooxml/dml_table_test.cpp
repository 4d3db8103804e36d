/*
 * Checks DrawingML tables from parsing to the look of each cell. A style list and a table are
 * parsed separately and joined by pointers set on the table, after which the DmlTable functions
 * pick the style part for a row and column and return its fill, border or text. Further tests
 * cover the list's default style, the built-in styles, tables inside graphic frames and master
 * text styles. The last ones measure cell text with a real font and grow rows that are too low.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ooxml/dml/dml_table.h"
#include "ooxml/dml_fixture.h"
#include "support/ui_font_scope.h"

namespace {

// One style with three parts. Each part's blue byte spells its part code, so a resolved fill tells
// which part it came from. The whole table's code is decimal 13 but its colour is hex 000013, so
// the tests compare that byte with 0x13.
const char kStyles[] =
    "<a:tblStyleLst " DML_NS " def=\"{S}\"><a:tblStyle styleId=\"{S}\" styleName=\"Medium\">"
    "<a:tblBg><a:fillRef idx=\"3\"><a:schemeClr val=\"accent1\"/></a:fillRef></a:tblBg>"
    "<a:wholeTbl><a:tcTxStyle><a:fontRef idx=\"minor\"/><a:schemeClr val=\"dk1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr>"
    "<a:left><a:ln w=\"12700\"/></a:left><a:insideH><a:lnRef idx=\"1\"><a:schemeClr val=\"lt1\"/></a:lnRef></a:insideH>"
    "</a:tcBdr><a:fill><a:solidFill><a:srgbClr val=\"000013\"/></a:solidFill></a:fill></a:tcStyle></a:wholeTbl>"
    "<a:band1H><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"000001\"/></a:solidFill></a:fill></a:tcStyle></a:band1H>"
    "<a:firstRow><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"000006\"/></a:solidFill></a:fill></a:tcStyle></a:firstRow>"
    "</a:tblStyle></a:tblStyleLst>";

// Three columns and four rows, with header row and banding switched on. The first cell has a fill
// of its own; the middle column has no cell properties, so the tests use it to see what the style
// alone gives.
const char kTable[] =
    "<a:tbl " DML_NS "><a:tblPr firstRow=\"1\" bandRow=\"true\"><a:tableStyleId>{S}</a:tableStyleId></a:tblPr>"
    "<a:tblGrid><a:gridCol w=\"914400\"/><a:gridCol w=\"457200\"/><a:gridCol w=\"1\"/></a:tblGrid>"
    "<a:tr h=\"370840\"><a:tc gridSpan=\"2\"><a:txBody><a:bodyPr/><a:p><a:r><a:t>A</a:t></a:r></a:p></a:txBody>"
    "<a:tcPr marL=\"91440\" anchor=\"ctr\"><a:lnL w=\"1\"/><a:lnL w=\"2\"/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:tcPr></a:tc>"
    "<a:tc hMerge=\"1\"/><a:tc/></a:tr><a:tr h=\"1\"><a:tc/><a:tc/><a:tc/></a:tr><a:tr><a:tc/><a:tc/><a:tc/></a:tr>"
    "<a:tr><a:tc/><a:tc/><a:tc/></a:tr></a:tbl>";

TEST(DmlTable, GridRowsCellsAndStyleParts) {
  DmlTableStyleList styles;
  ASSERT_EQ(DmlParseString(kStyles, &styles), 1);
  ASSERT_EQ(styles.styles.Count(), 1);
  DmlTableStyle* s = styles.styles[0];
  EXPECT_EQ(s->styleName, "Medium");
  // tblBg is not counted as a part; it is reached through DmlTableGetBackground.
  ASSERT_EQ(s->parts.Count(), 3);
  const DmlTableStylePart* whole = s->FindPart(13);
  ASSERT_TRUE(whole && whole->cellStyle && whole->textStyle);
  ASSERT_EQ(whole->cellStyle->borders.Count(), 2);
  EXPECT_EQ(whole->cellStyle->borders[0]->line->width, 12700);
  // Borders keep document order, while side tells what they are: 1 is left and 5 is the horizontal
  // inside line.
  EXPECT_EQ(whole->cellStyle->borders[1]->side, 5);
  // This border is given by an lnRef into the theme instead of an a:ln, so ref is filled rather
  // than line.
  EXPECT_EQ(whole->cellStyle->borders[1]->ref->idx, 1);
  EXPECT_EQ(whole->textStyle->fontRef->idxText, "minor");
  ASSERT_TRUE(whole->textStyle->colour);

  DmlTable t(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &t; });
  ASSERT_EQ(DmlParseString(kTable, &root), 1);
  // The table only points at the list, so the list has to outlive every lookup made through the
  // table.
  t.styles = &styles.styles;
  // Widths become twips by dividing by 635: 914400 gives 1440, 457200 gives 720, and a width of 1
  // ends as 0.
  EXPECT_EQ(t.gridColumns, (std::vector<int32_t>{1440, 720, 0}));
  ASSERT_EQ(t.rows.Count(), 4);
  EXPECT_EQ(t.rows[0]->height, 584);
  EXPECT_EQ(t.props->styleId, "{S}");
  EXPECT_EQ(t.props->firstRow, 1);
  EXPECT_EQ(t.props->bandRow, 1);
  DmlTableCell* c0 = t.rows[0]->cells[0];
  EXPECT_EQ(c0->gridSpan, 2);
  EXPECT_EQ(t.rows[0]->cells[1]->hMerge, 1);
  EXPECT_EQ(c0->props->marL, 144);
  EXPECT_EQ(c0->props->anchor, 2);
  // The cell has two lnL elements and the first one counts. Index 2 is the left line here, unlike
  // the side numbers used for style borders.
  EXPECT_EQ(c0->props->lines[2]->width, 1);
  EXPECT_EQ(c0->textBody->paragraphs[0]->runs[0]->text, u"A");
  // Rows 0-3 of the middle column.
  const int32_t want[4] = {6, 1, 0, 1};
  // The header takes row 0, so banding starts at row 1 and band code 1 falls on rows 1 and 3. Row
  // 2 has code 0 and gets the whole table's fill.
  const uint8_t blue[4] = {6, 1, 0x13, 1};
  for (int32_t r = 0; r < 4; r++) {
    EXPECT_EQ(DmlTableCellPart(&t, r, 1, 4, 3), want[r]) << r;
    DmlFill* f = DmlTableGetCellFill(&t, r, 1, 4, 3);
    ASSERT_TRUE(f) << r;
    uint8_t rr = 0, g = 0, b = 0;
    f->ResolveColour(&rr, &g, &b, nullptr, nullptr);
    EXPECT_EQ(b, blue[r]) << r;
  }
  XlsxHandlerBase* bg = DmlTableGetBackground(&t);
  ASSERT_TRUE(bg);
  // The background's colour is accent1, a named scheme colour and not phClr.
  EXPECT_EQ(bg->HasPlaceholderColour(), 0);
  // Without a matching style nothing is found.
  t.props->styleId = "{other}";
  // defaultStyleId is not set on this table, so an unknown id has no default to turn to.
  EXPECT_EQ(DmlTableGetCellFill(&t, 0, 1, 4, 3), nullptr);
  EXPECT_EQ(DmlTableGetBackground(&t), nullptr);
}

// A table naming a style the list does not hold takes the list's default
// (def); one naming none stays unstyled; a held id is its own.
TEST(DmlTable, AStyleIdNotInTheListTakesTheListsDefault) {
  DmlTableStyleList styles;
  ASSERT_EQ(DmlParseString(kStyles, &styles), 1);
  EXPECT_EQ(styles.defaultId, "{S}");
  DmlTable t(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &t; });
  ASSERT_EQ(DmlParseString(kTable, &root), 1);
  t.styles = &styles.styles;
  t.defaultStyleId = &styles.defaultId;
  struct Case {
    const char* id;
    bool styled;
  } cases[] = {{"{S}", true}, {"{not stored}", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    t.props->styleId = c.id;
    // The used id is empty, not the default, when the table names no style.
    EXPECT_EQ(DmlTableUsedStyleId(&t), c.styled ? "{S}" : "");
    EXPECT_EQ(DmlTableGetCellFill(&t, 0, 1, 4, 3) != nullptr, c.styled);
    EXPECT_EQ(DmlTableGetBackground(&t) != nullptr, c.styled);
    // Cell (1, 0) gets its left line from the wholeTbl part. The cells in these checks are ones
    // the style does cover, so a null can only mean that no style was found.
    EXPECT_EQ(DmlTableGetCellBorder(&t, 1, 0, 4, 3, 1) != nullptr, c.styled);
    EXPECT_EQ(DmlTableGetCellText(&t, 1, 1, 4, 3).colour != nullptr, c.styled);
  }
}

// The suite's built-in styles join a list that lacks them, never replace a
// stored one, and give an empty list its default; the header row's text
// is bold and light, the body's dark and plain, b="def" decides nothing.
TEST(DmlTable, BuiltInStylesFillWhatTheFileDoesNotStore) {
  const char kMedium[] = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
  DmlTableStyleList none;
  DmlTableAddBuiltInStyles(&none);
  EXPECT_EQ(none.defaultId, kMedium);
  ASSERT_EQ(none.styles.Count(), 3);
  DmlTableAddBuiltInStyles(&none);
  // Adding twice changes nothing, because ids already in the list are passed over.
  EXPECT_EQ(none.styles.Count(), 3);

  DmlTableStyleList stored;
  ASSERT_EQ(DmlParseString(std::string("<a:tblStyleLst " DML_NS " def=\"{S}\"><a:tblStyle styleId=\"") + kMedium +
                               "\" styleName=\"own\"><a:firstRow><a:tcTxStyle b=\"def\"/></a:firstRow></a:tblStyle>"
                               "</a:tblStyleLst>",
                           &stored),
            1);
  DmlTableAddBuiltInStyles(&stored);
  EXPECT_EQ(stored.defaultId, "{S}");
  // The stored style shares its id with one of the three built-in ones, so only two are added.
  ASSERT_EQ(stored.styles.Count(), 3);
  EXPECT_EQ(stored.styles[0]->styleName, "own");

  DmlTable t(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &t; });
  ASSERT_EQ(DmlParseString(kTable, &root), 1);
  // The same table is pointed at each list in turn; both pointers must move together, or the
  // default id would belong to the other list.
  for (DmlTableStyleList* list : {&none, &stored}) {
    t.styles = &list->styles;
    t.defaultStyleId = &list->defaultId;
    t.props->styleId = kMedium;
    const DmlTableCellText header = DmlTableGetCellText(&t, 0, 1, 4, 3);
    // Row 2 is an unbanded body row, so its text comes from the whole-table part where there is
    // one.
    const DmlTableCellText body = DmlTableGetCellText(&t, 2, 1, 4, 3);
    uint8_t r = 0, g = 0, b = 0;
    if (list == &none) {
      EXPECT_EQ(header.bold, 1);
      ASSERT_TRUE(header.colour && header.colour->Resolve(&r, &g, &b, nullptr, nullptr));
      ASSERT_TRUE(body.colour);
      EXPECT_NE(DmlTableGetCellFill(&t, 0, 1, 4, 3), nullptr);
    } else {
      // The stored style has nothing but a header part with b="def". That leaves bold at 255,
      // undecided, and the missing colour and fill are not taken from the built-in style of the
      // same id.
      EXPECT_EQ(header.bold, 255);
      EXPECT_EQ(header.colour, nullptr);
      EXPECT_EQ(DmlTableGetCellFill(&t, 0, 1, 4, 3), nullptr);
    }
    EXPECT_EQ(body.bold, 255);
    // The plain grid and no style resolve to themselves, not the default.
    t.props->styleId = "{2D5ABB26-0587-4C30-8999-92F81FD0307C}";
    EXPECT_EQ(DmlTableUsedStyleId(&t), t.props->styleId);
    EXPECT_EQ(DmlTableGetCellFill(&t, 0, 1, 4, 3), nullptr);
    t.props->styleId = "{5940675A-B579-460E-94D1-54222C63F5DA}";
    // Cell (1, 1) lies inside the table, so its left line is one of the grid's inner lines.
    EXPECT_NE(DmlTableGetCellBorder(&t, 1, 1, 4, 3, 1), nullptr);
  }
}

TEST(DmlTable, FrameHoldsTheTableAndMasterTextStyles) {
  DmlShapeTreeReader r;
  // The table snippet declares its own namespace, so it can be nested here unchanged.
  DmlParseString(std::string("<p:spTree " DML_NS " xmlns:p=\"p\"><p:graphicFrame><a:graphic><a:graphicData>") + (kTable + 0) +
                     "</a:graphicData></a:graphic></p:graphicFrame></p:spTree>",
                 &r);
  ASSERT_EQ(r.nodes.Count(), 1);
  auto* f = static_cast<DmlGraphicFrameNode*>(r.nodes[0]);
  ASSERT_TRUE(f->data && f->data->table);
  EXPECT_EQ(f->data->table->rows.Count(), 4);
  DmlTextStylesHandler ts(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &ts; });
  DmlParseString("<p:txStyles xmlns:p=\"p\" " DML_NS "><p:titleStyle><a:lvl1pPr algn=\"ctr\"/></p:titleStyle><p:bodyStyle/>"
                 "<p:otherStyle/><p:extra/></p:txStyles>",
                 &root);
  // The three known children each get a list, and the unknown p:extra must not disturb them.
  ASSERT_TRUE(ts.title && ts.body && ts.other);
  EXPECT_EQ(ts.title->levels[0]->alignment, 1);
}

}  // namespace

namespace {

TEST(DmlTable, BordersFromPartsAndInsideLines) {
  DmlTableStyleList styles;
  DmlParseString(kStyles, &styles);
  DmlTable t(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &t; });
  DmlParseString(kTable, &root);
  t.styles = &styles.styles;
  // Left of column 0: the whole table's own left line.
  const DmlTableBorder* b = DmlTableGetCellBorder(&t, 1, 0, 4, 3, 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->side, 1);
  EXPECT_EQ(b->line->width, 12700);
  // Top of row 2: no part gives it, so the whole table's inside line.
  b = DmlTableGetCellBorder(&t, 2, 1, 4, 3, 2);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->side, 5);
  // Top of row 0: the first-row part has no borders, the whole table's
  // part has no top line.
  EXPECT_EQ(DmlTableGetCellBorder(&t, 0, 1, 4, 3, 2), nullptr);
  // The part chosen for a cell and the border found can disagree: the header part, code 6, is
  // chosen although it has no top line to give.
  EXPECT_EQ(DmlTableBorderPart(&t, 0, 1, 4, 3, 2)->code, 6);
  // A side number outside the known ones gives null.
  EXPECT_EQ(DmlTableGetCellBorder(&t, 0, 1, 4, 3, 9), nullptr);
}


// Builds a table of one column and one row. Width and height are attribute text in EMU, so 914400
// is one inch.
std::string FitTable(const std::string& gridW, const std::string& rowH, const std::string& cell) {
  return "<a:tbl " DML_NS "><a:tblGrid><a:gridCol w=\"" + gridW + "\"/></a:tblGrid><a:tr h=\"" + rowH + "\">" + cell +
         "</a:tr></a:tbl>";
}

// sz is in hundredths of a point: 1800 is 18 pt, or 360 twips a line.
std::string TextCell(const std::string& text) {
  return "<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"1800\"/><a:t>" + text +
         "</a:t></a:r></a:p></a:txBody></a:tc>";
}

TEST(DmlTable, FitRowHeightsGrowsOnlyRowsWhoseTextDoesNotFit) {
  UiFontScope font;
  // Line breaks depend on measured letter widths, so without the font the expected heights mean
  // nothing.
  if (!font.ok()) GTEST_SKIP() << "UI font missing";
  const std::string longText(60, 'W');
  struct Case {
    const char* name;
    std::string xml;
    bool grows;
  };
  // The merged cell holds the same long text and row height as the wrapping case. It must not grow
  // the row, since a cell swallowed by its neighbour shows no text.
  const Case cases[] = {
      // 1 inch column, a 0.4 inch row: sixty 18 pt letters need many lines.
      {"wraps", FitTable("914400", "370840", TextCell(longText)), true},
      // A two-inch row holds one short line.
      {"fits", FitTable("914400", "1828800", TextCell("A")), false},
      {"empty cell", FitTable("914400", "370840", "<a:tc/>"), false},
      {"merged cell", FitTable("914400", "370840", "<a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"1800\"/>"
                                                  "<a:t>" + longText + "</a:t></a:r></a:p></a:txBody></a:tc>"), false},
      {"run without properties", FitTable("914400", "1828800",
                                          "<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + longText +
                                              "</a:t></a:r></a:p></a:txBody></a:tc>"), false},
  };
  for (const Case& k : cases) {
    // Fitting changes the row heights in place, so each case needs a fresh table.
    DmlTable t(nullptr);
    DmlCatch root([&](XmlHandlerContext* c) { c->handler = &t; });
    ASSERT_EQ(DmlParseString(k.xml.c_str(), &root), 1) << k.name;
    ASSERT_EQ(t.rows.Count(), 1) << k.name;
    const int32_t before = t.rows[0]->height;
    DmlTableFitRowHeights(&t, nullptr, nullptr);
    if (k.grows) {
      // Several 360-twip lines plus the insets.
      EXPECT_GT(t.rows[0]->height, before + 720) << k.name;
    } else {
      EXPECT_EQ(t.rows[0]->height, before) << k.name;
    }
  }
}

TEST(DmlTable, FitRowHeightsStaysBoundedForHugeText) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "UI font missing";
  // A zero-width column puts every letter on its own line.
  DmlTable t(nullptr);
  const std::string xml = FitTable("0", "1", TextCell(std::string(400000, 'W')));
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &t; });
  ASSERT_EQ(DmlParseString(xml.c_str(), &root), 1);
  DmlTableFitRowHeights(&t, nullptr, nullptr);
  // At one letter a line, 400000 lines of 360 twips come to about 144 million, far above this
  // bound and still within an int32_t.
  EXPECT_GT(t.rows[0]->height, 1000000);
  EXPECT_LE(t.rows[0]->height, INT32_MAX);
  // Fitting again does not overflow.
  DmlTableFitRowHeights(&t, nullptr, nullptr);
  EXPECT_GT(t.rows[0]->height, 0);
}

}  // namespace
