// Refinement and aggregation inside symbol dictionaries and text regions,
// and statistics that one dictionary keeps for the next.
#include <gtest/gtest.h>

#include "jbig2_segment_builders.h"
#include "jbig2_test_support.h"
#include "pdf/core/jbig2/jbig2_symbols.h"

using namespace jbig2_test;

namespace {

const Picture kA = {".#.", "#.#", "###"};

const PdfJbig2SymbolDictionary* DictionaryOf(const Decoded& d, uint32_t number) {
  const PdfJbig2Segment* s = d.decoder->PageSegments().Find(number);
  if (!s || s->Kind() != Jbig2SegmentKind::kSymbolDictionary) return nullptr;
  return static_cast<const PdfJbig2SymbolDictionary*>(s);
}

}  // namespace

TEST(Jbig2Refine, DictionaryRefinesOneSymbolAndAggregatesTwo) {
  // Dictionary 2 refers to dictionary 1 (symbol A). Its first new symbol is
  // A refined (one instance), its second an aggregate of A and the first new
  // symbol side by side (two instances, neither refined).
  Bytes s = Segment(1, 0, {}, SymbolDictionaryArith({{kA}}));
  const Picture refinedA = {"##.", "#.#", "###"};
  const Picture aggregate = {".#.##.", "#.##.#", "######"};
  Bytes data;
  PutU16(&data, 2);  // arithmetic, refinement/aggregate, templates 0 and 0
  for (int8_t a : {3, -1, -3, -1, 2, -2, -2, -2}) data.push_back(uint8_t(a));
  for (int8_t a : {-1, -1, -1, -1}) data.push_back(uint8_t(a));
  PutU32(&data, 3);
  PutU32(&data, 2);
  const int codeLength = 2;  // 1 input + 2 new symbols
  MqEncoder enc;
  IntegerContexts ic(codeLength);
  EncoderContexts refinement(13);
  RefinementOptions ro;  // template 0, nominal adaptive pixels
  enc.EncodeInt(&ic.ints[IADH], 3);
  // Symbol 1: A refined, width 3.
  enc.EncodeInt(&ic.ints[IADW], 3);
  enc.EncodeInt(&ic.ints[IAAI], 1);
  enc.EncodeIaid(&ic.iaid, codeLength, 0);
  enc.EncodeInt(&ic.ints[IARDX], 0);
  enc.EncodeInt(&ic.ints[IARDY], 0);
  EncodeRefinement(&enc, &refinement, refinedA, kA, ro);
  // Symbol 2: width 6, two instances in one strip (top-left corner).
  enc.EncodeInt(&ic.ints[IADW], 3);
  enc.EncodeInt(&ic.ints[IAAI], 2);
  enc.EncodeInt(&ic.ints[IADT], 0);  // STRIPT 0
  enc.EncodeInt(&ic.ints[IADT], 0);
  enc.EncodeInt(&ic.ints[IAFS], 0);  // first S 0
  enc.EncodeIaid(&ic.iaid, codeLength, 0);
  enc.EncodeInt(&ic.ints[IARI], 0);
  enc.EncodeInt(&ic.ints[IADS], 1);  // S = 0 + 2 + 1 = 3
  enc.EncodeIaid(&ic.iaid, codeLength, 1);
  enc.EncodeInt(&ic.ints[IARI], 0);
  enc.EncodeInt(&ic.ints[IADS], 0, true);
  enc.EncodeInt(&ic.ints[IADW], 0, true);
  enc.EncodeInt(&ic.ints[IAEX], 0);
  enc.EncodeInt(&ic.ints[IAEX], 3);
  Append(&data, enc.Finish());
  Append(&s, Segment(2, 0, {1}, data));
  Decoded d = DecodeStream(s);
  const PdfJbig2SymbolDictionary* dict = DictionaryOf(d, 2);
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->count, 3u);
  EXPECT_EQ(BitmapPicture(*dict->symbols[0]), kA);
  EXPECT_EQ(BitmapPicture(*dict->symbols[1]), refinedA);
  EXPECT_EQ(BitmapPicture(*dict->symbols[2]), aggregate);
}

