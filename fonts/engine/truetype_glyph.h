#pragma once
// The TrueType glyph loader: simple and composite glyf entries, scaled to
// 26.6 device units without hinting, into the context's outline block.
#include <cstdint>

struct FontStream;
struct GlyphEngine;

// Load flags. With kLoadNoRecurse a composite glyph is not loaded: its
// component records are handed back instead.
enum : int32_t { kLoadNoScale = 1, kLoadNoHinting = 2, kLoadNoRecurse = 4 };
// Deepest component nesting followed.
constexpr int32_t kMaxComponentDepth = 4;
// Components of one composite followed.
constexpr int32_t kMaxComponents = 256;
// Components loaded for one glyph, all levels together, in TrueType and
// own-format composites alike: fan-out at every level would otherwise
// multiply into endless loads.
constexpr int32_t kMaxComponentLoads = 1024;

// One component record of a composite glyph (matrix in 16.16).
struct TrueTypeComponent {
  uint16_t glyph;
  uint16_t flags;
  int32_t arg1, arg2;
  int32_t xx, yx, xy, yy;
};
struct TrueTypeComponentList {
  int32_t count;
  TrueTypeComponent items[kMaxComponents];
};
enum : uint16_t {
  kComponentArgsAreXY = 0x02,
  kComponentUseMyMetrics = 0x200,
  kComponentTransform = 0xC8,  // any of the three scale forms
};

// Loads the glyph already fetched for the current level (glyph -1) or glyph
// g; 0 or a loader error. On success *advance26 holds the advance (26.6).
// With kLoadNoRecurse and a list, a composite fills the list and loads no
// points (the list's count is 0 for a simple glyph).
int32_t TrueTypeLoadGlyph(GlyphEngine* engine, int32_t glyph, int32_t flags, int32_t* advance26,
                          TrueTypeComponentList* components = nullptr);
// Advance and left side bearing of glyph g of a loaded TrueType font from
// hmtx (numberOfHMetrics may be 0, and glyphs past it share the last
// advance); 0 where the table cannot give them.
void TrueTypeHmtxMetrics(FontStream* font, uint32_t glyph, int32_t* advance, int32_t* bearing);
// Computes the size's ppem and ratios; 0, or 151 for zero pixels per em.
int32_t SizeComputePpem(struct TrueTypeSize* size);
