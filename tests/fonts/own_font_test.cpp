// Fonts of the engine's own format, built byte by byte: headers and option
// records, the store's families and variants, character handlers, Hangul
// composition and bitmap glyphs.
#include <cstdio>
#include <cstring>

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/font_header.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_bitmap.h"
#include "fonts/font_test_support.h"
#include "fonts/outline/auto_hint_loader.h"
#include "fonts/own_font_builder.h"

namespace {

// A bitmap block of handler 0 with fixed records of rows bytes (1 byte per
// row, width 8), box {0, 0, 8, rows}, advance and reference from the block.
BlockSpec BitmapBlock(uint16_t first, uint16_t last, const Bytes& records, uint8_t rows, int16_t advance) {
  BlockSpec b;
  b.first = first;
  b.last = last;
  b.kind = 1;
  b.glyphParam = uint32_t(rows) << 16;
  b.advanceParam = uint16_t(advance);
  b.referenceParam = 10;
  b.placement[2] = 8;
  b.placement[3] = rows;
  b.data = records;
  return b;
}

class OwnFontTest : public GlyphEngineTest {
 protected:
  bool OpenBytes(const Bytes& font) {
    fonts_.push_back(font);
    return GlyphEngineOpenFont(engine_, fonts_.back().data(), uint32_t(fonts_.back().size())) == 1;
  }
  GlyphLevelStack* Lookup(uint16_t code, int* found) {
    *found = CharLookup(engine_, code, engine_->context->levels);
    return engine_->context->levels;
  }
  std::vector<Bytes> fonts_;
};

TEST_F(OwnFontTest, OptionRecordsAndTheirBounds) {
  Bytes opts;
  opts.insert(opts.end(), {255, 0, 0xAA});   // skipped: three bytes
  opts.insert(opts.end(), {16, 0x55});       // skipped: two bytes
  opts.insert(opts.end(), {2, 0, 100});      // per-level data 100
  opts.insert(opts.end(), {17, 0});          // divisor 0: refused
  opts.insert(opts.end(), {17, 3});          // ceil(100 / 3) = 34
  opts.push_back(3);
  opts.push_back(40);  // a family name of 40 units: 32 kept
  for (int i = 0; i < 40; ++i) Put16(opts, 'a' + i % 26);
  opts.insert(opts.end(), {5, 0x1F, 0x40});  // ascent 8000
  opts.insert(opts.end(), {6, 0xF8, 0x30});  // descent -2000
  opts.insert(opts.end(), {200, 1, 2, 3, 4});
  opts.push_back(14);                        // end
  opts.insert(opts.end(), {2, 0, 9});        // after the end: not read
  Bytes font = BuildOwnFont(OwnHeader{}, {BitmapBlock('A', 'A', {0x80}, 1, 5)}, opts);
  FontStream s;
  FontStreamInitMemory(&s, font.data(), uint32_t(font.size()), false);
  FontHeader h;
  ASSERT_EQ(FontReadHeader(&s, &h, 0), 1);
  EXPECT_EQ(h.levelDataSize, 34);
  EXPECT_EQ(h.ascent, 8000);
  EXPECT_EQ(h.descent, -2000);
  EXPECT_EQ(h.familyName[0], 'a');
  EXPECT_EQ(h.familyName[31], 'a' + 31 % 26);
  EXPECT_EQ(h.fontId, 7);
  EXPECT_EQ(h.levelCount, 4);
  // Fixed fields only with length 28.
  ASSERT_EQ(FontReadHeader(&s, &h, kOwnHeaderSize), 1);
  EXPECT_EQ(h.levelDataSize, 0);
}

TEST_F(OwnFontTest, AscentAndDescentFromTheHeaderOrTheSize) {
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {BitmapBlock('A', 'A', {0x80}, 1, 5)})));
  GlyphEngineSetSize(engine_, 20, 20);
  EXPECT_EQ(GlyphEngineGetDescent(engine_), 4);
  EXPECT_EQ(GlyphEngineGetAscent(engine_), 16);
  engine_->header.ascent = 7000;
  engine_->header.descent = -2100;
  EXPECT_EQ(GlyphEngineGetDescent(engine_), 5);  // ceil(4.2)
  EXPECT_EQ(GlyphEngineGetAscent(engine_), 14);
}

