#pragma once
// The glyph cache: one block of rendered outline glyphs of y sizes 1..92,
// hashed into 111 buckets; a full cache starts over empty.
#include <cstdint>

struct GlyphEngine;
struct GlyphRecord;
struct GlyphFontStore;
struct GlyphCacheBlock;

constexpr int32_t kGlyphCacheCapacity = 153600;
constexpr int32_t kGlyphCacheHeadArea = 25464;
constexpr int32_t kGlyphCacheBuckets = 111;
constexpr int32_t kGlyphCacheEntryHead = 120;
constexpr int32_t kGlyphCacheMinSize = 1;
constexpr int32_t kGlyphCacheMaxSize = 92;

GlyphCacheBlock* GlyphCacheCreate(GlyphFontStore* store, int32_t capacity, int32_t minSize, int32_t maxSize);
int GlyphCacheLookup(GlyphEngine* engine, uint16_t code, GlyphRecord* record);
void GlyphCacheStore(GlyphEngine* engine, uint16_t code, const GlyphRecord* record);
// Drops every entry (after a change of settings that the keys do not hold).
void GlyphCacheEmpty(GlyphCacheBlock* cache);
// Entries held and bytes used (for tests and reports).
int32_t GlyphCacheEntryCount(const GlyphCacheBlock* cache);
