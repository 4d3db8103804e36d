#pragma once
// The searchable texts of a record: the runs of a '7' text block and the
// items of a '^' text line, each seen as characters with one mark byte each.
#include <cstdint>

#include "pagemodel/core/pm_array.h"

class PageRecord;

struct TextSlot {
  const uint16_t* chars;
  int32_t length;
  PmArray<uint8_t>* marks;  // grown to length before marking
};

// Runs or items the record holds (0 for records without text).
int32_t RecordSlotCount(const PageRecord* rec);
// Slot i of the record; false when there is none.
bool RecordSlotAt(PageRecord* rec, int32_t i, TextSlot* slot);

// Sets marks first..first + count - 1 of the slot (cut to its characters);
// a mark list that cannot grow keeps what it has. With keepCurrent, marks of
// the current hit stay.
void SlotMark(TextSlot* slot, int32_t first, int32_t count, uint8_t mark, bool keepCurrent = false);
// Every mark of the slot to 0.
void SlotClearMarks(TextSlot* slot);
