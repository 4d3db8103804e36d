#include "engine/convert/doc_cache.h"

#include <new>

#include "engine/convert/doc_cache_pages.h"
#include "engine/convert/front_end_common.h"
#include "pagemodel/document/convert_request.h"
#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/engine/font_catalogue.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

DocCache* g_DocCache = nullptr;

namespace {

constexpr char kCacheExtension[] = ".krx";
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusPartial = 16;
constexpr int32_t kStatusNoMemory = -1;
// Progress left for the first page's drawing once the open is done.
constexpr int32_t kProgressAfterOpen = 20;

int32_t EnginePageCount(const DocEngine* engine) { return engine->pages ? engine->pages->PageCount() : 0; }

// The target of a request for page n: six pages on, never past the
// last-page number.
int32_t LookAheadTarget(int32_t n) {
  if (n >= kDocCacheLastPage - kDocCacheLookAhead) return kDocCacheLastPage;
  return n + kDocCacheLookAhead;
}

// The drawer gives up the document it handed out without freeing it: its
// owner frees it.
void LetGoOfHandedDocument(DocCache* cache) {
  if (cache->drawer && cache->handedDocument && cache->drawer->output.document == cache->handedDocument)
    cache->drawer->output.document = nullptr;
  cache->handedDocument = nullptr;
}

// The document's source loader still has content to give.
bool SourceHasMore(const DocEngine* engine) {
  const DocSourceLoader* loader = engine->documentKind == kDocKindDoc    ? engine->docLoader
                                  : engine->documentKind == kDocKindDocx ? engine->docxLoader
                                                                         : nullptr;
  return loader && loader->HasMore();
}

// Plain text and the kinds that never open are laid out whole; the others
// lay out a page's frames before it is drawn.
bool PreparesPages(int32_t kind) { return kind != kDocKindHtml && kind != kDocKindText && kind != kDocKindMht; }

// After each loading step the pages the layout settled leave the tree.
void KeepSettledPagesOf(DocEngine* engine) {
  if (g_DocCache && g_DocCache->engine == engine) DocCacheKeepSettledPages(g_DocCache);
}

}  // namespace

void DocCacheInit(DocCache* cache) {
  cache->opened = 0;
  cache->layoutMetrics = nullptr;
  cache->fontCatalogue = nullptr;
  cache->defaults = nullptr;
  cache->drawer = nullptr;
  StrEmpty(&cache->sourcePath);
  StrEmpty(&cache->cachePath);
  cache->engine = nullptr;
  cache->handedDocument = nullptr;
  cache->keptPages = DocCacheKeptPages{};
}

int DocCachePrepare(DocCache* cache) {
  cache->opened = 0;
  StrAssignCString(&cache->sourcePath, nullptr);
  StrAssignCString(&cache->cachePath, nullptr);
  if (!cache->fontCatalogue) {
    void* block = MemAlloc(sizeof(FontCatalogue));
    if (!block) return 0;
    cache->fontCatalogue = new (block) FontCatalogue;
    PairRecordInit(cache->fontCatalogue);
  }
  g_FontCatalogue = cache->fontCatalogue;
  if (!cache->layoutMetrics) {
    cache->layoutMetrics = new LayoutMetrics;
    if (!cache->layoutMetrics) return 0;
    LayoutMetricsInit(cache->layoutMetrics);
  }
  g_LayoutMetrics = cache->layoutMetrics;
  if (!cache->defaults) {
    cache->defaults = new DocDefaults;
    if (!cache->defaults) return 0;
  }
  g_DocDefaults = cache->defaults;
  DocCacheFreeKeptPages(cache);
  if (cache->engine) {
    g_DocEngine = cache->engine;
    cache->engine->ResetPages(1);
    cache->engine->ResetState(-1);
  } else {
    cache->engine = new DocEngine;
    if (!cache->engine) return 0;
    g_DocEngine = cache->engine;
  }
  cache->engine->afterLoadStep = KeepSettledPagesOf;
  if (cache->drawer) {
    LetGoOfHandedDocument(cache);
    cache->drawer->Reset();
  } else {
    cache->drawer = new DocPageDrawer;
    if (!cache->drawer) return 0;
  }
  return 1;
}

