/*
 * Counts list items per level, using a pending flag so that the first item after a restart shows
 * the restart value itself.
 */
#include "richtext/list/list_counter.h"

#include <limits>

namespace {

bool IsLevel(int32_t level) { return level >= 0 && level < kListLevels; }

}  // namespace

void ListCounter::Restart(int32_t level, int32_t value) {
  if (!IsLevel(level)) return;
  values[level] = value;
  restartPending[level] = 1;
}

int32_t ListCounter::Count(int32_t level) {
  if (!IsLevel(level)) return 0;
  // Restart(0, 5) and two counts give 5, then 6.
  if (restartPending[level])
    restartPending[level] = 0;
  else if (values[level] < std::numeric_limits<int32_t>::max())
    values[level]++;
  return values[level];
}

int32_t ListCounter::Value(int32_t level) const { return IsLevel(level) ? values[level] : 0; }
