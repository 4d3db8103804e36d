#pragma once
// Word selection on one page: the word under a tap, or the next or previous
// word from the one selected last. A word is a maximal run of characters that
// are not word delimiters (IsWordDelimiter). The selected word carries the
// current-hit mark (2) in a text block, the hit mark (1) in a text line, or
// the current hit range of a grid cell; the selection shares the document's
// search state, so each step goes on from the last word.
#include <cstdint>

#include "pagemodel/core/pm_array.h"

class PageModelDocument;
class PageModelPage;
class TextRun;

// A step over one text: where the previous word was and, once found, the new
// word. started: the previous word has been passed (or there was none in
// this text); the next text is walked from its start (forward) or end.
struct WordStep {
  int32_t started = 0;
  int32_t position = 0;        // previous word's first character
  int32_t previousLength = 0;
  int32_t start = 0;           // the word found
  int32_t length = 0;
};

// A tap of the user. Characters are hit-tested on screen through the view,
// which knows where it drew them; records by their boxes in page twips.
struct WordTap {
  int32_t x = 0, y = 0;          // screen pixels; both 0: no tap
  int32_t pageX = 0, pageY = 0;  // the same point in page twips
  int32_t gridRow = 0, gridCol = 0;  // first visible cell of a sheet
  // 1 when the union of the drawn boxes of characters first..first + count - 1
  // of the run contains the tap. Null: no character is hit.
  int32_t (*runContains)(void* context, const TextRun* run, int32_t first, int32_t count, int32_t x,
                         int32_t y) = nullptr;
  void* context = nullptr;
};

// 1 when a word was found in the text (forward or backward from the step);
// with a tap (and a run) only a word under it counts. No word: the step is
// left started at 0 for the next text, result 0.
int32_t FindWordInText(const uint16_t* text, int32_t length, WordStep* step, int32_t forward,
                       const WordTap* tap = nullptr, const TextRun* run = nullptr);

// Selects a word of the page: the tapped one (tap non-null with a point), or
// the next (forward) or previous one. 1 when selected; the word's units go
// to word. Sheet pages are walked by their cells, or in the text layout
// (textLayout) by the text blocks of the reflow.
int32_t SelectWordInPage(PageModelDocument* doc, PageModelPage* page, int32_t forward, const WordTap* tap,
                         int32_t textLayout, PmArray<uint16_t>* word);
