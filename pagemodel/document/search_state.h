#pragma once
// Where a search or a word selection stands in a page-model document, so
// that the next step goes on from there. All positions are indexes into the
// current page: record, run (or '^' item), character within the run or cell.
#include <cstdint>

// searchDirection values.
enum : int32_t { kSearchFresh = -1, kSearchBackward = 0, kSearchForward = 1 };

struct SearchState {
  int32_t direction = kSearchFresh;  // fresh: no step since the text or options changed
  int32_t start = -1;                // forward: first start allowed; backward: last one
  int32_t selectLength = 0;          // length of the selected word
  int32_t record = 0;
  int32_t run = 0;
  int32_t hitPos = 0;                // first character of the current hit or word
  int32_t rowCursor = 0;             // grid walk of the word selection
  int32_t cellCursor = 0;
  int32_t row = -1;                  // hit cell's row; on text pages the hit's record
  int32_t col = -1;                  // hit cell's index; 0 on text pages
};

// Back to the state of a new document.
inline void SearchStateMakeFresh(SearchState* s) { *s = SearchState(); }
