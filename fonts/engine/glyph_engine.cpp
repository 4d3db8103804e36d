// Engine-wide globals, instances, opening fonts and producing glyphs.
#include "fonts/engine/glyph_engine.h"

#include <cstring>

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/engine_memory.h"
#include "fonts/engine/font_header.h"
#include "fonts/engine/font_store.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_bitmap.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/glyph_load.h"
#include "fonts/engine/glyph_render.h"
#include "fonts/outline/auto_hint.h"
#include "runtime/memory/heap.h"
#include "runtime/io/engine_file.h"
#include "runtime/port/port.h"

// GlyphEngineCreate points every instance at this one context and store, so loaded outlines,
// computed sizes and fonts are shared between instances.
GlyphEngineContext g_GlyphContext;
GlyphFontStore g_GlyphStore;

namespace {

constexpr int32_t kOpenSize = 20;
constexpr int32_t kDefaultGridLevel = 3;
constexpr int32_t kSubpixelMin = 7;
constexpr int32_t kSubpixelMax = 19;
constexpr uint32_t kTrueTypeMagic = 0x00010000u;

void* ArenaAlloc(int32_t n) { return LargeArenaAlloc(n); }
void ArenaFree(void* p) { LargeArenaFree(p); }

// A glyph for the instance's record; 1 when produced.
int GlyphProduce(GlyphEngine* e, uint16_t code) {
  GlyphRecord* r = &e->glyph;
  // A hit skips loading and rendering. The cache does not hold effectTag, so it is filled in on
  // both paths.
  if (GlyphCacheLookup(e, code, r)) {
    r->effectTag = e->effectNumber;
    return 1;
  }
  if (!GlyphLoad(e, code, r)) return 0;
  GlyphLevelStack* st = e->context->levels;
  if (!st || !st->block) return 0;
  ByteSpan block{st->block, st->blockLimit};
  // Outline glyphs are cached, blank ones too without rendering, so a repeated space is a hit;
  // bitmap glyphs are built anew each time.
  if (block.U8(kBlockKind) & kKindOutlineBit) {
    if (r->kind != kGlyphBlank && !GlyphRenderOutline(e, r)) return 0;
    GlyphCacheStore(e, code, r);
  } else if (!GlyphBuildBitmap(e, r)) {
    return 0;
  }
  r->effectTag = e->effectNumber;
  return 1;
}

void SelectVariantAfterChange(GlyphEngine* e) {
  FontSelectVariant(e);
}

}  // namespace

void GlyphEngineUpdateSubpixel(GlyphEngine* e) {
  // Depends on ySize and effectNumber, so a change of either needs this call. With the request set
  // and no effect, size 19 turns subpixels on and size 20 turns them off.
  e->subpixelInEffect = e->subpixelRequested && e->effectNumber == 0 && e->ySize >= kSubpixelMin &&
                        e->ySize <= kSubpixelMax;
}

void GlyphEngineForgetSize(GlyphEngine* e) {
  GlyphEngineContext* c = e->context;
  if (!c) return;
  c->size.computed = 0;
  if (c->autoHint) {
    c->autoHint->xPixels = c->autoHint->yPixels = 0;
    c->autoHint->cacheXSize = c->autoHint->cacheYSize = 0;
  }
  c->strike.font = nullptr;
}

// Must run before GlyphEngineCreate, which relies on the pointers and allocator set here. The
// hooks come before GlyphCacheCreate because it allocates through them. Null means the cache got
// no memory; glyphs are still produced, as lookup and store do nothing without a cache.
GlyphCacheBlock* GlyphEngineInitGlobals() {
  std::memset(&g_GlyphStore, 0, sizeof g_GlyphStore);
  std::memset(&g_GlyphContext, 0, sizeof g_GlyphContext);
  g_GlyphStore.alloc = ArenaAlloc;
  g_GlyphStore.release = ArenaFree;
  g_GlyphContext.store = &g_GlyphStore;
  if (FT_Init_FreeType(&g_GlyphContext.freetype)) g_GlyphContext.freetype = nullptr;
  return GlyphCacheCreate(&g_GlyphStore, kGlyphCacheCapacity, kGlyphCacheMinSize, kGlyphCacheMaxSize);
}

void GlyphEngineReleaseGlobals() {
  GlyphEngineContext* c = &g_GlyphContext;
  if (c->store) {
    ReleaseContextPools(c);
    FontStoreRelease(&g_GlyphStore);
  }
  if (c->freetype) FT_Done_FreeType(c->freetype);
  c->freetype = nullptr;
}