TEST(Jbig2Refine, TextRegionRefinesInstancesWithHalfTheSizeChangeAsOffset) {
  // Instance 1: A refined to 5 x 3 (RDW 2: reference offset 1 + RDX 0);
  // instance 2: A refined to 2 x 3 (RDW -1: offset (-1 >> 1) = -1).
  const Picture wide = {"..#..", ".#.#.", ".###."};
  const Picture narrow = {"#.", ".#"};
  Bytes s = PageSegment(12, 3);
  Append(&s, Segment(1, 0, {}, SymbolDictionaryArith({{kA}})));
  Bytes text = RegionInfo(12, 3, 0, 0);
  PutU16(&text, 2 | (1 << 4) | (1 << 15));  // refinement, top-left, refinement template 1
  PutU32(&text, 2);
  MqEncoder enc;
  IntegerContexts ic(0);
  EncoderContexts refinement(10);
  enc.EncodeInt(&ic.ints[IADT], 0);
  enc.EncodeInt(&ic.ints[IADT], 0);
  enc.EncodeInt(&ic.ints[IAFS], 0);
  struct Refined {
    int rdw, rdh;
    const Picture* target;
  } instances[] = {{2, 0, &wide}, {-1, -1, &narrow}};
  for (int k = 0; k < 2; ++k) {
    if (k == 1) enc.EncodeInt(&ic.ints[IADS], 2);  // S = 4 + 2 = 6
    enc.EncodeInt(&ic.ints[IARI], 1);
    enc.EncodeInt(&ic.ints[IARDW], instances[k].rdw);
    enc.EncodeInt(&ic.ints[IARDH], instances[k].rdh);
    enc.EncodeInt(&ic.ints[IARDX], 0);
    enc.EncodeInt(&ic.ints[IARDY], 0);
    RefinementOptions ro;
    ro.templ = 1;
    ro.dx = instances[k].rdw >> 1;
    ro.dy = instances[k].rdh >> 1;
    EncodeRefinement(&enc, &refinement, *instances[k].target, kA, ro);
  }
  enc.EncodeInt(&ic.ints[IADS], 0, true);
  Append(&text, enc.Finish());
  Append(&s, Segment(2, 6, {1}, text));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{"..#...#.....", ".#.#...#....", ".###........"}));
}

TEST(Jbig2Refine, RetainedStatisticsCarryOverToTheNextDictionary) {
  // Dictionary 1 keeps its generic statistics; dictionary 2 asks for them
  // and was coded with the encoder's contexts as dictionary 1 left them.
  const Picture b = {"#.#.", ".#.#", "#.#."};
  MqEncoder first;
  EncoderContexts generic(16);
  Bytes d1;
  PutU16(&d1, 0x200);
  for (int8_t a : {3, -1, -3, -1, 2, -2, -2, -2}) d1.push_back(uint8_t(a));
  PutU32(&d1, 1);
  PutU32(&d1, 1);
  {
    IntegerContexts ic;
    first.EncodeInt(&ic.ints[IADH], 3);
    first.EncodeInt(&ic.ints[IADW], 3);
    EncodeGeneric(&first, &generic, kA, GenericOptions{});
    first.EncodeInt(&ic.ints[IADW], 0, true);
    first.EncodeInt(&ic.ints[IAEX], 0);
    first.EncodeInt(&ic.ints[IAEX], 1);
    Append(&d1, first.Finish());
  }
  Bytes d2;
  PutU16(&d2, 0x100);
  for (int8_t a : {3, -1, -3, -1, 2, -2, -2, -2}) d2.push_back(uint8_t(a));
  PutU32(&d2, 1);
  PutU32(&d2, 1);
  {
    MqEncoder second;
    IntegerContexts ic(1);
    second.EncodeInt(&ic.ints[IADH], 3);
    second.EncodeInt(&ic.ints[IADW], 4);
    EncodeGeneric(&second, &generic, b, GenericOptions{});  // contexts as dictionary 1 left them
    second.EncodeInt(&ic.ints[IADW], 0, true);
    second.EncodeInt(&ic.ints[IAEX], 1);
    second.EncodeInt(&ic.ints[IAEX], 1);
    Append(&d2, second.Finish());
  }
  Bytes s = Segment(1, 0, {}, d1);
  Append(&s, Segment(2, 0, {1}, d2));
  Decoded d = DecodeStream(s);
  const PdfJbig2SymbolDictionary* dict = DictionaryOf(d, 2);
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->count, 1u);
  EXPECT_EQ(BitmapPicture(*dict->symbols[0]), b);
  ASSERT_NE(DictionaryOf(d, 1), nullptr);
  EXPECT_NE(DictionaryOf(d, 1)->genericStats, nullptr);
}

