#pragma once
// The right-to-left spans of a text block, recorded as the readers' page
// drawers append its characters. The characters decide, not the runs'
// language or direction tags: a letter of a right-to-left script opens a
// span or carries the open one to it; numbers carry it, and so do neutrals
// in a right-to-left paragraph and a bracket closing one the span opened; a
// left-to-right letter ends it. Neutrals between a span and a left-to-right
// letter thus take the paragraph's direction. In a right-to-left paragraph a
// span also takes the neutrals and numbers before it (back to the last
// left-to-right letter or the bracket pair it closed), and a number that no
// left-to-right letter precedes (in the paragraph, lines before the block
// included) opens one. Tags alone turned Latin words
// round (a French title tagged Arabic) and left untagged Hebrew in logical
// order.
#include <cstdint>

class TextBlockRecord;

class DirectionSpans {
 public:
  // A new block of a paragraph of the given direction: the block's
  // right-to-left flag is set from it. afterLeftToRight: the paragraph's
  // text before the block (earlier lines and blocks) ends with a
  // left-to-right letter as its last strong one (AfterLeftToRight of the
  // block before).
  void Start(TextBlockRecord* block, bool paragraphRtl, bool afterLeftToRight = false);
  // The last letter so far read left to right.
  bool AfterLeftToRight() const { return afterLeftToRight_; }
  // The character just appended at position at (counted over the block).
  void Add(uint16_t c, uint16_t at);
  // A line end inside the block: the open span ends, the next one starts at
  // next at the earliest.
  void Break(uint16_t next);
  // True inside right-to-left text: the drawers keep such text in one block.
  bool InSpan() const { return span_ >= 0; }
  // The block is complete. Without a span it keeps its order: the
  // paragraph's flag alone would make the whole block one range and turn its
  // words round.
  void Finish();

 private:
  void Open(uint16_t at);

  TextBlockRecord* block_ = nullptr;
  bool paragraphRtl_ = false;
  int32_t span_ = -1;              // the open span's index, -1 none
  uint16_t mayStart_ = 0;          // where a span of a right-to-left paragraph may start
  int32_t spanBrackets_ = 0;       // brackets the open span opened
  int32_t outsideBrackets_ = 0;    // brackets opened outside a span
  bool afterLeftToRight_ = false;  // the last letter read left to right
};
