/*
 * Keeps pages as written bytes so that they can still be shown once their content has left the
 * engine's tree. After a loading step, DocCacheKeepSettledPages hands KeepPage to the engine as a
 * callback, which draws a page, writes it out and stores the bytes in the cache.
 * DocCacheConvertPage later asks DocCacheHoldsPage and, on a hit, has the page read back instead
 * of drawn. Keeping and reading back both work on the document last handed to a caller.
 */
#include "engine/convert/doc_cache_pages.h"

#include <cstring>

#include "engine/convert/doc_cache.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/engine_stream.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/engine/page_release.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kStatusOk = 1;
constexpr uint32_t kWriteSlack = 1024;
constexpr int32_t kCapacityStep = 64;

DocCacheKeptPages* Kept(DocCache* cache) { return &cache->keptPages; }

// Page 1 sits at index 0. A non-null result only means the array reaches that far; the entry's
// data tells whether the page is held.
DocCacheKeptPage* EntryOf(const DocCache* cache, int32_t n) {
  const DocCacheKeptPages* k = &cache->keptPages;
  if (n < 1 || n > k->capacity || !k->pages) return nullptr;
  return &k->pages[n - 1];
}

DocCacheKeptPage* GrowTo(DocCache* cache, int32_t n) {
  DocCacheKeptPages* k = Kept(cache);
  if (n > k->capacity) {
    // Rounds up to a multiple of 64 above n: page 63 gives 64, page 64 gives 128.
    int32_t capacity = (n / kCapacityStep + 1) * kCapacityStep;
    auto* grown = static_cast<DocCacheKeptPage*>(MemRealloc(k->pages, size_t(capacity) * sizeof(DocCacheKeptPage)));
    if (!grown) return nullptr;
    // New entries must start zeroed, because null data marks a page that is not held and the free
    // loop reads every entry up to capacity.
    std::memset(grown + k->capacity, 0, size_t(capacity - k->capacity) * sizeof(DocCacheKeptPage));
    k->pages = grown;
    k->capacity = capacity;
  }
  return &k->pages[n - 1];
}

// Page n drawn as a visit draws it and written into its entry: 1 when
// kept.
int KeepPage(DocCache* cache, int32_t n) {
  DocCacheKeptPage* entry = GrowTo(cache, n);
  if (!entry) return 0;
  ConvertRequest request{};
  request.document = cache->handedDocument;
  request.status = kStatusOk;
  if (!cache->drawer->DrawPage(DocKindFromFileName(StrNarrow(&cache->sourcePath)), n, &request) || !request.page)
    return 0;
  PageModelPage* page = request.page;
  uint32_t size = 0;
  page->AddSize(&size);
  // The page's own size figure plus 1024 bytes of room sets the buffer.
  MemStream written(nullptr, size + kWriteSlack);
  uint32_t length = written.block ? PageWrite(page, &written) : 0;
  uint8_t placeholders[sizeof entry->placeholderFlags];
  // Copied out before the page is deleted; reading back restores these flags from the entry.
  std::memcpy(placeholders, page->categoryFlags, sizeof placeholders);
  delete page;
  // Zero stands for a missing buffer as well as a write that gave nothing.
  if (!length) return 0;
  // PageWrite deflates the page's records itself.
  uint8_t* data = static_cast<uint8_t*>(MemAlloc(length));
  if (!data) return 0;
  std::memcpy(data, written.BlockPointer(), length);
  // The entry is filled only after the last step that can fail, so a failed attempt does not mark
  // the page as held.
  entry->data = data;
  entry->length = length;
  entry->status = request.status;
  std::memcpy(entry->placeholderFlags, placeholders, sizeof placeholders);
  Kept(cache)->keptBytes += length;
  return 1;
}

}  // namespace

void DocCacheKeepSettledPages(DocCache* cache) {
  // Nothing is kept before a first page has been handed out, nor once the drawer has moved to
  // another document, since kept pages are read back into the handed one.
  if (!cache || !cache->engine || !cache->drawer || !cache->handedDocument ||
      cache->drawer->output.document != cache->handedDocument)
    return;
  DocEngineSettleLaidOutPages(
      cache->engine, [](void* context, int32_t n) { return KeepPage(static_cast<DocCache*>(context), n); }, cache);
}

int DocCacheHoldsPage(const DocCache* cache, int32_t n) {
  const DocCacheKeptPage* entry = EntryOf(cache, n);
  return entry && entry->data ? 1 : 0;
}

int DocCacheDrawKeptPage(DocCache* cache, int32_t n, ConvertRequest* request) {
  DocCacheKeptPage* entry = EntryOf(cache, n);
  PageModelDocument* doc = cache->handedDocument;
  if (!entry || !entry->data || !doc || !request) return 0;
  PageModelPage* page = nullptr;
  {
    MemStream stream(entry->data, entry->length);
    DocReadPage(doc, &stream, entry->length);
    page = DocFirstPage(doc);
    // Empties the document's page list after the page is picked up, so the page travels on through
    // the request alone and the next read finds its own page first.
    DocPageListResize(doc, 0);
  }
  if (!page) return 0;
  std::memcpy(page->categoryFlags, entry->placeholderFlags, sizeof entry->placeholderFlags);
  cache->drawer->SetPageTotal(doc);
  request->document = doc;
  request->masterPage = nullptr;
  request->page = page;
  // A page first drawn with status 16 reports 16 again on each later showing.
  request->status = entry->status;
  return 1;
}

// Leaves an empty array that GrowTo can build up again for the next document.
void DocCacheFreeKeptPages(DocCache* cache) {
  DocCacheKeptPages* k = Kept(cache);
  for (int32_t i = 0; k->pages && i < k->capacity; i++) MemFree(k->pages[i].data);
  MemFree(k->pages);
  k->pages = nullptr;
  k->capacity = 0;
  k->keptBytes = 0;
}
