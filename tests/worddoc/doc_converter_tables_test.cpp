// The converter's tables: rows collected from a written file, and table
// frames built from row records (heights, merges, filler cells).
#include <gtest/gtest.h>

#include <cstring>

#include "worddoc/converter/converter_table_records.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/loader/doc_loader.h"
#include "runtime/state/engine_state.h"
#include "worddoc/props/current_props.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "support/doc_tree_builder.h"
#include "support/doc_writer.h"
#include "converter_fixture.h"
#include "doc_fixture.h"

namespace {

struct ConverterTables : ConverterFixture {
  void SetUp() override {
    ConverterFixture::SetUp();
    rows.Init();
  }
  void TearDown() override {
    rows.Clear();
    ConverterFixture::TearDown();
  }
  // A row of cells between the boundaries, each with an empty text.
  DocTableRowRecord* AddRow(std::vector<int16_t> boundaries, int32_t height) {
    auto* row = new DocTableRowRecord;
    TapPropsInit(&row->tap);
    row->tap.cellCount = uint16_t(boundaries.size() - 1);
    for (size_t i = 0; i < boundaries.size(); i++) row->tap.boundaries[i] = boundaries[i];
    row->tap.rowHeight = height;
    for (size_t i = 0; i + 1 < boundaries.size(); i++) row->cells.Append(DocCellTextNew());
    rows.Append(row);
    return row;
  }
  static DocFrame* CellFrame(DocTable* t, int32_t r, int32_t c) {
    DocTableCell* cell = t->RowAt(r) ? t->RowAt(r)->CellAt(c) : nullptr;
    return cell ? cell->frame : nullptr;
  }

  DocObjectList rows;
};

TEST_F(ConverterTables, ExactAndLeastRowHeights) {
  DocTableRowRecord* first = AddRow({0, 2000, 4000}, -500);
  // A single outer top border of one point.
  first->tap.hasTableBorder[0] = 1;
  first->tap.tableBorders[0] = {8, 1, 0, 0, 0, 0};
  AddRow({0, 2000, 4000}, 300);
  DocFrame* f = conv.BuildTableFrame(&rows);
  ASSERT_NE(f, nullptr);
  DocTable* t = f->Table();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->RowCount(), 2);
  // Exact: 500 whatever the text, and the cells keep it.
  for (int32_t c = 0; c < 2; c++) {
    DocFrame* cell = CellFrame(t, 0, c);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rect.bottom - cell->rect.top, 500);
    EXPECT_TRUE(t->RowAt(0)->CellAt(c)->cellFlags & kCellExactHeight);
    EXPECT_TRUE(cell->flags & kFrameMayOverrun);
    EXPECT_EQ(t->RowAt(0)->CellAt(c)->minHeight, 500);
  }
  // At least: the empty row takes its minimum and may grow.
  DocFrame* low = CellFrame(t, 1, 0);
  EXPECT_EQ(low->rect.top, CellFrame(t, 0, 0)->rect.bottom);
  EXPECT_EQ(low->rect.bottom - low->rect.top, 300);
  EXPECT_FALSE(t->RowAt(1)->CellAt(0)->cellFlags & kCellExactHeight);
  // The first row's cells carry the table's top border; the second row's none.
  EXPECT_EQ(t->RowAt(0)->CellAt(1)->borders[1].width, 20);
  EXPECT_GT(t->RowAt(0)->CellAt(1)->borders[1].style, 0);
  EXPECT_EQ(t->RowAt(1)->CellAt(1)->borders[1].color, -1);
  // The section's left margin moves the boundaries; the frame is in the
  // engine's anchored list.
  EXPECT_EQ(CellFrame(t, 0, 1)->rect.left, 1800 + 2000);
  EXPECT_EQ(f->rect.right, 1800 + 4000);
  EXPECT_EQ(f->owner, engine->anchoredFrames);
  DocFrameDelete(f);
}

