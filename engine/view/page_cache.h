#pragma once
// The page cache: converted pages kept serialised in the engine object's
// page table, each entry with the page's small image for the page chooser.
// Pages of page files (class 0) and pictures (class 16) are never cached.
#include <cstdint>

class PageModelPage;
struct DibImage;
struct EngineObject;
struct PageCacheEntry;

struct CachedPageBlock {
  uint8_t* data;  // the page as PageWrite writes it
  uint32_t length;
  int32_t status;  // the status word when the page was stored
  uint8_t placeholderFlags[3];
  const void* sourcePage;  // the converter's handle of the source page
};

// Pages around the current one that keep every cached page: 9, 5 or 3 by
// the heap's size.
uint32_t PageCacheWindow();

// Blocks of at most this many bytes stay cached outside the window.
constexpr uint32_t kSmallCachedPage = 5120;

// The entry holds a stored page (not null and not the not-cacheable mark).
bool PageCacheHoldsBlock(const PageCacheEntry* entry);
// Frees the entry's block (if any) and leaves it empty.
void PageCacheDropBlock(PageCacheEntry* entry);
// Marks the entry: convert the page again on every visit.
void PageCacheMarkNotCacheable(PageCacheEntry* entry);

// Serialises page n into its entry: 1, or 0 when the entry was marked not
// cacheable instead.
int PageCacheStore(EngineObject* obj, PageModelPage* page, uint32_t n, const void* sourcePage);
// Page n of a converted document (classes other than 0 and 16), from the
// cache when it holds the page, else from the converter of the class; the
// document the page belongs to becomes the engine object's. Null with the
// status word telling why.
PageModelPage* LoadConvertedPage(EngineObject* obj, uint32_t n);
// Converts and caches page n when it is not cached yet (the prefetch): 1
// when the page is (now) cached.
int EnsurePageCached(EngineObject* obj, uint32_t n);

// Page images for the page chooser; each does nothing unless page images
// are switched on, n is a page of the document and the entry has none yet.
void RenderCachedPage(EngineObject* obj, PageModelPage* page, uint32_t n);
void RenderCachedPageData(EngineObject* obj, const CachedPageBlock* block, uint32_t n);
void MakePageThumbnail(EngineObject* obj, uint32_t n, const DibImage* bitmap);
// The size of a page image: the chooser's size, or a fifth of the page
// bitmap (at least 10) when the chooser names none; never beyond the screen.
void PageImageSize(const EngineObject* obj, int32_t* width, int32_t* height);
