#pragma once
// The installed face that draws a workbook font's cell text, as a text
// style's face field (pagemodel/document/doc_records.h). The UI font holds
// Latin and Hangul but not the ideographs and kana of Chinese and Japanese:
// only fonts of those scripts get a face of their own, every other font keeps
// the UI font (face 0), as it always has.
#include <cstdint>

#include "pagemodel/document/doc_records.h"

// The face of a font named by count UTF-16 units ("SimSun", "Microsoft
// YaHei", "MS Gothic", or names in their own script such as those of Song or
// YaHei), in its own weight and slant; 0 for the UI font.
uint8_t SheetFontTextFace(const uint16_t* name, int32_t count);

// The file of a style's face, found once per face; null for the UI font and
// for faces the glyph engine cannot read (collection members past the first).
const char* SheetFaceFilePath(const TextStyleRecord* style);

// True when the program's glyph engine draws an ideograph (kana for
// Japanese) in the style's face. A face file the engine opens but cannot
// load glyphs from (its tables do not fit the engine's memory beside the UI
// font) would draw nothing at all, where the UI font at least draws boxes.
bool SheetFaceDraws(const TextStyleRecord* style);
