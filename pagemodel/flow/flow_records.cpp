/*
 * Rewrites the character and mark lists of text records in place and builds text blocks from grid
 * cells. Two pairs of steps serve blocks and lines alike: folding reduces a record to a single
 * part, and joining appends another record's parts to it, both through one append routine that
 * gives each added character its mark. The page flow flattens a record before others are joined to
 * it and composes tone marks afterwards. Joining deletes its second argument, so a caller must
 * give up its own pointer to it.
 */
#include "pagemodel/flow/flow_records.h"

#include "graphics/text/shaping.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"

namespace {

constexpr uint16_t kNoBreakSpace = 0x00A0;
constexpr uint16_t kJoinSpace = 0x0020;
// The range only serves as a quick test for runs that may need composing; runs without such a
// character are left untouched.
constexpr uint16_t kFirstCombiningMark = 0x0300;
constexpr uint16_t kLastCombiningMark = 0x036F;

// Appends the characters of from (without U+0000) and their marks to the
// characters and marks of into; false when a list cannot grow (into then
// keeps what it had).
bool AppendCharacters(PmArray<uint16_t>* chars, PmArray<uint8_t>* marks, const PmArray<uint16_t>& from,
                      const PmArray<uint8_t>& fromMarks, bool spaceFirst) {
  uint32_t old = chars->Count();
  // There may be fewer marks than characters. The lists are evened out first, or the appended
  // marks would land beside the wrong characters.
  if (marks->Count() < old && !marks->Resize(old)) return false;
  uint32_t add = spaceFirst ? 1 : 0;
  // Counts exactly what the loop below copies: {A, U+0000, B} after a space gives 3.
  for (uint16_t u : from) add += u != 0;
  if (!chars->Resize(old + add) || !marks->Resize(old + add)) {
    chars->Resize(old);
    marks->Resize(old);
    return false;
  }
  uint32_t at = old;
  if (spaceFirst) {
    (*chars)[at] = kJoinSpace;
    (*marks)[at++] = 0;
  }
  for (uint32_t i = 0; i < from.Count(); ++i) {
    if (from[i] == 0) continue;
    (*chars)[at] = from[i];
    (*marks)[at++] = i < fromMarks.Count() ? fromMarks[i] : 0;
  }
  return true;
}

// The first run (item) that exists: null entries are left alone.
template <class Part>
Part* FirstPart(PmArray<Part*>& parts) {
  for (Part* p : parts)
    if (p) return p;
  return nullptr;
}

// Runs of a block and items of a line alike: the later ones folded into the
// first; returns the one kept.
template <class Part>
Part* FoldParts(PmArray<Part*>& parts) {
  Part* first = FirstPart(parts);
  if (!first) return nullptr;
  for (Part*& p : parts) {
    if (p == first || !p) continue;
    AppendCharacters(&first->chars, &first->marks, p->chars, p->marks, false);
    delete p;
    p = nullptr;
  }
  // With {null, A, B}, B has been deleted and A now sits in slots 0 and 1; cutting the list to one
  // entry drops the second copy of the pointer and the nulls.
  parts[0] = first;
  parts.Resize(1);
  // A run that had nothing appended has not had its marks evened out yet.
  if (first->marks.Count() < first->chars.Count()) first->marks.Resize(first->chars.Count());
  return first;
}

// Each part with characters goes, after a space, to the end of target.
template <class Part>
void AppendParts(Part* target, PmArray<Part*>& parts) {
  for (Part* p : parts) {
    // An empty part adds no space either: "ab" followed by "cd", an empty part and "ef" gives "ab
    // cd ef".
    if (!p || p->chars.Empty()) continue;
    if (p->marks.Count() < p->chars.Count()) p->marks.Resize(p->chars.Count());
    AppendCharacters(&target->chars, &target->marks, p->chars, p->marks, true);
  }
}

// Caps where a plain cast would wrap: 70000 gives 65535, not 4464.
uint16_t LengthField(uint32_t n) { return uint16_t(n < 0xFFFF ? n : 0xFFFF); }

}  // namespace

void TextBlockFlattenRuns(TextBlockRecord* block) {
  if (TextRun* first = FoldParts(block->runs)) first->length = LengthField(first->chars.Count());
}