TEST_F(ConverterTables, VerticalMergeOverThreeRowsIsOneCell) {
  for (int32_t r = 0; r < 3; r++) {
    DocTableRowRecord* row = AddRow({0, 2000, 4000}, -400);
    row->tap.hasCell[0] = 1;
    row->tap.cells[0].verticalMerged = 1;
    row->tap.cells[0].verticalMergeStart = r == 0;
  }
  DocFrame* f = conv.BuildTableFrame(&rows);
  ASSERT_NE(f, nullptr);
  DocTable* t = f->Table();
  ASSERT_EQ(t->RowCount(), 3);
  EXPECT_EQ(t->RowAt(0)->cells.Size(), 2);
  // The lower two merged cells are gone; the head reaches the third row's bottom.
  EXPECT_EQ(t->RowAt(1)->cells.Size(), 1);
  EXPECT_EQ(t->RowAt(2)->cells.Size(), 1);
  EXPECT_EQ(CellFrame(t, 0, 0)->rect.bottom, CellFrame(t, 2, 0)->rect.bottom);
  EXPECT_EQ(CellFrame(t, 0, 0)->rect.bottom - CellFrame(t, 0, 0)->rect.top, 1200);
  EXPECT_EQ(CellFrame(t, 2, 0)->rect.left, 1800 + 2000);
  DocFrameDelete(f);
}

TEST_F(ConverterTables, ShortRowGetsAFillerCell) {
  AddRow({0, 2000, 4000}, -400);
  AddRow({0, 1000, 3000}, -400);
  DocFrame* f = conv.BuildTableFrame(&rows);
  ASSERT_NE(f, nullptr);
  DocTable* t = f->Table();
  ASSERT_EQ(t->RowAt(1)->cells.Size(), 3);
  DocFrame* filler = CellFrame(t, 1, 2);
  EXPECT_EQ(filler->rect.left, 1800 + 3000);
  EXPECT_EQ(filler->rect.right, 1800 + 4000);
  EXPECT_EQ(filler->rect.top, CellFrame(t, 1, 0)->rect.top);
  ASSERT_NE(filler->FirstNode(), nullptr);
  EXPECT_EQ(filler->FirstNode()->FirstCell()->code, 10);
  // A full row gets none.
  EXPECT_EQ(t->RowAt(0)->cells.Size(), 2);
  DocFrameDelete(f);
}

TEST_F(ConverterTables, NoRowsGiveNoFrame) { EXPECT_EQ(conv.BuildTableFrame(&rows), nullptr); }

// A file of two table rows ("a|b|" each) and a paragraph after them; the
// second row may be placed elsewhere, and the text may stand in pieces with
// empty ones between them.
std::vector<uint8_t> TwoRowFile(bool secondPlacedElsewhere, bool emptyPieces = false) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  if (emptyPieces) {
    for (const char* piece : {"a\x07", "", "", "b\x07\x07" "c\x07", "", "d\x07\x07" "after\r"}) w.AddText(piece);
  } else {
    w.AddText("a\x07" "b\x07\x07" "c\x07" "d\x07\x07" "after\r");
  }
  const uint32_t s = DocWriter::kTextStart;
  std::vector<uint8_t> inTable = {0x16, 0x24, 0x01};
  // Row end: in table, row mark, a row of two cells, exact height -500.
  std::vector<uint8_t> rowEnd = {0x16, 0x24, 0x01, 0x17, 0x24, 0x01, 0x07, 0x94, 0x0C, 0xFE};
  std::vector<uint8_t> def = {0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xD0, 0x07, 0xA0, 0x0F};
  rowEnd.insert(rowEnd.end(), def.begin(), def.end());
  std::vector<uint8_t> moved = rowEnd;
  if (secondPlacedElsewhere) moved.insert(moved.end(), {0x0D, 0x36, 0x10});
  w.AddParaRun(s, s + 2, 0, inTable);
  w.AddParaRun(s + 2, s + 4, 0, inTable);
  w.AddParaRun(s + 4, s + 5, 0, rowEnd);
  w.AddParaRun(s + 5, s + 7, 0, inTable);
  w.AddParaRun(s + 7, s + 9, 0, inTable);
  w.AddParaRun(s + 9, s + 10, 0, moved);
  w.AddParaRun(s + 10, s + 16, 0, {});
  return w.Build();
}

