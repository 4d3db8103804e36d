/*
 * Selects a word on a page, either at a tap or as a step from the last one. SelectWordInPage
 * chooses between the walk over text records and the walk over grid cells; both hand each text to
 * FindWordInText, with a WordStep that says whether to pass the previous word first. On success
 * the word is copied, the page's old marks are cleared, and the new place is written to the
 * document's search state, from which the next step resumes. When no word is found, marks and
 * state stay as they were.
 */
#include "pagemodel/search/word_select.h"

#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "pagemodel/search/page_search.h"
#include "pagemodel/search/text_slots.h"

namespace {

// A zero in either coordinate counts as no tap.
bool Tapped(const WordTap* tap) { return tap && tap->x != 0 && tap->y != 0; }

bool IsWordUnit(const uint16_t* text, int32_t i) { return !IsWordDelimiter(text[i]); }

// Without a tap or a run any word will do. With both, a missing callback means no hit.
bool TapHits(const WordTap* tap, const TextRun* run, int32_t first, int32_t count) {
  if (!Tapped(tap) || !run) return true;
  return tap->runContains && tap->runContains(tap->context, run, first, count, tap->x, tap->y);
}

void NoWord(WordStep* step) {
  step->started = 1;
  step->position = step->previousLength = 0;
}

// The record's box in page twips holds the point. A text block's y is the
// bottom of its line box on the page, the top in the text layout.
bool RecordBoxHolds(const PageRecord* rec, int32_t x, int32_t y, int32_t textLayout) {
  // Right and bottom edges are outside the box. A block with y 1000 and height 240 covers 760 to
  // 999 on the page, and 1000 to 1239 in the text layout.
  int32_t top = rec->y;
  if (rec->Tag() == kTagTextBlock && !textLayout) top = rec->y - rec->height;
  return x >= rec->x && x < rec->x + int32_t(rec->width) && y >= top && y < top + int32_t(rec->height);
}

// The sheet walk puts its row and column into record and run.
struct Found {
  int32_t record, run, start, length;
};

// Callers copy before they clear marks, so a failed resize leaves the earlier selection in place.
bool CopyWord(const uint16_t* text, const Found& f, PmArray<uint16_t>* word) {
  if (!word) return true;
  if (!word->Resize(uint32_t(f.length))) return false;
  for (int32_t i = 0; i < f.length; ++i) (*word)[uint32_t(i)] = text[f.start + i];
  return true;
}

// Text pages (and sheets in the text layout, blocksOnly): records and their
// runs or items in the step's direction.
int32_t SelectOnText(PageModelDocument* doc, PageModelPage* page, bool forward, const WordTap* tap,
                     int32_t textLayout, bool blocksOnly, PmArray<uint16_t>* word) {
  SearchState* st = &doc->search;
  int32_t count = int32_t(page->records.Count());
  bool tapped = Tapped(tap);
  // A step backward with neither a search nor a selected word behind it starts at the end of the
  // page. Once a word is selected, selectLength is above 0 and this no longer applies.
  bool fromEnd = !forward && st->direction == kSearchFresh && st->selectLength == 0;
  int32_t record = tapped ? 0 : st->record;
  int32_t run = tapped ? 0 : st->run;
  if (!forward && (fromEnd || record >= count)) record = count - 1, run = INT32_MAX;
  if (record < 0) record = 0;
  if (run < 0) run = 0;
  // Pages laid out by their source: a tap tries only records whose box holds
  // it; the first of them without a word ends the selection.
  bool boxTest = tapped && !(SourceHasGrid(doc->info.sourceKind));
  bool resume = !tapped && !fromEnd;  // from the last word's place
  for (int32_t r = record; r >= 0 && r < count; r += forward ? 1 : -1) {
    PageRecord* rec = page->records[uint32_t(r)];
    bool block = rec->Tag() == kTagTextBlock;
    if (!block && (blocksOnly || rec->Tag() != kTagTextLine)) continue;
    // The tap callback takes only runs of text blocks, so a tapped text line is always tested by
    // its box. Its words are then not tested one by one: going forward, the first word of the line
    // is taken.
    bool tested = boxTest || (tapped && !block);
    if (tested && !RecordBoxHolds(rec, tap->pageX, tap->pageY, textLayout)) continue;
    int32_t slots = RecordSlotCount(rec);
    int32_t s = forward ? 0 : slots - 1;
    if (r == record) s = forward ? run : (run < s ? run : s);
    for (; s >= 0 && s < slots; s += forward ? 1 : -1) {
      TextSlot slot;
      if (!RecordSlotAt(rec, s, &slot)) continue;
      WordStep step;
      // Only the slot of the last word is entered in the middle. Every other slot, and a run of
      // INT32_MAX cut to the last slot, is walked from its end or start.
      if (resume && r == record && s == run) {
        step.position = st->hitPos;
        step.previousLength = st->selectLength;
      } else {
        step.started = 1;
      }
      const TextRun* textRun = block ? static_cast<TextBlockRecord*>(rec)->runs[uint32_t(s)] : nullptr;
      if (!FindWordInText(slot.chars, slot.length, &step, forward, block ? tap : nullptr, textRun)) continue;
      Found f{r, s, step.start, step.length};
      if (!CopyWord(slot.chars, f, word)) return 0;
      // The reset clears every slot's marks and on sheets sets row and column to -1, so the new
      // mark and state must follow it.
      SearchReset(doc, page);
      SlotMark(&slot, f.start, f.length, block ? kMarkCurrent : kMarkHit);
      st->record = st->row = r;
      st->run = s;
      st->col = st->cellCursor = 0;
      st->hitPos = f.start;
      st->selectLength = f.length;
      return 1;
    }
    if (tested) return 0;
  }
  return 0;
}

int32_t SelectOnSheet(PageModelDocument* doc, PageModelPage* page, bool forward, const WordTap* tap,
                      PmArray<uint16_t>* word) {
  GridRecord* grid = PageGetGrid(page, doc);
  if (!grid) return 0;
  SearchState* st = &doc->search;
  int32_t rows = int32_t(grid->rows.Count());
  bool tapped = Tapped(tap);
  // A tap gives the first visible cell, and the walk takes the first word from there on; the tap
  // itself is not passed to FindWordInText. Other steps use cursors of their own, which
  // SearchReset leaves alone while it drops row and col.
  int32_t row = tapped ? tap->gridRow : st->rowCursor;
  int32_t col = tapped ? tap->gridCol : st->cellCursor;
  // A cursor outside the grid moves to the last cell of the last row. That cell differs from col,
  // so it is walked whole and not from hitPos.
  if (row < 0 || row >= rows) row = rows - 1, col = INT32_MAX;
  for (int32_t r = row; r >= 0 && r < rows; r += forward ? 1 : -1) {
    GridRow* gridRow = grid->rows[uint32_t(r)];
    if (!gridRow) continue;
    int32_t cells = int32_t(gridRow->cells.Count());
    int32_t c = forward ? 0 : cells - 1;
    if (r == row) c = (col < 0 || col >= cells) ? cells - 1 : col;
    for (; c >= 0 && c < cells; c += forward ? 1 : -1) {
      CellRecord* cell = gridRow->cells[uint32_t(c)];
      if (!cell) continue;
      const uint16_t* text = PmStrUnits(&cell->text);
      int32_t length = int32_t(PmStrLength(&cell->text));
      WordStep step;
      if (!tapped && r == row && c == col) {
        step.position = st->hitPos;
        step.previousLength = st->selectLength;
      } else {
        step.started = 1;
      }
      if (!FindWordInText(text, length, &step, forward)) continue;
      if (!CopyWord(text, Found{r, c, step.start, step.length}, word)) return 0;
      SearchReset(doc, page);
      cell->currentFirst = step.start;
      // The range includes its last unit: start 4 and length 3 give 4 to 6.
      cell->currentLast = step.start + step.length - 1;
      st->rowCursor = st->row = r;
      st->cellCursor = st->col = c;
      st->hitPos = step.start;
      st->selectLength = step.length;
      return 1;
    }
  }
  return 0;
}

}  // namespace

