// Segments and the page: headers, dispatch, page information, striped pages,
// combination operators, stored segments and refinement of them, symbol
// dictionaries and text regions in both codings, patterns and halftones.
#include <gtest/gtest.h>

#include <memory>

#include "jbig2_segment_builders.h"
#include "jbig2_test_support.h"
#include "pdf/core/jbig2/jbig2_decoder.h"
#include "pdf/core/jbig2/jbig2_halftone.h"
#include "pdf/core/jbig2/jbig2_huffman.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/jbig2/jbig2_symbols.h"

using namespace jbig2_test;

namespace {

const Picture kMark = {"##..#", ".##.#", "..###"};

}  // namespace

TEST(Jbig2Page, NoPageInformationMeansNoPage) {
  Bytes s = Segment(1, 38, {}, GenericRegionData(kMark, 0, 0));
  EXPECT_EQ(DecodeStream(s).page(), nullptr);
}

TEST(Jbig2Page, ImmediateGenericRegionLandsAtItsPlaceOnEitherDefaultPixel) {
  for (int defaultPixel : {0, 1}) {
    Bytes s = PageSegment(9, 6, defaultPixel << 2);
    Append(&s, Segment(1, 38, {}, GenericRegionData(kMark, 3, 2, defaultPixel ? kJbig2CombineAnd : 0)));
    Append(&s, Segment(2, 49, {}, {}));  // end of page, no data
    Decoded d = DecodeStream(s);
    ASSERT_NE(d.page(), nullptr);
    Picture expected(6, std::string(9, defaultPixel ? '#' : '.'));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        expected[2 + y][3 + x] = defaultPixel ? (kMark[y][x] == '#' ? '#' : '.') : kMark[y][x];
    EXPECT_EQ(d.picture(), expected) << "default pixel " << defaultPixel;
  }
}

TEST(Jbig2Page, ProfilesExtensionsAndEndOfFileArePassedOver) {
  // Segments of the kinds the decoder skips, with data, around two regions:
  // both regions still land and nothing after end of file stops the reading.
  const Bytes junk = {0x12, 0x34, 0x56, 0x78, 0x9A};
  Bytes s = PageSegment(9, 6);
  Append(&s, Segment(1, kJbig2Profiles, {}, junk));
  Append(&s, Segment(2, kJbig2Extension, {}, Bytes{0x80, 0, 0, 0, 1, 2, 3}));
  Append(&s, Segment(3, 38, {}, GenericRegionData(kMark, 0, 0)));
  Append(&s, Segment(4, 61, {}, junk));  // a type T.88 leaves unassigned
  Append(&s, Segment(5, kJbig2EndOfFile, {}, {}));
  Append(&s, Segment(6, 38, {}, GenericRegionData(kMark, 4, 3)));
  Decoded d = DecodeStream(s);
  ASSERT_NE(d.page(), nullptr);
  Picture expected(6, std::string(9, '.'));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      if (kMark[y][x] == '#') expected[y][x] = '#';
      if (kMark[y][x] == '#') expected[3 + y][4 + x] = '#';
    }
  EXPECT_EQ(d.picture(), expected);
}

