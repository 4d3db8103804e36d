#pragma once
// Helpers for driving the engine through its event interface in tests: a
// recording notice callback, a search run to its end, event builders, a
// fake open document and a count of the system pool's used blocks.
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/search_cycle.h"
#include "engine/view/view_operations.h"
#include "pagemodel/document/document.h"
#include "runtime/memory/heap.h"
#include "engine/view/view_settings.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/mem_pool.h"

// One notice as the callback saw it, with the first words of its data.
struct SeenNotice {
  uint32_t code;
  uint32_t kind;
  uint32_t value;
  bool hasData;
  int32_t words[4];
  bool operator==(const SeenNotice& o) const { return code == o.code && kind == o.kind; }
};

class NoticeLog {
 public:
  static NoticeLog& Get() {
    static NoticeLog log;
    return log;
  }
  static void Callback(EngineNotice* n) { Get().Record(n); }
  void Record(const EngineNotice* n) {
    SeenNotice s{n->code, n->kind, n->value, n->data != nullptr, {0, 0, 0, 0}};
    if (n->data && n->kind != kNoticeTextView && n->kind != kNoticePageThumbnail)
      std::memcpy(s.words, n->data, DataBytes(n->kind));
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(s);
  }
  std::vector<SeenNotice> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SeenNotice> out;
    out.swap(seen_);
    return out;
  }
  // Code and kind pairs, in order.
  std::vector<std::pair<uint32_t, uint32_t>> TakeKinds() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const SeenNotice& s : Take()) out.emplace_back(s.code, s.kind);
    return out;
  }

 private:
  static size_t DataBytes(uint32_t kind) {
    switch (kind) {
      case kNoticeFrame: return 16;  // pixels pointer and the first words
      case kNoticeOpened:
      case kNoticeOpenFailed:
      case kNoticePageCounter: return 12;
      case kNoticeScreenSize:
      case kNoticeViewResize:
      case kNoticeSearch: return 16;
      case kNoticePrint:
      case kNoticeTextSelect:
      case kNoticeLinkSelect: return 4;
      default: return 4;
    }
  }
  std::mutex mutex_;
  std::vector<SeenNotice> seen_;
};

using Kinds = std::vector<std::pair<uint32_t, uint32_t>>;

// For tests that search through the events: a callback that keeps the
// ticks coming and notes how the last search ended (neither its start nor
// its progress notices), and a search run through to that end.
class SearchEnd {
 public:
  static void Callback(EngineNotice* n) {
    HeadlessNoteTicks(n);
    if (n->kind != kNoticeSearch) return;
    const int32_t type = static_cast<const NoticeSearchData*>(n->data)->type;
    if (type != kSearchNoticeStarted && type != kSearchNoticeProgress) Last() = type;
  }
  // Posts the search for text and runs the ticks: the type of the notice
  // that ended it, -1 when none came.
  static int32_t Run(const char* text) {
    Last() = -1;
    PostSearchEvent(Callback, text);
    PumpTicks(Callback, 20000);
    return Last();
  }

 private:
  static int32_t& Last() {
    static int32_t last = -1;
    return last;
  }
};

inline int Post(const void* record) {
  return PostEngineEvent(static_cast<const EngineEvent*>(record), NoticeLog::Callback);
}
inline int PostCode(uint16_t code) {
  EnginePlainEvent e{};
  e.code = code;
  return Post(&e);
}
inline int PostPlain(uint16_t code, uint16_t v, int32_t a = 0, int32_t b = 0, int32_t c = 0,
                     int32_t d = 0, uint8_t ee = 0) {
  EnginePlainEvent e{code, v, a, b, c, d, ee};
  return Post(&e);
}
inline int PostInit(int32_t width = 480, int32_t height = 640) {
  return PostInitEvent(NoticeLog::Callback, width, height);
}
inline int PostEnd() { return PostPlain(kEvEnd, 1); }
inline int PostOpen(const char* path) {
  EngineOpenEvent e{};
  e.code = kEvOpen;
  std::strncpy(e.path, path, sizeof e.path - 1);
  return Post(&e);
}

// An engine object that reads as an open document: a page-model document
// and an empty page from the engine heap (the engine must be initialised),
// released as the engine releases a document when it is still current.
class FakeDocument {
 public:
  explicit FakeDocument(uint32_t currentPage = 1, uint32_t pages = 5) {
    obj_ = static_cast<EngineObject*>(MemAlloc(sizeof(EngineObject)));
    std::memset(static_cast<void*>(obj_), 0, sizeof *obj_);
    obj_->document = DocumentObjectInit(nullptr);
    obj_->page = new PageModelPage;
    obj_->currentPage = currentPage;
    obj_->zoom = 100;
    obj_->zoomStep = 20;
    obj_->viewFlags = kViewPageLayout | kViewPageLayout2;
    SetEngineObject(obj_);
    SetPageCount(pages);
  }
  ~FakeDocument() {
    if (GetEngineObject() != obj_) return;  // the engine closed and freed it
    SetEngineObject(nullptr);
    ReleaseDocument(obj_);
  }
  EngineObject* operator->() { return obj_; }
  EngineObject* get() { return obj_; }
  static void SetPageCount(uint32_t pages) { g_ViewSettings.pageCount = pages; }

 private:
  EngineObject* obj_;
};

// Used blocks of the small system pool (thread records, jobs, requests).
inline int SysPoolUsedBlocks() {
  return g_SysMemSmallPool ? PoolWalk(g_SysMemSmallPool).usedCount : -1;
}
