// Layout of fuzzed tables: the first bytes choose the page's columns and
// their height and whether footnotes are on; the rest is text over a small
// alphabet in which table bytes start in-line tables of fuzzed rows,
// columns (now and then hundreds), row heights, least and exact cell
// heights, heading rows, vertical merge states and cell insets (now and
// then taller than a page), whose cells hold fuzzed text, note references
// and further tables nested a fuzzed depth deep.
// The table pass mends what the reader would have left, the text is laid
// out, then laid out again in taller columns so that rows come back. Each
// layout must end within a step budget, and every cell of every table
// must sit in exactly one part; an input of few cells must not run the
// layout up to its page bound.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/table/table_build.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "tests/support/doc_tree_builder.h"
#include "tools/fuzz/support/fuzz_bytes.h"

namespace {

constexpr size_t kMaxInput = 4000;
constexpr int kNotes = 6;
constexpr uint8_t kTableByte = 0xF0;    // 0xF0..0xF7: a table here
constexpr uint8_t kNoteRefByte = 0xE8;  // 0xE8..0xEF: a reference to a note
constexpr int32_t kMaxNesting = 5;
constexpr int32_t kMaxCellsTotal = 6000;
constexpr uint32_t kInLine = 0x100;
constexpr int64_t kStepsPerCell = 400;
constexpr int64_t kStepBase = 20000;
// The layout's page bound, and the cells below which reaching it means
// something moved on from every page.
constexpr int32_t kPageBound = 4096;
constexpr int64_t kFewCells = 2000;
constexpr int32_t kInsetStep = 60;
constexpr int32_t kBottomInsetStep = 1200;


void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "table layout fuzz: %s\n", what);
  std::abort();
}

struct Builder {
  DocEngine* engine;
  DocPage* page;
  FuzzBytes* in;
  int64_t cells = 0;
  std::vector<int32_t> cellIds;  // every cell frame made

  void AddChar(DocNode* node, uint16_t code) {
    DocCell cell = {0, code};
    DocCellArrayAppend(node->cells, &cell);
    cells++;
  }

  DocNode* NewNode(DocFrame* frame) {
    DocNode* node = new DocNode;
    node->EnsureCells();
    frame->NodeList()->Append(node);
    return node;
  }

  // Text into frame until a line feed byte count runs out.
  void Text(DocFrame* frame, int32_t depth, int32_t lines) {
    DocNode* node = nullptr;
    for (int32_t line = 0; line < lines && in->More();) {
      if (!node) node = NewNode(frame);
      const uint8_t v = in->U8();
      if (v >= kTableByte && depth < kMaxNesting && cells < kMaxCellsTotal) {
        Table(node, frame, depth + 1);
        continue;
      }
      if (v >= kNoteRefByte) {
        DocCell ref = {0, uint16_t(1 + v % kNotes)};
        DocCellSetKind(&ref, kCellNote, kNoteFootnoteRef);
        DocCellArrayAppend(node->cells, &ref);
        cells++;
        continue;
      }
      static const char16_t kAlphabet[] = {u'a', u'b', u'c', u' ', u'\n', u'x', u'y', 12, 0xAC00, u'z'};
      const char16_t code = kAlphabet[v % (sizeof kAlphabet / sizeof kAlphabet[0])];
      AddChar(node, code);
      if (code == u'\n') {
        node = nullptr;
        line++;
      }
    }
    if (node) AddChar(node, u'\n');
  }

  void Table(DocNode* node, DocFrame* holder, int32_t depth) {
    const uint8_t shape = in->U8();
    int32_t rows = in->U8() % 40;
    int32_t columns = 1 + in->U8() % 6;
    if (shape & 0x80) columns = 64 + in->U8() * 2;  // hundreds asked, the grid caps them
    const int32_t rowHeight = 1 + (in->U8() | (in->U8() << 8)) % 4000;
    const int32_t width = holder->rect.right > holder->rect.left ? holder->rect.right - holder->rect.left : 1000;
    EngineRect rect = {holder->rect.left, 0, holder->rect.left + width, int32_t(int64_t(rows) * rowHeight)};
    const int32_t heading = (shape & 0x3) ? in->U8() % (rows + 3) : 0;
    DocFrame* f = DocTableNewTableFrame(engine, page, nullptr, engine->NextTableId(), &rect, rows, columns, heading);
    if (!f) return;
    f->flags |= kInLine;
    DocTable* table = f->Table();
    if (shape & 0x4) table->tableFlags |= kTableNoRefit;
    const bool insets = shape & 0x8;
    DocCell object = DocTreeBuilder::ObjectCell(engine, f);
    DocCellArrayAppend(node->cells, &object);
    cells++;
    for (int32_t r = 0; r < table->RowCount(); r++) {
      DocTableRow* row = table->RowAt(r);
      for (int32_t c = 0; c < row->cells.Size(); c++) {
        DocTableCell* cell = row->CellAt(c);
        cellIds.push_back(cell->frame->id);
        cells++;
        const uint8_t v = in->U8();
        if (v & 0x1) cell->minHeight = (in->U8() | (in->U8() << 8)) * 2;  // now and then taller than a page
        if (v & 0x2) cell->cellFlags |= kCellExactHeight;
        if (insets) {
          const uint8_t i = in->U8();
          cell->frame->insets.top = (i & 0xF) * kInsetStep;
          cell->frame->insets.bottom = (i >> 4) * kBottomInsetStep;
        }
        if (v & 0x4) {
          cell->mergeState = uint8_t(in->U8() % 5);  // 4: outside the states
          cell->mergeId = in->U8() % 4;
        }
        if ((v & 0x18) && cells < kMaxCellsTotal) Text(cell->frame, depth, 1 + (v >> 5));
      }
    }
  }
};

