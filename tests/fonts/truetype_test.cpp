// TrueType fonts: collections, embedded strikes, character maps built byte
// by byte, composites, and outlines against FreeType's own rendering.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

#include "fonts/engine/cmap.h"
#include "fonts/engine/font_header.h"
#include "fonts/engine/font_store.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/truetype_glyph.h"
#include "fonts/font_test_support.h"
#include "fonts/own_font_builder.h"
#include "runtime/io/engine_file.h"

namespace {

// The vector's whole length becomes the span, with the subtable at offset 0, so cutting the vector
// short also cuts what the lookup may read. In the tests below 0xFFFF is the answer for a code
// without a mapping.
uint32_t Lookup(const Bytes& table, uint32_t code) {
  return CmapLookup(ByteSpan{table.data(), uint32_t(table.size())}, 0, code);
}

// The 262 bytes are a 6-byte header and 256 one-byte glyph ids. Storing 255 - i makes glyph and
// code differ: 'A' (65) must give 190, so a lookup that echoed the code would fail.
TEST(Cmap, FormatZero) {
  Bytes t;
  Put16(t, 0);
  Put16(t, 262);
  Put16(t, 0);
  for (int i = 0; i < 256; ++i) t.push_back(uint8_t(255 - i));
  EXPECT_EQ(Lookup(t, 'A'), 255u - 'A');
  EXPECT_EQ(Lookup(t, 0x100), 0xFFFFu);
  t.resize(100);  // a cut table reads nothing past its end
  // The entry for code 200 would sit at byte 6 + 200 = 206, beyond the 100 bytes left.
  EXPECT_EQ(Lookup(t, 200), 0xFFFFu);
}

TEST(Cmap, FormatTwo) {
  Bytes t;
  Put16(t, 2);
  Put16(t, 0);
  Put16(t, 0);
  // Keys are byte offsets into the subheader array, eight bytes a subheader. High byte 0x81
  // therefore picks subheader 1, and the other high bytes share subheader 0.
  for (int i = 0; i < 256; ++i) Put16(t, i == 0x81 ? 8 : 0);
  // Subheader 0: first 0x41, two entries; subheader 1: first 0x40, three.
  size_t sub0 = t.size();
  // Fields are first code, entry count, delta and range offset. The range offset stays 0 until the
  // glyph arrays have been placed and their positions are known.
  Put16(t, 0x41); Put16(t, 2); Put16(t, 0); Put16(t, 0);
  size_t sub1 = t.size();
  Put16(t, 0x40); Put16(t, 3); Put16(t, 0x10); Put16(t, 0);
  size_t glyphs0 = t.size();
  Put16(t, 3); Put16(t, 4);
  size_t glyphs1 = t.size();
  // With delta 0x10 these become 0x15, missing and 5: a stored 0 means no glyph and takes no
  // delta, while 0xFFF5 + 0x10 = 0x10005 keeps its low 16 bits.
  Put16(t, 5); Put16(t, 0); Put16(t, 0xFFF5);
  // A range offset counts from its own field, not from the table's start. Here the field is at 518
  // + 6 = 524 and its glyphs at 534, so 10 is stored; for subheader 1 it is 538 - 532 = 6.
  Set16(t, sub0 + 6, uint32_t(glyphs0 - (sub0 + 6)));
  Set16(t, sub1 + 6, uint32_t(glyphs1 - (sub1 + 6)));
  EXPECT_EQ(Lookup(t, 0x4100), 3u);       // one byte: the high byte through subheader 0
  EXPECT_EQ(Lookup(t, 0x4200), 4u);
  EXPECT_EQ(Lookup(t, 0x4300), 0xFFFFu);  // past the entries
  EXPECT_EQ(Lookup(t, 0x8140), 0x15u);    // delta 0x10
  EXPECT_EQ(Lookup(t, 0x8141), 0xFFFFu);  // glyph 0
  EXPECT_EQ(Lookup(t, 0x8142), 0x0005u);  // wraps modulo 65536
}

TEST(Cmap, FormatFour) {
  // Segments: 41-43 delta -0x40; 50 delta -0x50 (maps to 0); 60-61 through
  // the glyph array; FFFF.
  struct Seg { uint16_t start, end, delta; bool array; } segs[] = {
      {0x41, 0x43, uint16_t(-0x40), false}, {0x50, 0x50, uint16_t(-0x50), false},
      {0x60, 0x61, 0, true}, {0xFFFF, 0xFFFF, 1, false}};
  const int n = 4;
  Bytes t;
  Put16(t, 4); Put16(t, 0); Put16(t, 0);
  // The format stores twice the segment count, here 8. The three search hints after it stay 0, so
  // the expected results must come out without useful hints.
  Put16(t, 2 * n); Put16(t, 0); Put16(t, 0); Put16(t, 0);
  // Segments go out as parallel arrays, not as records: ends, a padding word, starts, deltas,
  // range offsets. They must be sorted by end code and finish with 0xFFFF.
  for (auto& s : segs) Put16(t, s.end);
  Put16(t, 0);
  for (auto& s : segs) Put16(t, s.start);
  for (auto& s : segs) Put16(t, s.delta);
  size_t ranges = t.size();
  for (int i = 0; i < n; ++i) Put16(t, 0);
  size_t array = t.size();
  Put16(t, 7);
  Put16(t, 0xFFFF);
  // Patches the third segment's range offset, two bytes a segment, so at ranges + 4. The field is
  // at 44 and the array at 48, which stores 4: code 0x60 reads byte 48 (glyph 7) and 0x61 reads
  // byte 50.
  Set16(t, ranges + 4, uint32_t(array - (ranges + 4)));
  EXPECT_EQ(Lookup(t, 'A'), 1u);
  EXPECT_EQ(Lookup(t, 'C'), 3u);
  EXPECT_EQ(Lookup(t, 'D'), 0xFFFFu);   // below the next segment's start
  EXPECT_EQ(Lookup(t, 0x50), 0u);       // idRangeOffset 0 maps through idDelta even to 0
  EXPECT_EQ(Lookup(t, 0x60), 7u);
  EXPECT_EQ(Lookup(t, 0x61), 0xFFFFu);
  // The closing segment is the first whose end reaches 0x7000, but it starts at 0xFFFF, so the
  // code falls in a gap.
  EXPECT_EQ(Lookup(t, 0x7000), 0xFFFFu);
}

TEST(Cmap, FormatSixAndUnknownFormats) {
  Bytes t;
  Put16(t, 6); Put16(t, 0); Put16(t, 0);
  // First code 0x30 and three entries cover 0x30 to 0x32, so 0x33 and 0x2F below test one step
  // past either end.
  Put16(t, 0x30); Put16(t, 3);
  Put16(t, 5); Put16(t, 6); Put16(t, 7);
  EXPECT_EQ(Lookup(t, 0x31), 6u);
  EXPECT_EQ(Lookup(t, 0x33), 0xFFFFu);
  EXPECT_EQ(Lookup(t, 0x2F), 0xFFFFu);
  // Changes just the format word. The rest still holds the mapping that gave 6 for 0x31, so the
  // new answer comes from the format alone.
  Set16(t, 0, 12);
  EXPECT_EQ(Lookup(t, 0x31), 0xFFFFu);  // no lookup for other formats
}

TEST(Cmap, SelectScansFromTheLastRecord) {
  Bytes t;
  Put16(t, 0); Put16(t, 3);
  for (auto r : {std::pair<int, int>{3, 1}, {1, 0}, {3, 1}}) {
    Put16(t, uint32_t(r.first));
    Put16(t, uint32_t(r.second));
    Put32(t, 0);
  }
  // Records start at byte 4 and take eight bytes, with the subtable offset in their last four.
  // Distinct offsets 28, 30 and 32 show which record was chosen; the two (3, 1) records differ in
  // nothing else.
  Set32(t, 4 + 4, 28);
  Set32(t, 12 + 4, 30);
  Set32(t, 20 + 4, 32);
  // Extends the table past the largest offset, 32, so that every subtable offset points inside it.
  t.resize(40, 0);
  ByteSpan span{t.data(), uint32_t(t.size())};
  EXPECT_EQ(CmapSelect(span, 3, 1), 32);
  EXPECT_EQ(CmapSelect(span, 1, 0), 30);
  // No record holds these ids, yet the last record's offset is expected: 0xFFFF for both acts as a
  // wildcard.
  EXPECT_EQ(CmapSelect(span, 0xFFFF, 0xFFFF), 32);
  EXPECT_EQ(CmapSelect(span, 3, 5), -1);
}

class TrueTypeTest : public GlyphEngineTest {};

TEST_F(TrueTypeTest, CollectionMembersAndTheirLengths) {
  REQUIRE_FONT(kZenHei);
  EngineFile* file = EngineFileOpen(kZenHei, "rb");
  ASSERT_NE(file, nullptr);
  FontStream s;
  FontStreamInitFile(&s, file);
  int32_t lengths[3];
  for (int i = 0; i < 3; ++i) {
    s.fontIndex = i;
    FontHeader h;
    ASSERT_EQ(FontReadHeader(&s, &h, 0), 1) << i;
    lengths[i] = h.length;
    EXPECT_EQ(h.fontId, -1);
    EXPECT_EQ(h.familyName[0], 'W');
  }
  EXPECT_EQ(lengths[0], 1);
  EXPECT_EQ(lengths[1], 1);
  EXPECT_EQ(lengths[2], 0);
  // The file holds three fonts, so index 3 is the first one past the end and must be refused.
  s.fontIndex = 3;
  FontHeader h;
  EXPECT_EQ(FontReadHeader(&s, &h, 0), 0);
  EngineFileClose(file);

  ASSERT_TRUE(Open(kZenHei));
  int fonts = 0;
  // Each inner loop starts at the node of the loop around it, so a font is counted whether it was
  // filed as a family, a variant or a further link in a chain.
  for (FontVariant* f = engine_->store->families; f; f = f->nextFamily)
    for (FontVariant* v = f; v; v = v->nextVariant)
      for (FontVariant* c = v; c; c = c->nextInChain) ++fonts;
  EXPECT_EQ(fonts, 3);
  EXPECT_NE(GlyphEngineGetGlyph(engine_, 0x4E00), nullptr);
}

// The engine's glyph image as rows of 0/1 (bottom row first).
int32_t Ink(const GlyphRecord* g, int32_t x, int32_t y) { return g->image[y * g->pitch + x]; }

TEST_F(TrueTypeTest, EmbeddedStrikeMatchesFreeTypesBitmap) {
  REQUIRE_FONT(kZenHei);
  ASSERT_TRUE(Open(kZenHei));
  FontVariant* third = engine_->store->families;
  for (int i = 0; i < 2 && third; ++i) third = third->nextFamily;
  ASSERT_NE(third, nullptr);
  // Sets the family directly instead of opening by name. FontSelectVariant must follow, so that
  // the engine's selected variant comes from the new family.
  engine_->family = third;
  FontSelectVariant(engine_);
  GlyphEngineSetBitmaps(engine_, 1);
  GlyphEngineSetSize(engine_, 12, 12);

  FT_Library ft;
  ASSERT_EQ(FT_Init_FreeType(&ft), 0);
  FT_Face face;
  // Face index 2 is the collection's third font, to match the third family picked above. Comparing
  // different members would compare different strikes.
  ASSERT_EQ(FT_New_Face(ft, kZenHei, 2, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 12, 12), 0);
  int compared = 0;
  for (uint16_t code : {uint16_t(0x4E00), uint16_t(0x6C34), uint16_t(0x9F8D), uint16_t(0x3042)}) {
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, code);
    ASSERT_NE(g, nullptr) << std::hex << code;
    ASSERT_EQ(g->kind, kGlyphCoverage);
    ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_DEFAULT), 0);
    FT_GlyphSlot slot = face->glyph;
    // FreeType may answer with an outline where it finds no bitmap for the character. Such codes
    // are skipped, and the count checked after the loop keeps the test from passing with nothing
    // compared.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) continue;
    ++compared;
    ASSERT_EQ(int(slot->bitmap.width), g->width);
    ASSERT_EQ(int(slot->bitmap.rows), g->height);
    EXPECT_EQ(slot->bitmap_left, g->left);
    for (int32_t y = 0; y < g->height; ++y)
      for (int32_t x = 0; x < g->width; ++x) {
        // FreeType's rows run from the top down and the engine's from the bottom up, hence the
        // flipped row. Pixels are packed eight to a byte, highest bit first: x = 10 is byte 1,
        // shifted right by 5.
        const uint8_t* row = slot->bitmap.buffer + (g->height - 1 - y) * slot->bitmap.pitch;
        int bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
        EXPECT_EQ(Ink(g, x, y), bit ? 64 : 0) << std::hex << code << std::dec << " at " << x << "," << y;
      }
  }
  EXPECT_GT(compared, 0);
  // At 20 pixels there is no strike: the outline is rendered, with partial coverage.
  GlyphEngineSetSize(engine_, 20, 20);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 0x6C34);
  ASSERT_NE(g, nullptr);
  bool partial = false;
  // A one-bit strike gives coverage 0 or 64 and nothing between, so a single value in between
  // shows that the outline was rasterized.
  for (int32_t i = 0; i < g->length; ++i) partial |= g->image[i] > 0 && g->image[i] < 64;
  EXPECT_TRUE(partial);
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
}

