// The JBIG2 coding primitives: MQ decoder, integer and IAID procedures,
// Huffman tables and code-table segments, MMR codes.
#include <gtest/gtest.h>

#include <random>

#include "jbig2_test_support.h"
#include "pdf/core/jbig2/jbig2_arith.h"
#include "pdf/core/jbig2/jbig2_coders.h"
#include "pdf/core/jbig2/jbig2_huffman.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/jbig2/jbig2_mmr.h"

using namespace jbig2_test;

namespace {

struct ArithFixture {
  explicit ArithFixture(const Bytes& data) : bytes(data), input(bytes.data(), uint32_t(bytes.size())) {
    decoder.SetInput(&input);
    decoder.Start();
  }
  Bytes bytes;
  Jbig2MemoryInput input;
  PdfJbig2ArithDecoder decoder;
};

}  // namespace

TEST(Jbig2Arith, DecodesWhatTheStandardEncoderWrote) {
  // Skewed and balanced decisions in a few contexts, so that the states move
  // through the table, exchange and switch.
  std::mt19937 random(7);
  std::vector<std::pair<uint32_t, int>> decisions;
  for (int i = 0; i < 20000; ++i) {
    uint32_t cx = random() % 4;
    int bit = cx == 0 ? (random() % 50 == 0) : cx == 1 ? int(random() % 2) : cx == 2 ? (random() % 7 != 0) : (i / 300) % 2;
    decisions.push_back({cx, bit});
  }
  MqEncoder enc;
  EncoderContexts ecx(2);
  for (auto [cx, bit] : decisions) enc.Encode(&ecx, cx, bit);
  ArithFixture f(enc.Finish());
  PdfJbig2ContextStates stats;
  ASSERT_TRUE(stats.Reset(2));
  int wrong = 0;
  for (auto [cx, bit] : decisions) wrong += f.decoder.DecodeBit(&stats, cx) != bit;
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(f.input.Starved());
}

TEST(Jbig2Arith, AMarkerStopsTheInputAndDecodingGoesOnFromOneBits) {
  // The marker's bytes are left in the input; the decoder runs on past it.
  Bytes data = {0xFF, 0xAC, 0x12, 0x34};
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  PdfJbig2ArithDecoder decoder;
  decoder.SetInput(&input);
  decoder.Start();
  PdfJbig2ContextStates stats;
  ASSERT_TRUE(stats.Reset(1));
  for (int i = 0; i < 100000; ++i) decoder.DecodeBit(&stats, 0);
  // Only the marker's two bytes were fetched.
  EXPECT_EQ(input.ReadByte(), 0x12);
  // The same decisions over the end of the data: 1 bits both ways.
  Bytes empty;
  Jbig2MemoryInput none(empty.data(), 0);
  PdfJbig2ArithDecoder other;
  other.SetInput(&none);
  other.Start();
  PdfJbig2ContextStates stats2;
  ASSERT_TRUE(stats2.Reset(1));
  ASSERT_TRUE(stats.Reset(1));
  Jbig2MemoryInput again(data.data(), uint32_t(data.size()));
  decoder.SetInput(&again);
  decoder.Start();
  for (int i = 0; i < 300; ++i) ASSERT_EQ(decoder.DecodeBit(&stats, 0), other.DecodeBit(&stats2, 0)) << i;
}

TEST(Jbig2Arith, IntegersAndOutOfBandRoundTrip) {
  const int64_t values[] = {0, 1, 3, -3, 4, 19, 20, 83, 84, 339, 340, 4435, 4436, -4436, 100000, -2000000000, 2147483647};
  MqEncoder enc;
  EncoderContexts ecx(9);
  for (int64_t v : values) enc.EncodeInt(&ecx, v);
  enc.EncodeInt(&ecx, 0, true);
  ArithFixture f(enc.Finish());
  PdfJbig2ContextStates stats;
  ASSERT_TRUE(stats.Reset(kJbig2IntegerContextBits));
  for (int64_t v : values) {
    int32_t got = -1;
    ASSERT_TRUE(f.decoder.DecodeInt(&stats, &got)) << v;
    EXPECT_EQ(got, v);
  }
  int32_t got = 77;
  EXPECT_FALSE(f.decoder.DecodeInt(&stats, &got));
  EXPECT_EQ(got, 77);
}

