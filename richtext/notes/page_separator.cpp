/*
 * Sets up, moves and releases the record of a separator line. Init runs first, because it
 * allocates the line element that Destroy deletes.
 */
#include "richtext/notes/page_separator.h"

#include "richtext/draw/frame_elements.h"
#include "richtext/notes/note_settings.h"
#include "richtext/page/page_units.h"
#include "runtime/base/numbers.h"

namespace {
constexpr int32_t kSeparatorStartMm = 15;
}

void PageSeparatorInit(PageSeparator* record) {
  const int32_t mm = LayoutMillimetreTwips();
  record->sepOffset = MmToTwips(kSeparatorStartMm);
  record->gap = mm;
  record->sepLength = MmToTwips(kNoteSeparatorMm);
  record->metric2 = mm;
  record->bytes[0] = 0;
  record->bytes[1] = 1;
  record->line = new DrawLine;
  if (record->line) record->line->SetPoints(0, 0, 0, 0);
}

// Leaves record->gap as it was: the 10 mm gap goes back only as the result.
int32_t PageSeparatorSetOffset(PageSeparator* record, int32_t edge) {
  const int32_t gap = MmToTwips(kSeparatorGapMm);
  record->sepOffset = SaturatingSub(edge, gap);
  return gap;
}

void PageSeparatorDestroy(PageSeparator* record) {
  delete record->line;
  // Cleared so that a second Destroy deletes null, which does nothing.
  record->line = nullptr;
}