int32_t FindWordInText(const uint16_t* text, int32_t length, WordStep* step, int32_t forward, const WordTap* tap,
                       const TextRun* run) {
  if (!text) length = 0;
  if (forward) {
    int32_t i = step->position < 0 ? 0 : step->position;
    // In "one two" with the previous word at 0 and length 3, the walk starts at 3, skips the space
    // and finds start 4, length 3.
    if (!step->started) i += step->previousLength > 0 ? step->previousLength : 0;
    step->started = 1;
    while (i < length) {
      while (i < length && !IsWordUnit(text, i)) ++i;
      int32_t s = i;
      while (i < length && IsWordUnit(text, i)) ++i;
      // A word the tap misses is passed over, and the outer loop tries the next one.
      if (i > s && TapHits(tap, run, s, i - s)) {
        step->start = s;
        step->length = i - s;
        return 1;
      }
    }
  } else {
    // Starts just before the previous word: from position 4 in "one two" it begins at 3 and finds
    // "one" at 0. A position past the end of the text is pulled back to its last unit.
    int32_t i = step->started ? length - 1 : step->position - 1;
    if (i >= length) i = length - 1;
    step->started = 1;
    while (i >= 0) {
      while (i >= 0 && !IsWordUnit(text, i)) --i;
      int32_t e = i;
      while (i >= 0 && IsWordUnit(text, i)) --i;
      if (e > i && TapHits(tap, run, i + 1, e - i)) {
        step->start = i + 1;
        step->length = e - i;
        return 1;
      }
    }
  }
  NoWord(step);
  return 0;
}

// For a sheet in the text layout the flag sheet becomes blocksOnly, which keeps text lines out of
// the walk.
int32_t SelectWordInPage(PageModelDocument* doc, PageModelPage* page, int32_t forward, const WordTap* tap,
                         int32_t textLayout, PmArray<uint16_t>* word) {
  if (!doc || !page) return 0;
  bool sheet = doc->info.sourceKind == kSourceSheet;
  if (sheet && !textLayout) return SelectOnSheet(doc, page, forward != 0, tap, word);
  return SelectOnText(doc, page, forward != 0, tap, textLayout, sheet, word);
}