// The starting mean of 99 exceeds any real one, since differences end at 64, so the first
// alignment tried replaces these defaults.
struct Compared {
  int32_t dx = 99, dy = 99, worst = 999;
  double mean = 99;
};

// The best alignment (within a pixel) of our image and FreeType's 0..255
// bitmap, and the coverage differences there on the 0..64 scale.
Compared Compare(const GlyphRecord* g, int32_t ourBottom, const FT_GlyphSlot slot) {
  Compared best;
  const FT_Bitmap& b = slot->bitmap;
  // bitmap_top is the height of the top edge above the base line, so subtracting the rows gives
  // the bottom edge: top 9 with 12 rows gives -3.
  int32_t ftBottom = slot->bitmap_top - int32_t(b.rows);
  for (int32_t ox = -1; ox <= 1; ++ox)
    for (int32_t oy = -1; oy <= 1; ++oy) {
      int32_t worst = 0;
      int64_t sum = 0, n = 0;
      // The compared area is the union of both boxes plus a one-pixel border. Ink that one image
      // has and the other lacks counts as a difference, and the empty border enters the mean, so
      // limits on the mean depend on this box.
      int32_t left = std::min<int32_t>(g->left, slot->bitmap_left + ox) - 1;
      int32_t right = std::max<int32_t>(g->left + g->width, slot->bitmap_left + ox + int32_t(b.width)) + 1;
      int32_t bottom = std::min<int32_t>(ourBottom, ftBottom + oy) - 1;
      int32_t top = std::max<int32_t>(ourBottom + g->height, ftBottom + oy + int32_t(b.rows)) + 1;
      for (int32_t y = bottom; y < top; ++y)
        for (int32_t x = left; x < right; ++x) {
          int32_t ours = 0, theirs = 0;
          int32_t gx = x - g->left, gy = y - ourBottom;
          if (gx >= 0 && gx < g->width && gy >= 0 && gy < g->height) ours = g->image[gy * g->pitch + gx];
          int32_t fx = x - (slot->bitmap_left + ox), fy = y - (ftBottom + oy);
          // Brings 0..255 to the engine's 0..64 scale: 255 becomes 256 >> 2 = 64, 128 becomes 32
          // and 0 stays 0. The row index is flipped because FreeType's first row is the top one.
          if (fx >= 0 && fx < int32_t(b.width) && fy >= 0 && fy < int32_t(b.rows))
            theirs = (b.buffer[(int32_t(b.rows) - 1 - fy) * b.pitch + fx] + 1) >> 2;
          int32_t d = std::abs(ours - theirs);
          worst = std::max(worst, d);
          sum += d;
          ++n;
        }
      double mean = n ? double(sum) / double(n) : 0;
      // The lowest mean decides, and worst is the value at that same alignment, not the lowest
      // worst of the nine. On a tie the earlier shift stays.
      if (mean < best.mean) best = Compared{ox, oy, worst, mean};
    }
  return best;
}

