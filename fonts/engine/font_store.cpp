/*
 * Keeps opened fonts in linked lists and loads the one an engine instance needs. FontStoreReadAll
 * reads the font headers of a source and files a record for each: families hang on nextFamily, the
 * styles of a family on nextVariant, and fonts of one style on nextInChain, newest first.
 * FontSelectFamily sets the engine's family, FontSelectVariant picks a style for its size, weight
 * and slant, and FontLoadVariant copies the chain into the engine's slots before FontLoadData
 * brings in the data. FontStoreRelease walks the same three lists.
 */
#include "fonts/engine/font_store.h"

#include <cstring>
#include <initializer_list>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/engine_memory.h"
#include "fonts/engine/font_header.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/truetype_tables.h"

namespace {

constexpr int32_t kBoldWeight = 10;
// At most this many fonts of one chain get a slot. FileFont puts the newest in front, so the
// oldest are left out.
constexpr int32_t kChainFonts = 3;
constexpr uint16_t kChainEnd = 0xFFFF;

// Compares only up to the end of name, so the new font's name must be a prefix of the family's:
// "Sans" joins the family "Sans Mono", but not the other way round.
bool NameStartsWith(const uint16_t* family, const uint16_t* name) {
  for (int i = 0; i < kFontNameUnits && name[i]; ++i)
    if (family[i] != name[i]) return false;
  return true;
}

FontVariant* TakeRecord(GlyphFontStore* store) {
  for (int32_t i = 0; i < store->poolCount; ++i) {
    FontVariant* v = &store->pool[i];
    if (!v->allocated && !v->stream.slotBase) {
      std::memset(v, 0, sizeof *v);
      v->stream.slotBase = 1;  // marks the pool record as in use
      return v;
    }
  }
  auto* v = static_cast<FontVariant*>(store->alloc(int32_t(sizeof(FontVariant))));
  if (!v) return nullptr;
  std::memset(v, 0, sizeof *v);
  // Tells FontStoreRelease to hand this record to the store's release function; pool records keep
  // 0 here.
  v->allocated = 1;
  return v;
}

// Puts fresh in the family list where the family head old was.
void ReplaceFamilyHead(GlyphFontStore* store, FontVariant* old, FontVariant* fresh) {
  fresh->nextFamily = old->nextFamily;
  FontVariant** link = &store->families;
  while (*link && *link != old) link = &(*link)->nextFamily;
  if (*link) *link = fresh;
  // The default has to follow the new head, or FontSelectFamily would fall back to a record that
  // is no longer in the family list.
  if (store->defaultFamily == old) store->defaultFamily = fresh;
  old->nextFamily = nullptr;
}

// Replaces old by fresh in the family list or in the variant list of family.
void ReplaceVariant(GlyphFontStore* store, FontVariant* family, FontVariant* old, FontVariant* fresh) {
  if (old == family) {
    ReplaceFamilyHead(store, old, fresh);
  } else {
    for (FontVariant* v = family; v; v = v->nextVariant)
      if (v->nextVariant == old) {
        v->nextVariant = fresh;
        break;
      }
  }
  // Needed in both cases, so that the styles after old stay reachable through fresh.
  fresh->nextVariant = old->nextVariant;
  old->nextVariant = nullptr;
}

// A record ends up in one of three places: as a new family at the end of the list, in front of a
// font of the same style, or as a new style at the head of its family. A fontId of -1 is matched
// by family name, other ids by number.
void FileFont(GlyphFontStore* store, FontVariant* fresh) {
  const FontHeader& h = fresh->header;
  FontVariant* family = nullptr;
  for (FontVariant* f = store->families; f && !family; f = f->nextFamily) {
    if (h.fontId == -1 ? NameStartsWith(f->header.familyName, h.familyName) : f->header.fontId == h.fontId)
      family = f;
  }
  if (!family) {
    FontVariant** link = &store->families;
    while (*link) link = &(*link)->nextFamily;
    *link = fresh;
    if (!store->defaultFamily) store->defaultFamily = store->families;
    return;
  }
  for (FontVariant* v = family; v; v = v->nextVariant) {
    const FontHeader& o = v->header;
    if (o.pixelSize == h.pixelSize && o.italic == h.italic && o.weight == h.weight &&
        (o.widthKey == 0 || o.widthKey == h.widthKey)) {
      ReplaceVariant(store, family, v, fresh);
      // The earlier font stays behind the new one, so FontLoadVariant can load both.
      fresh->nextInChain = v;
      return;
    }
  }
  // A new style: the family's first variant, the earlier ones after it.
  ReplaceFamilyHead(store, family, fresh);
  fresh->nextVariant = family;
}

bool FitsSize(const FontHeader& h, const GlyphEngine* e) {
  return h.pixelSize == e->ySize && (h.widthKey == 0 || h.widthKey == e->xSize);
}

enum class Test { Both, Weight, Italic, Plain };

// The first match in list order wins. Weight leaves the slant open and Italic leaves the weight
// open, so a bold request can end with a bold italic font.
FontVariant* FindVariant(FontVariant* family, const GlyphEngine* e, bool scalable, Test t) {
  int32_t w = e->bold ? kBoldWeight : 0, i = e->italic ? 1 : 0;
  for (FontVariant* v = family; v; v = v->nextVariant) {
    const FontHeader& h = v->header;
    if (scalable ? h.pixelSize != 0 : !FitsSize(h, e)) continue;
    bool ok = false;
    switch (t) {
      case Test::Both: ok = h.italic == i && h.weight == w; break;
      case Test::Weight: ok = h.weight == w; break;
      case Test::Italic: ok = h.italic == i; break;
      case Test::Plain: ok = h.weight == 0 && h.italic == 0; break;
    }
    if (ok) return v;
  }
  return nullptr;
}

// Fonts of the exact size are tried in full before scalable ones, so a plain font of the right
// size wins over a scalable bold one. When neither pass finds anything, the head of the family is
// returned even though it does not fit.
FontVariant* ChooseVariant(FontVariant* family, const GlyphEngine* e) {
  for (bool scalable : {false, true}) {
    if (!scalable && e->outlinesOnly) continue;
    FontVariant* v = FindVariant(family, e, scalable, Test::Both);
    if (!v && e->bold) {
      if (e->italic) {
        v = FindVariant(family, e, scalable, Test::Weight);
        if (!v) v = FindVariant(family, e, scalable, Test::Italic);
      }
      if (!v) v = FindVariant(family, e, scalable, Test::Weight);
    }
    if (!v && e->italic) v = FindVariant(family, e, scalable, Test::Italic);
    if (!v) v = FindVariant(family, e, scalable, Test::Plain);
    if (v) return v;
  }
  return family;
}

void KeepLarger(int32_t& a, int32_t b) { if (b > a) a = b; }
void KeepLarger16(uint16_t& a, uint16_t b) { if (b > a) a = b; }

int32_t Round4(int64_t v) { return int32_t((v + 3) & ~int64_t(3)); }

// Rewrites each copied block's glyph-data offset from block-relative to
// font-relative; stops at the chain end or at a block outside the copy.
void RebaseBlocks(uint8_t* first, uint32_t size) {
  uint32_t at = 0;
  while (at + 40 <= size) {
    uint8_t* b = first + at;
    if (LoadU16BE(b) == kChainEnd) break;
    // For a block 100 bytes into the copy, a data offset of 40 becomes 40 + 28 + 100 = 168,
    // counted from the font's header. The 64-bit sum is capped, since wrapping would turn a huge
    // offset into a small one.
    uint64_t data = uint64_t(LoadU32BE(b + 12)) + kOwnHeaderSize + at;
    StoreU32BE(b + 12, data > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(data));
    uint32_t next = LoadU32BE(b + 4);
    // The link is relative to the current block, so a zero link would keep the loop on the same
    // block. Comparing with size - at avoids the overflow that at + next could have.
    if (next == 0 || next > size - at) break;
    at += next;
  }
}

}  // namespace

