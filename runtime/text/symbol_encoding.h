#pragma once
// The Symbol face's own character codes (0x20-0xFF, as .doc files store
// text in that face) read as the Unicode characters they show: its letters
// are Greek, most of its other codes mathematical signs.
#include <cstdint>

// The character code 0x20-0xFF of the Symbol face shows; other codes, and
// the face's unassigned ones, come back as they are.
uint16_t SymbolFaceToUnicode(uint16_t code);
