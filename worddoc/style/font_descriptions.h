#pragma once
// Fonts of a .doc: a font record turned into the 92-byte font description
// (laid out like the system's logical-font record).
#include <cstdint>

struct DocFile;

// Font description offsets.
enum : int32_t {
  kFontDescWeight = 16,
  kFontDescCharSet = 23,
  kFontDescPitchFamily = 27,
  kFontDescFaceName = 28,  // 32 UTF-16 units
};

// The file's description buffer filled for the font, or null when there is
// no such font.
uint8_t* DocFontDescription(DocFile* file, int32_t fontIndex);
// The face name (commas left out, at most 31 units) into out, 0-terminated:
// its length, or -1 when there is no such font.
int32_t DocFontFaceName(DocFile* file, int32_t fontIndex, uint16_t* out, int32_t capacity);