TEST(Jbig2Refine, MmrGenericRegionSegment) {
  // Row 0: white 2, black 3 (then V0 to the end); row 1 a copy (V0 V0 V0).
  BitWriter w;
  w.Put("001" "0111" "10");
  w.Put("1");
  w.Put("1" "1" "1");
  Bytes data = RegionInfo(8, 2, 1, 1);
  data.push_back(1);  // MMR
  Append(&data, w.bytes());
  Bytes s = PageSegment(10, 4);
  Append(&s, Segment(1, 38, {}, data));
  Append(&s, Segment(2, 38, {}, GenericRegionData({"#"}, 9, 3)));  // read after the MMR data
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{"..........", "...###....", "...###....", ".........#"}));
}

TEST(Jbig2Refine, HuffmanTextRegionGoesOnAfterTheRefinementBlock) {
  // The refined instance's arithmetic data is followed by two spare bytes
  // inside its RSIZE; the next instance's codes come after them.
  const Picture refinedA = {"##.", "#.#", "###"};
  MqEncoder enc;
  EncoderContexts refinement(10);
  RefinementOptions ro;
  ro.templ = 1;
  EncodeRefinement(&enc, &refinement, refinedA, kA, ro);
  Bytes block = enc.Finish();
  block.push_back(0x00);
  block.push_back(0x00);

  BitWriter w;
  for (int code = 0; code < 35; ++code) w.Put(code == 1 ? 1 : 0, 4);
  w.Put("0");  // one symbol, code length 1
  w.Align();
  PutCode(&w, 11, 1);  // STRIPT -1
  PutCode(&w, 11, 1);  // STRIPT 0
  PutCode(&w, 6, 0);   // first S 0
  w.Put("0");          // symbol 0
  w.Put("1");          // refined
  for (int k = 0; k < 4; ++k) PutCode(&w, 14, 0);
  PutCode(&w, 1, int64_t(block.size()));
  w.Align();
  Bytes tail = w.bytes();
  Append(&tail, block);
  BitWriter rest;
  PutCode(&rest, 8, 1);  // S = 2 + 1 = 3
  rest.Put("0");         // symbol 0
  rest.Put("0");         // not refined
  PutCode(&rest, 8, 0, true);
  Append(&tail, rest.bytes());

  Bytes text = RegionInfo(8, 3, 0, 0);
  PutU16(&text, 1 | 2 | (1 << 4) | (1 << 15));  // Huffman, refinement, top-left, refinement template 1
  PutU16(&text, 0);
  PutU32(&text, 2);
  Append(&text, tail);
  Bytes s = PageSegment(8, 3);
  Append(&s, Segment(1, 0, {}, SymbolDictionaryArith({{kA}})));
  Append(&s, Segment(2, 6, {1}, text));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{"##..#...", "#.##.#..", "######.."}));
}

namespace {

// MMR rows written with horizontal mode only, from run codes typed in from
// T.4 for runs of 0 to 8.
const char* const kWhiteRun[] = {"00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111", "10011"};
const char* const kBlackRun[] = {"0000110111", "010", "11", "10", "011", "0011", "0010", "00011", "000101"};

void MmrRows(BitWriter* w, const Picture& p) {
  for (const std::string& row : p) {
    size_t a0 = 0;
    while (a0 < row.size()) {
      size_t white = 0, black = 0;
      while (a0 + white < row.size() && row[a0 + white] == '.') ++white;
      while (a0 + white + black < row.size() && row[a0 + white + black] == '#') ++black;
      w->Put("001");
      w->Put(kWhiteRun[white]);
      w->Put(kBlackRun[black]);
      a0 += white + black;
    }
  }
}

}  // namespace