TEST_F(OwnFontTest, BitmapGlyphExpandsToFullCoverage) {
  // Two rows, bottom first: 1000 0001 and 1100 0000.
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {BitmapBlock('A', 'B', {0x81, 0xC0, 0x00, 0x00}, 2, 9)})));
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'A');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, kGlyphCoverage);
  EXPECT_EQ(g->width, 8);
  EXPECT_EQ(g->height, 2);
  EXPECT_EQ(g->advance, 9);
  EXPECT_EQ(g->xStep, 9);
  EXPECT_EQ(g->reference, 10);
  EXPECT_EQ(g->pitch, 12);
  const uint8_t want0[8] = {64, 0, 0, 0, 0, 0, 0, 64}, want1[8] = {64, 64, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(g->image, want0, 8), 0);
  EXPECT_EQ(std::memcmp(g->image + g->pitch, want1, 8), 0);
  // An all-zero record is still a part: an empty image, not a missing glyph.
  EXPECT_NE(GlyphEngineGetGlyph(engine_, 'B'), nullptr);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 'C'), nullptr);
}

TEST_F(OwnFontTest, ItalicAndBoldOfBitmaps) {
  // A one-pixel column ten rows high.
  Bytes rows(10, 0x80);
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {BitmapBlock('I', 'I', rows, 10, 4)})));
  GlyphEngineSetItalic(engine_, 1);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'I');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->width, 8 + 2);  // (10 * 832 + 416) >> 12
  const int shift[10] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 2};
  for (int j = 0; j < 10; ++j)
    for (int x = 0; x < g->width; ++x)
      EXPECT_EQ(g->image[j * g->pitch + x], x == shift[j] ? 64 : 0) << "row " << j << " column " << x;

  GlyphRecord r{};
  uint8_t row[4] = {0, 64, 0, 0};
  r.image = row;
  r.width = 4;
  r.height = 1;
  r.pitch = 4;
  engine_->context->boldEffect = 1;
  GlyphApplyEffects(engine_, &r);
  const uint8_t bold[4] = {0, 64, 64, 0};
  EXPECT_EQ(std::memcmp(row, bold, 4), 0);
  EXPECT_EQ(engine_->context->boldEffect, 0);
}

TEST_F(OwnFontTest, OverlappingPartsAndTheSubpixelFilter) {
  uint8_t cov[8] = {};
  uint8_t bits[1] = {0xF0};
  BitmapExpand(bits, 1, cov, 8, 8, 1, 4, 1, 0, 0);
  BitmapExpand(bits, 1, cov, 8, 8, 1, 4, 1, 2, 0);
  const uint8_t want[8] = {64, 64, 64, 64, 64, 64, 0, 0};
  EXPECT_EQ(std::memcmp(cov, want, 8), 0);

  uint8_t uniform[9];
  std::memset(uniform, 64, sizeof uniform);
  SmoothRowX3(uniform, 9);
  EXPECT_EQ(uniform[0], 42);
  EXPECT_LT(uniform[8], 64);
  EXPECT_LT(uniform[7], 64);
}

TEST_F(OwnFontTest, HandlerOneRefusesALowByteOutsideItsColumns) {
  BlockSpec grid = BitmapBlock(0x4141, 0x4242, {0x80, 0x80, 0x80, 0x80}, 1, 3);
  grid.handler = 1;
  BlockSpec linear = BitmapBlock(0x4100, 0x41FF, Bytes(256, 0x80), 1, 7);
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {grid, linear})));
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 0x4150);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->advance, 7);
  g = GlyphEngineGetGlyph(engine_, 0x4142);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->advance, 3);
}

