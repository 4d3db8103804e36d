#pragma once
// The program-wide holder of the glyph engine instance that draws and
// measures all screen text, and its thin operations.
#include <cstdint>

#include "graphics/text/font_engine_faces.h"

struct GlyphEngine;
struct EngineString;
struct DibImage;

struct FontEngineHolder {
  GlyphEngine* engine;
  FontEngineFaces faces;  // the selected face, and the fallback face loaded for a character it lacks
};

// The program-wide holder: the engine's initialisation stores FontEngineGet's
// holder here and its end frees it and clears the pointer; every canvas text
// operation uses the holder behind it.
extern FontEngineHolder* g_FontEngineHolder;

// The existing holder (g_FontEngineHolder), else a new one with the UI font
// opened, or null when no engine could be opened. Does not store the pointer.
FontEngineHolder* FontEngineGet();
void FontEngineInit(FontEngineHolder* holder);
void FontEngineFree(FontEngineHolder* holder);

void FontEngineSetFont(FontEngineHolder* holder, int32_t size, int32_t bold, int32_t italic, uint8_t r,
                       uint8_t g, uint8_t b, uint16_t scale);
// Draws in the face file at path from now on; null returns to the UI font.
// Characters the face lacks are measured and drawn in the face finder's
// fallback faces; ascent, descent and baseline stay the selected face's.
void FontEngineSelectFace(FontEngineHolder* holder, const char* path);
void FontEngineSetSize(FontEngineHolder* holder, int32_t size, uint16_t scale);
void FontEngineSetColor(FontEngineHolder* holder, uint8_t r, uint8_t g, uint8_t b);
void FontEngineGetColor(const FontEngineHolder* holder, uint8_t* r, uint8_t* g, uint8_t* b);
void FontEngineSetBold(FontEngineHolder* holder, int32_t on);
void FontEngineSetItalic(FontEngineHolder* holder, int32_t on);
// 0, 90 and 270 pass unchanged; any other angle a as 360 - a.
void FontEngineSetAngle(FontEngineHolder* holder, int32_t angle);
int32_t FontEngineStringExtent(FontEngineHolder* holder, const EngineString* text, int32_t n);
int32_t CharWidth(FontEngineHolder* holder, const uint16_t* unit);
int32_t FontEngineCodeWidth(FontEngineHolder* holder, uint16_t code);
int32_t FontEngineGetSize(FontEngineHolder* holder);
int32_t FontEngineGetAscent(FontEngineHolder* holder);
int32_t FontEngineGetDescent(FontEngineHolder* holder);
// How far below the y of a run its glyphs' baseline lies, in pixels.
int32_t FontEngineGetBaseline(FontEngineHolder* holder);
// The same for a face's header at a pixel size.
int32_t FontEngineBaselineOf(const struct FontHeader& header, int32_t size);

// Clip box of a glyph run.
struct TextClipBox {
  int32_t x, y, width, height;
};
// Draws n units (-1: up to the terminating zero) with the top of the em box
// at y; 0, or -1 for missing text, engine or target.
int FontEngineDrawText(FontEngineHolder* holder, DibImage* target, int32_t x, int32_t y,
                       const uint16_t* text, int32_t n, const TextClipBox* clip);
int32_t FontEngineTextLength(const uint16_t* text);
// The first and last ink rows of a lower-case 'x' of the selected face drawn
// level with the top of the em box at y: the face's x-height on the target.
// 0 when the face has no such glyph.
int FontEngineXHeightRows(FontEngineHolder* holder, int32_t y, int32_t* top, int32_t* bottom);
// Blends one coverage image (bottom row first) into a 16-bit target at
// (left, top); rows and columns outside the clip are skipped.
void FontEngineBlendGlyph(DibImage* target, const struct GlyphRecord* glyph, int32_t left, int32_t top,
                          const TextClipBox& clip, uint32_t colour, uint32_t secondColour);
