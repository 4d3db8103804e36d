#pragma once
// Fonts: every face name maps to the UI font file, drawn through FreeType at
// the asked height and weight.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/surface.h"

namespace plat {

constexpr int32_t kWeightBold = 700;
constexpr int32_t kSystemFontHeight = 14;

struct Font;
using FontHandle = std::shared_ptr<Font>;

// The font file every face is drawn with; set once at start-up.
void SetUiFontFile(const std::string& path);

// Height > 0: the cell height in pixels; < 0: the character height; 0: the
// system font's. Null when the UI font file cannot be read.
FontHandle CreateFont(int32_t height, int32_t weight, const Text& face);
// The stock system font (never null; draws nothing without a font file).
FontHandle SystemFont();

// Line height of the font in pixels.
int32_t FontLineHeight(const Font* font);
// Advance width of the text in pixels.
int32_t TextWidth(const Font* font, const Text& text);
// Draws the text with its top-left cell corner at (x, y), clipped to clip.
void DrawTextRun(const Font* font, Surface* target, int32_t x, int32_t y, const Text& text,
                 Colour colour, const Rect& clip);

}  // namespace plat