void TextLineFlattenItems(TextLineRecord* line) { FoldParts(line->items); }

void TextBlockJoin(TextBlockRecord* into, TextBlockRecord* block) {
  if (TextRun* target = FirstPart(into->runs)) {
    AppendParts(target, block->runs);
    target->length = LengthField(target->chars.Count());
  }
  delete block;
}

void TextLineJoin(TextLineRecord* into, TextLineRecord* line) {
  if (TextLineItem* target = FirstPart(into->items)) AppendParts(target, line->items);
  delete line;
}

int32_t TextBlockEndsWithNbsp(const TextBlockRecord* block) {
  // Null and empty runs at the end are passed over; the last run that has characters decides.
  for (uint32_t i = block->runs.Count(); i-- > 0;) {
    const TextRun* r = block->runs[i];
    if (r && !r->chars.Empty()) return r->chars[r->chars.Count() - 1] == kNoBreakSpace ? 1 : 0;
  }
  return 0;
}

void TextBlockComposeTones(TextBlockRecord* block) {
  for (TextRun* r : block->runs) {
    if (!r) continue;
    uint32_t n = r->chars.Count();
    bool any = false;
    for (uint16_t u : r->chars) any |= u >= kFirstCombiningMark && u <= kLastCombiningMark;
    if (!any) continue;
    uint32_t write = 0;
    for (uint32_t read = 0; read < n; ++read) {
      // Writing never runs ahead of reading, so this is still the source character and not one
      // already composed.
      uint16_t previous = read > 0 ? r->chars[read - 1] : 0;
      uint16_t next = read + 1 < n ? r->chars[read + 1] : 0;
      uint16_t composed = VietnameseComposeTone(r->chars[read], previous, next);
      uint8_t mark = read < r->marks.Count() ? r->marks[read] : 0;
      if (composed) {
        // The pair becomes one character, which takes the mark of the second; the extra step of
        // read then skips that one. If the first two of {e, U+0301, n} compose, write ends at 2.
        mark = read + 1 < r->marks.Count() ? r->marks[read + 1] : 0;
        r->chars[write] = composed;
        ++read;
      } else {
        r->chars[write] = r->chars[read];
      }
      if (write < r->marks.Count()) r->marks[write] = mark;
      ++write;
    }
    r->chars.Resize(write);
    if (r->marks.Count() > write) r->marks.Resize(write);
    r->length = LengthField(write);
  }
}

// The test must match the one in GridCellsToTextBlocks: the flow sizes its list with this count,
// and no block is made beyond that size.
uint32_t GridNonEmptyCellCount(const GridRecord* grid) {
  uint32_t n = 0;
  for (const GridRow* row : grid->rows)
    if (row)
      for (const CellRecord* cell : row->cells) n += cell && PmStrLength(&cell->text) > 0;
  return n;
}

uint32_t GridCellsToTextBlocks(const PageModelDocument* doc, const GridRecord* grid, PmArray<PageRecord*>* out,
                               uint32_t at) {
  for (uint32_t r = 0; r < grid->rows.Count(); ++r) {
    const GridRow* row = grid->rows[r];
    if (!row) continue;
    for (uint32_t c = 0; c < row->cells.Count(); ++c) {
      const CellRecord* cell = row->cells[c];
      uint32_t length = cell ? PmStrLength(&cell->text) : 0;
      if (length == 0 || at >= out->Count()) continue;
      TextBlockRecord* block = TextBlockInit();
      TextRun* run = block ? TextBlockAddRun(block) : nullptr;
      if (!run || !run->chars.Resize(length) || !run->marks.Resize(length)) {
        // The half-built block goes and at stays put, so the list gets no gap.
        delete block;
        continue;
      }
      const uint16_t* units = PmStrUnits(&cell->text);
      // The hit is compared with positions in the row and cell lists, so negative coordinates
      // match no cell.
      bool current = int32_t(r) == doc->search.row && int32_t(c) == doc->search.col;
      for (uint32_t i = 0; i < length; ++i) {
        run->chars[i] = units[i];
        run->marks[i] = current ? kMarkHit : kMarkNone;
      }
      run->length = LengthField(length);
      (*out)[at++] = block;
    }
  }
  return at;
}
