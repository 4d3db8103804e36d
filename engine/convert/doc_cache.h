#pragma once
// The converted-document cache: the one holder of the rich-text machinery
// for the open flowing-text document (class 1). It opens the document into
// the document engine, lays pages out six ahead of the one asked for, and
// draws each asked page into a page-model page; the worker's idle loading
// requests extend the layout, and the close of the document releases it.
//
// The page-model document a drawn page comes with belongs to the caller
// (page loading adopts it as the engine object's document); the drawer
// keeps drawing the later pages into it until the cache is released or
// prepared for another document, which lets go of it without freeing it.
#include <cstdint>

#include "engine/convert/doc_cache_pages.h"
#include "runtime/text/engine_string.h"

class DocEngine;
class DocPageDrawer;
class PageModelDocument;
struct ConvertRequest;
struct DocDefaults;
struct FontCatalogue;
struct LayoutMetrics;

// Pages laid out ahead of the one being drawn.
constexpr int32_t kDocCacheLookAhead = 6;

struct DocCache {
  uint8_t opened;  // the result of the last document open
  LayoutMetrics* layoutMetrics;
  FontCatalogue* fontCatalogue;
  DocDefaults* defaults;
  DocPageDrawer* drawer;
  EngineString sourcePath;  // the document's path (UTF-8 bytes as units)
  EngineString cachePath;   // sourcePath followed by ".krx"; nothing writes it
  DocEngine* engine;
  // The drawer's document last handed to a caller, which owns it.
  PageModelDocument* handedDocument;
  // Pages that left the engine's tree, kept drawn (doc_cache_pages.h).
  DocCacheKeptPages keptPages;
};

// Both paths empty, every pointer null, opened 0.
void DocCacheInit(DocCache* cache);
// 1 when every member exists and is reset for a new document.
int DocCachePrepare(DocCache* cache);
// 1 when the paths are set (0 for no path or a failed prepare); another
// path than the present one prepares the cache first.
int DocCacheSetPath(DocCache* cache, const char* path);
// Opens sourcePath into the engine and lays it out; the open's result.
int DocCacheOpen(DocCache* cache);
// Page n drawn into request (after asking for content up to n + 6): 1 when
// drawn. Page kDocCacheLastPage draws the last laid-out page, a page past
// the end the last one; n below 1, or a document that did not open, draws
// nothing.
int DocCacheConvertPage(DocCache* cache, int32_t n, ConvertRequest* request);
// The worker's load-more request: 1 when there is an engine.
int DocCacheLoadMore(DocCache* cache, PageModelDocument* document, int32_t target);
// loadAll and layoutDone both set / loadAll set.
int DocCacheIsFullyLoaded(const DocCache* cache);
int DocCacheIsLoadAll(const DocCache* cache);
// loadAll = value; with value set, lays out the pages already loaded to the
// end.
void DocCacheFinishLoading(DocCache* cache, int value);
// Frees every member (clearing the program-wide pointers) and both paths.
void DocCacheDestroy(DocCache* cache);

// The page number that asks for the last laid-out page.
constexpr int32_t kDocCacheLastPage = 0x7FFFFFFF;

// The program-wide cache (null until the first class-1 page request).
extern DocCache* g_DocCache;

// Page n of the flowing-text document at path; creates the cache on first
// use. On failure the status word takes the engine's status.
int ConvertTextDocumentPage(const char* path, int32_t n, ConvertRequest* request);
// 1 when there is no cache.
int DocIsFullyLoaded();
int DocIsLoadAll();
void DocFinishLoading(int value);
// 0 when there is no cache.
int DocLoadMore(PageModelDocument* document, int32_t target);
// Destroys and frees the cache; the close of a document calls it.
void DocCacheRelease();
