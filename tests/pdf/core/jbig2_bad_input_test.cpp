// Hostile JBIG2 data: sizes and counts from the file that ask for far more
// than the data holds, references that point nowhere, truncation and damage
// at every byte. Each decodes to what it can, with bounded work and memory.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "jbig2_segment_builders.h"
#include "jbig2_test_support.h"
#include "pdf/core/jbig2/jbig2_decoder.h"
#include "pdf/core/jbig2/jbig2_halftone.h"
#include "pdf/core/jbig2/jbig2_symbols.h"

using namespace jbig2_test;

namespace {

const Picture kMark = {"##..#", ".##.#", "..###"};
const std::vector<Picture> kShades = {{"..", ".."}, {"#.", ".."}, {"##", "#."}, {"##", "##"}};

// A page that uses every kind of segment.
Bytes EverySegmentKind() {
  Bytes s = PageSegment(32, 16);
  Append(&s, Segment(1, 0, {}, SymbolDictionaryArith({{{"#.", ".#"}}, {{"###", "#.#", "###"}}})));
  Append(&s, Segment(2, 6, {1}, TextRegionArith(32, 16, 2, {{{0, 2, 1}, {1, 2, 6}}}, {2, 3})));
  Append(&s, Segment(3, 36, {}, GenericRegionData(kMark, 0, 0)));
  Bytes refine = RegionInfo(5, 3, 20, 4);
  refine.push_back(1);
  MqEncoder enc;
  EncoderContexts cx(10);
  RefinementOptions o;
  o.templ = 1;
  EncodeRefinement(&enc, &cx, {"#####", "#...#", "#####"}, kMark, o);
  Append(&refine, enc.Finish());
  Append(&s, Segment(4, 42, {3}, refine));
  Append(&s, Segment(5, 16, {}, PatternDictionaryArith(kShades)));
  Append(&s, Segment(6, 22, {5}, HalftoneArith(8, 4, {{3, 1, 2, 0}, {0, 2, 1, 3}}, 2, 0, 0, 2 << 8, 0, true, 2, 2)));
  Append(&s, Segment(7, 38, {}, GenericRegionData(kMark, 10, 10, 2, true)));
  Append(&s, Segment(8, 49, {}, {}));
  return s;
}

int64_t BlackPixels(const PdfJbig2Bitmap* page) {
  int64_t n = 0;
  if (!page) return n;
  for (int y = 0; y < page->height; ++y)
    for (int x = 0; x < page->width; ++x) n += page->GetPixel(x, y);
  return n;
}

}  // namespace

TEST(Jbig2BadInput, TruncationAtEveryByte) {
  Bytes full = EverySegmentKind();
  Decoded whole = DecodeStream(full);
  ASSERT_NE(whole.page(), nullptr);
  EXPECT_GT(BlackPixels(whole.page()), 20);
  for (size_t n = 0; n < full.size(); ++n) {
    Bytes cut(full.begin(), full.begin() + ptrdiff_t(n));
    Decoded d = DecodeStream(cut);
    if (d.page()) {
      EXPECT_LE(BlackPixels(d.page()), 32 * 16);
    }
  }
}

TEST(Jbig2BadInput, DamageAtEveryByte) {
  Bytes full = EverySegmentKind();
  std::mt19937 random(5);
  auto start = std::chrono::steady_clock::now();
  for (size_t n = 0; n < full.size(); ++n) {
    for (uint8_t value : {uint8_t(full[n] ^ 0xFF), uint8_t(0xFF), uint8_t(0x00), uint8_t(random())}) {
      Bytes damaged = full;
      damaged[n] = value;
      Decoded d = DecodeStream(damaged, damaged);  // also as globals
      if (d.page()) {
        EXPECT_LE(uint64_t(d.page()->width) * uint64_t(d.page()->height), kJbig2MaxPixels);
      }
    }
  }
  // About a millisecond per damaged stream in a sanitizer build; a stream
  // that runs on for seconds shows here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(Jbig2BadInput, SizesFromTheFileBeyondTheLimits) {
  struct Case {
    const char* what;
    Bytes stream;
    bool page;
  };
  Bytes hugeRegion = PageSegment(8, 8);
  Bytes region = RegionInfo(0xFFFFFFFF, 0xFFFFFFFF, 0, 0);
  region.push_back(0);
  for (int k = 0; k < 8; ++k) region.push_back(0);
  region.push_back(0x12);
  Append(&hugeRegion, Segment(1, 38, {}, region));
  Bytes hugeGrid = PageSegment(8, 8);
  Append(&hugeGrid, Segment(1, 16, {}, PatternDictionaryArith(kShades)));
  Bytes halftone = RegionInfo(8, 8, 0, 0);
  halftone.push_back(0);
  PutU32(&halftone, 0xFFFFFFFF);
  PutU32(&halftone, 0xFFFFFFFF);
  PutU32(&halftone, 0);
  PutU32(&halftone, 0);
  PutU16(&halftone, 256);
  PutU16(&halftone, 0);
  Append(&hugeGrid, Segment(2, 22, {1}, halftone));
  Bytes hugePatterns = PageSegment(8, 8);
  Bytes patterns = {0, 255, 255};
  PutU32(&patterns, 0xFFFFFFFF);
  Append(&hugePatterns, Segment(1, 16, {}, patterns));
  Case cases[] = {
      {"page of 0xFFFFFFFF by 0xFFFFFFFF", PageSegment(0xFFFFFFFF, 0xFFFFFFFF), false},
      {"page of 0xFFFFFFFF wide, striped", PageSegment(0xFFFFFFFF, 0xFFFFFFFF, 0, 0x8000 | 64), false},
      {"region of 0xFFFFFFFF by 0xFFFFFFFF", hugeRegion, true},
      {"halftone grid of 0xFFFFFFFF by 0xFFFFFFFF", hugeGrid, true},
      {"2^32 patterns of 255 by 255", hugePatterns, true},
  };
  for (const Case& c : cases) {
    Decoded d = DecodeStream(c.stream);
    EXPECT_EQ(d.page() != nullptr, c.page) << c.what;
    if (d.page()) {
      EXPECT_EQ(BlackPixels(d.page()), 0) << c.what;
    }
  }
}