TEST(Jbig2Page, CombinationOperatorsClippedToTheOverlap) {
  const Picture dst = {"##..##..", "##..##..", "........"};
  const Picture src = {"#.#.", "####"};
  struct Case {
    int op;
    int x, y;
    Picture expected;
  } cases[] = {
      {kJbig2CombineOr, 2, 1, {"##..##..", "###.##..", "..####.."}},
      {kJbig2CombineAnd, 0, 0, {"#...##..", "##..##..", "........"}},
      {kJbig2CombineXor, -1, 0, {"#...##..", "..#.##..", "........"}},
      {kJbig2CombineXnor, 6, -1, {"##..##..", "##..##..", "........"}},
      {kJbig2CombineXnor, 6, 0, {"##..##.#", "##..##..", "........"}},
      {kJbig2CombineReplace, 5, 2, {"##..##..", "##..##..", ".....#.#"}},
      {kJbig2CombineOr, 8, 0, {"##..##..", "##..##..", "........"}},
      {kJbig2CombineOr, -4, 0, {"##..##..", "##..##..", "........"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PdfJbig2Bitmap> d(Jbig2BitmapCreate(8, 3)), s(Jbig2BitmapCreate(4, 2));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 8; ++x)
        if (dst[y][x] == '#') d->SetPixel(x, y);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        if (src[y][x] == '#') s->SetPixel(x, y);
    Jbig2BitmapCombine(d.get(), *s, c.x, c.y, c.op);
    EXPECT_EQ(BitmapPicture(*d), c.expected) << "op " << c.op << " at " << c.x << "," << c.y;
  }
}

TEST(Jbig2Page, StripedPageOfUnknownHeightGrowsWithItsRegions) {
  Bytes s = PageSegment(16, 0xFFFFFFFF, 0, 0x8040);
  Decoded first = DecodeStream(s);
  ASSERT_NE(first.page(), nullptr);
  EXPECT_EQ(first.page()->height, 64);
  Append(&s, Segment(1, 38, {}, GenericRegionData(kMark, 1, 62)));
  Append(&s, Segment(2, 50, {}, Bytes{0, 0, 0, 65}));  // end of stripe
  Decoded d = DecodeStream(s);
  ASSERT_NE(d.page(), nullptr);
  EXPECT_EQ(d.page()->height, 65);
  EXPECT_EQ(d.page()->GetPixel(1, 62), 1);
  EXPECT_EQ(d.page()->GetPixel(5, 64), 1);
  // A page of known height clips instead of growing.
  Bytes known = PageSegment(16, 63);
  Append(&known, Segment(1, 38, {}, GenericRegionData(kMark, 1, 62)));
  EXPECT_EQ(DecodeStream(known).page()->height, 63);
}

TEST(Jbig2Page, StripesThatGrowWithoutEndStopAtTheLimit) {
  Bytes s = PageSegment(64, 0xFFFFFFFF, 0, 16);
  for (uint32_t i = 0; i < 40; ++i)
    Append(&s, Segment(1 + i, 38, {}, GenericRegionData(kMark, 0, 0x7FFF0000 + i * 1000)));
  Decoded d = DecodeStream(s);
  ASSERT_NE(d.page(), nullptr);
  EXPECT_LE(uint64_t(d.page()->width) * uint64_t(d.page()->height), kJbig2MaxPixels);
}

TEST(Jbig2Page, ReferredNumbersTakeOneTwoOrFourBytesBySegmentNumber) {
  // An intermediate region stored under the segment's number, refined by an
  // immediate refinement region that refers to it: the header of the
  // refinement carries the reference in 1, 2 or 4 bytes.
  for (uint32_t number : {200u, 300u, 70000u}) {
    Bytes s = PageSegment(8, 4);
    Append(&s, Segment(number, 36, {}, GenericRegionData(kMark, 0, 0)));
    // Refinement: the stored mark with its first pixel cleared, template 1.
    Picture refined = kMark;
    refined[0][0] = '.';
    Bytes data = RegionInfo(5, 3, 2, 1);
    data.push_back(1);  // template 1, no TPGRON
    MqEncoder enc;
    EncoderContexts cx(10);
    RefinementOptions o;
    o.templ = 1;
    EncodeRefinement(&enc, &cx, refined, kMark, o);
    Append(&data, enc.Finish());
    Bytes refinement = Segment(number + 1, 42, {number}, data);
    size_t referredBytes = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
    EXPECT_EQ(refinement.size(), 4 + 1 + 1 + referredBytes + 1 + 4 + data.size());
    Append(&s, refinement);
    Decoded d = DecodeStream(s);
    ASSERT_NE(d.page(), nullptr);
    EXPECT_EQ(d.picture(), (Picture{"........", "...#..#.", "...##.#.", "....###."})) << number;
    // The refined bitmap was consumed.
    EXPECT_EQ(d.decoder->PageSegments().Count(), 0u) << number;
  }
}

TEST(Jbig2Page, IntermediateRefinementReplacesTheStoredBitmap) {
  Bytes s = PageSegment(8, 4);
  Append(&s, Segment(5, 36, {}, GenericRegionData(kMark, 0, 0)));
  Picture refined = {"#####", ".....", "#####"};
  Bytes data = RegionInfo(5, 3, 0, 0);
  data.push_back(0);  // template 0
  for (int8_t a : {int8_t(-1), int8_t(-1), int8_t(-1), int8_t(-1)}) data.push_back(uint8_t(a));
  MqEncoder enc;
  EncoderContexts cx(13);
  EncodeRefinement(&enc, &cx, refined, kMark, RefinementOptions{});
  Append(&data, enc.Finish());
  Append(&s, Segment(6, 40, {5}, data));
  // A refinement region with two referred-to segments changes nothing.
  Append(&s, Segment(7, 42, {6, 5}, data));
  Decoded d = DecodeStream(s);
  ASSERT_EQ(d.decoder->PageSegments().Count(), 1u);
  const PdfJbig2Segment* stored = d.decoder->PageSegments().Find(6);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Kind(), Jbig2SegmentKind::kBitmap);
  EXPECT_EQ(BitmapPicture(*static_cast<const PdfJbig2Bitmap*>(stored)), refined);
  EXPECT_EQ(d.decoder->PageSegments().Find(5), nullptr);
  EXPECT_EQ(d.picture(), Picture(4, std::string(8, '.')));
}

