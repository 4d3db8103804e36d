/*
 * Keeps the current engine object and open format id for the whole program, and answers view-mode
 * questions from an object's fields and the shared settings.
 */
#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/source_kinds.h"

namespace {
EngineObject* g_engineObject = nullptr;
uint8_t g_openFormatId = 0;
}  // namespace

EngineObject* GetEngineObject() { return g_engineObject; }
void SetEngineObject(EngineObject* object) { g_engineObject = object; }
uint8_t GetOpenFormatId() { return g_openFormatId; }
void SetOpenFormatId(uint8_t formatId) { g_openFormatId = formatId; }

void SetThumbnailShown(EngineObject* obj, int mode) {
  if (mode < 0)
    obj->viewFlags ^= kViewThumbnail;
  else if (mode == 0)
    obj->viewFlags &= static_cast<uint16_t>(~kViewThumbnail);
  else
    obj->viewFlags |= kViewThumbnail;
  // Only mode 2 sets this; a toggle (negative mode), 0 or 1 clears it.
  obj->thumbnailAlways = mode == 2 ? 1 : 0;
}

int IsGridView(const EngineObject* obj) {
  uint8_t k = g_ViewSettings.sourceKind;
  if (k == kSourceSheet) return 1;
  // Other sources count as a grid only while viewMode is 0.
  return obj->viewMode == 0 && SourceShownAsSheet(k) ? 1 : 0;
}

int InPlayMode(const EngineObject* obj) {
  return (obj->viewFlags & kViewPlayMode) && obj->textView ? 1 : 0;
}
