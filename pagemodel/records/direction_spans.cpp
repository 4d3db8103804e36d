/*
 * Turns characters, fed in order with their positions, into right-to-left ranges on a text block.
 * Start binds the block, Add opens, lengthens or ends a span by the character's bidi strength,
 * Break ends it at a line end, and Finish lets go of the block.
 */
#include "pagemodel/records/direction_spans.h"

#include "graphics/text/shaping.h"
#include "pagemodel/records/text_block.h"

namespace {

bool IsOpeningBracket(uint16_t c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosingBracket(uint16_t c) { return c == ')' || c == ']' || c == '}'; }

}  // namespace

void DirectionSpans::Start(TextBlockRecord* block, bool paragraphRtl, bool afterLeftToRight) {
  *this = DirectionSpans{};
  block_ = block;
  paragraphRtl_ = paragraphRtl;
  afterLeftToRight_ = afterLeftToRight;
  if (block) block->rightToLeft = paragraphRtl ? 1 : 0;
}

void DirectionSpans::Open(uint16_t at) {
  // In a right-to-left paragraph a Latin letter at 0, a space at 1 and a Hebrew letter at 2 give a
  // span from 1; in a left-to-right one it starts at 2.
  CharSpan s = {kLangRtlRun, paragraphRtl_ ? mayStart_ : at, at};
  const uint32_t before = block_->spans.Count();
  TextBlockAppendRange(block_, &s);
  span_ = block_->spans.Count() > before ? int32_t(before) : -1;  // -1: the heap refused it
  spanBrackets_ = 0;
  outsideBrackets_ = 0;
}

void DirectionSpans::Add(uint16_t c, uint16_t at) {
  if (!block_) return;
  CharSpan* open = span_ >= 0 ? &block_->spans[uint32_t(span_)] : nullptr;
  switch (BidiStrengthOf(c)) {
    case BidiStrength::kRightToLeft:
      afterLeftToRight_ = false;
      if (open) open->last = at;
      else Open(at);
      break;
    case BidiStrength::kNumber:
      if (open) open->last = at;
      else if (paragraphRtl_ && !afterLeftToRight_) Open(at);
      break;
    case BidiStrength::kNeutral:
      if (!open) {
        // A bracket pair around left-to-right text stays with that text.
        if (IsOpeningBracket(c)) outsideBrackets_++;
        // For "(a)" at 0 to 2, the closing bracket moves the earliest start from 2 to 3.
        if (IsClosingBracket(c) && outsideBrackets_ > 0) {
          outsideBrackets_--;
          mayStart_ = uint16_t(at + 1);
        }
        break;
      }
      if (IsOpeningBracket(c)) spanBrackets_++;
      // Tested before the count drops, so the closing bracket still finds its opener counted.
      if (paragraphRtl_ || (IsClosingBracket(c) && spanBrackets_ > 0)) open->last = at;
      if (IsClosingBracket(c) && spanBrackets_ > 0) spanBrackets_--;
      break;
    case BidiStrength::kLeftToRight:
      afterLeftToRight_ = true;
      span_ = -1;
      mayStart_ = uint16_t(at + 1);
      break;
  }
}

void DirectionSpans::Break(uint16_t next) {
  span_ = -1;
  mayStart_ = next;
  outsideBrackets_ = 0;
}

void DirectionSpans::Finish() {
  if (block_ && block_->spans.Empty()) block_->rightToLeft = 0;
  block_ = nullptr;
  span_ = -1;
}
