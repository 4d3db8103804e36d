#pragma once
// The display order of a text block with right-to-left text: a copy whose
// runs hold the characters left to right, Arabic letters in their contextual
// forms and brackets mirrored.
class TextBlockRecord;

// Fills the empty copy; leaves it without runs when the source has nothing
// to reorder or memory is short.
void TextBlockVisualOrder(TextBlockRecord* source, TextBlockRecord* copy);
