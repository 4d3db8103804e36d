// The search request runs one step of the search cycle and reports its
// start, its progress per page and its result; the selection request
// selects a word and hands its text to the shell.
#include "engine/worker/search_requests.h"

#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/search_cycle.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "pagemodel/document/document.h"
#include "pagemodel/search/page_search.h"

namespace {

constexpr int32_t kSearchPending = 255;

bool SearchAllowed(EngineObject* obj) { return DocumentReady() && !InPlayMode(obj); }

// A new text or new options end the old search: its marks and position go.
void ForgetOldSearch(EngineObject* obj, const SearchRequest* q) {
  bool sameText = std::strncmp(obj->lastSearchText, q->text, sizeof q->text) == 0;
  bool sameOptions = obj->searchWholeWord == uint8_t(q->wholeWord != 0) &&
                     obj->searchMatchCase == uint8_t(q->matchCase != 0);
  if (obj->lastSearchText[0] == 0 || (sameText && sameOptions)) return;
  SearchStateMakeFresh(&obj->document->search);
  SearchReset(obj->document, obj->page);
  obj->searchStartPage = 0;
  obj->searchState = 0;
}

int Search(EngineObject* obj, const SearchRequest* q) {
  g_Engine.searchState = kSearchRuns;
  ForgetOldSearch(obj, q);
  obj->searchWholeWord = q->wholeWord != 0;
  obj->searchMatchCase = q->matchCase != 0;
  obj->searchBackward = q->direction != 0;  // 0 down the document, 1 up
  std::memcpy(g_Engine.searchText, q->text, sizeof g_Engine.searchText);
  g_Engine.searchText[sizeof g_Engine.searchText - 1] = 0;
  int result = FindText(obj, g_Engine.searchText, obj->searchWholeWord, obj->searchMatchCase,
                        obj->searchBackward, &q->head);
  g_Engine.searchState = kSearchEnded;
  return result;
}

}  // namespace

void HandleSearchRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<SearchRequest*>(r);
  EngineObject* obj = GetEngineObject();
  g_Engine.searchState = kSearchBegun;
  g_Engine.searchPage = obj ? int32_t(obj->currentPage) : 0;
  g_Engine.searchResult = kSearchPending;
  std::memset(g_Engine.searchText, 0, sizeof g_Engine.searchText);
  NotifySearch(r, kSearchNoticeStarted);
  WaitForSubJob();
  bool failed = false;
  int result = 0;
  if (SearchAllowed(obj)) {
    result = RunEngineOp([&] { return Search(obj, q); },
                         [&] {
                           failed = true;
                           return 0;
                         });
  }
  g_Engine.searchResult = result;
  if (failed) {
    // An error (a cancel, out of memory) ended the walk: the view goes back
    // to the current page and the shell hears of the failure.
    RunEngineOp(
        [&] {
          EndSearchAfterError(obj);
          return 1;
        },
        [] { return 0; });
    g_Engine.searchState = kSearchEnded;
    NotifySearch(r, kSearchNoticeError);
    if (GetEngineObject()) NotifyRequestDone(r, GetEngineObject());
    return;
  }
  if (g_Engine.searchState != kSearchEnded && g_Engine.searchState != kSearchIdle)
    g_Engine.searchState = kSearchEnded;
  NotifySearch(r, result);
  if (obj && obj->page) NotifyRequestDone(r, obj);
}

void HandleTextSelectRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<PointRequest*>(r);
  EngineObject* obj = GetEngineObject();
  int result = 0;
  if (SearchAllowed(obj))
    result = RunEngineOp([&] { return SelectText(obj, r->code, int(q->value), q->x, q->y); }, [] { return 0; });
  obj = GetEngineObject();
  NoticeSelectionData d{r->code, obj ? obj->selectedText : nullptr, obj ? obj->selectedTextLength : 0};
  SendNotice(r->callback, kEvTextSelect, kNoticeTextSelect, 0, &d);
  if (result == 1 && obj) NotifyRequestDone(r, obj);
}