TEST(Jbig2Arith, IntegerBitsAsTheStandardLaysThemOut) {
  // The decisions S, prefix, value bits written one by one in the contexts
  // the procedure walks: 0 0 1 1 is 3, 1 0 1 1 is -3, 1 0 0 0 is out-of-band.
  struct Case {
    int bits[4];
    bool ok;
    int32_t value;
  } cases[] = {{{0, 0, 1, 1}, true, 3}, {{1, 0, 1, 1}, true, -3}, {{1, 0, 0, 0}, false, 0}};
  for (const Case& c : cases) {
    MqEncoder enc;
    EncoderContexts ecx(9);
    uint32_t prev = 1;
    for (int d : c.bits) {
      enc.Encode(&ecx, prev, d);
      prev = prev << 1 | uint32_t(d);
    }
    ArithFixture f(enc.Finish());
    PdfJbig2ContextStates stats;
    ASSERT_TRUE(stats.Reset(9));
    int32_t v = 0;
    EXPECT_EQ(f.decoder.DecodeInt(&stats, &v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(Jbig2Arith, SymbolNumbersOfTheirCodeLength) {
  MqEncoder enc;
  EncoderContexts ecx(6);
  const uint32_t ids[] = {0, 31, 17, 5, 31};
  for (uint32_t id : ids) enc.EncodeIaid(&ecx, 5, id);
  ArithFixture f(enc.Finish());
  PdfJbig2ContextStates stats;
  ASSERT_TRUE(stats.Reset(6));
  for (uint32_t id : ids) EXPECT_EQ(f.decoder.DecodeIaid(&stats, 5), id);
}

namespace {

struct HuffmanFixture {
  explicit HuffmanFixture(const Bytes& data) : bytes(data), input(bytes.data(), uint32_t(bytes.size())) {
    decoder.SetInput(&input);
  }
  Bytes bytes;
  Jbig2MemoryInput input;
  PdfJbig2HuffmanDecoder decoder;
};

// Writes value with table n by its line (prefix, then range bits).
bool EncodeWithTable(BitWriter* w, const PdfJbig2HuffmanTable& t, int64_t value, bool oob = false) {
  for (const PdfJbig2HuffmanLine* l = t.lines; l->rangeLength != kJbig2RangeEnd; ++l) {
    if (oob) {
      if (l->rangeLength == kJbig2RangeOutOfBand) {
        w->Put(l->prefix, l->prefixLength);
        return true;
      }
      continue;
    }
    if (l->rangeLength == kJbig2RangeOutOfBand) continue;
    if (l->rangeLength == kJbig2RangeLower) {
      if (value <= l->value) {
        w->Put(l->prefix, l->prefixLength);
        w->Put(uint32_t(l->value - value), 32);
        return true;
      }
      continue;
    }
    int64_t span = int64_t(1) << l->rangeLength;
    if (l->rangeLength == 32 ? value >= l->value : (value >= l->value && value < l->value + span)) {
      w->Put(l->prefix, l->prefixLength);
      w->Put(uint32_t(value - l->value), l->rangeLength);
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(Jbig2Huffman, TableOneExamples) {
  BitWriter w;
  w.Put("00011");
  w.Put("1000000000");
  HuffmanFixture f(w.bytes());
  int32_t v = 0;
  ASSERT_TRUE(f.decoder.Decode(Jbig2StandardTable(1), &v));
  EXPECT_EQ(v, 3);
  ASSERT_TRUE(f.decoder.Decode(Jbig2StandardTable(1), &v));
  EXPECT_EQ(v, 16);
}

TEST(Jbig2Huffman, StandardTablesAreCompletePrefixCodes) {
  // Every standard table fills its code space exactly (Kraft sum 1), so a
  // mistyped prefix length shows here; each has its out-of-band line where
  // the standard has one.
  const bool hasOob[16] = {false, false, true, true, false, false, false, false, true, true, true,
                           false, false, false, false, false};
  for (int n = 1; n <= 15; ++n) {
    PdfJbig2HuffmanTable t = Jbig2StandardTable(n);
    ASSERT_NE(t.lines, nullptr);
    double sum = 0;
    bool oob = false;
    for (const PdfJbig2HuffmanLine* l = t.lines; l->rangeLength != kJbig2RangeEnd; ++l) {
      sum += 1.0 / double(uint64_t(1) << l->prefixLength);
      oob |= l->rangeLength == kJbig2RangeOutOfBand;
    }
    EXPECT_DOUBLE_EQ(sum, 1.0) << "table B." << n;
    EXPECT_EQ(oob, hasOob[n]) << "table B." << n;
  }
}

TEST(Jbig2Huffman, StandardTablesRoundTripAcrossTheirRanges) {
  for (int n = 1; n <= 15; ++n) {
    PdfJbig2HuffmanTable t = Jbig2StandardTable(n);
    std::vector<int64_t> values;
    for (int64_t v = -3000; v <= 5000; v += 7) values.push_back(v);
    values.push_back(2000000000);
    values.push_back(-2000000000);
    BitWriter w;
    std::vector<int64_t> written;
    for (int64_t v : values)
      if (EncodeWithTable(&w, t, v)) written.push_back(v);
    bool oob = EncodeWithTable(&w, t, 0, true);
    HuffmanFixture f(w.bytes());
    for (int64_t v : written) {
      int32_t got;
      ASSERT_TRUE(f.decoder.Decode(t, &got)) << "B." << n << " " << v;
      ASSERT_EQ(got, v) << "B." << n;
    }
    if (oob) {
      int32_t got;
      bool isOob = false;
      EXPECT_FALSE(f.decoder.Decode(t, &got, &isOob));
      EXPECT_TRUE(isOob);
    }
  }
}

TEST(Jbig2Huffman, StandardTableValuesAtChosenPrefixes) {
  // A few codes written out by hand from the standard's tables.
  struct Case {
    int table;
    const char* bits;
    int32_t value;
  } cases[] = {
      {2, "0", 0},           {2, "1110" "101", 8},     {3, "11111110" "00000000", -256},
      {4, "10", 2},          {5, "1110" "000", 4},     {6, "00" "0000101", 5},
      {8, "00" "1", 1},      {8, "100" "0010", 6},     {11, "0", 1},
      {11, "10" "1", 3},     {14, "0", 0},             {14, "100", -2},
      {15, "0", 0},          {15, "100", -1},          {13, "100", 2},
  };
  for (const Case& c : cases) {
    BitWriter w;
    w.Put(c.bits);
    HuffmanFixture f(w.bytes());
    int32_t v = 12345;
    ASSERT_TRUE(f.decoder.Decode(Jbig2StandardTable(c.table), &v)) << c.table << " " << c.bits;
    EXPECT_EQ(v, c.value) << "B." << c.table << " " << c.bits;
  }
}

TEST(Jbig2Huffman, CodeTableSegmentLinesAndRanges) {
  // lowest 0, highest 4, prefix size 2, range size 1: lines for 0-1 and 2-3,
  // then the lower range line (below 0) and the upper range line (4 up).
  Bytes data = {uint8_t((1 << 1) | (0 << 4))};  // prefix size 2, range size 1, no OOB
  PutU32(&data, 0);
  PutU32(&data, 4);
  BitWriter w;
  // line 0: prefix length 1, range 1; line 2: prefix length 2, range 1;
  // lower: prefix length 3; upper: prefix length 3.
  w.Put(1, 2);
  w.Put(1, 1);
  w.Put(2, 2);
  w.Put(1, 1);
  w.Put(3, 2);
  w.Put(3, 2);
  Append(&data, w.bytes());
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  PdfJbig2HuffmanDecoder huffman;
  huffman.SetInput(&input);
  PdfJbig2TableSegment* table = Jbig2ReadTableSegment(9, &input, &huffman);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->segmentNumber, 9u);
  // Codes: 0 -> "0", 2 -> "10", lower "110", upper "111".
  BitWriter codes;
  codes.Put("0" "1");
  codes.Put("10" "0");
  codes.Put("110");
  codes.Put(5, 32);
  codes.Put("111");
  codes.Put(6, 32);
  HuffmanFixture f(codes.bytes());
  int32_t v;
  ASSERT_TRUE(f.decoder.Decode(table->Table(), &v));
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(f.decoder.Decode(table->Table(), &v));
  EXPECT_EQ(v, 2);
  ASSERT_TRUE(f.decoder.Decode(table->Table(), &v));
  EXPECT_EQ(v, -1 - 5);
  ASSERT_TRUE(f.decoder.Decode(table->Table(), &v));
  EXPECT_EQ(v, 4 + 6);
  delete table;
}

TEST(Jbig2Huffman, BadCodeTableSegmentsAreRefused) {
  struct Case {
    const char* what;
    Bytes data;
  };
  auto header = [](int flags, int32_t lo, int32_t hi) {
    Bytes d = {uint8_t(flags)};
    PutU32(&d, uint32_t(lo));
    PutU32(&d, uint32_t(hi));
    return d;
  };
  Bytes overFull = header(0, 0, 4);  // prefix size 1, range size 1: lengths of 1 for all five lines
  overFull.push_back(0xFF);
  overFull.push_back(0xFF);
  Bytes wideRange = header(7 << 4, 0, 4);  // range size 8: a range length of 255
  wideRange.push_back(0x7F);
  wideRange.push_back(0xFF);
  Bytes endless = header(0, INT32_MIN, INT32_MAX);  // ranges of length 0 over 2^32 values, few bytes
  endless.push_back(0x55);
  Case cases[] = {{"cut in the header", Bytes{0x00, 0x00}},
                  {"over-full prefix code", overFull},
                  {"range length beyond 32", wideRange},
                  {"more lines than data", endless}};
  for (const Case& c : cases) {
    Jbig2MemoryInput input(c.data.data(), uint32_t(c.data.size()));
    PdfJbig2HuffmanDecoder huffman;
    huffman.SetInput(&input);
    EXPECT_EQ(Jbig2ReadTableSegment(1, &input, &huffman), nullptr) << c.what;
  }
}

TEST(Jbig2Mmr, RunCodesAndModeCodes) {
  BitWriter w;
  w.Put("1");             // vertical 0
  w.Put("0000011");       // right 3
  w.Put("0000010");       // left 3
  w.Put("001");           // horizontal
  w.Put("0001");          // pass
  w.Put("11011" "0111");  // white 64 + 2
  w.Put("0000001111" "11");  // black 64 + 2
  w.Put("00000001000" "00110101");  // white 1792 + 0
  w.Put("00000000");      // no mode code
  Bytes data = w.bytes();
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  PdfJbig2MmrDecoder mmr;
  mmr.SetInput(&input);
  mmr.Reset();
  EXPECT_EQ(mmr.DecodeMode(), kJbig2MmrVertical0);
  EXPECT_EQ(mmr.DecodeMode(), kJbig2MmrVerticalRight3);
  EXPECT_EQ(mmr.DecodeMode(), kJbig2MmrVerticalLeft3);
  EXPECT_EQ(mmr.DecodeMode(), kJbig2MmrHorizontal);
  EXPECT_EQ(mmr.DecodeMode(), kJbig2MmrPass);
  EXPECT_EQ(mmr.DecodeWhiteRun(), 66);
  EXPECT_EQ(mmr.DecodeBlackRun(), 66);
  EXPECT_EQ(mmr.DecodeWhiteRun(), 1792);
  EXPECT_EQ(mmr.DecodeMode(), kJbig2MmrNoMatch);
  // A run code that matches nothing takes one bit and is a run of 1.
  EXPECT_EQ(mmr.DecodeWhiteCode(), 1);
  EXPECT_EQ(mmr.BytesRead(), uint32_t(data.size()));
}