struct CollectedTables : ConverterTables {};

TEST_F(CollectedTables, RowsAreCollectedUpToTheFirstParagraphOutside) {
  OpenedDoc doc(TwoRowFile(false));
  ASSERT_TRUE(doc.ok());
  conv.file = doc.file();
  DocTextCursor cursor;
  DocTextCursorInit(doc.file(), &cursor, 16, 0, nullptr, 0);
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 10);
  ASSERT_NE(conv.pendingTable, nullptr);
  ASSERT_EQ(conv.pendingTable->rows.Size(), 2);
  auto* row = static_cast<DocTableRowRecord*>(conv.pendingTable->rows.Get(0));
  EXPECT_EQ(row->tap.cellCount, 2);
  EXPECT_EQ(row->tap.rowHeight, -500);
  EXPECT_EQ(row->cells.Size(), 2);
  EXPECT_EQ(conv.paragraphStart, 1);
  // The walk stands at the paragraph after the table.
  EXPECT_EQ(doc.file()->pieceLeft, 6);
  DocNodeList nodes;
  DocFrame* f = conv.FinishTable(&nodes, nullptr, conv.pendingTable);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->Table(), nullptr);
  EXPECT_EQ(f->Table()->RowCount(), 2);
  EXPECT_EQ(CellFrame(f->Table(), 0, 0)->rect.bottom - CellFrame(f->Table(), 0, 0)->rect.top, 500);
  // One anchor node: the table's cell and a line end.
  DocNode* anchor = nodes.First();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->CellCount(), 2);
  EXPECT_EQ(anchor->FirstCell()->code, uint16_t(f->id));
  EXPECT_EQ(DocCellKind(anchor->FirstCell()), kCellAnchor);
  EXPECT_EQ(f->anchorNode, anchor);
  nodes.Clear();
  DocFrameDelete(f);
}

TEST_F(CollectedTables, EmptyPiecesInsideTheRowsHoldNoRun) {
  OpenedDoc doc(TwoRowFile(false, true));
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc.file()->pieceCount, 6);
  conv.file = doc.file();
  DocTextCursor cursor;
  DocTextCursorInit(doc.file(), &cursor, 16, 0, nullptr, 0);
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 10);
  ASSERT_NE(conv.pendingTable, nullptr);
  ASSERT_EQ(conv.pendingTable->rows.Size(), 2);
  for (int32_t r = 0; r < 2; r++)
    EXPECT_EQ(static_cast<DocTableRowRecord*>(conv.pendingTable->rows.Get(r))->cells.Size(), 2) << r;
  EXPECT_EQ(doc.file()->pieceLeft, 6);
}

TEST_F(CollectedTables, ARowPlacedElsewhereStartsAnotherTable) {
  OpenedDoc doc(TwoRowFile(true));
  ASSERT_TRUE(doc.ok());
  conv.file = doc.file();
  DocTextCursor cursor;
  DocTextCursorInit(doc.file(), &cursor, 16, 0, nullptr, 0);
  // The first table ends where the second row starts.
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 5);
  ASSERT_EQ(conv.pendingTable->rows.Size(), 1);
  EXPECT_EQ(doc.file()->pieceLeft, 11);
  // The next call collects the second row on its own.
  EXPECT_EQ(conv.BuildTable(5, 0, 1, nullptr), 10);
  ASSERT_EQ(conv.pendingTable->rows.Size(), 1);
  EXPECT_EQ(static_cast<DocTableRowRecord*>(conv.pendingTable->rows.Get(0))->tap.positionCode, 0x10);
}

TEST_F(CollectedTables, MissingCurrentRecordsFailCleanly) {
  OpenedDoc doc(TwoRowFile(false));
  ASSERT_TRUE(doc.ok());
  conv.file = nullptr;
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), -1);
  EXPECT_EQ(conv.pendingTable, nullptr);
}

}  // namespace

