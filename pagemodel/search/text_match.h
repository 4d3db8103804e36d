#pragma once
// Occurrences of a search text in a span of UTF-16 units. Case folding
// touches ASCII letters only; a whole-word occurrence has the span's edge or
// a word delimiter on both sides.
#include <cstdint>

struct SearchNeedle {
  const uint16_t* units;
  int32_t length;
  int32_t matchCase;  // 1 exact, 0 ASCII letters of either case
  int32_t wholeWord;
};

// 1 when the needle (and, for whole words, its delimiters) stands at pos.
int32_t NeedleAt(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t pos);
// First occurrence starting at from or later, or -1.
int32_t NeedleFindForward(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t from);
// Last occurrence starting at from or earlier, or -1.
int32_t NeedleFindBackward(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t from);
// Where the next occurrence may start after one at pos: overlapping
// occurrences count, except that whole words never overlap.
inline int32_t NeedleNextAfter(const SearchNeedle& n, int32_t pos) { return pos + (n.wholeWord ? n.length : 1); }
inline int32_t NeedleNextBefore(const SearchNeedle& n, int32_t pos) { return pos - (n.wholeWord ? n.length : 1); }
