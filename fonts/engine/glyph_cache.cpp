/*
 * Keeps rendered outline glyphs in one arena block, so that a glyph wanted again at the same size,
 * style, angle and subpixel state need not be loaded and drawn anew. GlyphCacheStore appends an
 * entry at the rising nextFree offset with its image bytes right behind it; no entry is freed
 * singly, and a glyph that no longer fits empties the block first. Entries hang in a hash chain,
 * which GlyphCacheLookup walks, and in a list ordered by last use. Storing does not look for an
 * existing entry, so it belongs after a failed lookup.
 */
#include "fonts/engine/glyph_cache.h"

#include <cstring>

#include "fonts/engine/glyph_engine.h"

// Links are byte offsets from the block start (0 = none), so that the
// layout is the same on every host.
struct GlyphCacheEntry {
  int32_t fontId;
  uint32_t sizeKey;
  uint32_t styleKey;
  uint32_t charKey;
  int16_t advance;
  int16_t reference;
  uint16_t pitch;
  uint16_t length;
  int16_t kind;
  int16_t xStep;
  int16_t yStep;
  int16_t left;
  int16_t bottom;
  uint16_t width;
  uint16_t height;
  uint16_t pad;
  uint32_t prevRecent, nextRecent;
  uint32_t prevHash, nextHash;
  uint16_t family[kFontNameUnits];
};
// The image starts at entry + 1 while space is reckoned with kGlyphCacheEntryHead, so both must
// agree: 56 bytes of fields and 64 of family name make 120.
static_assert(sizeof(GlyphCacheEntry) == kGlyphCacheEntryHead);

struct GlyphCacheBlock {
  int32_t capacity;
  uint32_t nextFree;
  int32_t minSize;
  int32_t maxSize;
  uint32_t oldest, newest;
  uint32_t buckets[kGlyphCacheBuckets];
  int32_t entries;
};
static_assert(sizeof(GlyphCacheBlock) <= kGlyphCacheHeadArea);

namespace {

uint8_t* Base(GlyphCacheBlock* c) { return reinterpret_cast<uint8_t*>(c); }
GlyphCacheEntry* At(GlyphCacheBlock* c, uint32_t off) {
  return off ? reinterpret_cast<GlyphCacheEntry*>(Base(c) + off) : nullptr;
}

// Resets offsets and chains only; the old bytes stay until overwritten, and capacity and size
// limits are kept.
void Empty(GlyphCacheBlock* c) {
  c->nextFree = kGlyphCacheHeadArea;
  c->oldest = c->newest = 0;
  std::memset(c->buckets, 0, sizeof c->buckets);
  c->entries = 0;
}

// Style key bits: the requested weight and slant, then the face's own.
constexpr uint32_t kStyleBold = 2;
constexpr uint32_t kStyleItalic = 4;
constexpr uint32_t kStyleBoldFace = 8;
constexpr uint32_t kStyleItalicFace = 16;
constexpr int32_t kBoldFaceWeight = 10;  // a header's weight for a bold design

struct Keys {
  int32_t fontId;
  uint32_t size, style, character;
  uint32_t Bucket() const { return (size + style + character) % kGlyphCacheBuckets; }
};

Keys KeysOf(const GlyphEngine* e, uint16_t code) {
  Keys k;
  k.fontId = e->header.fontId;
  // Size 20 by 20 packs to 0x00140014; a plain 'A' (65) at angle 0 then falls into bucket (1310740
  // + 0 + 65) % 111 = 6.
  k.size = (uint32_t(e->ySize) & 0xFFFF) | (uint32_t(e->xSize) << 16);
  k.style = (e->bold ? kStyleBold : 0u) | (e->italic ? kStyleItalic : 0u);
  // A face file's own weight and slant too: a bold file shares its family
  // name with the regular one, and asked for in bold the regular face is
  // thickened while the bold file draws its own design.
  if (e->header.weight >= kBoldFaceWeight) k.style |= kStyleBoldFace;
  if (e->header.italic) k.style |= kStyleItalicFace;
  k.character = uint32_t(code) | (uint32_t(e->angle) << 16) | (uint32_t(e->subpixelInEffect) << 24);
  return k;
}

// Names that fill all kFontNameUnits without a terminator are equal when every unit matches.
bool SameFamily(const uint16_t* a, const uint16_t* b) {
  for (int i = 0; i < kFontNameUnits; ++i) {
    if (a[i] != b[i]) return false;
    if (!a[i]) return true;
  }
  return true;
}

// Leaves e's own links stale, so LinkNewest must follow to rewrite them.
void UnlinkRecent(GlyphCacheBlock* c, GlyphCacheEntry* e) {
  if (GlyphCacheEntry* p = At(c, e->prevRecent)) p->nextRecent = e->nextRecent;
  else c->oldest = e->nextRecent;
  if (GlyphCacheEntry* n = At(c, e->nextRecent)) n->prevRecent = e->prevRecent;
  else c->newest = e->prevRecent;
}

void LinkNewest(GlyphCacheBlock* c, GlyphCacheEntry* e, uint32_t off) {
  e->nextRecent = 0;
  e->prevRecent = c->newest;
  if (GlyphCacheEntry* n = At(c, c->newest)) n->nextRecent = off;
  else c->oldest = off;
  c->newest = off;
}

bool Usable(const GlyphEngine* e, const GlyphCacheBlock* c) {
  return c && e->ySize >= c->minSize && e->ySize <= c->maxSize;
}

}  // namespace