int DocCacheSetPath(DocCache* cache, const char* path) {
  if (!path) return 0;
  if (!StrIsEmpty(&cache->sourcePath) && !StrEqualsCString(&cache->sourcePath, path)) {
    if (!DocCachePrepare(cache)) return 0;
  }
  if (StrIsEmpty(&cache->sourcePath)) StrAssignCString(&cache->sourcePath, path);
  StrAssignCString(&cache->cachePath, path);
  for (const char* c = kCacheExtension; *c; ++c) StrAppendAsciiChar(&cache->cachePath, uint8_t(*c));
  return 1;
}

int DocCacheOpen(DocCache* cache) {
  if (StrIsEmpty(&cache->cachePath) || !cache->engine) return 0;
  if (StrIsEmpty(&cache->sourcePath)) return cache->opened;
  DocEngine* engine = cache->engine;
  g_DocEngine = engine;
  cache->opened = engine->Open(StrNarrow(&cache->sourcePath), 0) ? 1 : 0;
  if (cache->opened) {
    engine->LayoutAllFrames();
    if (DocNode* first = engine->FirstNode()) DocEngineLayoutFrom(engine, first, nullptr, 0, 0);
    engine->layoutDone = 1;
  }
  return cache->opened;
}

int DocCacheConvertPage(DocCache* cache, int32_t n, ConvertRequest* request) {
  DocEngine* engine = cache->engine;
  // A document that did not open has no pages to show, only the empty one
  // every reset leaves.
  if (!engine || !cache->drawer || !cache->opened || !request || n < 1) return 0;
  g_DocEngine = engine;
  if (!engine->loadAll) {
    int32_t target = LookAheadTarget(n);
    if (engine->pageTarget < target) engine->LoadMorePages(target);
  }
  int32_t kind = DocKindFromFileName(StrNarrow(&cache->sourcePath));
  // A page that left the tree is read back as it was drawn.
  int32_t count = EnginePageCount(engine);
  int32_t shown = n > count ? count : n;
  if (DocCacheHoldsPage(cache, shown)) return DocCacheDrawKeptPage(cache, shown, request);
  // A page past the end is the last page; the preparation may still add or
  // drop pages, so the number is limited again before drawing.
  if (PreparesPages(kind)) engine->PreparePage(shown);
  if (n != kDocCacheLastPage && n > EnginePageCount(engine)) n = EnginePageCount(engine);
  if (n < 1) return 0;
  int r = cache->drawer->DrawPage(kind, n, request);
  if (r) cache->handedDocument = request->document;
  return r;
}

int DocCacheLoadMore(DocCache* cache, PageModelDocument* document, int32_t target) {
  DocEngine* engine = cache->engine;
  if (!engine) return 0;
  g_DocEngine = engine;
  bool worked = false;
  if (engine->loadAll || target < engine->pageTarget) {
    if (engine->loadAll && !engine->layoutDone) {
      if (engine->relayoutPage == 0)
        engine->layoutDone = 1;
      else
        engine->ProcessPageRange(engine->relayoutPage, engine->relayoutPage + 1);
      worked = true;
    }
  } else {
    // A source that failed or has nothing left would be asked again at
    // every idle tick: what it gave is the whole document.
    if (!engine->LoadMorePages(target) || !SourceHasMore(engine)) DocCacheFinishLoading(cache, 1);
    worked = true;
  }
  if (worked && cache->drawer) cache->drawer->SetPageTotal(document);
  return 1;
}

int DocCacheIsFullyLoaded(const DocCache* cache) {
  return !cache->engine || (cache->engine->loadAll && cache->engine->layoutDone);
}

int DocCacheIsLoadAll(const DocCache* cache) { return !cache->engine || cache->engine->loadAll; }

