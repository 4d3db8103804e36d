// Interim placement, spans and pages (see layout_interim.h): greedy
// breaking after spaces, pulling words from the next node, right and
// centre alignment, no objects placed and no tables split.
#include "richtext/layout/layout_interim.h"

#include "richtext/edit/doc_cursor.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/node_split.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

// Places the cells of one line and supplies pages and page measurements to the layout. The free
// spans of a line sit in the shared g_LayoutMetrics->spans, which LineFreeSpans or SpanSetSingle
// must fill before SpanAt, PlaceRuns or Align read them. PlaceRuns turns cell widths into
// positions, taking cells from the next node or splitting its own until the line is settled. Align
// then shifts those same positions, so it has to run afterwards. The page functions work apart
// from this, on page lists and frame rectangles.
constexpr int32_t kLastSpan = 50;
constexpr uint16_t kSpace = ' ';

// Null is no match here or in IsSpace, so results of CellAt, FirstCell and LastCell can be passed
// in unchecked.
bool IsLineEnd(const DocCell* c) { return c && (c->code == '\n' || c->code == 11) && DocCellCountsAsText(c); }
bool IsSpace(const DocCell* c) { return c && c->code == kSpace && DocCellCountsAsText(c); }

DocNode* NextNonEmpty(const DocNode* node) {
  for (DocNode* n = node->NextInFlow(); n; n = n->NextInFlow())
    if (n->CellCount() > 0) return n;
  return nullptr;
}

}  // namespace

int32_t LineFreeSpans(DocEngine*, DocPage*, DocFrame* frame, DocNode*, const EngineRect* r) {
  if (!r) return 0;
  if (frame && frame->vertical) return SpanSetSingle(r->top, r->bottom);
  return SpanSetSingle(r->left, r->right);
}

int SpanSetSingle(int32_t start, int32_t end) {
  if (!g_LayoutMetrics) return 0;
  // Every slot is cleared first, so spans of the line before cannot show up as open.
  for (LayoutSpan& s : g_LayoutMetrics->spans) s = {0, 0};
  g_LayoutMetrics->spans[0] = {start, end};
  return 1;
}

// An open span has a width other than zero. After SpanSetSingle(100, 500), a search of 1 span from
// 0 gives 0 and from 1 gives -1.
int32_t SpanNextOpen(int32_t count, int32_t from) {
  if (!g_LayoutMetrics || from < 0) return -1;
  for (int32_t i = from; i < count && i <= kLastSpan; i++)
    if (g_LayoutMetrics->spans[i].end != g_LayoutMetrics->spans[i].start) return i;
  return -1;
}

// On a 0 answer start and width are left as they were, so callers must test the result.
int SpanAt(int32_t index, int32_t* start, int32_t* width) {
  if (!g_LayoutMetrics || index < 0 || index > kLastSpan) return 0;
  *start = g_LayoutMetrics->spans[index].start;
  *width = g_LayoutMetrics->spans[index].end - g_LayoutMetrics->spans[index].start;
  return 1;
}

int32_t RoomBeforeFullWidthObject(int allowed, DocPage* page, DocFrame* frame, int32_t y) {
  if (!allowed || !page || !frame) return 0;
  // y counts from the frame's top: with top 100, bottom 900 and y 200, 600 is left.
  return frame->rect.bottom - y - frame->rect.top;
}

int32_t DocPageHeaderOverlap(const DocPage* page, const DocFrame* frame) {
  DocFrame* header = page && frame ? page->HeaderFrame() : nullptr;
  if (!header) return 0;
  // A header bottom of 700 with padding 50 over a frame top of 720 overlaps by 30; a gap gives 0.
  int32_t d = header->rect.bottom + header->padBottom - frame->rect.top;
  return d > 0 ? d : 0;
}

int32_t DocPageFooterOverlap(const DocPage* page, const DocFrame* frame) {
  // A note area takes the place of the footer here; the footer counts only when there is none.
  DocFrame* footer = page && frame ? page->NoteAreaFrame() : nullptr;
  if (!footer && page) footer = page->FooterFrame();
  if (!footer) return 0;
  int32_t d = frame->rect.bottom - (footer->rect.top - footer->padTop);
  return d > 0 ? d : 0;
}

DocFrame* DocEngineInsertPage(DocEngine* engine, int32_t n, int before) {
  if (!engine) return nullptr;
  DocPageList* list = (engine->flags & kEngineFramesLocal) ? engine->readerPages : engine->pages;
  DocPage* model = list ? list->PageAt(n) : nullptr;
  if (!model) return nullptr;
  DocPage* page = new DocPage;
  if (!page) return nullptr;
  page->pageSize = model->pageSize;
  PageSetupCopy(&page->setup, &model->setup);
  DocFrame* first = page->CreateColumnFrames();
  // With n 3 the new page becomes page 4, or page 3 with before. Until InsertAt succeeds the page
  // belongs to this function, which deletes it on failure.
  if (!first || !list->InsertAt(before ? n - 1 : n, page)) {
    delete page;
    return nullptr;
  }
  return first;
}