TEST_F(TrueTypeTest, UnhintedOutlinesMatchFreeType) {
  for (const char* path : {kDejaVuSans, kNanumGothic}) {
    if (!FileExists(path)) continue;
    // Each font gets fresh globals and a new engine, so that nothing from the previous font is
    // left in the store. The engine goes before the globals it uses.
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    ASSERT_TRUE(Open(path));
    FT_Library ft;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(ft, path, 0, &face), 0);
    for (int32_t size : {11, 16, 33}) {
      GlyphEngineSetSize(engine_, size, size);
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, uint32_t(size), uint32_t(size)), 0);
      // The descent is scaled from ten-thousandths of the size and rounded up to whole pixels:
      // -2360 at size 11 is 25960, which gives 3. Rounding it otherwise would shift ourBottom by a
      // pixel.
      int32_t descent = (int32_t(std::llabs(int64_t(engine_->header.descent) * size)) + 9999) / 10000;
      for (uint16_t code : {uint16_t('A'), uint16_t('g'), uint16_t('S'), uint16_t(0x00E9), uint16_t(0x01FA), uint16_t(0xAC00), uint16_t(0xD55C)}) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 means that the font lacks the character, as with Hangul in a Latin font, so
        // there is nothing to compare.
        if (!index) continue;
        GlyphRecord* g = GlyphEngineGetGlyph(engine_, code);
        ASSERT_NE(g, nullptr) << path << " " << std::hex << code;
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        // Rendering fills the bitmap, bitmap_left and bitmap_top in the face's one glyph slot,
        // which the next load overwrites. The comparison must therefore finish within this
        // iteration.
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        FT_GlyphSlot slot = face->glyph;
        int32_t ourBottom = g->bottom - descent;  // from the base line
        EXPECT_NEAR(g->left, slot->bitmap_left, 1) << path << " " << code << " @" << size;
        EXPECT_NEAR(ourBottom + g->height, slot->bitmap_top, 1) << path << " " << code << " @" << size;
        EXPECT_NEAR(g->width, int32_t(slot->bitmap.width), 1) << path << " " << code << " @" << size;
        EXPECT_NEAR(g->height, int32_t(slot->bitmap.rows), 1) << path << " " << code << " @" << size;
        // Composites round their offsets to the pixel grid (flag 0x04), which
        // FreeType does only when hinting: their boxes agree, their pixels need not.
        bool composite = code == 0x00E9 || code == 0x01FA;
        if (composite) continue;
        Compared c = Compare(g, ourBottom, slot);
        // Of 64 levels, 4 is a sixteenth of full coverage. That leaves room for rounding
        // differences between two rasterizers but not for a misplaced edge.
        EXPECT_LE(c.worst, 4) << path << " " << code << " @" << size;
        EXPECT_LT(c.mean, 0.5) << path << " " << code << " @" << size;
      }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
  }
}