TEST(Jbig2Page, RefinementOfThePageItself) {
  // No referred-to segment: the reference is the page's rectangle.
  Bytes s = PageSegment(8, 4);
  Append(&s, Segment(1, 38, {}, GenericRegionData(kMark, 1, 0)));
  Picture pageRect = {"##..#", ".##.#", "..###"};
  Picture refined = {"#####", "#####", "#####"};
  Bytes data = RegionInfo(5, 3, 1, 0, kJbig2CombineReplace);
  data.push_back(1);
  MqEncoder enc;
  EncoderContexts cx(10);
  RefinementOptions o;
  o.templ = 1;
  EncodeRefinement(&enc, &cx, refined, pageRect, o);
  Append(&data, enc.Finish());
  Append(&s, Segment(2, 42, {}, data));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{".#####..", ".#####..", ".#####..", "........"}));
}

namespace {

const Picture kA = {".#.", "#.#", "###"};
const Picture kB = {"##", "#."};
const Picture kC = {"####", "#..#", "#..#"};

}  // namespace

TEST(Jbig2Symbols, ArithmeticDictionaryAndTextRegionDrawAPage) {
  Bytes s = PageSegment(16, 6);
  Append(&s, Segment(1, 0, {}, SymbolDictionaryArith({{kB}, {kA, kC}})));
  // Symbols in dictionary order: B (2 wide), A (3), C (4).
  std::vector<int> widths = {2, 3, 4};
  Append(&s, Segment(2, 6, {1}, TextRegionArith(16, 6, 3, {{{1, 0, 0}, {2, 0, 5}}, {{0, 3, 11}}}, widths)));
  Decoded d = DecodeStream(s);
  ASSERT_NE(d.page(), nullptr);
  EXPECT_EQ(d.picture(), (Picture{".#...####.......", "#.#..#..#.......", "###..#..#.......",
                                  "...........##...", "...........#....", "................"}));
}

TEST(Jbig2Symbols, GlobalDictionaryServesThePage) {
  Bytes globals = Segment(1, 0, {}, SymbolDictionaryArith({{kA}}), 0);
  Bytes s = PageSegment(8, 3);
  Append(&s, Segment(2, 6, {1}, TextRegionArith(8, 3, 1, {{{0, 0, 4}}}, {3})));
  Decoded d = DecodeStream(s, globals);
  EXPECT_EQ(d.picture(), (Picture{".....#..", "....#.#.", "....###."}));
  EXPECT_EQ(d.decoder->GlobalSegments().Count(), 1u);
  // Without the globals the text region has no symbols and draws nothing.
  EXPECT_EQ(DecodeStream(s).picture(), Picture(3, std::string(8, '.')));
}

TEST(Jbig2Symbols, ReferenceCornersAndTransposition) {
  // A 5 x 7 symbol at T = 20, S = 10.
  Picture tall(7, std::string(5, '#'));
  struct Case {
    int corner;
    bool transposed;
    int x0, y0;
  } cases[] = {
      {0, false, 10, 14}, {1, false, 10, 20}, {2, false, 10, 14}, {3, false, 10, 20},
      {0, true, 20, 10},  {1, true, 20, 10},  {2, true, 16, 10},  {3, true, 16, 10},
  };
  for (const Case& c : cases) {
    Bytes s = PageSegment(40, 40);
    Append(&s, Segment(1, 0, {}, SymbolDictionaryArith({{tall}})));
    Append(&s, Segment(2, 6, {1}, TextRegionArith(40, 40, 1, {{{0, 20, 10}}}, {5}, c.corner, c.transposed)));
    Decoded d = DecodeStream(s);
    ASSERT_NE(d.page(), nullptr);
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (d.page()->GetPixel(x, y)) {
          minX = std::min(minX, x);
          minY = std::min(minY, y);
          maxX = std::max(maxX, x);
          maxY = std::max(maxY, y);
        }
    EXPECT_EQ(minX, c.x0) << "corner " << c.corner << (c.transposed ? " transposed" : "");
    EXPECT_EQ(minY, c.y0) << "corner " << c.corner << (c.transposed ? " transposed" : "");
    EXPECT_EQ(maxX - minX, 4);
    EXPECT_EQ(maxY - minY, 6);
  }
}