GlyphEngine* GlyphEngineCreate(void* block) {
  auto* e = static_cast<GlyphEngine*>(block);
  if (!e) {
    e = static_cast<GlyphEngine*>(g_GlyphStore.alloc ? g_GlyphStore.alloc(int32_t(sizeof(GlyphEngine))) : nullptr);
    if (!e) return nullptr;
    std::memset(e, 0, sizeof *e);
  }
  // Clears only the fields before store, so a caller's block keeps its glyph record, render
  // parameters and other flag bits; a block allocated here was zeroed whole above.
  std::memset(e, 0, offsetof(GlyphEngine, store));
  e->store = &g_GlyphStore;
  e->context = &g_GlyphContext;
  e->context0 = &g_GlyphContext;
  e->flags |= 1;
  for (auto& s : e->slots) s.slotBase = -1;
  // GlyphScale takes 1 off, so 3 selects level 2 for outlines other than TrueType; 0 would let the
  // font block choose.
  e->gridLevelX = e->gridLevelY = kDefaultGridLevel;
  return e;
}

int GlyphEngineDestroy(GlyphEngine* e) {
  if (!e) return 1;
  if (e->dataPool && e->dataPoolOwned) e->store->release(e->dataPool);
  e->dataPool = nullptr;
  e->store->release(e);
  return 0;
}

int GlyphEngineAddFontFile(GlyphEngine* e, const char* path) {
  if (!e || !path || !path[0]) return 0;
  FontStream stream;
  if (!FontStreamOpenFile(&stream, path)) {
    DebugTrace("Couldn't open font-file !!!");
    return 0;
  }
  uint8_t prefix[3];
  // After a leading WTF the font data starts kPrefixSize bytes in, so the stream's base moves past
  // the prefix.
  if (FontStreamRead(&stream, 0, prefix, 3) == 3 && prefix[0] == 'W' && prefix[1] == 'T' && prefix[2] == 'F')
    stream.baseOffset = kPrefixSize;
  int32_t firstIndex = stream.fontIndex;
  FontStoreReadAll(e->store, &stream);
  // A file that yielded no font is closed at once (nothing else would).
  if (stream.fontIndex == firstIndex) {
    if (stream.close) stream.close(&stream);
    return 0;
  }
  return 1;
}

// Size 0 means data is a path; otherwise the first four bytes must be 00 01 00 00 or UTF with a
// zero byte, so sizes 1 to 3 fail. Afterwards size, effect, weight, slant, render mode and hinting
// mode take their opening values, while the angle and the subpixel request stay as they were.
int GlyphEngineOpenFont(GlyphEngine* e, const void* data, uint32_t size) {
  if (!e || !data) return 0;
  FontStream stream;
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t magic = size >= 4 ? LoadU32BE(bytes) : 0;
  if (size >= 4 && magic == kTrueTypeMagic) {
    FontStreamInitMemory(&stream, bytes, size, true);
  } else if (size >= 4 && bytes[0] == 'U' && bytes[1] == 'T' && bytes[2] == 'F' && bytes[3] == 0) {
    FontStreamInitMemory(&stream, bytes, size, false);
  } else if (size == 0) {
    if (!GlyphEngineAddFontFile(e, static_cast<const char*>(data))) return 0;
  } else {
    return 0;
  }
  if (size != 0) {
    int32_t firstIndex = stream.fontIndex;
    FontStoreReadAll(e->store, &stream);
    if (stream.fontIndex == firstIndex && stream.close) stream.close(&stream);
  }
  FontSelectFamily(e, e->header.fontId);
  e->renderMode = 0;
  if (e->xSize != kOpenSize || e->ySize != kOpenSize) {
    e->xSize = e->ySize = kOpenSize;
    // Size 20 lies above kSubpixelMax, so the flag can be cleared outright.
    e->subpixelInEffect = 0;
    SelectVariantAfterChange(e);
    GlyphEngineForgetSize(e);
  }
  if (e->effectNumber) {
    e->effectNumber = 0;
    GlyphEngineUpdateSubpixel(e);
  }
  if (e->italic) {
    e->italic = 0;
    SelectVariantAfterChange(e);
  }
  if (e->bold) {
    e->bold = 0;
    GlyphEngineUpdateSubpixel(e);
    SelectVariantAfterChange(e);
  }
  FontSelectFamily(e, e->header.fontId);
  e->hintingMode = 1;
  return 1;
}

int GlyphEngineSetSize(GlyphEngine* e, int32_t xSize, int32_t ySize) {
  if (!e) return 1;
  if (e->xSize == xSize && e->ySize == ySize) return 0;
  e->xSize = xSize;
  e->ySize = ySize;
  GlyphEngineUpdateSubpixel(e);
  SelectVariantAfterChange(e);
  GlyphEngineForgetSize(e);
  return 0;
}

