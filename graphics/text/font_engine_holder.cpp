/*
 * Builds the holder around one glyph engine and gives callers its size, style, colour, angle and
 * text metrics. FontEngineInit opens the UI font and leaves the engine null on failure, which
 * FontEngineGet takes as its sign to give the memory back. Widths are measured character by
 * character in the face that draws each one, and a header lent for that is returned straight
 * after. Ascent, descent and baseline come from the requested face instead, so a loaded fallback
 * face does not shift a line.
 */
#include "graphics/text/font_engine_holder.h"

#include <cstring>

#include "fonts/engine/face_finder.h"
#include "fonts/engine/glyph_engine.h"
#include "runtime/memory/heap.h"
#include "runtime/io/program_paths.h"
#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kPathBuffer = 1024;
constexpr int32_t kFullScale = 1000;
constexpr int32_t kRenderParam1 = 0;
constexpr int32_t kRenderParam2 = 255;

// Red goes in the lowest byte: 0x10, 0x20, 0x30 pack to 0x302010. FontEngineGetColor and the
// drawing code unpack in the same order.
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

}  // namespace

FontEngineHolder* g_FontEngineHolder = nullptr;

FontEngineHolder* FontEngineGet() {
  if (g_FontEngineHolder) return g_FontEngineHolder;
  auto* h = static_cast<FontEngineHolder*>(LargeArenaAlloc(int32_t(sizeof(FontEngineHolder))));
  if (!h) return nullptr;
  // Zero is the valid starting state of the faces too: an empty requested path means the UI font,
  // with no known faces and no borrowed header.
  std::memset(h, 0, sizeof *h);
  FontEngineInit(h);
  if (!h->engine) {
    LargeArenaFree(h);
    return nullptr;
  }
  return h;
}

// Does nothing once g_FontEngineHolder is set, so a holder must be initialised before it is
// published there. On failure the engine is destroyed before the globals it was created under.
void FontEngineInit(FontEngineHolder* h) {
  if (g_FontEngineHolder || !h) return;
  char path[kPathBuffer] = {};
  // strncpy does not terminate a path that fills its limit; the zeroed last byte does.
  if (const char* p = UiFontFilePath()) std::strncpy(path, p, kPathBuffer - 1);
  GlyphEngineInitGlobals();
  h->engine = nullptr;
  GlyphEngine* e = GlyphEngineCreate(nullptr);
  if (e && path[0] && GlyphEngineOpenFont(e, path)) {
    GlyphEngineSetBitmaps(e, 0);
    GlyphEngineSetSubpixel(e, 0);
    // The UI font's bold file joins its family from the start: a bold
    // request in the UI font then draws the bold design whatever was drawn
    // before, not the thickened regular face until some text read the file.
    FoundFace bold;
    if (FindUiBoldFace(false, &bold)) GlyphEngineJoinFaceFile(e, bold.path);
    h->engine = e;
    // The probe works through g_FontEngineHolder and answers -1 until that holder has an engine.
    FaceFallbackSetProbe(FontEngineProbeFace);
    return;
  }
  if (e) GlyphEngineDestroy(e);
  GlyphEngineReleaseGlobals();
}

void FontEngineFree(FontEngineHolder* h) {
  if (!h) return;
  // The globals are released only along with an engine, because a failed FontEngineInit has
  // already released them.
  if (h->engine) {
    GlyphEngineDestroy(h->engine);
    GlyphEngineReleaseGlobals();
  }
  h->engine = nullptr;
  LargeArenaFree(h);
}

void FontEngineSetSize(FontEngineHolder* h, int32_t size, uint16_t scale) {
  if (!h) return;
  // The scale is in thousandths: size 40 at scale 500 gives 20, rounded toward zero. The product
  // is taken in 64 bits so that a large size cannot overflow.
  int32_t scaled = scale == kFullScale ? size : int32_t(int64_t(size) * scale / kFullScale);
  GlyphEngineSetSize(h->engine, scaled, size);
}

void FontEngineSelectFace(FontEngineHolder* h, const char* path) { FontEngineRequestFace(h, path); }

