#pragma once
// Embedded bitmap strikes of TrueType fonts (EBLC and EBDT).
#include <cstdint>

struct GlyphEngine;
struct FontStream;
struct GlyphLevelStack;

// Chooses the strike whose ppemX and ppemY equal the instance's x and y
// sizes (or none) for the font's face.
void StrikeSelect(GlyphEngine* engine, FontStream* font);
// 1 when the glyph lies in the chosen strike; fills the stack with its
// metrics and one part, the strike acting as a block of kind 7.
int StrikeFindGlyph(GlyphEngine* engine, FontStream* font, uint32_t glyph, GlyphLevelStack* stack);
// Composes the found glyph into 1-bit rows of width x height, bottom row
// first; 0 when its data cannot be read.
int StrikeBuild(GlyphEngine* engine, int32_t width, int32_t height, uint8_t* bits);