GlyphCacheBlock* GlyphCacheCreate(GlyphFontStore* store, int32_t capacity, int32_t minSize, int32_t maxSize) {
  auto* c = static_cast<GlyphCacheBlock*>(store->alloc(capacity + kGlyphCacheHeadArea));
  if (!c) return nullptr;
  std::memset(c, 0xFF, kGlyphCacheHeadArea);
  c->capacity = capacity;
  c->minSize = minSize;
  c->maxSize = maxSize;
  Empty(c);
  store->cache = c;
  return c;
}

int GlyphCacheLookup(GlyphEngine* e, uint16_t code, GlyphRecord* r) {
  GlyphCacheBlock* c = e->store->cache;
  if (e->header.pixelSize != 0 || !Usable(e, c)) return 0;
  Keys k = KeysOf(e, code);
  for (uint32_t off = c->buckets[k.Bucket()]; off;) {
    GlyphCacheEntry* x = At(c, off);
    // Different keys can share a bucket, so each part is compared; the family name counts only
    // when fontId is -1.
    if (x->fontId == k.fontId && x->sizeKey == k.size && x->styleKey == k.style &&
        x->charKey == k.character && (k.fontId != -1 || SameFamily(x->family, e->header.familyName))) {
      UnlinkRecent(c, x);
      LinkNewest(c, x, off);
      r->advance = x->advance;
      r->reference = x->reference;
      r->pitch = x->pitch;
      r->length = x->length;
      r->kind = x->kind;
      r->xStep = x->xStep;
      r->yStep = x->yStep;
      r->left = x->left;
      r->bottom = x->bottom;
      r->width = x->width;
      r->height = x->height;
      // Points into the block, not at a copy: the image holds until a later store empties the
      // cache and writes over it.
      r->image = x->length ? reinterpret_cast<uint8_t*>(x + 1) : nullptr;
      return 1;
    }
    off = x->nextHash;
  }
  return 0;
}

void GlyphCacheStore(GlyphEngine* e, uint16_t code, const GlyphRecord* r) {
  GlyphCacheBlock* c = e->store->cache;
  if (!Usable(e, c) || r->length < 0 || r->length > 0xFFFF) return;
  // Rounded up to a multiple of 4 to keep the next entry's 32-bit fields aligned: a 10-byte image
  // gives 120 + 10 + 3 = 133, cut to 132.
  uint32_t need = (uint32_t(kGlyphCacheEntryHead) + uint32_t(r->length) + 3) & ~3u;
  // Tested before emptying, so that a glyph too big for the whole cache does not cost the others.
  if (need > uint32_t(c->capacity)) return;
  if (c->nextFree - kGlyphCacheHeadArea + need > uint32_t(c->capacity)) Empty(c);
  uint32_t off = c->nextFree;  // past the head area, never 0
  c->nextFree += need;
  c->entries++;
  auto* x = reinterpret_cast<GlyphCacheEntry*>(Base(c) + off);
  Keys k = KeysOf(e, code);
  std::memset(x, 0, sizeof *x);
  x->fontId = k.fontId;
  x->sizeKey = k.size;
  x->styleKey = k.style;
  x->charKey = k.character;
  x->advance = int16_t(r->advance);
  x->reference = int16_t(r->reference);
  x->pitch = uint16_t(r->pitch);
  x->length = uint16_t(r->length);
  x->kind = int16_t(r->kind);
  x->xStep = int16_t(r->xStep);
  x->yStep = int16_t(r->yStep);
  x->left = r->left;
  x->bottom = r->bottom;
  x->width = r->width;
  x->height = r->height;
  std::memcpy(x->family, e->header.familyName, sizeof x->family);
  if (r->length && r->image) std::memcpy(x + 1, r->image, size_t(r->length));
  uint32_t b = k.Bucket();
  x->nextHash = c->buckets[b];
  if (GlyphCacheEntry* h = At(c, c->buckets[b])) h->prevHash = off;
  c->buckets[b] = off;
  LinkNewest(c, x, off);
}

// Needed after changing something GlyphScale reads but KeysOf leaves out, such as renderMode or
// the grid levels.
void GlyphCacheEmpty(GlyphCacheBlock* c) {
  if (c) Empty(c);
}

int32_t GlyphCacheEntryCount(const GlyphCacheBlock* c) { return c ? c->entries : 0; }
