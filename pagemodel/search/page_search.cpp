/*
 * Finds and marks occurrences of a text on one page, in two ways: a step to the next or previous
 * hit, and a pass that marks them all. Both turn the query into a needle and then branch on the
 * kind of page: sheets go through grid cells, or through text blocks in the text layout, other
 * pages through the text slots of their records. The step reads its starting place from the
 * document's search state and writes it back only after a hit, so a page without one leaves the
 * state ready for the next page. The marking pass runs once per page until SearchReset clears its
 * flag.
 */
#include "pagemodel/search/page_search.h"

#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "pagemodel/search/text_match.h"
#include "pagemodel/search/text_slots.h"

namespace {

// Larger than a start in any text; NeedleFindBackward cuts it down to the last place where the
// needle fits.
constexpr int32_t kWholeRun = INT32_MAX;

// The two structs hold wholeWord and matchCase in opposite order, so the fields are passed one by
// one. The needle borrows the query's units, which must stay alive while it is used.
SearchNeedle NeedleOf(const SearchQuery& q) { return SearchNeedle{q.text, q.length, q.matchCase, q.wholeWord}; }

bool IsSheet(const PageModelDocument* doc) { return doc->info.sourceKind == kSourceSheet; }

int32_t RecordCount(const PageModelPage* page) { return int32_t(page->records.Count()); }

// Only one current hit per page: a former one becomes a plain hit.
void DemoteCurrentMarks(PageModelPage* page) {
  for (PageRecord* rec : page->records) {
    TextSlot slot;
    for (int32_t i = 0; RecordSlotAt(rec, i, &slot); ++i)
      for (uint8_t& m : *slot.marks)
        if (m > kMarkHit) m = kMarkHit;
  }
}

// Leaves direction and start alone; FindOnTextPage sets them once the walk is over.
void TakeTextHit(SearchState* st, int32_t record, int32_t run, int32_t pos) {
  st->hitPos = pos;
  st->record = st->row = record;
  st->run = run;
  st->col = 0;
}

// Walks the slots from (record, run) in the search direction; edge bounds
// the window of the first slot (see SearchFindInPage).
bool FindOnTextSlots(PageModelPage* page, const SearchNeedle& n, SearchState* st, bool fresh, bool forward,
                     int32_t record, int32_t run, int32_t edge) {
  int32_t count = RecordCount(page);
  // The stored place may come from a page with more records. On an empty page record ends at -1
  // and the walk does not begin.
  if (record < 0) record = 0;
  if (record >= count) record = count - 1;
  if (run < 0) run = 0;
  int32_t step = forward ? 1 : -1;
  bool found = false;
  for (int32_t r = record; r >= 0 && r < count; r += step) {
    PageRecord* rec = page->records[uint32_t(r)];
    int32_t slots = RecordSlotCount(rec);
    int32_t s = forward ? 0 : slots - 1;
    // Going backward, a run past the end means the last slot. Going forward it leaves this record
    // without a turn, and the walk goes on with the next one.
    if (r == record) s = forward ? run : (run < s ? run : s);
    for (; s >= 0 && s < slots; s += step) {
      TextSlot slot;
      if (!RecordSlotAt(rec, s, &slot)) continue;
      int32_t bound = (r == record && s == run) ? edge : (forward ? 0 : kWholeRun);
      if (bound < 0) continue;  // nothing of this run lies before the window's end
      // A fresh search goes on after its first hit to mark the others, without overwriting the
      // current one. For "aa" in "aaa" going forward, the hit at 0 gives marks 2 2 0, and the
      // overlapping hit at 1 then gives 2 2 1.
      for (int32_t pos = forward ? NeedleFindForward(n, slot.chars, slot.length, bound)
                                 : NeedleFindBackward(n, slot.chars, slot.length, bound);
           pos >= 0;
           pos = forward ? NeedleFindForward(n, slot.chars, slot.length, NeedleNextAfter(n, pos))
                         : NeedleFindBackward(n, slot.chars, slot.length, NeedleNextBefore(n, pos))) {
        if (found) {
          SlotMark(&slot, pos, n.length, kMarkHit, true);
          continue;
        }
        // Must come before the new mark is set, or it would turn that one into a plain hit too.
        DemoteCurrentMarks(page);
        SlotMark(&slot, pos, n.length, kMarkCurrent);
        TakeTextHit(st, r, s, pos);
        found = true;
        if (!fresh) return true;
      }
    }
  }
  return found;
}

// Works out where the walk starts and which starts it may take there, then stores the direction
// and the next edge when a hit was found. After a failed fresh search the direction stays fresh,
// so the following page is again searched from its end.
int32_t FindOnTextPage(PageModelDocument* doc, const SearchNeedle& n, bool forward, PageModelPage* page) {
  SearchState* st = &doc->search;
  bool fresh = st->direction == kSearchFresh;
  bool turned = !fresh && (st->direction == kSearchForward) != forward;
  int32_t record = fresh ? (forward ? 0 : RecordCount(page) - 1) : st->record;
  int32_t run = fresh ? (forward ? 0 : kWholeRun) : st->run;
  // The window's edge: the first start allowed going forward, the last one
  // going backward. A turn starts next to the current hit, so that it is
  // not found again and nothing beside it is skipped.
  int32_t edge;
  if (fresh) edge = forward ? 0 : kWholeRun;
  else if (turned) edge = forward ? st->hitPos + 1 : st->hitPos - 1;
  else edge = st->start;
  // FindOnTextSlots passes over the first slot when its bound is negative, which is meant for
  // backward walks only.
  if (forward && edge < 0) edge = 0;

  bool found = FindOnTextSlots(page, n, st, fresh, forward, record, run, edge);
  if (!found) return 0;
  st->direction = forward ? kSearchForward : kSearchBackward;
  st->start = forward ? st->hitPos + 1 : st->hitPos - 1;
  return 1;
}

// Cell text as units.
struct CellText {
  const uint16_t* units;
  int32_t length;
};

// A missing cell gives length 0, so callers can search or measure the result without a test for
// null.
CellText TextOfCell(const CellRecord* cell) {
  if (!cell) return CellText{nullptr, 0};
  return CellText{PmStrUnits(&cell->text), int32_t(PmStrLength(&cell->text))};
}

// Null for a place outside the grid, a missing row or a missing cell. The -1 that SearchReset
// stores as row and column is therefore an allowed argument.
CellRecord* CellAt(GridRecord* grid, int32_t row, int32_t col) {
  if (row < 0 || col < 0 || uint32_t(row) >= grid->rows.Count()) return nullptr;
  GridRow* r = grid->rows[uint32_t(row)];
  if (!r || uint32_t(col) >= r->cells.Count()) return nullptr;
  return r->cells[uint32_t(col)];
}

int32_t CellsInRow(GridRecord* grid, int32_t row) {
  GridRow* r = row >= 0 && uint32_t(row) < grid->rows.Count() ? grid->rows[uint32_t(row)] : nullptr;
  return r ? int32_t(r->cells.Count()) : 0;
}

// Rebuilds the cell's hit ranges: every occurrence, overlapping ones too.
void CollectCellHits(CellRecord* cell, const SearchNeedle& n, int32_t step) {
  cell->hitSpans.Clear();
  CellText t = TextOfCell(cell);
  for (int32_t pos = NeedleFindForward(n, t.units, t.length, 0); pos >= 0;
       pos = NeedleFindForward(n, t.units, t.length, pos + step))
    if (!cell->hitSpans.Append(HitSpan{pos, pos + n.length - 1})) return;
}

void ClearCurrentCell(GridRecord* grid, const SearchState* st) {
  if (CellRecord* c = CellAt(grid, st->row, st->col)) c->currentFirst = c->currentLast = -1;
}

// Walks the cells from the last hit, rebuilding the hit ranges of each cell it visits. The bound
// is the previous hit's start, compared strictly, so a change of direction needs no extra case. A
// resumed search stops at its hit; a fresh one goes on to the end of the page to collect the other
// cells' ranges.
int32_t FindOnSheetPage(PageModelDocument* doc, const SearchNeedle& n, bool forward, PageModelPage* page) {
  GridRecord* grid = PageGetGrid(page, doc);
  if (!grid || n.length <= 0) return 0;
  SearchState* st = &doc->search;
  bool fresh = st->direction == kSearchFresh;
  int32_t rows = int32_t(grid->rows.Count());
  int32_t row = st->row, col = st->col, previous = st->hitPos;
  if (fresh && forward) {
    row = 0, col = 0, previous = -1;
  } else if (fresh) {
    // A fresh backward walk starts at the last cell that has text. Its bound is that text's
    // length, which lies beyond the start of every hit in it.
    row = -1;
    for (int32_t r = rows - 1; r >= 0 && row < 0; --r)
      for (int32_t c = CellsInRow(grid, r) - 1; c >= 0; --c)
        if (TextOfCell(CellAt(grid, r, c)).length > 0) {
          row = r, col = c, previous = TextOfCell(CellAt(grid, r, c)).length;
          break;
        }
    if (row < 0) return 0;
  }
  // After a reset row and column are -1, and the walk starts at the page's first or last cell. No
  // cell then equals the stored column, so the old hitPos does not limit the hits.
  if (row < 0) row = forward ? 0 : rows - 1;
  if (row >= rows) row = rows - 1;
  bool found = false;
  int32_t hitRow = -1, hitCol = -1, hitPos = 0;
  for (int32_t r = row; r >= 0 && r < rows && !(found && !fresh); r += forward ? 1 : -1) {
    int32_t cells = CellsInRow(grid, r);
    int32_t c = r == row ? col : (forward ? 0 : cells - 1);
    if (c < 0 && r == row) c = forward ? 0 : cells - 1;
    for (; c >= 0 && c < cells; c += forward ? 1 : -1) {
      CellRecord* cell = CellAt(grid, r, c);
      if (!cell) continue;
      CollectCellHits(cell, n, 1);
      if (found) continue;
      // In the starting cell only occurrences beyond the previous hit count
      // (a fresh walk's bound lies outside the text).
      bool starting = r == row && c == col;
      const HitSpan* pick = nullptr;
      // The ranges are in ascending order: forward takes the first that fits, backward keeps
      // overwriting and ends with the last. With hits at 0, 4 and 8 and the previous one at 4,
      // forward picks 8 and backward picks 0.
      for (const HitSpan& h : cell->hitSpans) {
        if (forward && (!starting || h.first > previous)) { pick = &h; break; }
        if (!forward && (!starting || h.first < previous)) pick = &h;
      }
      if (!pick) continue;
      // Needs the old row and column, so it comes before the state is updated, and before the new
      // range is set because both hits may be in the same cell.
      ClearCurrentCell(grid, st);
      cell->currentFirst = pick->first;
      cell->currentLast = pick->last;
      found = true;
      hitRow = r, hitCol = c, hitPos = pick->first;
      if (!fresh) break;
    }
  }
  if (!found) return 0;
  st->hitPos = hitPos;
  st->row = hitRow;
  st->col = hitCol;
  st->direction = forward ? kSearchForward : kSearchBackward;
  st->start = forward ? hitPos + 1 : hitPos - 1;
  return 1;
}

// Searches the joined text of a block, so a hit may cross its runs but not two blocks. The units
// belong to the string and are used only until it is dropped.
void MarkAllInBlocks(PageModelPage* page, const SearchNeedle& n) {
  for (PageRecord* rec : page->records) {
    if (rec->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<TextBlockRecord*>(rec);
    EngineString text = TextBlockGetText(block);
    const uint16_t* units = PmStrUnits(&text);
    int32_t length = int32_t(PmStrLength(&text));
    for (int32_t pos = NeedleFindForward(n, units, length, 0); pos >= 0;
         pos = NeedleFindForward(n, units, length, pos + n.length))
      TextBlockMarkRange(block, uint32_t(pos), uint32_t(pos + n.length - 1), 1);
    PmStrDrop(&text);
  }
}

void MarkAllInGrid(PageModelDocument* doc, PageModelPage* page, const SearchNeedle& n) {
  GridRecord* grid = PageGetGrid(page, doc);
  if (!grid) return;
  for (int32_t r = 0; r < int32_t(grid->rows.Count()); ++r)
    for (int32_t c = 0; c < CellsInRow(grid, r); ++c)
      if (CellRecord* cell = CellAt(grid, r, c)) {
        CellText t = TextOfCell(cell);
        // Steps by the needle's length, so these hits do not overlap: "aa" in "aaaa" gives {0, 1}
        // and {2, 3}, where CollectCellHits would also give {1, 2}.
        for (int32_t pos = NeedleFindForward(n, t.units, t.length, 0); pos >= 0;
             pos = NeedleFindForward(n, t.units, t.length, pos + n.length))
          if (!cell->hitSpans.Append(HitSpan{pos, pos + n.length - 1})) break;
      }
}

// The page's text as one sequence over all slots, so that occurrences
// across runs and records are marked too.
void MarkAllInText(PageModelPage* page, const SearchNeedle& n) {
  // The three passes must visit the same slots in the same order, since the offset at is the only
  // link between the joined text and the slots. The first one counts the units and turns current
  // marks into plain hits, even when the page is then found empty or too long.
  uint32_t total = 0;
  for (PageRecord* rec : page->records) {
    TextSlot slot;
    for (int32_t i = 0; RecordSlotAt(rec, i, &slot); ++i) {
      total += uint32_t(slot.length);
      for (uint8_t& m : *slot.marks)
        if (m > kMarkHit) m = kMarkHit;
    }
  }
  if (total == 0 || total > uint32_t(INT32_MAX)) return;
  PmArray<uint16_t> text;
  PmArray<uint8_t> hits;
  if (!text.Resize(total) || !hits.Resize(total)) return;
  uint32_t at = 0;
  for (PageRecord* rec : page->records) {
    TextSlot slot;
    for (int32_t i = 0; RecordSlotAt(rec, i, &slot); ++i)
      for (int32_t k = 0; k < slot.length; ++k) text[at++] = slot.chars[k];
  }
  int32_t length = int32_t(total);
  // For runs "ab" and "cd" and the needle "bc", the hit at 1 sets hits to 0 1 1 0; the last unit
  // of the first run and the first of the second are marked. FindOnTextSlots looks at each slot
  // alone and does not stop at such a hit.
  for (int32_t pos = NeedleFindForward(n, text.Data(), length, 0); pos >= 0;
       pos = NeedleFindForward(n, text.Data(), length, pos + 1))
    for (int32_t k = 0; k < n.length; ++k) hits[uint32_t(pos + k)] = 1;
  at = 0;
  for (PageRecord* rec : page->records) {
    TextSlot slot;
    for (int32_t i = 0; RecordSlotAt(rec, i, &slot); ++i) {
      for (int32_t k = 0; k < slot.length; ++k)
        if (hits[at + uint32_t(k)]) SlotMark(&slot, k, 1, kMarkHit, true);
      at += uint32_t(slot.length);
    }
  }
}

}  // namespace

// Direction and hitPos survive a reset; on sheets the row and column are dropped. Without a
// document the page is handled as a text page, and a null page counts as done.
int32_t SearchReset(PageModelDocument* doc, PageModelPage* page) {
  if (!page) return 1;
  page->hitsMarked = 0;
  bool sheet = doc && IsSheet(doc);
  if (sheet) {
    if (GridRecord* grid = PageGetGrid(page, doc)) GridClearHits(grid);
    doc->search.row = doc->search.col = -1;
  }
  for (PageRecord* rec : page->records) {
    if (sheet && rec->Tag() != kTagTextBlock) continue;
    TextSlot slot;
    for (int32_t i = 0; RecordSlotAt(rec, i, &slot); ++i) SlotClearMarks(&slot);
  }
  return 1;
}

void SearchMarkAllInPage(PageModelDocument* doc, const SearchQuery& query, int32_t /*forward*/,
                         PageModelPage* page, int32_t textLayout) {
  if (!doc || !page || page->hitsMarked || query.length <= 0 || !query.text) return;
  SearchNeedle n = NeedleOf(query);
  if (IsSheet(doc) && textLayout) MarkAllInBlocks(page, n);
  else if (IsSheet(doc)) MarkAllInGrid(doc, page, n);
  else MarkAllInText(page, n);
  // Set even when nothing was found or memory ran out, so a further call does no work until
  // SearchReset.
  page->hitsMarked = 1;
}

// Returns 0 for an empty query or a missing page before any state is read. A sheet in the text
// layout takes the same slot walk as a text page.
int32_t SearchFindInPage(PageModelDocument* doc, const SearchQuery& query, int32_t forward,
                         PageModelPage* page, uint32_t viewFlags) {
  if (!doc || !page || query.length <= 0 || !query.text) return 0;
  SearchNeedle n = NeedleOf(query);
  if (IsSheet(doc) && !(viewFlags & kViewFlagTextLayout)) return FindOnSheetPage(doc, n, forward != 0, page);
  return FindOnTextPage(doc, n, forward != 0, page);
}