TEST(Jbig2Refine, MmrPatternDictionaryAndMmrHalftonePlanes) {
  // Pattern dictionary: four 2 x 2 patterns in one MMR-coded collective
  // bitmap; halftone: two MMR gray-coded planes, each starting on a byte,
  // the first ended by an end-of-block code, the second not.
  const std::vector<Picture> shades = {{"..", ".."}, {"#.", ".."}, {"##", "#."}, {"##", "##"}};
  Picture collective = {"", ""};
  for (const Picture& p : shades)
    for (int y = 0; y < 2; ++y) collective[size_t(y)] += p[size_t(y)];
  Bytes dict = {1, 2, 2};
  PutU32(&dict, 3);
  BitWriter pw;
  MmrRows(&pw, collective);
  Append(&dict, pw.bytes());

  const std::vector<std::vector<uint32_t>> gray = {{3, 1, 2}, {0, 2, 3}};
  Bytes halftone = RegionInfo(6, 4, 0, 0);
  halftone.push_back(1);  // MMR
  PutU32(&halftone, 3);
  PutU32(&halftone, 2);
  PutU32(&halftone, 0);
  PutU32(&halftone, 0);
  PutU16(&halftone, 2 << 8);
  PutU16(&halftone, 0);
  BitWriter hw;
  for (int plane = 1; plane >= 0; --plane) {
    Picture bits(2, std::string(3, '.'));
    for (int m = 0; m < 2; ++m)
      for (int n = 0; n < 3; ++n) {
        uint32_t v = gray[size_t(m)][size_t(n)], g = v ^ (v >> 1);
        if ((g >> plane) & 1) bits[size_t(m)][size_t(n)] = '#';
      }
    MmrRows(&hw, bits);
    if (plane == 1) hw.Put("000000000001" "000000000001");
    hw.Align();
  }
  Append(&halftone, hw.bytes());

  Bytes s = PageSegment(6, 4);
  Append(&s, Segment(1, 16, {}, dict));
  Append(&s, Segment(2, 22, {1}, halftone));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), (Picture{"###.##", "##..#.", "..####", "..#.##"}));
}

TEST(Jbig2Refine, HuffmanDictionaryWithMmrCollectiveBitmap) {
  // Two height classes; the first's collective bitmap is MMR-coded (its
  // size in bytes given), the second's is stored uncompressed.
  const Picture collective = {"#.##.", ".##.#"};
  BitWriter mmr;
  MmrRows(&mmr, collective);
  Bytes mmrBytes = mmr.bytes();
  Bytes data;
  PutU16(&data, 1 | (1 << 4));  // Huffman; width differences with B.3
  PutU32(&data, 3);
  PutU32(&data, 3);
  BitWriter w;
  PutCode(&w, 4, 2);  // height 2
  PutCode(&w, 3, 2);  // width 2
  PutCode(&w, 3, 1);  // width 3
  PutCode(&w, 3, 0, true);
  PutCode(&w, 1, int64_t(mmrBytes.size()));
  w.Align();
  Bytes bits = w.bytes();
  Append(&bits, mmrBytes);
  BitWriter second;
  PutCode(&second, 4, 1);  // height 3
  PutCode(&second, 3, 1);  // width 1
  PutCode(&second, 3, 0, true);
  PutCode(&second, 1, 0);  // uncompressed: 3 rows of 1 byte
  second.Align();
  second.Put(0x80, 8);
  second.Put(0x00, 8);
  second.Put(0x80, 8);
  PutCode(&second, 1, 0);  // export all three
  PutCode(&second, 1, 3);
  Append(&bits, second.bytes());
  Append(&data, bits);
  Decoded d = DecodeStream(Segment(1, 0, {}, data));
  const PdfJbig2SymbolDictionary* dict = DictionaryOf(d, 1);
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->count, 3u);
  EXPECT_EQ(BitmapPicture(*dict->symbols[0]), (Picture{"#.", ".#"}));
  EXPECT_EQ(BitmapPicture(*dict->symbols[1]), (Picture{"##.", "#.#"}));
  EXPECT_EQ(BitmapPicture(*dict->symbols[2]), (Picture{"#", ".", "#"}));
}

TEST(Jbig2Refine, MmrRowsWithManyChangesAndAWidthTheDataDoesNotFill) {
  // 1,200 changes in each of two rows (the changing-element lines grow to
  // hold them); the region claims 2^27 pixels of width, and the rows end
  // where the data runs out.
  Picture rows(2, std::string());
  for (int k = 0; k < 600; ++k) {
    rows[0] += ".#";
    rows[1] += "#.";
  }
  BitWriter w;
  MmrRows(&w, rows);
  Bytes bits = w.bytes();
  Bytes data = RegionInfo(1200, 2, 0, 0);
  data.push_back(1);
  Append(&data, bits);
  Bytes s = PageSegment(1200, 2);
  Append(&s, Segment(1, 38, {}, data));
  Decoded d = DecodeStream(s);
  EXPECT_EQ(d.picture(), rows);

  Bytes wide = RegionInfo(1u << 27, 1, 0, 0);
  wide.push_back(1);
  Append(&wide, bits);
  Bytes t = PageSegment(1200, 2);
  Append(&t, Segment(1, 38, {}, wide));
  Decoded e = DecodeStream(t);
  ASSERT_NE(e.page(), nullptr);
  EXPECT_EQ(e.picture()[0].substr(0, 12), ".#.#.#.#.#.#");
}