void DocCacheFinishLoading(DocCache* cache, int value) {
  DocEngine* engine = cache->engine;
  if (!engine) return;
  g_DocEngine = engine;
  engine->loadAll = value ? 1 : 0;
  if (!value) return;
  while (!engine->layoutDone) {
    int32_t from = engine->relayoutPage;
    if (!from) {
      engine->layoutDone = 1;
      break;
    }
    engine->ProcessPageRange(from, EnginePageCount(engine) + 1);
    if (cache->drawer) cache->drawer->CurrentRecord();
    // A range that moved the relayout no further would be asked again for
    // ever: what is laid out stays.
    if (!engine->layoutDone && engine->relayoutPage <= from) {
      engine->layoutDone = 1;
      engine->relayoutPage = 0;
    }
  }
}

void DocCacheDestroy(DocCache* cache) {
  if (cache->fontCatalogue) {
    if (cache->fontCatalogue->records) MemFree(cache->fontCatalogue->records);
    MemFree(cache->fontCatalogue);
    if (g_FontCatalogue == cache->fontCatalogue) g_FontCatalogue = nullptr;
    cache->fontCatalogue = nullptr;
  }
  if (g_LayoutMetrics == cache->layoutMetrics) g_LayoutMetrics = nullptr;
  delete cache->layoutMetrics;
  cache->layoutMetrics = nullptr;
  if (g_DocDefaults == cache->defaults) g_DocDefaults = nullptr;
  delete cache->defaults;
  cache->defaults = nullptr;
  LetGoOfHandedDocument(cache);
  DocCacheFreeKeptPages(cache);
  delete cache->drawer;
  cache->drawer = nullptr;
  delete cache->engine;  // clears g_DocEngine
  cache->engine = nullptr;
  StrRelease(&cache->sourcePath);
  StrRelease(&cache->cachePath);
  StrEmpty(&cache->sourcePath);
  StrEmpty(&cache->cachePath);
  cache->opened = 0;
}

int ConvertTextDocumentPage(const char* path, int32_t n, ConvertRequest* request) {
  int r = 0;
  if (g_DocCache) {
    r = DocCacheConvertPage(g_DocCache, n, request);
  } else {
    FrontEndProgressStart();
    g_LoadProgress.shown = 0;
    auto* cache = static_cast<DocCache*>(MemAlloc(sizeof(DocCache)));
    if (!cache) {
      g_EngineStatus = kStatusNoMemory;
      return 0;
    }
    DocCacheInit(cache);
    g_DocCache = cache;
    r = DocCachePrepare(cache) && DocCacheSetPath(cache, path) && DocCacheOpen(cache) &&
        DocCacheConvertPage(cache, n, request);
    if (r) {
      FrontEndYield();
      FrontEndProgressReach(kProgressAfterOpen);
    }
  }
  if (r) {
    // A picture that could not be drawn leaves the page with status 16.
    if (request->status == kStatusPartial) g_EngineStatus = kStatusPartial;
    FrontEndSucceeded();
  } else {
    g_EngineStatus = g_DocCache && g_DocCache->engine ? g_DocCache->engine->statusCode : kStatusOk;
  }
  return r;
}

int DocIsFullyLoaded() { return g_DocCache ? DocCacheIsFullyLoaded(g_DocCache) : 1; }

int DocIsLoadAll() { return g_DocCache ? DocCacheIsLoadAll(g_DocCache) : 1; }

void DocFinishLoading(int value) {
  if (g_DocCache) DocCacheFinishLoading(g_DocCache, value);
}

int DocLoadMore(PageModelDocument* document, int32_t target) {
  return g_DocCache ? DocCacheLoadMore(g_DocCache, document, target) : 0;
}

void DocCacheRelease() {
  if (!g_DocCache) return;
  DocCache* cache = g_DocCache;
  g_DocCache = nullptr;
  DocCacheDestroy(cache);
  MemFree(cache);
}