// The stream serves as a cursor: each record copies it before it moves on and so keeps the
// position of its own font. Reading ends at the first header that fails, and the result is 1 even
// when no font was filed.
int FontStoreReadAll(GlyphFontStore* store, FontStream* stream) {
  for (;;) {
    FontHeader header;
    if (!FontReadHeader(stream, &header, 0)) break;
    if (header.magic[0] != 'U' || header.magic[1] != 'T' || header.magic[2] != 'F') break;
    FontVariant* v = TakeRecord(store);
    if (!v) break;
    v->header = header;
    v->stream = *stream;
    v->stream.next = nullptr;
    v->stream.slotBase = 0;
    FileFont(store, v);
    stream->fontIndex += 1;
    if (HeaderIsTrueType(header)) {
      // TrueType members keep the same base offset and differ by fontIndex alone; length 0 marks
      // the last one.
      if (header.length == 0) break;
    } else {
      // A length shorter than a header would read the same font again.
      if (header.length < kOwnHeaderSize) break;
      int64_t next = int64_t(stream->baseOffset) + header.length;
      if (next > 0x7FFFFFFF) break;
      stream->baseOffset = int32_t(next);
    }
  }
  return 1;
}

// An unknown id, and also -1, selects the default family; 0 is returned only when there is none.
int FontSelectFamily(GlyphEngine* e, int32_t fontId) {
  GlyphFontStore* store = e->store;
  FontVariant* family = nullptr;
  for (FontVariant* f = store->families; f && !family; f = f->nextFamily)
    if (f->header.fontId != -1 && f->header.fontId == fontId) family = f;
  if (!family) family = store->defaultFamily;
  if (!family) return 0;
  e->family = family;
  FontSelectVariant(e);
  return 1;
}

void FontSelectVariant(GlyphEngine* e) {
  if (!e->family) return;
  FontLoadVariant(e, ChooseVariant(e->family, e));
}