TEST(Jbig2Symbols, ExportRunsChooseTheExportedSymbols) {
  // Five symbols; runs 2 (not exported) and 3 (exported) export the last
  // three.
  std::vector<Picture> five;
  for (int i = 0; i < 5; ++i) five.push_back(Picture{std::string(size_t(i + 1), '#')});
  Bytes data;
  PutU16(&data, 0);
  for (int8_t a : {3, -1, -3, -1, 2, -2, -2, -2}) data.push_back(uint8_t(a));
  PutU32(&data, 3);
  PutU32(&data, 5);
  MqEncoder enc;
  EncoderContexts generic(16);
  IntegerContexts ic;
  enc.EncodeInt(&ic.ints[IADH], 1);
  for (int i = 0; i < 5; ++i) {
    enc.EncodeInt(&ic.ints[IADW], 1);
    EncodeGeneric(&enc, &generic, five[size_t(i)], GenericOptions{});
  }
  enc.EncodeInt(&ic.ints[IADW], 0, true);
  enc.EncodeInt(&ic.ints[IAEX], 2);
  enc.EncodeInt(&ic.ints[IAEX], 3);
  Append(&data, enc.Finish());
  Decoded d = DecodeStream(Segment(1, 0, {}, data));
  const PdfJbig2Segment* seg = d.decoder->PageSegments().Find(1);
  ASSERT_NE(seg, nullptr);
  auto* dict = static_cast<const PdfJbig2SymbolDictionary*>(seg);
  ASSERT_EQ(dict->count, 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(dict->symbols[i]->width, int32_t(i + 3));
}

TEST(Jbig2Symbols, HuffmanDictionaryWithUncompressedCollectiveBitmapAndHuffmanText) {
  // One height class of three symbols, widths 3, 5 and 2, cut from a
  // 10-pixel-wide uncompressed collective bitmap.
  const Picture collective = {"#.##...##.", "###.#.#..#"};
  Bytes data;
  PutU16(&data, 1 | (1 << 4));  // Huffman; width differences with B.3
  PutU32(&data, 3);
  PutU32(&data, 3);
  BitWriter w;
  PutCode(&w, 4, 2);    // height 2
  PutCode(&w, 3, 3);    // width 3
  PutCode(&w, 3, 2);    // width 5
  PutCode(&w, 3, -3);   // width 2
  PutCode(&w, 3, 0, true);
  PutCode(&w, 1, 0);    // collective bitmap size 0: uncompressed
  w.Align();
  for (const std::string& row : collective) {
    uint32_t bits = 0;
    for (char c : row) bits = bits << 1 | (c == '#');
    w.Put(bits << 6, 16);
  }
  PutCode(&w, 1, 0);  // export runs: 0 not exported, 3 exported
  PutCode(&w, 1, 3);
  Append(&data, w.bytes());

  // Text region, Huffman, standard tables FS B.6, DS B.8, DT B.11; every
  // symbol number coded in 2 bits (run code 2 has the only prefix).
  Bytes text = RegionInfo(12, 2, 0, 0);
  PutU16(&text, 1 | (1 << 4));  // Huffman, top-left corner
  PutU16(&text, 0);             // table selections
  PutU32(&text, 3);
  BitWriter t;
  for (int code = 0; code < 35; ++code) t.Put(code == 2 ? 1 : 0, 4);
  for (int i = 0; i < 3; ++i) t.Put("0");  // three code lengths of 2
  t.Align();
  PutCode(&t, 11, 1);  // first DT: STRIPT = -1
  PutCode(&t, 11, 1);  // strip DT: STRIPT = 0
  PutCode(&t, 6, 0);   // FIRSTS 0
  t.Put("10");         // symbol 2 (width 2)
  PutCode(&t, 8, 1);   // IDS 1: S = 0 + 1 + 1 = 2
  t.Put("00");         // symbol 0 (width 3)
  PutCode(&t, 8, 0);   // S = 4 + 0 + 1 = 5
  t.Put("01");         // symbol 1 (width 5)
  PutCode(&t, 8, 0, true);
  Append(&text, t.bytes());

  Bytes s = PageSegment(12, 2);
  Append(&s, Segment(1, 0, {}, data));
  Append(&s, Segment(2, 6, {1}, text));
  Decoded d = DecodeStream(s);
  auto* dict = static_cast<const PdfJbig2SymbolDictionary*>(d.decoder->PageSegments().Find(1));
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->count, 3u);
  EXPECT_EQ(BitmapPicture(*dict->symbols[0]), (Picture{"#.#", "###"}));
  EXPECT_EQ(BitmapPicture(*dict->symbols[1]), (Picture{"#...#", ".#.#."}));
  EXPECT_EQ(BitmapPicture(*dict->symbols[2]), (Picture{"#.", ".#"}));
  EXPECT_EQ(d.picture(), (Picture{"#.#.#...#...", ".#####.#...."}));
}

