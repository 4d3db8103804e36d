// The glyph cache: its byte capacity, its hash buckets, and keys that keep
// glyphs of different fonts and settings apart.
#include <vector>

#include "fonts/engine/font_store.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/font_test_support.h"

namespace {

struct Image {
  int32_t left, bottom, width, height, advance;
  std::vector<uint8_t> pixels;
  bool operator==(const Image&) const = default;
};
Image Copy(const GlyphRecord* g) {
  return {g->left, g->bottom, g->width, g->height, g->advance,
          std::vector<uint8_t>(g->image, g->image + (g->image ? g->length : 0))};
}
// Bytes an entry takes: its head and its image, rounded up to 4.
int32_t EntryBytes(const GlyphRecord* g) { return (120 + g->length + 3) & ~3; }

class GlyphCacheTest : public GlyphEngineTest {};

TEST_F(GlyphCacheTest, HoldsEntriesUpTo153600BytesThenStartsOver) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphCacheBlock* cache = engine_->store->cache;
  ASSERT_NE(cache, nullptr);
  GlyphEngineSetSize(engine_, 30, 30);
  int32_t used = 0, entries = 0;
  bool emptied = false;
  for (uint16_t c = 0xAC00; c < 0xAC00 + 2000 && !emptied; ++c) {
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, c);
    ASSERT_NE(g, nullptr);
    int32_t need = EntryBytes(g);
    if (GlyphCacheEntryCount(cache) == entries + 1) {
      used += need;
      ++entries;
      EXPECT_LE(used, 153600);
    } else {
      // Emptied: the entry did not fit beside the others.
      ASSERT_EQ(GlyphCacheEntryCount(cache), 1);
      EXPECT_GT(used + need, 153600) << "emptied with " << 153600 - used << " bytes still free";
      emptied = true;
    }
  }
  EXPECT_TRUE(emptied);
  EXPECT_GT(entries, 10);
}

TEST_F(GlyphCacheTest, GlyphsInOneBucketStayApart) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphCacheBlock* cache = engine_->store->cache;
  // Codes 111 apart share a bucket at the same size and style, as does a
  // code 2 lower in bold (style key 2) and 4 lower in italic (style key 4).
  struct Key { uint16_t code; int32_t bold, italic; } keys[] = {
      {0xAC00 + 4, 0, 0}, {0xAC00 + 4 + 111, 0, 0}, {0xAC00 + 4 + 222, 0, 0},
      {0xAC00 + 2, 1, 0}, {0xAC00, 0, 1}};
  GlyphEngineSetSize(engine_, 24, 24);
  std::vector<Image> first;
  for (const Key& k : keys) {
    engine_->bold = k.bold;
    engine_->italic = k.italic;
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, k.code);
    ASSERT_NE(g, nullptr);
    first.push_back(Copy(g));
  }
  EXPECT_EQ(GlyphCacheEntryCount(cache), 5);
  // Again, in the opposite order: every one a hit, and its own glyph.
  for (int i = 4; i >= 0; --i) {
    engine_->bold = keys[i].bold;
    engine_->italic = keys[i].italic;
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, keys[i].code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Copy(g), first[size_t(i)]) << "key " << i;
  }
  EXPECT_EQ(GlyphCacheEntryCount(cache), 5);
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(kGlyphCacheBuckets, 111);  // the collisions above rely on it
}

TEST_F(GlyphCacheTest, FontsWithoutAnIdAreToldApartByFamily) {
  // TrueType fonts all have font id -1: the family name keeps their glyphs apart.
  REQUIRE_FONT(kNanumGothic);
  REQUIRE_FONT(kDejaVuSans);
  std::vector<Image> alone;
  for (const char* path : {kNanumGothic, kDejaVuSans}) {
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    ASSERT_TRUE(Open(path));
    GlyphEngineSetSize(engine_, 20, 20);
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'a');
    ASSERT_NE(g, nullptr);
    alone.push_back(Copy(g));
  }
  ASSERT_NE(alone[0], alone[1]);
  // One cache, shared: DejaVu's 'a' after Nanum's, and Nanum's again.
  GlyphEngine* other = GlyphEngineCreate(nullptr);
  ASSERT_EQ(GlyphEngineOpenFont(other, kNanumGothic), 1);
  // The store's default family is the first one read (DejaVu): pick Nanum's.
  FontVariant* nanum = other->store->families;
  while (nanum && nanum == engine_->family) nanum = nanum->nextFamily;
  ASSERT_NE(nanum, nullptr);
  other->family = nanum;
  FontSelectVariant(other);
  GlyphEngineSetSize(other, 20, 20);
  GlyphEngineSetSize(engine_, 20, 20);
  ASSERT_NE(GlyphEngineGetGlyph(other, 'a'), nullptr);
  EXPECT_EQ(Copy(GlyphEngineGetGlyph(engine_, 'a')), alone[1]);
  EXPECT_EQ(Copy(GlyphEngineGetGlyph(other, 'a')), alone[0]);
  GlyphEngineDestroy(other);
}

TEST_F(GlyphCacheTest, BoldRequestsKeepARegularFaceApartFromItsBoldSibling) {
  // NanumGothicBold shares its family name with NanumGothic. Asked for in
  // bold, the regular face is thickened by the engine while the bold face
  // draws its own design: the cache must hand each its own glyph, whichever
  // of them drew first at a size.
  REQUIRE_FONT(kNanumGothic);
  REQUIRE_FONT(kNanumGothicBold);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphEngineSetBold(engine_, 1);
  const auto drawn = [&](const char* file, uint16_t code) {
    EXPECT_EQ(GlyphEngineSelectFaceFileVariant(engine_, file), 1);
    const GlyphRecord* g = GlyphEngineGetGlyph(engine_, code);
    return g ? Copy(g) : Image{};
  };
  struct Order { const char* first; const char* second; int32_t size; } orders[] = {
      {kNanumGothic, kNanumGothicBold, 16}, {kNanumGothicBold, kNanumGothic, 24}};
  for (const Order& o : orders) {
    GlyphEngineSetSize(engine_, o.size, o.size);
    const Image first = drawn(o.first, 'H');
    const Image second = drawn(o.second, 'H');
    EXPECT_NE(first, second) << o.first << " first at " << o.size << " pixels";
    // Asked again, each face gets back the glyph it drew.
    EXPECT_EQ(drawn(o.first, 'H'), first) << o.first;
    EXPECT_EQ(drawn(o.second, 'H'), second) << o.second;
  }
}

}  // namespace