namespace {

TEST_F(ConverterTables, BlackTextInADarkCellTurnsWhite) {
  DocTableRowRecord* row = AddRow({0, 2000}, 0);
  row->tap.hasCellShading[0] = 1;
  row->tap.shadingRgb = 1;
  row->tap.cellShading[0] = {0x000000, 0x000000, 1};  // solid black
  auto* text = static_cast<DocCellText*>(row->cells.Get(0));
  DocNode* node = new DocNode;
  CharFormat black;
  CharFormatInit(&black);
  black.color = 0;
  DocCell cell;
  DocCellMake(&cell, 'A', engine->charFormats.Intern(&black), kCellText, 0);
  DocCellArrayAppend(node->EnsureCells(), &cell);
  text->nodes.Append(node);
  DocFrame* f = conv.BuildTableFrame(&rows);
  ASSERT_NE(f, nullptr);
  DocFrame* cf = CellFrame(f->Table(), 0, 0);
  ASSERT_NE(cf->FirstNode(), nullptr);
  EXPECT_EQ(FormatTableAt(&engine->charFormats, cf->FirstNode()->FirstCell()->format)->color, 0xFFFFFF);
  // The text made the row taller than an empty one.
  EXPECT_GT(cf->rect.bottom - cf->rect.top, 0);
  EXPECT_NE(cf->outline, nullptr);
  DocFrameDelete(f);
}

// An outer table of one cell holding a table of two cells, then a
// paragraph after them.
std::vector<uint8_t> NestedFile() {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  w.AddText("x\ry\r\r\x07\x07" "after\r");
  const uint32_t s = DocWriter::kTextStart;
  std::vector<uint8_t> inner = {0x16, 0x24, 0x01, 0x49, 0x66, 0x02, 0x00, 0x00, 0x00, 0x4B, 0x24, 0x01};
  std::vector<uint8_t> innerEnd = {0x16, 0x24, 0x01, 0x49, 0x66, 0x02, 0x00, 0x00, 0x00, 0x4C, 0x24, 0x01,
                                   0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xE8, 0x03, 0xD0, 0x07};
  std::vector<uint8_t> outer = {0x16, 0x24, 0x01};
  std::vector<uint8_t> outerEnd = {0x16, 0x24, 0x01, 0x17, 0x24, 0x01, 0x08, 0xD6, 0x06, 0x00,
                                   0x01, 0x00, 0x00, 0xA0, 0x0F};
  w.AddParaRun(s, s + 2, 0, inner);
  w.AddParaRun(s + 2, s + 4, 0, inner);
  w.AddParaRun(s + 4, s + 5, 0, innerEnd);
  w.AddParaRun(s + 5, s + 6, 0, outer);
  w.AddParaRun(s + 6, s + 7, 0, outerEnd);
  w.AddParaRun(s + 7, s + 13, 0, {});
  return w.Build();
}

TEST_F(CollectedTables, NestedTableIsBuiltIntoItsOuterCell) {
  OpenedDoc doc(NestedFile());
  ASSERT_TRUE(doc.ok());
  conv.file = doc.file();
  DocTextCursor cursor;
  DocTextCursorInit(doc.file(), &cursor, 13, 0, nullptr, 0);
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 7);
  ASSERT_NE(conv.pendingTable, nullptr);
  ASSERT_EQ(conv.pendingTable->rows.Size(), 1);
  auto* row = static_cast<DocTableRowRecord*>(conv.pendingTable->rows.Get(0));
  ASSERT_EQ(row->extra.Size(), 1);
  auto* nested = static_cast<DocTableRecord*>(row->extra.Get(0));
  EXPECT_EQ(nested->flags[0], 2);
  ASSERT_EQ(nested->rows.Size(), 1);
  EXPECT_EQ(static_cast<DocTableRowRecord*>(nested->rows.Get(0))->tap.cellCount, 2);
  DocNodeList nodes;
  DocFrame* outerFrame = conv.FinishTable(&nodes, nullptr, conv.pendingTable);
  ASSERT_NE(outerFrame, nullptr);
  DocFrame* cell = CellFrame(outerFrame->Table(), 0, 0);
  ASSERT_NE(cell, nullptr);
  // The outer cell's first node anchors the inner table with no indents;
  // the anchor brings no line end of its own, so the outer cell's paragraph
  // end follows it on the line.
  DocNode* anchor = cell->FirstNode();
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->CellCount(), 2);
  EXPECT_EQ(cell->NodeList()->Count(), 1);
  DocFrame* innerFrame = DocCellAnchorFrame(anchor->FirstCell(), engine);
  ASSERT_NE(innerFrame, nullptr);
  ASSERT_NE(innerFrame->Table(), nullptr);
  EXPECT_EQ(innerFrame->Table()->RowAt(0)->cells.Size(), 2);
  EXPECT_EQ(FormatTableAt(&engine->paraFormats, anchor->paraFormat)->leftIndent, 0);
  EXPECT_EQ(FormatTableAt(&engine->paraFormats, anchor->paraFormat)->firstIndent, 0);
  nodes.Clear();
  DocFrameDelete(innerFrame);
  DocFrameDelete(outerFrame);
}

}  // namespace