TEST(Jbig2BadInput, LengthsAndCountsInHeaders) {
  // A data length of 0xFFFFFFFF on an immediate generic region: its data
  // runs to the end sequence 0xFFAC and a row count (T.88 7.2.7), here 2 of
  // the 0xFFFFFFFF rows in its region information; the next segment follows.
  Bytes unknown = PageSegment(8, 5);
  Bytes region = GenericRegionData(kMark, 0, 0);
  for (int k = 4; k < 8; ++k) region[size_t(k)] = 0xFF;
  Append(&unknown, SegmentHeader(1, 38, {}, 1, 0xFFFFFFFF));
  Append(&unknown, region);  // ends with 0xFF 0xAC
  PutU32(&unknown, 2);
  Append(&unknown, Segment(2, 38, {}, GenericRegionData(kMark, 3, 2)));
  Decoded d = DecodeStream(unknown);
  ASSERT_NE(d.page(), nullptr);
  EXPECT_EQ(d.picture(), (Picture{"##..#...", ".##.#...", "...##..#", "....##.#", ".....###"}));
  // Without its end sequence nothing after it is read; other segments of
  // unknown length end the reading too.
  Bytes endless = PageSegment(8, 4);
  Append(&endless, SegmentHeader(1, 38, {}, 1, 0xFFFFFFFF));
  Append(&endless, Bytes(region.begin(), region.end() - 2));
  Decoded e = DecodeStream(endless);
  ASSERT_NE(e.page(), nullptr);
  EXPECT_EQ(BlackPixels(e.page()), 0);
  Bytes other = PageSegment(8, 4);
  Append(&other, SegmentHeader(1, 36, {}, 1, 0xFFFFFFFF));
  Append(&other, GenericRegionData(kMark, 0, 0));
  Append(&other, Segment(2, 38, {}, GenericRegionData(kMark, 3, 1)));
  EXPECT_EQ(BlackPixels(DecodeStream(other).page()), 0);

  // Referred-to counts near 2^29 over a few bytes: the header runs out.
  Bytes manyRefs = PageSegment(8, 4);
  Bytes header;
  PutU32(&header, 1);
  header.push_back(38);
  PutU32(&header, 0xFFFFFFFF);  // long form, count 0x1FFFFFFF
  for (int k = 0; k < 100; ++k) header.push_back(0);
  Append(&manyRefs, header);
  Decoded r = DecodeStream(manyRefs);
  ASSERT_NE(r.page(), nullptr);

  // References to segments that do not exist, or of the wrong kind.
  Bytes wrong = PageSegment(8, 4);
  Append(&wrong, Segment(1, 36, {}, GenericRegionData(kMark, 0, 0)));
  Append(&wrong, Segment(2, 6, {1, 99}, TextRegionArith(8, 4, 1, {{{0, 0, 0}}}, {3})));
  Append(&wrong, Segment(3, 22, {1}, HalftoneArith(8, 4, {{1}}, 1, 0, 0, 256, 0, false, 2, 2)));
  Append(&wrong, Segment(4, 42, {99}, RegionInfo(5, 3, 0, 0)));
  EXPECT_EQ(BlackPixels(DecodeStream(wrong).page()), 0);
}