TEST_F(OwnFontTest, HandlerThreeEmptyRowsAndCellsRefuse) {
  // Codes 0x4141..0x4343: rows 0, 1, 2 with row starts 0, 1, 1, 2 (row 1 empty).
  BlockSpec b = BitmapBlock(0x4141, 0x4343, {}, 1, 3);
  b.handler = 3;
  b.glyphParam = 1u << 16;
  b.tables = {0, 1, 1, 2};
  // Glyph table at 40 + ((0x43 - 0x41 + 3) & ~1) = 44: cells of the two real rows.
  Bytes table;
  for (uint16_t v : {0, 1, 1, 2, 3, 4, 5}) Put16(table, v);  // cell 1 empty (1 == 1)
  b.tables.insert(b.tables.end(), table.begin(), table.end());
  b.data = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  BlockSpec fallback = BitmapBlock(0x4100, 0x43FF, Bytes(0x300, 0x80), 1, 9);
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {b, fallback})));
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 0x4141)->advance, 3);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 0x4142)->advance, 9);  // empty cell
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 0x4241)->advance, 9);  // empty row
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 0x4341)->advance, 3);
}

// A Hangul block of handler 6 whose record g holds its advance g + 1 and one
// data byte g, so that a part's data names its glyph.
BlockSpec HangulSix(bool secondTails) {
  BlockSpec b;
  b.first = 0xAC00;
  b.last = 0xD7A3;
  b.handler = 6;
  b.kind = 2;
  b.advanceReader = 1;
  b.glyphParam = 2u << 16;
  b.placement[2] = 8;
  b.placement[3] = 1;
  b.tables = {0, uint8_t(secondTails ? 90 : 63), 0, 0};
  for (int g = 0; g < 90; ++g) {
    b.data.push_back(uint8_t(g + 1));
    b.data.push_back(uint8_t(g));
  }
  return b;
}

std::vector<int> PartGlyphs(const GlyphLevelStack* st) {
  std::vector<int> out;
  for (int32_t i = 0; i < st->count; ++i) out.push_back(*st->parts[i].start);
  return out;
}

TEST_F(OwnFontTest, HangulFixedPartNumbering) {
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {HangulSix(false)})));
  int found = 0;
  GlyphLevelStack* st = Lookup(0xAC00, &found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{0, 19}));
  st = Lookup(0xAC01, &found);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{0, 19, 36}));
  st = Lookup(0xACFC, &found);  // lead 0, vowel 9: vowel parts 28 and 19
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{0, 28, 19}));
  EXPECT_EQ(st->parts[1].xOffset, 1);
  EXPECT_EQ(st->parts[2].xOffset, 1 + 29);
  EXPECT_EQ(st->advance, 1 + 29 + 20);
  st = Lookup(0xAC00 + 13 * 28 + 1, &found);  // vowel 13 with a tail: t + 35 without the set
  EXPECT_EQ(PartGlyphs(st).back(), 36);
}

TEST_F(OwnFontTest, HangulSecondTailSet) {
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {HangulSix(true)})));
  int found = 0;
  GlyphLevelStack* st = Lookup(0xAC00 + 13 * 28 + 1, &found);
  EXPECT_EQ(PartGlyphs(st).back(), 63);
  st = Lookup(0xAC00 + 20 * 28 + 1, &found);  // vowel 20: the first set
  EXPECT_EQ(PartGlyphs(st).back(), 36);
}

// A one-bit block of 8 x 1 parts with fixed one-byte records, from code
// first to last, for the handler given.
BlockSpec OneBitBlock(uint16_t first, uint16_t last, uint8_t handler) {
  BlockSpec b;
  b.first = first;
  b.last = last;
  b.handler = handler;
  b.kind = 2;
  b.glyphParam = 1u << 16;
  b.placement[2] = 8;
  b.placement[3] = 1;
  return b;
}

TEST_F(OwnFontTest, HangulOneClassSet) {
  BlockSpec b = OneBitBlock(0xAC00, 0xD7A3, 5);
  b.advanceParam = 12;
  b.tables.assign(300, 0);  // block bytes 40..339
  b.tables[333 - 40] = 1;   // counts nv, nt
  b.tables[334 - 40] = 1;
  Set16(b.tables, 44 - 40, 1);           // lead base
  Set16(b.tables, 108 - 40, 2);          // vowel base
  Set16(b.tables, 172 - 40 + 2, 3);      // tail 1 base
  for (int g = 0; g < 5; ++g) b.data.push_back(uint8_t(g));
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {b})));
  int found = 0;
  GlyphLevelStack* st = Lookup(0xAC00, &found);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{1, 2}));
  st = Lookup(0xAC01, &found);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(st->advance, 12);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 0xAC01);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, kGlyphMono);
}

