#pragma once
// The engine's grow-only pools (work area, glyph image, font data), all from
// the store's allocation callbacks, and the carving of the work area.
#include <cstdint>

struct GlyphEngine;
struct GlyphEngineContext;

// The smallest work area made: what the largest face of the fallback order
// needs (DejaVu Sans, for Arabic and Persian), so that no fallback face has
// to find a larger block in the arena beside the one in use, whose free
// space is split by then. Faces with larger maxima still grow it.
constexpr int32_t kWorkAreaFloor = 384944;

// Byte size of the work area for the instance's current maxima (TrueType or
// the engine's own format).
int32_t WorkAreaSize(const GlyphEngine* engine);
// Makes the work area at least this large and carves its arrays; 0 when the
// allocation fails (glyph requests then fail).
int ReserveWorkArea(GlyphEngine* engine);
// A buffer of at least n bytes in the glyph-image pool, or null.
uint8_t* ReserveImage(GlyphEngineContext* context, int32_t n);
// The scan converter's work block of at least n bytes, or null; it stays
// until the next glyph because 1-bit images may point into it.
uint8_t* ReserveScanBlock(GlyphEngineContext* context, int32_t n);
// The instance's font-data pool of at least n bytes, or null.
uint8_t* ReserveDataPool(GlyphEngine* engine, int32_t n);
// Releases the context's pools.
void ReleaseContextPools(GlyphEngineContext* context);
