/*
 * Checks the tables between character codes, glyph names and Unicode: ToUnicode maps parsed from
 * CMap text, the name table, and the maps that encode Unicode values as output bytes. Text is
 * parsed either directly or from members of a packed file that a test writes to disk and names in
 * its own PdfGlobalParams. Maps are counted by reference, so each one obtained is released once,
 * before the parameters that may cache it are destroyed. The usecmap test also swaps the global
 * g_PdfConfig and restores it.
 */
#include "pdf/core/pdf_to_unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/core/packed_test_support.h"
#include "pdf/core/pdf_config.h"

namespace {

// bits is the width of a source code: 8 expects two hex digits, 16 expects four. The result is
// null if the map cannot be built; otherwise the caller releases it.
PdfCharCodeToUnicode* Parse(const std::string& text, int32_t bits) {
  return PdfCharCodeToUnicodeParseMember(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), bits,
                                         nullptr);
}

// A code without an entry maps to 0 units and gives an empty vector.
std::vector<uint32_t> Units(const PdfCharCodeToUnicode* m, uint32_t code) {
  uint32_t out[kPdfToUnicodeMaxUnits];
  int32_t n = PdfCharCodeToUnicodeMap(m, code, out, kPdfToUnicodeMaxUnits);
  return std::vector<uint32_t>(out, out + n);
}

using U = std::vector<uint32_t>;

TEST(PdfToUnicodeTest, CharsAndRanges) {
  struct Case {
    const char* text;
    int32_t bits;
    uint32_t code;
    U want;
  };
  // In a range the distance from the first code is added to the last unit alone: <11> in <10> <11>
  // <00660066> gives 0x66, 0x67. With an array, each code takes the element at its own distance,
  // so 3 in a range from 1 takes the third.
  const Case cases[] = {
      {"1 beginbfchar <0041> <0061> endbfchar", 16, 0x41, {0x61}},
      {"1 beginbfchar <41> <0061> endbfchar", 16, 0x41, {}},  // wrong source length
      {"1 beginbfchar <01> <00660069> endbfchar", 8, 1, {0x66, 0x69}},
      {"1 beginbfrange <20> <22> <0041> endbfrange", 8, 0x21, {0x42}},
      {"1 beginbfrange <20> <22> <0041> endbfrange", 8, 0x22, {0x43}},
      {"1 beginbfrange <10> <11> <00660066> endbfrange", 8, 0x11, {0x66, 0x67}},
      {"1 beginbfrange <01> <03> [<0041> <0042> <0043>] endbfrange", 8, 3, {0x43}},
      {"1 beginbfrange <01> <03> [<0041> <0042> <0043>] endbfrange", 8, 1, {0x41}},
      // Nine units are cut to eight.
      {"1 beginbfchar <05> <000100020003000400050006000700080009> endbfchar", 8, 5, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"1 beginbfchar <05> <0041> endbfchar", 8, 300, {}},
      // Of two multi-unit entries of a code the first written counts.
      {"2 beginbfchar <09> <00430044> <05> <00410042> <05> <00450046> endbfchar", 8, 5, {0x41, 0x42}},
  };
  for (const Case& c : cases) {
    PdfCharCodeToUnicode* m = Parse(c.text, c.bits);
    ASSERT_NE(m, nullptr) << c.text;
    EXPECT_EQ(Units(m, c.code), c.want) << c.text;
    PdfCharCodeToUnicodeRelease(m);
  }
}

TEST(PdfToUnicodeTest, GrowthAndShortArrays) {
  PdfCharCodeToUnicode* m = Parse("1 beginbfchar <1234> <0041> endbfchar", 16);
  ASSERT_NE(m, nullptr);
  // The map grows in steps of 256 codes: 0x1234 needs a length of 0x1300.
  EXPECT_EQ(m->length, 0x1300u);
  EXPECT_EQ(Units(m, 0x1234), U{0x41});
  PdfCharCodeToUnicodeRelease(m);
  // An array shorter than its range ends at "]"; what follows is still read.
  m = Parse("1 beginbfrange <01> <05> [<0041>] endbfrange 1 beginbfchar <09> <0042> endbfchar", 8);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Units(m, 1), U{0x41});
  // The array gave code 1 alone; codes 2 to 5 stay unmapped.
  EXPECT_EQ(Units(m, 2), U{});
  EXPECT_EQ(Units(m, 9), U{0x42});
  PdfCharCodeToUnicodeRelease(m);
}