TEST_F(OwnFontTest, ABlankFoundFirstYieldsToALaterPart) {
  // Block 1 (16-bit offsets, equal entries): 'A' is blank with advance 4.
  BlockSpec blank = BitmapBlock('A', 'A', {0x80}, 1, 4);
  blank.glyphReader = 1;
  blank.glyphParam = 40;
  blank.tables = {0, 0, 0, 0};
  BlockSpec inked = BitmapBlock('A', 'A', {0x80}, 1, 6);
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {blank, inked})));
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 'A')->advance, 6);
  fonts_.clear();
  GlyphEngineReleaseGlobals();
  GlyphEngineInitGlobals();
  engine_ = GlyphEngineCreate(nullptr);
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {blank})));
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'A');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, kGlyphBlank);
  EXPECT_EQ(g->advance, 4);
}

TEST_F(OwnFontTest, VariantChoice) {
  OwnHeader regular, italic, bitmap;
  regular.maxPoints = 11;
  italic.italic = 1;
  italic.maxPoints = 12;
  bitmap.pixelSize = 20;
  bitmap.maxPoints = 13;
  Bytes all;
  for (auto* h : {&regular, &italic, &bitmap}) Append(all, BuildOwnFont(*h, {BitmapBlock('A', 'A', {0x80}, 1, 5)}));
  Append(all, EndWord());
  ASSERT_TRUE(OpenBytes(all));
  // A bold request in a family of regular and italic scalable variants: the regular one.
  GlyphEngineSetBitmaps(engine_, 0);
  GlyphEngineSetBold(engine_, 1);
  EXPECT_EQ(engine_->header.maxPoints, 11);
  GlyphEngineSetBold(engine_, 0);
  GlyphEngineSetItalic(engine_, 1);
  EXPECT_EQ(engine_->header.maxPoints, 12);
  GlyphEngineSetItalic(engine_, 0);
  // Bitmaps allowed: the exact-size bitmap variant wins; with outlines only never.
  GlyphEngineSetBitmaps(engine_, 1);
  GlyphEngineSetSize(engine_, 19, 19);
  GlyphEngineSetSize(engine_, 20, 20);
  EXPECT_EQ(engine_->header.maxPoints, 13);
  GlyphEngineSetBitmaps(engine_, 0);
  GlyphEngineSetSize(engine_, 21, 21);
  GlyphEngineSetSize(engine_, 20, 20);
  EXPECT_EQ(engine_->header.maxPoints, 11);
}

TEST_F(OwnFontTest, SameStyleFontsChainWithTheLastReadFirst) {
  OwnHeader a, b;
  a.maxPoints = 21;
  b.maxPoints = 22;
  Bytes all = BuildOwnFont(a, {BitmapBlock('A', 'A', {0x80}, 1, 5)});
  Append(all, BuildOwnFont(b, {BitmapBlock('B', 'B', {0x80}, 1, 6)}));
  Append(all, EndWord());
  ASSERT_TRUE(OpenBytes(all));
  FontVariant* family = engine_->store->families;
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->nextFamily, nullptr);
  EXPECT_EQ(family->nextVariant, nullptr);
  EXPECT_EQ(family->header.maxPoints, 22);
  ASSERT_NE(family->nextInChain, nullptr);
  EXPECT_EQ(family->nextInChain->header.maxPoints, 21);
  // Both fonts of the chain serve glyphs.
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 'A')->advance, 5);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 'B')->advance, 6);
}

TEST_F(OwnFontTest, ALengthOfZeroEndsTheReading) {
  Bytes font = BuildOwnFont(OwnHeader{}, {BitmapBlock('A', 'A', {0x80}, 1, 5)});
  Set32(font, 4, 0);
  ASSERT_TRUE(OpenBytes(font));
  int n = 0;
  for (FontVariant* f = engine_->store->families; f; f = f->nextFamily) ++n;
  EXPECT_EQ(n, 1);
  EXPECT_NE(GlyphEngineGetGlyph(engine_, 'A'), nullptr);
}

