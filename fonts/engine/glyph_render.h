#pragma once
// Rendering a loaded outline: slant and rotation, FreeType's smooth
// rasterizer into 0..64 coverage, bold smear and the subpixel filter.
#include <cstdint>

struct GlyphEngine;
struct GlyphRecord;

// 1 when rendered (or blank), 0 when the image cannot be made.
int GlyphRenderOutline(GlyphEngine* engine, GlyphRecord* record);
// Rasterizes the context's render outline into the record's image;
// 0 or the rasterizer's error (-1 for a refused box or memory).
int RenderGrey(GlyphEngine* engine, GlyphRecord* record, int32_t horizontalFactor);
// Renders the context's render outline with the engine's own scan
// converter (mode word 7): 0, or -1 for a sample factor of 0 or no memory.
int RenderScanConverted(GlyphEngine* engine, GlyphRecord* record);
// Coverage of a 0..255 span value on the engine's 0..64 scale; only full
// coverage gives 64.
inline uint8_t CoverageFromSpan(uint32_t c) { return uint8_t((c + 1) >> 2); }