TEST(PdfToUnicodeTest, HugeCodesDoNotSizeTheMap) {
  // 32-bit codes, a range over the whole 32-bit space and one of multi-unit
  // entries: nothing past 16 bits is stored and memory stays small.
  PdfCharCodeToUnicode* m = Parse(
      "beginbfchar <FFFFFFF0> <0041> <00000041> <0042> endbfchar "
      "beginbfrange <00000000> <FFFFFFFF> <0043> endbfrange "
      "beginbfrange <0000> <FFFF> <004100420043> endbfrange "
      "beginbfrange <0000> <FFFF> <004100420043> endbfrange "
      "beginbfrange <0000> <FFFF> <004100420043> endbfrange "
      "beginbfrange <0000> <FFFF> <004100420043> endbfrange "
      "beginbfrange <0000> <FFFF> <004100420043> endbfrange",
      16);
  ASSERT_NE(m, nullptr);
  EXPECT_LE(m->length, kPdfToUnicodeCodeLimit);
  // Five ranges of 65536 codes would make 327680 multi-unit entries. The limit of 262144 is
  // reached after four.
  EXPECT_LE(m->multiCount, 262144);
  // Code 0x10 adds 0x10 to the last unit: 0x43 becomes 0x53.
  EXPECT_EQ(Units(m, 0x10), (U{0x41, 0x42, 0x53}));
  EXPECT_EQ(Units(m, 0xFFFFFFF0u), U{});
  PdfCharCodeToUnicodeRelease(m);
}

TEST(PdfToUnicodeTest, UseCMapMembersAndLoops) {
  PackedFileOnDisk file({{"Base-UCS", "1 beginbfchar <0001> <0061> endbfchar"},
                         {"Loop-UCS", "/Loop-UCS usecmap beginbfchar <0002> <0062> endbfchar"}});
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  params.codeDataFile = PdfStringNewCString(file.path.c_str());
  PdfGlobalParams* saved = g_PdfConfig;
  // usecmap finds its members through the global configuration, as Parse is given no parameters.
  // The old pointer has to be restored before params is destroyed, or the global would point at a
  // dead local.
  g_PdfConfig = &params;
  PdfCharCodeToUnicode* m = Parse("/Base-UCS usecmap 1 beginbfchar <0003> <0063> endbfchar", 16);
  ASSERT_NE(m, nullptr);
  // Code 1 comes from the used member and code 3 from the text itself, so both end up in one map.
  EXPECT_EQ(Units(m, 1), U{0x61});
  EXPECT_EQ(Units(m, 3), U{0x63});
  PdfCharCodeToUnicodeRelease(m);
  // A missing member fails the whole map; a member that uses itself ends.
  EXPECT_EQ(Parse("/Missing usecmap", 16), nullptr);
  EXPECT_EQ(Parse("/Loop-UCS usecmap", 16), nullptr);
  g_PdfConfig = saved;
  PdfGlobalParamsDestroy(&params);
}

TEST(PdfToUnicodeTest, CidMembersThroughTheirCache) {
  // The line number is the CID and the line its Unicode value in hex: CID 2 is the third line,
  // 0x42. Lines may end in LF or CR LF.
  PackedFileOnDisk file({{"ucs-Test", "0000\n0041\r\n0042\n"}, {"unused", ""}});
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  params.codeDataFile = PdfStringNewCString(file.path.c_str());
  // The words of one configuration line: the keyword, the character collection, and the member
  // holding its table.
  const char* line[] = {"cidToUnicode", "Adobe-Test1", "ucs-Test"};
  PdfGlobalParamsParseLine(&params, line, 3);
  PdfCharCodeToUnicode* m = PdfConfigGetCidToUnicode(&params, "Adobe-Test1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->length, 3u);
  EXPECT_EQ(Units(m, 2), U{0x42});
  EXPECT_EQ(PdfConfigGetCidToUnicode(&params, "Adobe-Test1"), m);
  EXPECT_EQ(m->refs, 3);  // the cache's and two callers'
  // Gives back the two callers' references; the cache's own remains until the parameters are
  // destroyed.
  PdfCharCodeToUnicodeRelease(m);
  PdfCharCodeToUnicodeRelease(m);
  EXPECT_EQ(PdfConfigGetCidToUnicode(&params, "Adobe-Missing"), nullptr);
  PdfGlobalParamsDestroy(&params);
}

}  // namespace

#include "pdf/core/pdf_to_unicode_names.h"

namespace {

TEST(PdfNameToCharCodeTest, GrowsBeforeHalfFullAndFindsEveryName) {
  PdfNameToCharCode t;
  PdfNameToCharCodeInit(&t);
  for (int i = 0; i < 16; ++i) PdfNameToCharCodeAdd(&t, ("g" + std::to_string(i)).c_str(), uint32_t(100 + i));
  // With 63 slots 16 names stay below half; 31 slots would be more than half full.
  EXPECT_EQ(t.size, 63);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PdfNameToCharCodeLookup(&t, ("g" + std::to_string(i)).c_str()), uint32_t(100 + i));
  // An unknown name gives 0, so a name stored with code 0 could not be told from a missing one.
  EXPECT_EQ(PdfNameToCharCodeLookup(&t, "g16"), 0u);
  // Adding a name again replaces its code.
  PdfNameToCharCodeAdd(&t, "g3", 7);
  EXPECT_EQ(PdfNameToCharCodeLookup(&t, "g3"), 7u);
  PdfNameToCharCodeDestroy(&t);
}

}  // namespace