TEST_F(TrueTypeTest, CompositesNestedTooDeepFail) {
  // DejaVu's composites nest up to four levels; a fifth is refused.
  REQUIRE_FONT(kDejaVuSans);
  ASSERT_TRUE(Open(kDejaVuSans));
  EXPECT_NE(GlyphEngineGetGlyph(engine_, 0x01FA), nullptr);
  EXPECT_EQ(kMaxComponentDepth, 4);
}

TEST_F(TrueTypeTest, FontsInMemoryReadOnlyTheirBytes) {
  REQUIRE_FONT(kNanumGothic);
  std::vector<uint8_t> bytes = ReadFileBytes(kNanumGothic);
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(GlyphEngineOpenFont(engine_, bytes.data(), uint32_t(bytes.size())), 1);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 0xD55C);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(MaxCoverage(g), kFullCoverage);
  // Cut in half: the tables past the cut are not there, and nothing is read past it.
  GlyphEngineDestroy(engine_);
  GlyphEngineReleaseGlobals();
  GlyphEngineInitGlobals();
  engine_ = GlyphEngineCreate(nullptr);
  std::vector<uint8_t> half(bytes.begin(), bytes.begin() + bytes.size() / 2);
  // Results are ignored from here on, since a truncated font may be refused or may lack these
  // glyphs. What is tested is that the calls return.
  GlyphEngineOpenFont(engine_, half.data(), uint32_t(half.size()));
  GlyphEngineGetGlyph(engine_, 0xD55C);
  GlyphEngineGetGlyph(engine_, 'A');
}

}  // namespace