TEST_F(OwnFontTest, PrefixedFileIsReadFromByte80) {
  OwnHeader h;
  Bytes opts = {1, 0, 0, 0, 0, 2, 0, 64};  // data size (set below), per-level data 64
  Bytes font = BuildOwnFont(h, {BitmapBlock('A', 'A', {0xFF}, 1, 5)}, opts);
  // The data from offset 28 up to the options.
  uint32_t optionOffset = (uint32_t(font[24]) << 24) | (font[25] << 16) | (font[26] << 8) | font[27];
  Set32(font, optionOffset + 1, optionOffset - 28);
  for (bool prefixed : {true, false}) {
    Bytes file;
    if (prefixed) {
      file = {'W', 'T', 'F'};
      file.resize(80, 0);
    }
    Append(file, font);
    Append(file, EndWord());
    std::string path = ::testing::TempDir() + "own_font.bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    ASSERT_TRUE(Open(path.c_str()));
    ASSERT_NE(engine_->store->families, nullptr);
    EXPECT_EQ(engine_->store->families->stream.baseOffset, prefixed ? 80 : 0);
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'A');
    ASSERT_NE(g, nullptr) << prefixed;
    ASSERT_NE(g->image, nullptr) << g->kind << " " << g->length << " " << g->width;
    EXPECT_EQ(g->image[7], 64);
    std::remove(path.c_str());
  }
}

}  // namespace

namespace {

TEST_F(OwnFontTest, HangulClassesPerPartAndTheCodeList) {
  BlockSpec b = OneBitBlock(0xAC00, 0xD7A3, 4);
  b.tables.assign(560 - 40, 0);
  for (int p = 0; p < 3; ++p) {
    b.tables[529 + 4 * p - 40] = 1;
    b.tables[530 + 4 * p - 40] = 1;
  }
  Set16(b.tables, 48 - 40, 1);        // lead 0
  Set16(b.tables, 48 + 64 - 40, 2);   // vowel 0
  Set16(b.tables, 48 + 128 + 2 - 40, 3);  // tail 1
  for (int g = 0; g < 4; ++g) b.data.push_back(uint8_t(g));
  BlockSpec list = OneBitBlock(0x0100, 0x0300, 2);
  list.tables = {0, 2, 0x01, 0x00, 0x02, 0x00};
  list.data = {10, 11};
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {b, list})));
  int found = 0;
  GlyphLevelStack* st = Lookup(0xAC00, &found);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{2, 1}));
  st = Lookup(0xAC01, &found);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{3, 2, 1}));  // tail, vowel, lead
  st = Lookup(0x0200, &found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(PartGlyphs(st), (std::vector<int>{11}));
  Lookup(0x0150, &found);
  EXPECT_EQ(found, 0);  // in range, not listed
}

}  // namespace