namespace {

TEST_F(ConverterTables, PictureWiderThanItsCellIsCutToIt) {
  DocTableRowRecord* row = AddRow({0, 1000}, 0);
  // An in-line picture frame of 3000 twips anchored in the cell's text.
  auto* picture = new DocPictureFrame;
  picture->kind = kFrameRect;
  picture->SetRect(0, 0, 3000, 500, 0);
  engine->anchoredFrames->Append(picture);
  DocNode* node = new DocNode;
  DocCell anchor;
  DocCellMake(&anchor, uint16_t(picture->id), 0, kCellText, 0);
  DocCellSetKind(&anchor, kCellAnchor, 0);
  DocCellArrayAppend(node->EnsureCells(), &anchor);
  static_cast<DocCellText*>(row->cells.Get(0))->nodes.Append(node);
  DocFrame* f = conv.BuildTableFrame(&rows);
  ASSERT_NE(f, nullptr);
  // The cell's text area: its width less the default side margins of 108.
  EXPECT_EQ(picture->rect.right - picture->rect.left, 1000 - 2 * 108);
  EXPECT_EQ(picture->rect.bottom - picture->rect.top, 500);
  DocFrameDelete(f);
}

}  // namespace

namespace {

TEST_F(CollectedTables, NestingDeeperThanTheTreeFollowsEnds) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  w.AddText("x\r" "after\r");
  const uint32_t s = DocWriter::kTextStart;
  // In a table 200 deep, with no row ever ended.
  w.AddParaRun(s, s + 2, 0, {0x16, 0x24, 0x01, 0x49, 0x66, 200, 0x00, 0x00, 0x00});
  w.AddParaRun(s + 2, s + 8, 0, {});
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  conv.file = doc.file();
  DocTextCursor cursor;
  DocTextCursorInit(doc.file(), &cursor, 8, 0, nullptr, 0);
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 2);
  // The walk ends at the paragraph after the table, no row collected.
  ASSERT_NE(conv.pendingTable, nullptr);
  EXPECT_EQ(conv.pendingTable->rows.Size(), 0);
  EXPECT_EQ(conv.tableDepth, 0);
  EXPECT_EQ(doc.file()->pieceLeft, 6);
}

}  // namespace

namespace {

// Two rows of two cells ("a|b|", then a row whose first cell opens with a
// quotation mark) and a paragraph after them.
std::vector<uint8_t> QuotedRowFile(const char* firstCell) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  const std::string quoted = std::string(firstCell) + "\x07";
  w.AddText(std::string("a\x07" "b\x07\x07") + quoted + "d\x07\x07" "after\r");
  const uint32_t s = DocWriter::kTextStart;
  const uint32_t q = uint32_t(quoted.size());
  std::vector<uint8_t> inTable = {0x16, 0x24, 0x01};
  std::vector<uint8_t> rowEnd = {0x16, 0x24, 0x01, 0x17, 0x24, 0x01};
  std::vector<uint8_t> def = {0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xD0, 0x07, 0xA0, 0x0F};
  rowEnd.insert(rowEnd.end(), def.begin(), def.end());
  w.AddParaRun(s, s + 2, 0, inTable);
  w.AddParaRun(s + 2, s + 4, 0, inTable);
  w.AddParaRun(s + 4, s + 5, 0, rowEnd);
  w.AddParaRun(s + 5, s + 5 + q, 0, inTable);
  w.AddParaRun(s + 5 + q, s + 7 + q, 0, inTable);
  w.AddParaRun(s + 7 + q, s + 8 + q, 0, rowEnd);
  w.AddParaRun(s + 8 + q, s + 14 + q, 0, {});
  return w.Build();
}