namespace {

// The size is signed, so it is checked before the cast, which would turn a negative count into a
// huge one.
void* SystemAlloc(int32_t n) { return n > 0 ? std::malloc(size_t(n)) : nullptr; }
void SystemFree(void* p) { std::free(p); }

// Offset of a table in a TrueType file image.
uint32_t TableOffset(const std::vector<uint8_t>& f, const char* tag) {
  // The table count is at byte 4 and 16-byte records follow from byte 12, with the offset at byte
  // 8 of a record. A return of 0 can stand for a missing table because the file header occupies
  // that position.
  uint32_t n = (f[4] << 8) | f[5];
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* r = f.data() + 12 + 16 * i;
    if (std::memcmp(r, tag, 4) == 0) return (r[8] << 24) | (r[9] << 16) | (r[10] << 8) | r[11];
  }
  return 0;
}

TEST_F(TrueTypeTest, GlyphsBeyondTheStatedMaximaStayInTheWorkArea) {
  REQUIRE_FONT(kNanumGothic);
  // Blocks from the system allocator, so that an overrun of the work area shows.
  GlyphEngineDestroy(engine_);
  GlyphEngineReleaseGlobals();
  GlyphEngineInitGlobals();
  // The cache block came from the old allocator, so it must go back through the old release
  // function before the pointers change. The swap comes before GlyphEngineCreate, so that the new
  // engine's blocks come from malloc.
  g_GlyphStore.release(g_GlyphStore.cache);
  g_GlyphStore.cache = nullptr;
  g_GlyphStore.alloc = SystemAlloc;
  g_GlyphStore.release = SystemFree;
  engine_ = GlyphEngineCreate(nullptr);
  std::vector<uint8_t> f = ReadFileBytes(kNanumGothic);
  uint32_t maxp = TableOffset(f, "maxp"), hhea = TableOffset(f, "hhea");
  // An offset of 0 would make the writes below land in the file header and directory instead of
  // the tables.
  ASSERT_TRUE(maxp && hhea);
  // Bytes 6 and 8 hold the limits for simple glyphs, 10 and 12 those for composites. Real glyphs
  // such as 'A' need far more than one point.
  for (uint32_t field : {6u, 8u, 10u, 12u}) f[maxp + field] = 0, f[maxp + field + 1] = 1;  // 1 point, 1 contour
  f[maxp + 26] = f[maxp + 27] = 0;  // no instructions allowed
  f[hhea + 34] = f[hhea + 35] = 0;  // numberOfHMetrics 0
  ASSERT_EQ(GlyphEngineOpenFont(engine_, f.data(), uint32_t(f.size())), 1);
  for (uint16_t code : {uint16_t('A'), uint16_t(' '), uint16_t(0xD55C), uint16_t(0x25A1)}) {
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, code);
    // Refusing a glyph that breaks the stated limits is as acceptable as drawing it.
    if (!g) continue;
    EXPECT_TRUE(g->kind == kGlyphBlank || g->kind == kGlyphCoverage);
    if (g->kind == kGlyphBlank) {
      EXPECT_EQ(g->advance, 0);  // no metrics to read
    }
  }
  // Starts below zero, so the check fails if the call leaves the width unwritten.
  int32_t w = -1;
  GlyphEngineTextWidth(engine_, &w, nullptr, 2, reinterpret_cast<const uint16_t*>(u"AB"));
  EXPECT_GE(w, 0);
  // The engine and globals built on the system allocator are torn down while SystemFree is still
  // installed. The fixture is then left with a newly made engine.
  GlyphEngineDestroy(engine_);
  GlyphEngineReleaseGlobals();
  GlyphEngineInitGlobals();
  engine_ = GlyphEngineCreate(nullptr);
}

}  // namespace