int LineLayout::PlaceRuns(int allowPull) {
  int32_t count = node->CellCount();
  if (spanCount <= 0 || spanIndex < 0 || spanIndex >= spanCount || count == 0) return 0;
  int32_t sx = 0, sw = 0;
  if (!SpanAt(spanIndex, &sx, &sw)) return 0;
  const int32_t x = sx - (vertical ? frameRect.top : frameRect.left);
  const bool keepWords = paraFormat->flags & kParaKeepLatinWords;
  DocNode* pulledFrom = nullptr;
  for (;;) {
    count = node->CellCount();
    // The arrays are fetched again each round because a pull adds cells and measures them anew.
    int32_t* adv = Advances();
    int32_t* ext = Extras();
    int32_t* pos = Positions();
    int64_t m = 0;
    int32_t i = 0;
    bool over = false;  // spaces past the end hang; the next other cell breaks
    pos[0] = x;
    for (; i < count; i++) {
      const DocCell* c = node->CellAt(i);
      int64_t room = int64_t(adv[i]) + ext[i];
      bool hangs = IsSpace(c) || IsLineEnd(c);
      // The first cell is placed even when it is wider than the span, so each line takes at least
      // one cell and the flow moves on.
      if (i > 0 && (over || m + room > sw) && !hangs) break;
      if (i > 0 && m + room > sw) over = true;
      m += room;
      pos[i + 1] = int32_t(x + m);
      if (IsLineEnd(c)) {
        if (i < count - 1) DocNodeSplitInto(node, i + 1, nullptr, engine);
        selection->NodeEnded(node);
        return 1;
      }
    }
    if (i == count) {
      DocNode* next = allowPull ? NextNonEmpty(node) : nullptr;
      if (!next) return 1;
      // A word of the next node that fits comes up, with its spaces.
      int64_t room = sw - m;
      int32_t take = 0;
      int64_t used = 0;
      int32_t nextCount = next->CellCount();
      int32_t j = 0;
      while (j < nextCount) {
        // One pass takes a word, the spaces after it and a line end that follows. Only the word's
        // width counts, since the spaces may hang: with room 90, words of 40 and 50 both come up
        // despite a space between them. The next round measures with the spaces and sends back
        // what does not fit.
        int32_t k = j;
        int64_t w = 0;
        while (k < nextCount && !IsSpace(next->CellAt(k)) && !IsLineEnd(next->CellAt(k)))
          w += DocEngineCellWidth(engine, next->CellAt(k), vertical, next->cells, k), k++;
        while (k < nextCount && IsSpace(next->CellAt(k))) k++;
        if (k < nextCount && IsLineEnd(next->CellAt(k))) k++;
        if (used + w > room || k == j) break;
        used += w;
        take = k;
        j = k;
        // Cells after a line end belong to a later line, so pulling stops there.
        if (IsLineEnd(next->CellAt(k - 1))) break;
      }
      // A word cut by the node's end comes up whole; the break then moves
      // back to its start.
      if (take == 0 && !IsSpace(node->LastCell()) && !IsSpace(next->FirstCell())) {
        int32_t k = 0;
        while (k < nextCount && !IsSpace(next->CellAt(k)) && !IsLineEnd(next->CellAt(k))) k++;
        while (k < nextCount && IsSpace(next->CellAt(k))) k++;
        if (k < nextCount && IsLineEnd(next->CellAt(k))) k++;
        take = k;
      }
      if (take == 0) return 1;
      if (!DocNodeMoveHeadTo(next, take, node, engine)) return 1;
      // Remembered so that the split below returns the surplus to the node it came from.
      pulledFrom = next;
      // count still holds the number from before the pull, so measuring starts at the first pulled
      // cell.
      if (!MeasureCells(count)) return 0;
      continue;
    }
    int32_t b = i;
    if (keepWords) {
      // With a span of 100 and "ab cd" as widths 30, 30, 10, 30, 30, the "d" overflows at i 4 and
      // the break moves back to 3, the start of "cd". A word that fills the line from its first
      // cell has no earlier start, so it is cut at i.
      int32_t j = i;
      while (j > 0 && !IsSpace(node->CellAt(j - 1))) j--;
      if (j > 0) b = j;
    }
    while (b < count && IsSpace(node->CellAt(b))) b++;
    if (b < count) DocNodeSplitInto(node, b, pulledFrom, engine);
    return 1;
  }
}

void LineLayout::Align() {
  int32_t align = paraFormat->flags & kParaAlignMask;
  // 1 is right and 2 is centre; other values keep the positions from PlaceRuns.
  if (align != 1 && align != 2) return;
  int32_t sx = 0, sw = 0;
  if (!SpanAt(spanIndex < 0 ? 0 : spanIndex, &sx, &sw)) return;
  AlignSpan(0, node->CellCount(), sx - (vertical ? frameRect.top : frameRect.left), sw);
}

void LineLayout::AlignSpan(int32_t first, int32_t end, int32_t s, int32_t w) {
  int32_t align = paraFormat->flags & kParaAlignMask;
  int32_t* pos = Positions();
  int32_t last = end;
  while (last > first && (IsSpace(node->CellAt(last - 1)) || IsLineEnd(node->CellAt(last - 1)))) last--;
  if (last == first) return;
  // Trailing spaces and line ends are left out of the width. Text of 300 in a span of 400 leaves
  // 100, so it moves by 100 for right and by 50 for centre.
  int32_t slack = w - (pos[last] - pos[first]);
  int32_t shift = align == 1 ? slack : slack / 2;
  if (shift <= 0) return;
  // The loop includes end because positions have one entry more than cells, the far edge of the
  // last one.
  for (int32_t i = first; i <= end; i++) pos[i] += shift;
  (void)s;
}

void LineLayout::PlaceObjects() {
  for (int32_t k = 0; k < ObjectCellCount(); k++) {
    int32_t i = ObjectCellAt(k);
    DocCell* c = node->CellAt(i);
    DocFrame* f = c ? DocCellAnchorFrame(c, engine) : nullptr;
    if (!f) continue;
    // Pulls and splits move cells between nodes, so the anchor's index and node are written again
    // for the settled line.
    f->anchorIndex = uint16_t(i);
    f->anchorNode = node;
  }
}

int LineLayout::SplitInlineTable(int32_t, int) { return 0; }
int LineLayout::FitTrailingTable(int32_t, int32_t) { return 0; }
