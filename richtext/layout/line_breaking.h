#pragma once
// Cell facts that line breaking, tabs and alignment share: break
// opportunities, hanging cells, groups kept together, letter spacing.
#include <cstdint>

#include "richtext/tree/doc_cell.h"

class DocNode;

// Codes of text cells that place or break a line.
enum : uint16_t {
  kCodeTab = 9,
  kCodeLineFeed = 10,
  kCodeLineBreak = 11,
  kCodeFormFeed = 12,
  kCodeSpace = 32,
};

inline bool IsTextCell(const DocCell* c) { return c && DocCellCountsAsText(c); }
inline bool IsTextCode(const DocCell* c, uint16_t code) { return IsTextCell(c) && c->code == code; }
inline bool IsLineEndCell(const DocCell* c) {
  return IsTextCode(c, kCodeLineFeed) || IsTextCode(c, kCodeLineBreak);
}

// Sub-kinds of group markers (kind-4 cells).
enum : uint8_t {
  kGroupStart = 0x01,
  kGroupEnd = 0x02,
  kGroupText = 0x04,
  kGroupInner = 0x40,  // a start marker that opens no group of its own
};

// round(percent x advance / 100).
int32_t LetterSpacingExtra(int32_t percent, int32_t advance);
// A line may break after c: every cell but text, and text codes 9-12, 32,
// 129-131, or 128 of sub-kind 2.
int DocCellIsBreakOpportunity(const DocCell* c);
// How many cells from i may hang past a line's end: spaces, list labels,
// group ends and trailing marks; a line end is counted and ends the run.
int32_t DocNodeCountHangers(const DocNode* node, int32_t i);
// A break at n that falls inside a group moved back to the group's start,
// or past its end when the group starts the node; inside a link's text
// (group text cells) back to before the link, or left at n when the link
// starts the node.
int32_t GroupSafeBreak(const DocNode* node, int32_t n);
