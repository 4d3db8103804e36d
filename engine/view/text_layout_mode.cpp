// Switching the text layouts and reflowing their pages.
#include "engine/view/text_layout_mode.h"

#include "engine/view/search_cycle.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "pagemodel/flow/page_flow.h"
#include "pagemodel/records/page_record.h"
#include "pagemodel/search/text_slots.h"
#include "runtime/state/screen.h"

namespace {

constexpr uint16_t kTextLayoutFlags = kViewTextLayout;
constexpr uint16_t kTextLayoutNoPicturesFlags = kViewTextLayout | kViewNoPictures;
constexpr uint16_t kClassNoLayout = 32;
// Both text layouts open at 100 percent, whatever the zoom of the page layout was.
constexpr int16_t kTextLayoutZoom = 100;

// The thumbnail can be on in any layout, so its bit is masked out before layouts are compared or
// restored.
uint16_t WithoutThumbnail(uint16_t flags) { return uint16_t(flags & ~kViewThumbnail); }

// There is one set of saved fields, so a second save overwrites the first. The toggles therefore
// save only when leaving the page layout.
void SaveView(EngineObject* obj) {
  obj->savedViewFlags = obj->viewFlags;
  obj->layoutSavedZoom = obj->zoom;
  obj->savedScrollX = obj->scrollX;
  obj->savedScrollY = obj->scrollY;
}

// The page layout comes back as it was saved, the thumbnail as it is now.
void RestoreView(EngineObject* obj) {
  uint16_t thumbnail = obj->viewFlags & kViewThumbnail;
  obj->viewFlags = uint16_t(WithoutThumbnail(obj->savedViewFlags) | thumbnail);
  // Without a positive zoom from SaveView, the object's savedZoom is used instead.
  obj->zoom = obj->layoutSavedZoom > 0 ? obj->layoutSavedZoom : obj->savedZoom;
  obj->scrollX = obj->savedScrollX;
  obj->scrollY = obj->savedScrollY;
}

// Walks the text slots of each record until RecordSlotAt reports no more, and stops at the first
// nonzero mark. Null records are skipped.
bool PageHasMarks(PageModelPage* page) {
  if (!page) return false;
  for (PageRecord* rec : page->records) {
    if (!rec) continue;
    TextSlot slot;
    for (int32_t i = 0; RecordSlotAt(rec, i, &slot); ++i)
      for (uint8_t m : *slot.marks)
        if (m) return true;
  }
  return false;
}

void ShowAgain(EngineObject* obj) {
  ClearSearch(obj);
  GoToPage(obj, obj->currentPage, 1);
}

// Overwrites zoom, scroll and all view flags but the thumbnail bit, so the view must be saved
// before this call.
void EnterTextLayout(EngineObject* obj, uint16_t flags) {
  obj->viewFlags = uint16_t(flags | (obj->viewFlags & kViewThumbnail));
  obj->zoom = kTextLayoutZoom;
  obj->scrollX = obj->scrollY = 0;
  ShowAgain(obj);
}

}  // namespace

void ToggleTextLayout(EngineObject* obj) {
  if (!obj || obj->docClass == kClassNoLayout) return;
  // A picture document is fitted to the view instead; its layout flags stay unchanged.
  if (obj->docClass == kDocClassPicture) {
    SetFitZoom(obj, 0);
    return;
  }
  // The whole flag value is compared, not just the text layout bit: with pictures off the flags
  // differ, so this toggle moves to the layout with pictures instead of back to the page.
  if (WithoutThumbnail(obj->viewFlags) == kTextLayoutFlags) {
    RestoreView(obj);
    ShowAgain(obj);
    return;
  }
  // Coming from the other text layout, the page layout's view stays saved.
  if (!(obj->viewFlags & kViewNoPictures)) SaveView(obj);
  EnterTextLayout(obj, kTextLayoutFlags);
}

void ToggleTextLayoutNoPictures(EngineObject* obj) {
  if (!obj || obj->docClass == kClassNoLayout || obj->docClass == kDocClassPicture) return;
  if (obj->viewFlags & kViewNoPictures) {
    RestoreView(obj);
    ShowAgain(obj);
    return;
  }
  // When the text layout with pictures is showing, the saved fields still hold the page layout,
  // and saving now would replace it with a text view.
  if (WithoutThumbnail(obj->viewFlags) != kTextLayoutFlags) SaveView(obj);
  EnterTextLayout(obj, kTextLayoutNoPicturesFlags);
}

void ReflowForTextLayout(EngineObject* obj) {
  if (!obj || !obj->page || !obj->document) return;
  if (!(obj->viewFlags & kViewTextLayout) || (obj->viewFlags & kViewPlayMode)) return;
  FlowView flow{};
  flow.view = obj;
  flow.screenWidth = ScreenWidth();
  flow.screenHeight = ScreenHeight();
  flow.rotation = obj->rotation;
  flow.viewFlags = obj->viewFlags;
  flow.openSourceMode = OpenSourceMode();
  flow.gridView = IsGridView(obj);
  PageMergeTextBlocks(obj->document, obj->page, &flow);
  // Reflowing can change the number of rows and columns, so a grid view takes over the new counts;
  // other views keep theirs.
  if (flow.gridView) {
    obj->gridRows = flow.gridRows;
    obj->gridCols = flow.gridCols;
  }
}

int ReloadTextLayoutPage(EngineObject* obj, int first) {
  // Asked before LoadPage, because the marks belong to the page as it is now. A page that had none
  // is not searched again.
  bool marked = PageHasMarks(obj->page);
  LoadPage(obj, obj->currentPage);
  if (marked) MarkSearchHitsOnPage(obj);
  RefreshSelection(obj);
  PanBy(obj, 0, 0);
  return RedrawPageAndOverview(obj, first);
}
