#include "pagemodel/flow/flow_records.h"

#include "graphics/text/shaping.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"

namespace {

constexpr uint16_t kNoBreakSpace = 0x00A0;
constexpr uint16_t kJoinSpace = 0x0020;
constexpr uint16_t kFirstCombiningMark = 0x0300;
constexpr uint16_t kLastCombiningMark = 0x036F;

// Appends the characters of from (without U+0000) and their marks to the
// characters and marks of into; false when a list cannot grow (into then
// keeps what it had).
bool AppendCharacters(PmArray<uint16_t>* chars, PmArray<uint8_t>* marks, const PmArray<uint16_t>& from,
                      const PmArray<uint8_t>& fromMarks, bool spaceFirst) {
  uint32_t old = chars->Count();
  if (marks->Count() < old && !marks->Resize(old)) return false;
  uint32_t add = spaceFirst ? 1 : 0;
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

// The first run that exists: null runs are left alone.
TextRun* FirstRun(TextBlockRecord* block) {
  for (TextRun* r : block->runs)
    if (r) return r;
  return nullptr;
}

TextLineItem* FirstItem(TextLineRecord* line) {
  for (TextLineItem* i : line->items)
    if (i) return i;
  return nullptr;
}

}  // namespace

void TextBlockFlattenRuns(TextBlockRecord* block) {
  TextRun* first = FirstRun(block);
  if (!first) return;
  for (TextRun*& r : block->runs) {
    if (r == first || !r) continue;
    AppendCharacters(&first->chars, &first->marks, r->chars, r->marks, false);
    delete r;
    r = nullptr;
  }
  block->runs[0] = first;
  block->runs.Resize(1);
  first->length = uint16_t(first->chars.Count() < 0xFFFF ? first->chars.Count() : 0xFFFF);
  TextRunResizeMarks(first);
}

void TextLineFlattenItems(TextLineRecord* line) {
  TextLineItem* first = FirstItem(line);
  if (!first) return;
  for (TextLineItem*& i : line->items) {
    if (i == first || !i) continue;
    AppendCharacters(&first->chars, &first->marks, i->chars, i->marks, false);
    delete i;
    i = nullptr;
  }
  line->items[0] = first;
  line->items.Resize(1);
  TextLineItemResizeMarks(first);
}

void TextBlockJoin(TextBlockRecord* into, TextBlockRecord* block) {
  TextRun* target = FirstRun(into);
  if (target) {
    for (TextRun* r : block->runs) {
      if (!r || r->chars.Empty()) continue;
      TextRunResizeMarks(r);
      AppendCharacters(&target->chars, &target->marks, r->chars, r->marks, true);
    }
    target->length = uint16_t(target->chars.Count() < 0xFFFF ? target->chars.Count() : 0xFFFF);
  }
  delete block;
}

void TextLineJoin(TextLineRecord* into, TextLineRecord* line) {
  TextLineItem* target = FirstItem(into);
  if (target) {
    for (TextLineItem* i : line->items) {
      if (!i || i->chars.Empty()) continue;
      TextLineItemResizeMarks(i);
      AppendCharacters(&target->chars, &target->marks, i->chars, i->marks, true);
    }
  }
  delete line;
}

int32_t TextBlockEndsWithNbsp(const TextBlockRecord* block) {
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
      uint16_t previous = read > 0 ? r->chars[read - 1] : 0;
      uint16_t next = read + 1 < n ? r->chars[read + 1] : 0;
      uint16_t composed = VietnameseComposeTone(r->chars[read], previous, next);
      uint8_t mark = read < r->marks.Count() ? r->marks[read] : 0;
      if (composed) {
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
    r->length = uint16_t(write < 0xFFFF ? write : 0xFFFF);
  }
}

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
        delete block;
        continue;
      }
      const uint16_t* units = PmStrUnits(&cell->text);
      bool current = int32_t(r) == doc->search.row && int32_t(c) == doc->search.col;
      for (uint32_t i = 0; i < length; ++i) {
        run->chars[i] = units[i];
        run->marks[i] = current ? kMarkHit : kMarkNone;
      }
      run->length = uint16_t(length < 0xFFFF ? length : 0xFFFF);
      (*out)[at++] = block;
    }
  }
  return at;
}
