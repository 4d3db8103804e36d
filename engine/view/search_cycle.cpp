// The search cycle across pages and the word selection of the view.
#include "engine/view/search_cycle.h"

#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/view/text_layout_mode.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/search/page_search.h"
#include "pagemodel/search/word_select.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/screen.h"
#include "runtime/text/code_pages.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int16_t kHitZoom = 100;
constexpr int32_t kBoxWords = 4;

// Strict UTF-8: the port's decoder replaces malformed bytes, while a text
// that is not UTF-8 is to be read in the other code pages.
bool IsUtf8(const char* text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  while (*s) {
    uint8_t a = *s;
    int more = a < 0x80 ? 0 : (a >= 0xC2 && a <= 0xDF) ? 1 : (a >= 0xE0 && a <= 0xEF) ? 2
                                                         : (a >= 0xF0 && a <= 0xF4) ? 3 : -1;
    if (more < 0) return false;
    uint32_t cp = more == 0 ? a : more == 1 ? (a & 0x1F) : more == 2 ? (a & 0x0F) : (a & 0x07);
    ++s;
    for (int k = 0; k < more; ++k, ++s) {
      if ((*s & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (*s & 0x3F);
    }
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
  }
  return true;
}

void ResetDocumentSearch(EngineObject* obj) {
  if (obj->document) SearchStateMakeFresh(&obj->document->search);
}

uint32_t NextPage(uint32_t page, bool backward, uint32_t count) {
  if (backward) return page > 1 ? page - 1 : count;
  return page < count ? page + 1 : 1;
}

bool TextLayoutShown(const EngineObject* obj) { return (obj->viewFlags & kViewTextLayout) != 0; }

// The view follows a hit or a selected word: at least 100 percent, then
// scrolled to it by the layout's rule.
void FollowHit(EngineObject* obj) {
  if (obj->zoom < kHitZoom) {
    obj->zoom = kHitZoom;
    // A text layout flows again at the new zoom; the marks go with the text.
    ReflowForTextLayout(obj);
    ComputePageSize(obj);
  }
  // A sheet centres the hit cell, a flowing-text grid page its text, other
  // pages the hit's box (ScrollToSearchHit).
  if (TextLayoutShown(obj))
    ScrollToSearchHitText(obj);
  else
    ScrollToSearchHit(obj);
}

// The end of a cycle without a further hit (also after an error): the
// cycle's state, the page marks, and the current page shown again.
int EndCycle(EngineObject* obj, uint32_t pageHeld) {
  int result = 0;
  if (obj->searchState == 1) {
    obj->searchState = 2;
    result = kFindPassedDocument;
    obj->searchStartPage = 0;
  } else if (obj->searchState == 0) {
    obj->searchStartPage = 0;
  }
  ResetDocumentSearch(obj);
  g_Engine.searchState = kSearchFinishing;
  if (pageHeld == obj->currentPage && obj->page)
    SearchReset(obj->document, obj->page);
  else
    LoadPage(obj, obj->currentPage);
  ScrollToContentOrigin(obj);
  DrawCurrentPage(obj, 0);
  g_Engine.searchState = kSearchEnded;
  return result;
}

void StoreSelectedWord(EngineObject* obj, const PmArray<uint16_t>& word) {
  EngineString s;
  StrFromUnits(&s, word.Data(), word.Count());
  int32_t count = 0;
  // The buffer keeps the zero byte after the text; the length counts the
  // text alone.
  char* text = UnicodeToCp949String(&s, &count);
  StrRelease(&s);
  if (!text) return;  // the selection stays marked, the old text stays
  if (obj->selectedText) MemFree(obj->selectedText);
  obj->selectedText = text;
  obj->selectedTextLength = count > 0 ? count - 1 : 0;
}

// A tap hits a word when the union of its drawn character boxes holds it.
int32_t RunContains(void*, const TextRun* run, int32_t first, int32_t count, int32_t x, int32_t y) {
  if (first < 0 || count <= 0) return 0;
  int64_t last = int64_t(first) + count;
  if (last * kBoxWords > int64_t(run->layout.Count())) return 0;
  int32_t box[4] = {-1, -1, -1, -1};
  for (int64_t i = first; i < last; ++i) {
    const int32_t* b = &run->layout[uint32_t(i * kBoxWords)];
    if (b[2] <= b[0]) continue;  // a no-break space takes no room
    if (box[0] == -1 || b[0] < box[0]) box[0] = b[0];
    if (box[1] == -1 || b[1] < box[1]) box[1] = b[1];
    if (b[2] > box[2]) box[2] = b[2];
    if (b[3] > box[3]) box[3] = b[3];
  }
  return box[0] != -1 && x >= box[0] && x < box[2] && y >= box[1] && y < box[3] ? 1 : 0;
}

}  // namespace

int32_t SearchTextUnits(const char* text, uint16_t out[kSearchUnitsMax]) {
  if (!text || !*text) return 0;
  int32_t n = 0;
  if (IsUtf8(text)) n = Utf8ToWide(text, kSearchUnitsMax - 1, out);
  if (n <= 0) n = AcpToWide(text, kSearchUnitsMax - 1, out);
  if (n <= 0)
    n = Cp949ToUnicodeBuffer(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)), out,
                             kSearchUnitsMax - 1);
  return n > 0 ? n : 0;
}