#include "pdf/core/pdf_unicode_map.h"

namespace {

TEST(PdfUnicodeMapMemberTest, RangesExceptionsAndTheTextEncoding) {
  // Three tokens make a range: first value, last value, first output code, whose number of digits
  // sets the output length. Two tokens make an exception: a value and its bytes. The ranges are
  // out of order here, and spaces, tabs and both line ends occur.
  PackedFileOnDisk file({{"Test8", "0100 017f 8000\r\n0020\t007e 20\n0041\nffff ffff ff ff\n2014 2d2d2d2d2d\n"},
                         {"unused", ""}});
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  params.codeDataFile = PdfStringNewCString(file.path.c_str());
  const char* map[] = {"unicodeMap", "Test8", "Test8"};
  PdfGlobalParamsParseLine(&params, map, 3);
  // textEncoding picks the map by the name that the unicodeMap line gave it.
  const char* encoding[] = {"textEncoding", "Test8"};
  PdfGlobalParamsParseLine(&params, encoding, 2);
  PdfUnicodeMap* m = PdfConfigGetTextEncoding(&params);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rangeCount, 2);  // the one-token line and the four-token line are skipped
  char out[8];
  ASSERT_EQ(PdfUnicodeMapEncode(m, 0x41, out, 8), 1);
  EXPECT_EQ(out[0], 0x41);
  EXPECT_EQ(PdfUnicodeMapEncode(m, 0x41, out, 0), 0);
  // 0x101 is one past the range start 0x100, so 0x8000 becomes 0x8001, written high byte first.
  ASSERT_EQ(PdfUnicodeMapEncode(m, 0x0101, out, 8), 2);
  EXPECT_EQ(uint8_t(out[0]), 0x80);
  EXPECT_EQ(uint8_t(out[1]), 0x01);
  ASSERT_EQ(PdfUnicodeMapEncode(m, 0x2014, out, 8), 5);
  EXPECT_EQ(std::string(out, 5), "-----");
  // Five bytes do not fit in four, and the result is 0, not a cut text.
  EXPECT_EQ(PdfUnicodeMapEncode(m, 0x2014, out, 4), 0);
  EXPECT_EQ(PdfConfigGetTextEncoding(&params), m);  // from the cache
  // One release for each of the two calls that returned m.
  PdfUnicodeMapRelease(m);
  PdfUnicodeMapRelease(m);
  PdfGlobalParamsDestroy(&params);
}

// A value below the first range gives nothing, even with an exception of
// its own; above it, or in a map without ranges, the exceptions answer.
TEST(PdfUnicodeMapMemberTest, ValuesBelowTheFirstRangeGiveNothing) {
  // In "Low" the value 0x41 lies in the range and also has an exception. The range answers with
  // 0x40 + 1, which is "A", and the exception's plus signs are never seen.
  PackedFileOnDisk file({{"Low", "0040 007e 40\n000a 2a2a2a2a2a\n0041 2b2b2b2b2b\n2014 2d2d2d2d2d\n"},
                         {"Bare", "000a 2a2a2a2a2a\n2014 2d2d2d2d2d\n"}});
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  params.codeDataFile = PdfStringNewCString(file.path.c_str());
  for (const char* name : {"Low", "Bare"}) {
    const char* line[] = {"unicodeMap", name, name};
    PdfGlobalParamsParseLine(&params, line, 3);
  }
  struct Case {
    const char* map;
    uint32_t u;
    std::string bytes;
  } cases[] = {
      {"Low", 0x0a, ""},         // below the range: its exception is not read
      {"Low", 0x3f, ""},
      {"Low", 0x41, "A"},        // the range comes before the exception
      {"Low", 0x2014, "-----"},  // above the ranges: the exceptions
      {"Low", 0x2015, ""},
      {"Bare", 0x0a, "*****"},   // no ranges: straight to the exceptions
      {"Bare", 0x2014, "-----"},
      {"Bare", 0x41, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.u));
    PdfUnicodeMap* m = PdfUnicodeMapFromMember(&params, c.map);
    ASSERT_NE(m, nullptr);
    char out[16];
    const int32_t n = PdfUnicodeMapEncode(m, c.u, out, int32_t(sizeof out));
    // A negative count would turn into a huge size_t, so it is taken as an empty text.
    EXPECT_EQ(std::string(out, size_t(n > 0 ? n : 0)), c.bytes);
    PdfUnicodeMapRelease(m);
  }
  PdfGlobalParamsDestroy(&params);
}

}  // namespace