// Each cell made sits in exactly one table frame of the engine.
void CheckCellsOnce(DocEngine* engine, const std::vector<int32_t>& ids) {
  std::map<int32_t, int> seen;
  for (DocFrame* f = engine->anchoredFrames->First(); f; f = engine->anchoredFrames->Next(f)) {
    DocTable* t = f->kind == kFrameTable ? f->Table() : nullptr;
    for (int32_t r = 0; t && r < t->RowCount(); r++)
      for (int32_t c = 0; c < t->RowAt(r)->cells.Size(); c++)
        if (DocTableCell* cell = t->RowAt(r)->CellAt(c))
          if (cell->frame) seen[cell->frame->id]++;
  }
  for (int32_t id : ids) Check(seen[id] == 1, "a cell lost or doubled by the parts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput || size < 2) return 0;
  FuzzBytes in = {data, size};
  DocTreeBuilder b;
  LayoutMetrics metrics;
  LayoutMetricsInit(&metrics);
  g_LayoutMetrics = &metrics;
  DocEngine* engine = b.engine;

  const uint8_t shape = in.U8();
  DocPage* page = b.AddPage(1 + shape % 2);
  const int32_t cut = in.U8() * 50;
  for (DocFrame* c = page->flowFrames->First(); c; c = page->flowFrames->Next(c))
    if (c->rect.bottom - cut > c->rect.top + 300) c->rect.bottom -= cut;
  DocFrame* first = page->flowFrames->First();
  Builder build = {engine, page, &in, 0, {}};
  build.Text(first, 0, 1 << 20);
  if (!first->FirstNode()) {
    g_LayoutMetrics = nullptr;
    return 0;
  }
  if (shape & 0x4) {
    DocEngineSetFootnoteCount(engine, kNotes);
    EngineRect r;
    DocEngineNoteAreaRect(engine, first, &r);
    DocFrame* area = DocEngineNewFootnoteArea(engine, first, &r);
    for (int i = 1; area && i <= kNotes; i++) {
      DocNode* text = new DocNode;
      text->EnsureCells();
      text->noteNumber = i;
      for (char16_t ch : u"note\n")
        if (ch) {
          DocCell cell = {0, uint16_t(ch)};
          DocCellArrayAppend(text->cells, &cell);
        }
      area->NodeList()->Append(text);
    }
  }
  engine->Tables()->RunPass();
  CheckCellsOnce(engine, build.cellIds);

  const int64_t budget = kStepBase + kStepsPerCell * (build.cells + 1);
  engine->layoutSteps = 0;
  DocEngineLayoutFrom(engine, first->FirstNode(), nullptr, 0, 0);
  Check(engine->layoutSteps <= budget, "layout took more steps than its budget");
  Check(build.cells > kFewCells || engine->pages->PageCount() < kPageBound, "the layout ran up to its page bound");
  CheckCellsOnce(engine, build.cellIds);

  // Taller columns: rows come back into earlier parts.
  for (int32_t p = 1; p <= engine->pages->PageCount(); p++) {
    DocFrameList* frames = engine->pages->PageAt(p)->flowFrames;
    for (DocFrame* c = frames->First(); c; c = frames->Next(c)) c->rect.bottom += cut;
  }
  DocNode* top = engine->pages->PageAt(1) ? engine->pages->PageAt(1)->FirstNode() : nullptr;
  for (DocNode* n = top; n; n = n->NextInFlow()) n->flags |= kNodeNeedsLayout;
  engine->layoutSteps = 0;
  if (top) DocEngineLayoutFrom(engine, top, nullptr, 0, 0);
  Check(engine->layoutSteps <= budget, "the second layout took more steps than its budget");
  Check(build.cells > kFewCells || engine->pages->PageCount() < kPageBound,
        "the second layout ran up to its page bound");
  CheckCellsOnce(engine, build.cellIds);
  g_LayoutMetrics = nullptr;
  return 0;
}
