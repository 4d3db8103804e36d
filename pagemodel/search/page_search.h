#pragma once
// Text search over one page of the page model. Hits are kept as marks on
// the characters of text blocks and text lines (1 a hit, 2 the current hit)
// and, on sheet pages, as hit ranges of grid cells. Where the search stands
// lives in the document (PageModelDocument::search), so that the next call
// goes on from the current hit; the view walks the pages.
#include <cstdint>

class PageModelDocument;
class PageModelPage;

// The text layout bit of the view flags: sheet pages are then searched in
// the text blocks the reflow made of their cells.
constexpr uint32_t kViewFlagTextLayout = 2;

struct SearchQuery {
  const uint16_t* text;
  int32_t length;
  int32_t wholeWord;
  int32_t matchCase;  // 1 exact, 0 ASCII letters of either case
};

// Clears the page's marks and hit ranges and lets mark-all run again.
int32_t SearchReset(PageModelDocument* doc, PageModelPage* page);
// Marks every occurrence on the page with 1, once until the next reset.
void SearchMarkAllInPage(PageModelDocument* doc, const SearchQuery& query, int32_t forward,
                         PageModelPage* page, int32_t textLayout);
// 1 when the page holds the next (forward) or previous occurrence from
// where the document's search stands; it becomes the current hit (mark 2).
// 0, with the state as it was, when there is none on the page. A fresh
// search also marks the rest of the page's hits in its direction with 1.
int32_t SearchFindInPage(PageModelDocument* doc, const SearchQuery& query, int32_t forward,
                         PageModelPage* page, uint32_t viewFlags);