namespace {

struct VariantCase {
  std::vector<OwnHeader> fonts;  // maxPoints names each variant
  int32_t bold, italic, bitmaps;
  uint16_t chosen;
};

TEST_F(OwnFontTest, VariantChoiceSteps) {
  auto scalable = [](uint8_t weight, uint8_t italic, uint16_t id) {
    OwnHeader h;
    h.weight = weight;
    h.italic = italic;
    h.maxPoints = id;
    return h;
  };
  OwnHeader bitmap20 = scalable(0, 0, 20);
  bitmap20.pixelSize = 20;
  auto bitmap = [&](uint8_t weight, uint8_t italic, uint16_t id) {
    OwnHeader h = scalable(weight, italic, id);
    h.pixelSize = 20;
    return h;
  };
  const VariantCase cases[] = {
      // Step 2: bold and italic at the size, weight before italic, before any scalable match.
      {{scalable(10, 1, 4), bitmap(0, 1, 21), bitmap(10, 0, 22)}, 1, 1, 1, 22},
      {{scalable(10, 1, 4), bitmap(0, 0, 23), bitmap(0, 1, 21)}, 1, 1, 1, 21},
      {{bitmap(0, 0, 23), bitmap(10, 1, 24)}, 1, 0, 1, 24},                      // step 2: bold alone
      // Step 3: italic at the size, whatever the weight, before step 4's plain one.
      {{scalable(0, 1, 3), bitmap(0, 0, 23), bitmap(10, 1, 25)}, 0, 1, 1, 25},
      // Step 7: a scalable italic of any weight, before step 8's plain one.
      {{scalable(0, 0, 1), scalable(10, 1, 4)}, 0, 1, 0, 4},
      {{scalable(0, 0, 1), scalable(10, 1, 4), bitmap(0, 0, 23)}, 0, 1, 0, 4},  // outlines only
      {{scalable(0, 0, 1), scalable(10, 0, 2), scalable(0, 1, 3)}, 1, 1, 0, 2},  // step 6: weight first
      {{scalable(0, 0, 1), scalable(0, 1, 3)}, 1, 1, 0, 3},                      // step 6: then italic
      {{scalable(0, 0, 1), scalable(10, 0, 2)}, 0, 1, 0, 1},                     // step 8
      {{scalable(10, 1, 4), scalable(0, 0, 1)}, 1, 1, 0, 4},                     // step 5
      {{scalable(10, 0, 2), bitmap20}, 1, 0, 1, 20},                             // step 4 before 5
      {{scalable(10, 0, 2), bitmap20}, 1, 0, 0, 2},                              // outlines only
  };
  for (const VariantCase& k : cases) {
    Bytes all;
    for (const OwnHeader& h : k.fonts) Append(all, BuildOwnFont(h, {BitmapBlock('A', 'A', {0x80}, 1, 5)}));
    Append(all, EndWord());
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    ASSERT_TRUE(OpenBytes(all));
    GlyphEngineSetBitmaps(engine_, k.bitmaps);
    GlyphEngineSetBold(engine_, k.bold);
    GlyphEngineSetItalic(engine_, k.italic);
    EXPECT_EQ(engine_->header.maxPoints, k.chosen) << "bold " << k.bold << " italic " << k.italic;
  }
}

}  // namespace

namespace {

// Glyph data for the loaders through the block's glyph reader: glyphs 0 and
// 1 behind a 16-bit offset table (reader 1), each starting with its bearing.
TEST_F(OwnFontTest, GlyphDataAndMetricsForTheLoaders) {
  BlockSpec b;
  b.first = 'A';
  b.last = 'C';
  b.kind = 1;
  b.glyphReader = 1;
  b.glyphParam = 40;
  b.advanceParam = 11;
  Put16(b.tables, 0);
  Put16(b.tables, 3);
  Put16(b.tables, 7);
  Put16(b.tables, 7);
  b.data = {0x00, 0x05, 0xAA, 0xFF, 0xFE, 0xBB, 0xCC};
  ASSERT_TRUE(OpenBytes(BuildOwnFont(OwnHeader{}, {b})));
  int found = 0;
  GlyphLevelStack* st = Lookup('A', &found);
  ASSERT_TRUE(found);
  ASSERT_EQ(st->count, 1);
  AutoHintGlyphData d;
  // The current level: the bearing is the data's first two bytes.
  ASSERT_NE(AutoHintGlyphMetrics(engine_, -1, &d, 0), nullptr);
  EXPECT_EQ(d.bearing, 5);
  EXPECT_EQ(d.advance, 11);
  EXPECT_EQ(d.zero, 0);
  ASSERT_EQ(d.end - d.start, 1);
  EXPECT_EQ(d.start[0], 0xAA);
  // Glyph 1 into the next part slot; the level itself stays as it was.
  ASSERT_NE(AutoHintGlyphMetrics(engine_, 1, &d, 0), nullptr);
  EXPECT_EQ(d.bearing, -2);
  ASSERT_EQ(d.end - d.start, 2);
  EXPECT_EQ(d.start[1], 0xCC);
  EXPECT_EQ(st->count, 1);
  EXPECT_EQ(st->parts[0].start[0], 0x00);
  // An empty glyph, one beyond the table and one beyond the part slots.
  EXPECT_EQ(AutoHintGlyphMetrics(engine_, 2, &d, 0), nullptr);
  EXPECT_EQ(d.status, kGlyphDataMissing);
  EXPECT_EQ(AutoHintGlyphMetrics(engine_, 40, &d, 0), nullptr);
  EXPECT_EQ(AutoHintGlyphMetrics(engine_, 1, &d, 1000), nullptr);
  EXPECT_EQ(d.status, kGlyphDataUnreadable);
}

}  // namespace
