#pragma once
// The display order of a text block with right-to-left text: a copy whose
// runs hold the characters left to right, Arabic letters in their contextual
// forms and brackets mirrored.
#include <cstdint>

#include "pagemodel/records/text_block.h"

// Fills the empty copy; leaves it without runs when the source has nothing
// to reorder or memory is short.
void TextBlockVisualOrder(TextBlockRecord* source, TextBlockRecord* copy);

// Appends to out the characters first..last of text in display order, by
// the block's language ranges (nothing without ranges or memory): inside a
// right-to-left range each change of direction class starts a part placed
// before the parts of the range already placed, right-to-left characters
// stand reversed and brackets mirrored, Arabic letters take their
// contextual forms. positions, when given, holds each unit's position in
// the block (the ranges count over the block's characters); else a unit's
// index is its position. from, when given, receives the index in text of
// each character appended.
void TextVisualOrderRange(const PmArray<CharSpan>& ranges, const EngineString* text, EngineString* out,
                          int32_t first, int32_t last, const uint32_t* positions = nullptr,
                          PmArray<uint32_t>* from = nullptr);