namespace {

const std::vector<Picture> kShades = {{"....", "...."}, {"#...", "...."}, {"#.#.", ".#.."}, {"####", "####"}};

}  // namespace

TEST(Jbig2Halftone, PatternDictionaryCutsItsCollectiveBitmap) {
  Decoded d = DecodeStream(Segment(3, 16, {}, PatternDictionaryArith(kShades)));
  auto* dict = static_cast<const PdfJbig2PatternDictionary*>(d.decoder->PageSegments().Find(3));
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->count, 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(BitmapPicture(*dict->patterns[i]), kShades[i]) << i;
}

TEST(Jbig2Halftone, GrayCodedPlanesChooseEachCellsPattern) {
  Bytes s = PageSegment(16, 8);
  Append(&s, Segment(1, 16, {}, PatternDictionaryArith(kShades)));
  Append(&s, Segment(2, 22, {1},
                     HalftoneArith(16, 8, {{2, 1, 3, 0}, {3, 3, 0, 2}}, 2, 0, 0, 4 << 8, 0, false, 4, 2)));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{"#.#.#...####....", ".#......####....", "................", "................",
                                  "########....#.#.", "########.....#..", "................", "................"}));
}

TEST(Jbig2Halftone, SkippedCellsAtTheRegionsEdge) {
  // Grid x = -1024 puts the first cell 4 pixels left of the region: it is
  // skipped (and coded as skipped); at grid x = -512 it shows its right half.
  for (int32_t gridX : {-1024, -512}) {
    Bytes s = PageSegment(8, 2);
    Append(&s, Segment(1, 16, {}, PatternDictionaryArith(kShades)));
    Append(&s, Segment(2, 22, {1}, HalftoneArith(8, 2, {{3, 0, 3}}, 2, gridX, 0, 4 << 8, 0, true, 4, 2)));
    Decoded d = DecodeStream(s);
    ASSERT_NE(d.page(), nullptr);
    Picture expected = gridX == -1024 ? Picture{"....####", "....####"} : Picture{"##....##", "##....##"};
    EXPECT_EQ(d.picture(), expected) << gridX;
  }
}

TEST(Jbig2Halftone, StepYMovesLaterRowsRightAndEarlierColumnsDown) {
  // x = (m stepY + n stepX) >> 8, y = (m stepX - n stepY) >> 8 with step x 4
  // and step y 2 pixels: cell (1, 0) at (2, 4), cell (0, 1) at (4, -2),
  // cell (1, 1) at (6, 2).
  Bytes s = PageSegment(12, 8);
  Append(&s, Segment(1, 16, {}, PatternDictionaryArith(kShades)));
  Append(&s, Segment(2, 22, {1}, HalftoneArith(12, 8, {{3, 3}, {3, 2}}, 2, 0, 0, 4 << 8, 2 << 8, true, 4, 2)));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{"####........", "####........", "......#.#...", ".......#....",
                                  "..####......", "..####......", "............", "............"}));
}

TEST(Jbig2Halftone, OnePatternDecodesNoPlaneAndAHalftoneNeedsItsDictionary) {
  Bytes s = PageSegment(8, 2);
  Append(&s, Segment(1, 16, {}, PatternDictionaryArith({{"#..#", ".##."}})));
  Bytes halftone = RegionInfo(8, 2, 0, 0);
  halftone.push_back(0);
  PutU32(&halftone, 2);
  PutU32(&halftone, 1);
  PutU32(&halftone, 0);
  PutU32(&halftone, 0);
  PutU16(&halftone, 4 << 8);
  PutU16(&halftone, 0);
  Append(&s, Segment(2, 22, {1}, halftone));
  Append(&s, Segment(3, 22, {}, halftone));  // no dictionary: dropped
  EXPECT_EQ(DecodeStream(s).picture(), (Picture{"#..##..#", ".##..##."}));
}
