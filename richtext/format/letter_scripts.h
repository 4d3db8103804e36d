#pragma once
// The scripts of characters as the rich-text engine tells them apart: the
// letters of alphabetic scripts beyond Latin-1, and which of a format's two
// fonts a character is measured and drawn in.
#include <cstdint>

// A letter of Latin Extended and IPA (with the spacing modifiers), Greek,
// Cyrillic, Armenian or Georgian; combining marks are not counted.
bool IsAlphabeticLetter(uint16_t code);

// True when a character takes its format's Latin font (latinFont, latinSize,
// latinScale), false for its East Asian one: Latin-1 and the letters and
// marks of every alphabetic, right-to-left and South-East Asian script take
// the Latin font, as word processors give them the run's high-ANSI or
// complex-script font. Ideographs, kana, Hangul, and punctuation and symbols
// beyond Latin-1 keep the East Asian font.
bool UsesLatinFont(uint16_t code);