TEST(Jbig2BadInput, CountsOfBillionsOverAFewBytes) {
  auto start = std::chrono::steady_clock::now();
  // A symbol dictionary announcing 0xFFFFFFFF new symbols, arithmetic coded,
  // with eight bytes of data.
  Bytes dict;
  PutU16(&dict, 0);
  for (int8_t a : {3, -1, -3, -1, 2, -2, -2, -2}) dict.push_back(uint8_t(a));
  PutU32(&dict, 0xFFFFFFFF);
  PutU32(&dict, 0xFFFFFFFF);
  for (int k = 0; k < 8; ++k) dict.push_back(uint8_t(0x35 * k));
  Decoded d = DecodeStream(Segment(1, 0, {}, dict));
  const PdfJbig2Segment* s = d.decoder->PageSegments().Find(1);
  if (s) {
    EXPECT_LE(static_cast<const PdfJbig2SymbolDictionary*>(s)->count, kJbig2MaxSymbols);
  }

  // A text region of 0xFFFFFFFF instances over a few bytes.
  Bytes page = PageSegment(64, 64);
  Append(&page, Segment(1, 0, {}, SymbolDictionaryArith({{kMark}})));
  Bytes text = RegionInfo(64, 64, 0, 0);
  PutU16(&text, 1 << 4);
  PutU32(&text, 0xFFFFFFFF);
  for (int k = 0; k < 6; ++k) text.push_back(uint8_t(0x11 * k));
  Append(&page, Segment(2, 6, {1}, text));
  EXPECT_NE(DecodeStream(page).page(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(Jbig2BadInput, SymbolNumbersAndExportRunsBeyondTheSymbols) {
  // Three symbols (code length 2); the second instance names symbol 3.
  Bytes page = PageSegment(16, 3);
  Append(&page, Segment(1, 0, {}, SymbolDictionaryArith({{kMark, kMark, kMark}})));
  Append(&page, Segment(2, 6, {1}, TextRegionArith(16, 3, 3, {{{0, 0, 0}, {3, 0, 6}, {0, 0, 11}}}, {5, 5, 5, 5})));
  Decoded d = DecodeStream(page);
  EXPECT_EQ(d.picture(), (Picture{"##..#...........", ".##.#...........", "..###..........."}));

  // Export runs of 1 (not exported) and 1000 (exported) over two symbols.
  Bytes dict;
  PutU16(&dict, 0);
  for (int8_t a : {3, -1, -3, -1, 2, -2, -2, -2}) dict.push_back(uint8_t(a));
  PutU32(&dict, 2);
  PutU32(&dict, 2);
  MqEncoder enc;
  EncoderContexts generic(16);
  IntegerContexts ic;
  enc.EncodeInt(&ic.ints[IADH], 1);
  for (int i = 0; i < 2; ++i) {
    enc.EncodeInt(&ic.ints[IADW], i == 0 ? 1 : 0);
    EncodeGeneric(&enc, &generic, Picture{"#"}, GenericOptions{});
  }
  enc.EncodeInt(&ic.ints[IADW], 0, true);
  enc.EncodeInt(&ic.ints[IAEX], 1);
  enc.EncodeInt(&ic.ints[IAEX], 1000);
  Append(&dict, enc.Finish());
  Decoded e = DecodeStream(Segment(1, 0, {}, dict));
  auto* exported = static_cast<const PdfJbig2SymbolDictionary*>(e.decoder->PageSegments().Find(1));
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported->count, 1u);
}

TEST(Jbig2BadInput, HuffmanTablesThatAreMissingOrBroken) {
  // A Huffman dictionary whose flags ask for a user height table with no
  // code table referred to: dropped.
  Bytes dict;
  PutU16(&dict, 1 | (3 << 2));
  PutU32(&dict, 1);
  PutU32(&dict, 1);
  dict.push_back(0x80);
  Decoded d = DecodeStream(Segment(1, 0, {}, dict));
  EXPECT_EQ(d.decoder->PageSegments().Count(), 0u);

  // A Huffman text region whose symbol-code lengths start with a repeat of
  // the previous length (there is none): dropped, nothing drawn.
  Bytes page = PageSegment(8, 3);
  Append(&page, Segment(1, 0, {}, SymbolDictionaryArith({{kMark}})));
  Bytes text = RegionInfo(8, 3, 0, 0);
  PutU16(&text, 1 | (1 << 4));
  PutU16(&text, 0);
  PutU32(&text, 1);
  BitWriter w;
  for (int code = 0; code < 35; ++code) w.Put(code == 32 ? 1 : 0, 4);
  w.Put("0" "00");  // run code 32 at the first symbol
  Append(&text, w.bytes());
  Append(&page, Segment(2, 6, {1}, text));
  EXPECT_EQ(BlackPixels(DecodeStream(page).page()), 0);
}

TEST(Jbig2BadInput, GrayValuesBeyondThePatternsPlaceNothing) {
  // Three patterns: values take 2 bits, and the value 3 names no pattern.
  std::vector<Picture> three(kShades.begin(), kShades.begin() + 3);
  Bytes page = PageSegment(6, 2);
  Append(&page, Segment(1, 16, {}, PatternDictionaryArith(three)));
  Append(&page, Segment(2, 22, {1}, HalftoneArith(6, 2, {{2, 3, 1}}, 2, 0, 0, 2 << 8, 0, false, 2, 2)));
  EXPECT_EQ(DecodeStream(page).picture(), (Picture{"##..#.", "#....."}));
}

TEST(Jbig2BadInput, RefusedPageStaysEmpty) {
  // A page of 2^28 pixels and one beyond: the first is made, the second not.
  Decoded ok = DecodeStream(PageSegment(1 << 14, 1 << 14));
  ASSERT_NE(ok.page(), nullptr);
  EXPECT_EQ(ok.page()->height, 1 << 14);
  EXPECT_EQ(DecodeStream(PageSegment((1 << 14) + 1, 1 << 14)).page(), nullptr);
}
