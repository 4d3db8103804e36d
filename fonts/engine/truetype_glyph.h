#pragma once
// The TrueType glyph loader: simple and composite glyf entries, scaled to
// 26.6 device units without hinting, into the context's outline block.
#include <cstdint>

struct GlyphEngine;

// Load flags.
enum : int32_t { kLoadNoScale = 1, kLoadNoHinting = 2 };
// Deepest component nesting followed.
constexpr int32_t kMaxComponentDepth = 4;

// Loads the glyph already fetched for the current level (glyph -1) or glyph
// g; 0 or a loader error. On success *advance26 holds the advance (26.6).
int32_t TrueTypeLoadGlyph(GlyphEngine* engine, int32_t glyph, int32_t flags, int32_t* advance26);
// Computes the size's ppem and ratios; 0, or 151 for zero pixels per em.
int32_t SizeComputePpem(struct TrueTypeSize* size);