int FindText(EngineObject* obj, const char* text, int wholeWord, int matchCase, int backward,
             const EngineRequest* request) {
  uint16_t units[kSearchUnitsMax];
  int32_t length = SearchTextUnits(text, units);
  uint32_t count = g_ViewSettings.pageCount;
  if (length == 0 || !obj->page || !obj->document || count == 0 ||
      (obj->docClass & kDocClassMask) == kDocClassPicture)
    return 0;
  PageModelDocument* doc = obj->document;
  SearchQuery query{units, length, wholeWord ? 1 : 0, matchCase ? 1 : 0};
  int32_t direction = backward ? kSearchBackward : kSearchForward;
  uint32_t h = obj->currentPage;
  uint32_t f = h;
  if (obj->searchStartPage != 0) {
    if (doc->search.direction != direction) obj->searchStartPage = int32_t(h);
  } else {
    if (obj->searchState == 2) {
      obj->searchState = 0;
      f = NextPage(h, backward != 0, count);
    }
    obj->searchStartPage = int32_t(f);
    doc->search.start = backward ? -1 : 0;
  }
  uint32_t held = h;  // the page the engine object holds while the search walks
  for (;;) {
    if (f < 1 || f > count) {
      f = backward ? count : 1;
      if (int32_t(f) == obj->searchStartPage) return EndCycle(obj, held);
    }
    bool have = f == held && obj->page;
    if (!have && LoadPage(obj, f)) {
      held = f;
      have = true;
    }
    if (have) {
      if (IsGridView(obj)) {
        obj->gridRows = int32_t(obj->page->header.height);
        obj->gridCols = int32_t(obj->page->header.width);
      }
      EngineYieldOnce();
      if (g_Engine.searchState == kSearchCancelling) return EndCycle(obj, held);
      g_Engine.searchPage = int32_t(f);
      NotifySearch(request, kSearchNoticeProgress);
      if (SearchFindInPage(doc, query, backward ? 0 : 1, obj->page, obj->viewFlags)) {
        obj->currentPage = f;
        obj->searchState = 1;
        std::strncpy(obj->lastSearchText, text, sizeof obj->lastSearchText - 1);
        obj->lastSearchText[sizeof obj->lastSearchText - 1] = 0;
        FollowHit(obj);
        RedrawPageAndOverview(obj, 1);
        return kFindShown;
      }
    }
    // Pages that fail to load are passed over as pages without a hit.
    f = backward ? f - 1 : f + 1;
    ResetDocumentSearch(obj);
    if (int32_t(f) == obj->searchStartPage) return EndCycle(obj, held);
  }
}

void EndSearchAfterError(EngineObject* obj) {
  if (!obj || !obj->document) return;
  EndCycle(obj, 0);
}

int ClearSearch(EngineObject* obj) {
  if (!obj || !obj->page) return 0;
  ResetDocumentSearch(obj);
  obj->searchState = 0;
  obj->searchStartPage = 0;
  obj->lastSearchText[0] = 0;
  SearchReset(obj->document, obj->page);
  DrawCurrentPage(obj, 0);
  return 1;
}

void MarkSearchHitsOnPage(EngineObject* obj) {
  if (!obj || !obj->page || !obj->document) return;
  uint16_t units[kSearchUnitsMax];
  int32_t length = SearchTextUnits(obj->lastSearchText, units);
  if (length == 0) return;
  SearchQuery query{units, length, obj->searchWholeWord, obj->searchMatchCase};
  SearchMarkAllInPage(obj->document, query, 1, obj->page, TextLayoutShown(obj) ? 1 : 0);
}

int SelectText(EngineObject* obj, int mode, int forward, int32_t x, int32_t y) {
  if (!obj || !obj->page || !obj->document || (obj->docClass & kDocClassMask) == kDocClassPicture) return 0;
  if (mode != g_Engine.selectionMode) {
    SearchReset(obj->document, obj->page);
    ResetDocumentSearch(obj);
    g_Engine.selectionMode = mode;
  }
  if (mode == 0) {
    RedrawPageAndOverview(obj, 1);
    return 1;
  }
  WordTap tap;
  bool tapped = x != 0 && y != 0;
  if (tapped) {
    int32_t bw = 0, bh = 0;
    BitmapGetSize(&obj->pageBitmap, &bw, &bh);
    if (bw < ScreenWidth()) x -= (ScreenWidth() - bw) / 2;
    if (bh < ScreenHeight()) y -= (ScreenHeight() - bh) / 2;
    tap.x = x;
    tap.y = y;
    tap.pageX = ScreenToDocUnits(x + obj->scrollX, obj->dpiX, obj->zoom);
    tap.pageY = ScreenToDocUnits(y + obj->scrollY, obj->dpiY, obj->zoom);
    tap.gridRow = obj->gridRow;
    tap.gridCol = obj->gridCol;
    tap.runContains = RunContains;
  }
  PmArray<uint16_t> word;
  if (!SelectWordInPage(obj->document, obj->page, forward ? 1 : 0, tapped ? &tap : nullptr,
                        TextLayoutShown(obj) ? 1 : 0, &word))
    return 0;
  StoreSelectedWord(obj, word);
  obj->searchState = 1;
  if (!tapped) FollowHit(obj);
  RedrawPageAndOverview(obj, 1);
  return 1;
}

void RefreshSelection(EngineObject* obj) {
  if (g_Engine.selectionMode == 0) return;
  SelectText(obj, 1, 1, 0, 0);
  SelectText(obj, 1, 0, 0, 0);
}
