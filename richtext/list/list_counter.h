#pragma once
// The running numbers of one list's nine levels, as both word-processing
// readers count their numbered paragraphs. A level shows the number of its
// last item; a level that (re)starts shows its restart value at its next
// item, which is not counted on top of it. Which levels restart when, and
// at what value, is the reader's: the .doc reader restarts the deeper
// levels of a list override at 1, the .docx reader the levels below an
// item at their own start.
#include <cstdint>

#include "richtext/list/doc_list.h"

struct ListCounter {
  // The level's next item shows value.
  void Restart(int32_t level, int32_t value);
  // One more item of the level; the number it shows. Numbers stop at the
  // largest 32-bit value.
  int32_t Count(int32_t level);
  // The number the level shows now: its last item's, or the value it
  // restarts at. 0 for levels outside 0-8.
  int32_t Value(int32_t level) const;

  // Plain data, so that a record holding counters may be cleared bytewise:
  // all levels 0, none restarting.
  int32_t values[kListLevels];
  uint8_t restartPending[kListLevels];
};
