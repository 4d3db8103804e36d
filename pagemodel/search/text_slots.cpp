/*
 * Gives search and word selection one view of text blocks and text lines. A TextSlot points into
 * the record itself, so marks set through it land in the run or item, and it holds only as long as
 * that record's arrays stay unchanged.
 */
#include "pagemodel/search/text_slots.h"

#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"

// Null entries are counted too.
int32_t RecordSlotCount(const PageRecord* rec) {
  if (!rec) return 0;
  if (rec->Tag() == kTagTextBlock) return int32_t(static_cast<const TextBlockRecord*>(rec)->runs.Count());
  if (rec->Tag() == kTagTextLine) return int32_t(static_cast<const TextLineRecord*>(rec)->items.Count());
  return 0;
}

// False for a null entry as well as for an index out of range. Records of other kinds have a count
// of 0 and fail the first test, so what is not a block below is a text line.
bool RecordSlotAt(PageRecord* rec, int32_t i, TextSlot* slot) {
  if (i < 0 || i >= RecordSlotCount(rec)) return false;
  if (rec->Tag() == kTagTextBlock) {
    TextRun* run = static_cast<TextBlockRecord*>(rec)->runs[uint32_t(i)];
    if (!run) return false;
    *slot = TextSlot{run->chars.Data(), int32_t(run->chars.Count()), &run->marks};
  } else {
    TextLineItem* item = static_cast<TextLineRecord*>(rec)->items[uint32_t(i)];
    if (!item) return false;
    *slot = TextSlot{item->chars.Data(), int32_t(item->chars.Count()), &item->marks};
  }
  return true;
}

void SlotMark(TextSlot* slot, int32_t first, int32_t count, uint8_t mark, bool keepCurrent) {
  PmArray<uint8_t>& marks = *slot->marks;
  if (marks.Count() < uint32_t(slot->length)) marks.Resize(uint32_t(slot->length));
  // In a slot of 4 characters, first 2 and count 3 give end 5, cut to 4: marks 2 and 3 are set.
  int32_t end = first + count;
  if (end > int32_t(marks.Count())) end = int32_t(marks.Count());
  for (int32_t i = first < 0 ? 0 : first; i < end; ++i)
    if (!(keepCurrent && marks[uint32_t(i)] == kMarkCurrent)) marks[uint32_t(i)] = mark;
}

void SlotClearMarks(TextSlot* slot) {
  for (uint8_t& m : *slot->marks) m = kMarkNone;
}
