#pragma once
// Pages that left the document tree, kept drawn by the converted-document
// cache. Once the layout has finished with a page (page_release.h), the
// page is prepared and drawn as a visit would draw it, its page-model page
// is kept as PageWrite writes it (its records deflated, 1-3 KB for a page
// of text) and its text leaves the tree;
// a later visit reads the kept page back into the drawer's document, whose
// text and line styles it names. A long document so holds its pages in a
// few kilobytes each rather than the tree's tens.
#include <cstdint>

struct ConvertRequest;
struct DocCache;

struct DocCacheKeptPage {
  uint8_t* data;     // as PageWrite wrote it (records deflated); null: not kept
  uint32_t length;   // bytes in data
  int32_t status;    // the drawing's status (16: a picture left out)
  uint8_t placeholderFlags[3];
};

struct DocCacheKeptPages {
  DocCacheKeptPage* pages;  // by page number - 1
  int32_t capacity;
  uint32_t keptBytes;  // data held, for tests and benchmarks
};

// Takes the pages the layout has settled out of the tree: each is kept
// drawn when nothing else points into it, else stays; either way no later
// relayout reaches it. Needs a document handed out by an earlier drawing
// (its styles serve every page). Installed as the engine's hook after each
// loading step.
void DocCacheKeepSettledPages(DocCache* cache);
// 1 when page n is kept.
int DocCacheHoldsPage(const DocCache* cache, int32_t n);
// Kept page n read back into the handed document as request's page: 1, or
// 0 when it is not kept or cannot be read (no memory).
int DocCacheDrawKeptPage(DocCache* cache, int32_t n, ConvertRequest* request);
// Frees every kept page.
void DocCacheFreeKeptPages(DocCache* cache);