int GlyphEngineSetBold(GlyphEngine* e, int32_t on) {
  if (!e) return 1;
  on = on ? 1 : 0;
  if (e->bold == on) return 0;
  e->bold = on;
  GlyphEngineUpdateSubpixel(e);
  SelectVariantAfterChange(e);
  return 0;
}

int GlyphEngineSetItalic(GlyphEngine* e, int32_t on) {
  if (!e) return 1;
  on = on ? 1 : 0;
  if (e->italic != on) {
    e->italic = on;
    SelectVariantAfterChange(e);
  }
  return 0;
}

int GlyphEngineSetSubpixel(GlyphEngine* e, int32_t on) {
  if (!e) return 1;
  // Kept apart from the flag in effect, so subpixels come back when the size returns to 7..19.
  e->subpixelRequested = on ? 1 : 0;
  GlyphEngineUpdateSubpixel(e);
  return 0;
}

int GlyphEngineSetBitmaps(GlyphEngine* e, int32_t on) {
  if (!e) return 1;
  e->outlinesOnly = on ? 0 : 1;
  return 0;
}

int GlyphEngineSetRenderParams(GlyphEngine* e, uint32_t colour, int32_t p1, int32_t p2) {
  if (!e) return 1;
  e->textColor = colour;
  e->renderParam1 = p1;
  e->renderParam2 = p2;
  return 0;
}

int GlyphEngineSetAngle(GlyphEngine* e, int32_t degrees) {
  if (!e) return 1;
  // Brings the angle into 0..359: -90 gives 359 - 89 % 360 = 270, -360 gives 359 - 359 = 0, and
  // 450 gives 90. Negating in 64 bits keeps the lowest int32_t from overflowing.
  if (degrees < 0) degrees = 359 - int32_t((-int64_t(degrees) - 1) % 360);
  else if (degrees >= 360) degrees %= 360;
  e->angle = degrees;
  return 0;
}

// The header counts in ten-thousandths of the size. The sign is dropped and the result rounded up:
// -2100 at size 20 is 42000, giving 5. Without a descent a fifth of the size is used, here 4.
int32_t GlyphEngineDescentOf(const FontHeader& h, int32_t ySize) {
  int32_t d = 0;
  if (h.descent) {
    int64_t v = int64_t(h.descent < 0 ? -h.descent : h.descent) * ySize;
    d = int32_t((v + 9999) / 10000);
  }
  return d ? d : ySize / 5;
}

// Positive values round up, 9000 at size 20 giving 18. A result of 0 falls back to the size less
// the descent: with neither value in the header, size 20 splits into 16 and 4.
int32_t GlyphEngineAscentOf(const FontHeader& h, int32_t ySize) {
  int32_t a = 0;
  if (h.ascent) {
    int64_t v = int64_t(h.ascent) * ySize;
    a = int32_t(v > 0 ? (v + 9999) / 10000 : v / 10000);
  }
  return a ? a : ySize - GlyphEngineDescentOf(h, ySize);
}

int32_t GlyphEngineGetDescent(const GlyphEngine* e) { return GlyphEngineDescentOf(e->header, e->ySize); }

int32_t GlyphEngineGetAscent(const GlyphEngine* e) { return GlyphEngineAscentOf(e->header, e->ySize); }

int32_t GlyphEngineGetSize(const GlyphEngine* e) { return e ? e->ySize : 1; }

// Sums xStep up to count or a zero unit. A code without a glyph counts as the white square, or as
// nothing if that fails too; no-break spaces add nothing. Measuring overwrites the record
// GlyphEngineGetGlyph handed out.
int GlyphEngineTextWidth(GlyphEngine* e, int32_t* width, int32_t* size, int32_t count, const uint16_t* text) {
  if (width) *width = 0;
  if (size) *size = 0;
  if (!e) return 1;
  if (size) *size = e->ySize;
  if (!width) return 0;
  if (!text) return 1;
  int32_t sum = 0;
  for (int32_t i = 0; i < count && text[i]; ++i) {
    uint16_t u = text[i];
    if (u == kNoBreakSpace) continue;
    if (GlyphProduce(e, u)) sum += e->glyph.xStep;
    else if (GlyphProduce(e, kMissingGlyphCode)) sum += e->glyph.xStep;
  }
  *width = sum;
  return 0;
}

// Returns the instance's single record, valid until the next glyph is produced. Unlike
// GlyphEngineTextWidth it puts no white square in place of a missing code. A blank outline glyph
// comes back with a null image.
GlyphRecord* GlyphEngineGetGlyph(GlyphEngine* e, uint16_t code) {
  if (!e) return nullptr;
  if (!GlyphProduce(e, code) || e->glyph.kind == kGlyphNone) return nullptr;
  return &e->glyph;
}
