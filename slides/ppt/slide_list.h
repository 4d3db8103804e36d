#pragma once
// The master and slide lists: one entry per SlidePersistAtom of the
// document's SlideListWithText records, completed from the container the
// persist table points at (layout atom, drawing id, connector rules, colour
// scheme). In one-page mode the slide list holds only the requested slide.
#include <cstdint>

#include "slides/ppt/reader_context.h"

// False only when the document stream is missing.
bool PptReadSlideList(PptReaderContext* ctx);
// True when the last entry had a valid persist reference.
bool PptReadSlideEntries(PptReaderContext* ctx);
// Seeks to the container of the current list's current entry.
bool PptSeekSlideContainer(PptReaderContext* ctx, PptRecordHeader* out);
// The target slide's master id and layout flags from the entry.
void PptSetSlideIds(PptReaderContext* ctx, int32_t index, int32_t list);
// The master list position of the slide's master (0 when none matches).
int32_t PptFindMasterIndex(PptReaderContext* ctx, int32_t index, int32_t list);