void FontLoadVariant(GlyphEngine* e, FontVariant* variant) {
  // Choosing the font that already sits in slot 0 keeps its data and skips the reload.
  if (e->slots[0].slotBase != -1 && FontStreamSameFont(e->slots[0], variant->stream)) return;
  for (auto& s : e->slots) {
    std::memset(&s, 0, sizeof s);
    s.slotBase = -1;
  }
  FontVariant* f = variant;
  int64_t dataSize = 0;
  for (int i = 0; i < kChainFonts && f; ++i, f = f->nextInChain) {
    e->slots[i] = f->stream;
    e->slots[i].slotBase = 0;
    e->slots[i].firstBlock = nullptr;
    e->slots[i].blockLimit = 0;
    e->slots[i].trueType = 0;
    e->slots[i].next = nullptr;
    if (i > 0) e->slots[i - 1].next = &e->slots[i];
    const FontHeader& h = f->header;
    if (i == 0) {
      e->header = h;
    } else {
      FontHeader& m = e->header;
      // The engine's header comes from the newest font; the older ones only raise its limits, so
      // that these cover whichever font of the chain supplies a glyph.
      if (h.levelCount > m.levelCount) m.levelCount = h.levelCount;
      KeepLarger16(m.maxContours, h.maxContours);
      KeepLarger16(m.maxPoints, h.maxPoints);
      KeepLarger(m.levelDataSize, h.levelDataSize);
      for (int k = 0; k < 4; ++k) KeepLarger(m.interpreterSizes[k], h.interpreterSizes[k]);
      KeepLarger(m.functionDefs, h.functionDefs);
      KeepLarger(m.instructionDefs, h.instructionDefs);
    }
    // Rounded the way FontLoadData places the fonts in the pool: 101 and 50 bytes need 104 + 52 =
    // 156.
    dataSize += Round4(h.dataSize < 0 ? 0 : h.dataSize);
  }
  e->header.dataSize = dataSize > 0x7FFFFFF0 ? 0x7FFFFFF0 : int32_t(dataSize);
  if (!e->slots[0].read) {
    e->header.dataSize = 0;
    e->header.levelDataSize = 0;
  }
  if (!FontLoadData(e, variant)) e->slots[0].firstBlock = nullptr;
  GlyphEngineForgetSize(e);
}

// Relies on the slots and merged header that FontLoadVariant sets up from the same variant,
// because slot i is paired with font i of the chain.
int FontLoadData(GlyphEngine* e, FontVariant* variant) {
  if (HeaderIsTrueType(e->header)) return TrueTypeLoadTables(e);
  if (!ReserveWorkArea(e)) return 0;
  uint8_t* pool = nullptr;
  if (e->header.dataSize > 0) {
    pool = ReserveDataPool(e, e->header.dataSize);
    if (!pool) return 0;
  }
  uint32_t used = 0;
  FontVariant* f = variant;
  for (int i = 0; i < kChainFonts && f && e->slots[i].slotBase != -1; ++i, f = f->nextInChain) {
    FontStream& s = e->slots[i];
    if (s.read) {
      int32_t size = f->header.dataSize;
      if (size <= 0 || !pool || uint64_t(used) + uint32_t(size) > uint32_t(e->dataPoolSize)) return 0;
      uint8_t* at = pool + used;
      int32_t got = FontStreamRead(&s, uint32_t(s.baseOffset) + kOwnHeaderSize, at, size);
      // A short read is accepted if it holds the 40 bytes RebaseBlocks needs for one block;
      // blockLimit then records what really arrived.
      if (got < 40) return 0;
      RebaseBlocks(at, uint32_t(got));
      s.firstBlock = at;
      s.blockLimit = uint32_t(got);
      used += uint32_t(Round4(size));
    } else {
      uint64_t start = uint64_t(s.baseOffset) + kOwnHeaderSize;
      if (start + 40 > s.memorySize) return 0;
      s.firstBlock = const_cast<uint8_t*>(s.memory) + start;
      s.blockLimit = uint32_t(s.memorySize - start);
    }
  }
  return 1;
}

void FontStoreRelease(GlyphFontStore* store) {
  if (store->cache) {
    store->release(store->cache);
    store->cache = nullptr;
  }
  for (FontVariant* family = store->families; family;) {
    // The links lie inside the records, so each one is read before its record can be released.
    FontVariant* nextFamily = family->nextFamily;
    for (FontVariant* v = family; v;) {
      FontVariant* nextVariant = v->nextVariant;
      for (FontVariant* f = v; f;) {
        FontVariant* nextFont = f->nextInChain;
        // Each source is closed once, through its first font.
        if (f->stream.close && f->stream.fontIndex == 0) f->stream.close(&f->stream);
        if (f->allocated) store->release(f);
        else f->stream.slotBase = 0;
        f = nextFont;
      }
      v = nextVariant;
    }
    family = nextFamily;
  }
  store->families = nullptr;
  store->defaultFamily = nullptr;
}