std::u16string CellText(DocTable* t, int32_t r, int32_t c) {
  DocTableRow* row = t->RowAt(r);
  DocTableCell* cell = row ? row->CellAt(c) : nullptr;
  DocNodeList* nodes = cell && cell->frame ? cell->frame->NodeList() : nullptr;
  std::u16string s;
  for (DocNode* n = nodes ? nodes->First() : nullptr; n; n = nodes->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++)
      if (n->CellAt(i)->code != 10) s += char16_t(n->CellAt(i)->code);
  return s;
}

struct QuotedCells : ConverterTables {};

TEST_F(QuotedCells, ARowWhoseFirstCellOpensWithAQuotationMarkKeepsItsCells) {
  for (const char* first : {"\"c\"", "\x93" "c\x94", "\x91" "c\x92"}) {
    SCOPED_TRACE(first);
    OpenedDoc doc(QuotedRowFile(first));
    ASSERT_TRUE(doc.ok());
    conv.file = doc.file();
    DocTextCursor cursor;
    DocTextCursorInit(doc.file(), &cursor, 14 + int32_t(std::strlen(first)), 0, nullptr, 0);
    EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 9 + int32_t(std::strlen(first)));
    ASSERT_NE(conv.pendingTable, nullptr);
    ASSERT_EQ(conv.pendingTable->rows.Size(), 2);
    DocNodeList nodes;
    DocFrame* f = conv.FinishTable(&nodes, nullptr, conv.pendingTable);
    ASSERT_NE(f, nullptr);
    DocTable* t = f->Table();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->RowCount(), 2);
    EXPECT_EQ(CellText(t, 0, 0), u"a");
    EXPECT_EQ(CellText(t, 0, 1), u"b");
    EXPECT_EQ(CellText(t, 1, 0).size(), 3u);
    EXPECT_EQ(CellText(t, 1, 0)[1], u'c');
    EXPECT_EQ(CellText(t, 1, 1), u"d");
    nodes.Clear();
    DocFrameDelete(f);
  }
}

}  // namespace

namespace {

// Two rows of two cells whose second row's first cell holds only an opening
// quotation mark typed after the text was saved: the mark stands in a piece
// of its own, written after the rest of the text (with what the edit left
// behind after it), so its paragraph starts in that piece and ends (the
// cell mark) in the next one. The stream holds the quotation mark under
// properties of no table; the cell mark's are the row's.
std::vector<uint8_t> EditedQuoteRowFile(bool quoteRowFirst) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  const uint32_t s = DocWriter::kTextStart;
  std::vector<uint8_t> inTable = {0x16, 0x24, 0x01};
  std::vector<uint8_t> rowEnd = {0x16, 0x24, 0x01, 0x17, 0x24, 0x01};
  std::vector<uint8_t> def = {0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xD0, 0x07, 0xA0, 0x0F};
  rowEnd.insert(rowEnd.end(), def.begin(), def.end());
  const std::string left = "\"\r";  // the straight quotation mark the edit replaced
  if (quoteRowFirst) {
    // cp 0 the quotation mark, then "|d|" "a|b|" "after".
    w.AddText("\x93");
    w.AddText("\x07" "d\x07\x07" "a\x07" "b\x07\x07" "after\r");
    w.pieces[0].after = left;
    w.streamOrder = {1, 0};
    w.AddParaRun(s, s + 1, 0, inTable);
    w.AddParaRun(s + 1, s + 3, 0, inTable);
    w.AddParaRun(s + 3, s + 4, 0, rowEnd);
    w.AddParaRun(s + 4, s + 6, 0, inTable);
    w.AddParaRun(s + 6, s + 8, 0, inTable);
    w.AddParaRun(s + 8, s + 9, 0, rowEnd);
    w.AddParaRun(s + 9, s + 15, 0, {});
    w.AddParaRun(s + 15, s + 18, 0, {});
  } else {
    // "a|b|", then cp 5 the quotation mark, then "|d|" "after".
    w.AddText("a\x07" "b\x07\x07");
    w.AddText("\x93");
    w.AddText("\x07" "d\x07\x07" "after\r");
    w.pieces[1].after = left;
    w.streamOrder = {0, 2, 1};
    w.AddParaRun(s, s + 2, 0, inTable);
    w.AddParaRun(s + 2, s + 4, 0, inTable);
    w.AddParaRun(s + 4, s + 5, 0, rowEnd);
    w.AddParaRun(s + 5, s + 6, 0, inTable);
    w.AddParaRun(s + 6, s + 8, 0, inTable);
    w.AddParaRun(s + 8, s + 9, 0, rowEnd);
    w.AddParaRun(s + 9, s + 15, 0, {});
    w.AddParaRun(s + 15, s + 18, 0, {});
  }
  return w.Build();
}