void FontEngineSetColor(FontEngineHolder* h, uint8_t r, uint8_t g, uint8_t b) {
  if (h) GlyphEngineSetRenderParams(h->engine, Pack(r, g, b), kRenderParam1, kRenderParam2);
}

void FontEngineGetColor(const FontEngineHolder* h, uint8_t* r, uint8_t* g, uint8_t* b) {
  uint32_t c = h && h->engine ? h->engine->textColor : 0;
  *r = uint8_t(c);
  *g = uint8_t(c >> 8);
  *b = uint8_t(c >> 16);
}

void FontEngineSetBold(FontEngineHolder* h, int32_t on) {
  if (h) GlyphEngineSetBold(h->engine, on);
}

void FontEngineSetItalic(FontEngineHolder* h, int32_t on) {
  if (h) GlyphEngineSetItalic(h->engine, on);
}

void FontEngineSetFont(FontEngineHolder* h, int32_t size, int32_t bold, int32_t italic, uint8_t r,
                       uint8_t g, uint8_t b, uint16_t scale) {
  FontEngineSetBold(h, bold);
  FontEngineSetItalic(h, italic);
  FontEngineSetSize(h, size, scale);
  FontEngineSetColor(h, r, g, b);
}

void FontEngineSetAngle(FontEngineHolder* h, int32_t angle) {
  if (!h) return;
  // Turns the direction around, so 30 becomes 330, but leaves the quarter turns alone. RunPen
  // applies the same rule to the engine's angle, so the two must change together.
  if (angle != 0 && angle != 90 && angle != 270) angle = uint16_t(360 - angle);
  GlyphEngineSetAngle(h->engine, angle);
}

int32_t FontEngineStringExtent(FontEngineHolder* h, const EngineString* text, int32_t n) {
  if (!h || n <= 0 || !text || !text->header) return 0;
  int32_t length = StrLength(text);
  if (n > length) n = length;  // never read past the string
  if (n <= 0) return 0;
  // Each character in the face that draws it; a zero unit ends the text.
  const uint16_t* units = StrData(text);
  int32_t width = 0;
  for (int32_t i = 0; i < n && units[i]; i++) width += CharWidth(h, units + i);
  return width;
}

int32_t CharWidth(FontEngineHolder* h, const uint16_t* unit) {
  int32_t width = 0;
  if (!h || !unit) return 0;
  // Must come before measuring, so the width is that of the face DrawGlyphRun will pick. It may
  // lend the engine another header, hence the settling before return.
  FontEngineFaceFor(h, *unit);
  GlyphEngineTextWidth(h->engine, &width, nullptr, 1, unit);
  FontEngineFacesSettle(h);
  return width;
}

int32_t FontEngineCodeWidth(FontEngineHolder* h, uint16_t code) { return CharWidth(h, &code); }

int32_t FontEngineGetSize(FontEngineHolder* h) {
  int32_t size = 0;
  // With no text and no width asked for, the call serves only to read the size.
  if (h) GlyphEngineTextWidth(h->engine, nullptr, &size, 0, nullptr);
  return size;
}

int32_t FontEngineGetAscent(FontEngineHolder* h) {
  return h && h->engine ? GlyphEngineAscentOf(FontEngineRequestedHeader(h), h->engine->ySize) : 0;
}

int32_t FontEngineGetDescent(FontEngineHolder* h) {
  return h && h->engine ? GlyphEngineDescentOf(FontEngineRequestedHeader(h), h->engine->ySize) : 0;
}

// At size 40 a descent of 8 puts the baseline at 32, and no descent puts it at 40.
int32_t FontEngineBaselineOf(const FontHeader& header, int32_t size) {
  // Outline glyphs hang from the em's top, one size above the font's
  // descent line; a font without a descent sits on the em's bottom.
  return header.descent ? size - GlyphEngineDescentOf(header, size) : size;
}

// DrawGlyphRun subtracts a fallback face's own baseline from this one: 32 against 30 moves the
// fallback glyph by 2 pixels onto the shared line.
int32_t FontEngineGetBaseline(FontEngineHolder* h) {
  if (!h || !h->engine) return 0;
  return FontEngineBaselineOf(FontEngineRequestedHeader(h), GlyphEngineGetSize(h->engine));
}