struct EditedCells : ConverterTables {};

// A paragraph takes the properties of its mark, wherever its first
// character stands: the row keeps its first cell and the table its rows.
TEST_F(EditedCells, AParagraphStartedInAnEditedPieceIsTheTableRowItsMarkSays) {
  OpenedDoc doc(EditedQuoteRowFile(false));
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc.file()->pieceCount, 3);
  conv.file = doc.file();
  DocTextCursor cursor;
  DocTextCursorInit(doc.file(), &cursor, 16, 0, nullptr, 0);
  EXPECT_EQ(conv.BuildTable(0, 0, 1, nullptr), 10);
  ASSERT_NE(conv.pendingTable, nullptr);
  ASSERT_EQ(conv.pendingTable->rows.Size(), 2);
  DocNodeList nodes;
  DocFrame* f = conv.FinishTable(&nodes, nullptr, conv.pendingTable);
  ASSERT_NE(f, nullptr);
  DocTable* t = f->Table();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->RowCount(), 2);
  EXPECT_EQ(CellText(t, 0, 0), u"a");
  EXPECT_EQ(CellText(t, 0, 1), u"b");
  EXPECT_EQ(CellText(t, 1, 0), u"\"");  // the converter shows it straight
  EXPECT_EQ(CellText(t, 1, 1), u"d");
  nodes.Clear();
  DocFrameDelete(f);
}

// The whole walk: the table that opens with such a row stays one table of
// two rows, nothing of it loose in the text.
TEST(EditedDocument, ATableWhoseFirstCellWasEditedStaysOneTable) {
  const std::vector<uint8_t> bytes = EditedQuoteRowFile(true);
  DocTreeBuilder b;
  b.engine->ResetPages(1);
  b.engine->ResetState(0);
  b.engine->documentKind = kDocKindDoc;
  g_OpenMemoryImage = {kOpenSourceMemoryImage, bytes.data(), uint32_t(bytes.size())};
  DocLoader loader(b.engine, "/nonexistent/edited.doc");
  const int loaded = loader.Load(b.engine, kAllPages);
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
  ASSERT_EQ(loaded, 1);
  std::vector<DocTable*> tables;
  for (DocFrame* f = b.engine->anchoredFrames->First(); f; f = b.engine->anchoredFrames->Next(f))
    if (f->kind == kFrameTable && f->Table()) tables.push_back(f->Table());
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0]->RowCount(), 2);
  EXPECT_EQ(CellText(tables[0], 0, 0), u"\"");
  EXPECT_EQ(CellText(tables[0], 0, 1), u"d");
  EXPECT_EQ(CellText(tables[0], 1, 0), u"a");
  EXPECT_EQ(CellText(tables[0], 1, 1), u"b");
  // The flow holds the table's anchor and the paragraph after it.
  std::u16string flow;
  for (DocNode* n = b.engine->FirstNode(); n; n = n->NextInFlow()) flow += DocTreeBuilder::Text(n);
  EXPECT_EQ(flow.find(u'"'), std::u16string::npos);
  EXPECT_NE(flow.find(u"after"), std::u16string::npos);
}

}  // namespace
