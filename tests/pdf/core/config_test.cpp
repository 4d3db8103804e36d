/*
 * Checks the settings that initialisation supplies, how configuration lines change them, and the
 * lookups that depend on them. Lines are passed already split into tokens, and their effect is
 * read back through the getters or the parameter fields. Fixture tests get fresh parameters each,
 * so a changed setting stays within one test. The later tests cover the packed data file: its
 * members by name, the CMap lookup that reads them, and reading lines from memory.
 */
#include "pdf/core/pdf_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "pagemodel/stream/engine_stream.h"
#include "pdf/core/pdf_packed_file.h"
#include "pdf/core/packed_test_support.h"

namespace {

class PdfConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { PdfGlobalParamsInit(&params); }
  void TearDown() override { PdfGlobalParamsDestroy(&params); }
  PdfGlobalParams params;
};

// The encoder reports how many bytes it wrote, so a character without a mapping comes back as an
// empty string.
std::string Encode(const PdfUnicodeMap* map, uint32_t u) {
  char buf[8];
  int32_t n = PdfUnicodeMapEncode(map, u, buf, sizeof buf);
  return std::string(buf, size_t(n));
}

TEST_F(PdfConfigTest, BuiltInSettings) {
  EXPECT_EQ(PdfConfigGetT1libControl(&params), kPdfControlPlain);
  EXPECT_EQ(PdfConfigGetFreetypeControl(&params), kPdfControlPlain);
  EXPECT_EQ(PdfConfigGetMapNumericCharNames(&params), 1);
  EXPECT_EQ(PdfConfigGetTextKeepTinyChars(&params), 0);
  // This is the baseline for the test of ignored lines, where a short cMapDir line must leave the
  // count at 5.
  EXPECT_EQ(params.cMapDirs.count, 5);
  EXPECT_EQ(params.toUnicodeDirs.count, 1);
  EXPECT_EQ(params.cidToMulticode.count, 26);
  EXPECT_EQ(params.cidToUnicode.count, 0);
  EXPECT_EQ(params.fontDirs.count, 0);
  EXPECT_EQ(params.psLevel, 2);
}

// Names ending in small or oldstyle can give the plain character (Asmall 0x41) or a private-use
// value (Ringsmall 0xF6FC). A one-character name can stand for itself, but "[" gives 0, just as an
// unknown name does, while bracketleft gives 0x5B.
TEST_F(PdfConfigTest, GlyphNames) {
  struct Case {
    const char* name;
    uint32_t unicode;
  } cases[] = {
      {"Asmall", 0x41},    {"AEsmall", 0xC6},       {"Ethsmall", 0xD0},    {"zerooldstyle", 0x30},
      {"dollaroldstyle", 0x24}, {"centoldstyle", 0xA2}, {"Ringsmall", 0xF6FC}, {"Acutesmall", 0xF6C9},
      {"!", 0x21},         {"a", 0x61},             {"]", 0x5D},           {"[", 0},
      {"space", 0x20},     {"quotesingle", 0x27},   {"bracketleft", 0x5B}, {"minus", 0x2212},
      {"fi", 0xFB01},      {"Euro", 0x20AC},        {"SF010000", 0x250C},  {"nosuchglyph", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PdfConfigMapNameToUnicode(&params, c.name), c.unicode) << c.name;
}

TEST_F(PdfConfigTest, TextEncodingIsLatin1) {
  // The getter hands out a reference that the caller releases, also when the encoding is changed
  // afterwards.
  PdfUnicodeMap* map = PdfConfigGetTextEncoding(&params);
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->name, "Latin1");
  // One character may become several bytes, so callers must use the returned count and not assume
  // one byte each.
  EXPECT_EQ(Encode(map, 0xFB01), "fi");
  EXPECT_EQ(Encode(map, 0x2014), "--");
  EXPECT_EQ(Encode(map, 0x2026), "...");
  EXPECT_EQ(Encode(map, 'A'), "A");
  EXPECT_EQ(Encode(map, 0xE9), "\xE9");
  EXPECT_EQ(Encode(map, 0xF765), "E");
  EXPECT_EQ(Encode(map, 0x4E00), "");
  PdfUnicodeMapRelease(map);
  const char* utf8[] = {"textEncoding", "UTF-8"};
  // The new name takes effect at the next call of the getter, which is why the map is fetched
  // again.
  PdfGlobalParamsParseLine(&params, utf8, 2);
  map = PdfConfigGetTextEncoding(&params);
  ASSERT_NE(map, nullptr);
  // 0x20AC splits into the bits 0010, 000010 and 101100, which give E2, 82 and AC.
  EXPECT_EQ(Encode(map, 0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(Encode(map, 0x1F600), "\xF0\x9F\x98\x80");
  // 0x10FFFF is the last Unicode code point; the value after it writes nothing.
  EXPECT_EQ(Encode(map, 0x110000), "");
  PdfUnicodeMapRelease(map);
  char two[2];
  // UCS-2 is written high byte first, and a value above 0xFFFF does not fit, so it gives 0 bytes.
  EXPECT_EQ(UnicodeMapEncodeUcs2(0x1234, two, 2), 2);
  EXPECT_EQ(uint8_t(two[0]), 0x12);
  EXPECT_EQ(UnicodeMapEncodeUcs2(0x10000, two, 2), 0);
  // With no room in the buffer the encoder returns 0, even for a one-byte character.
  EXPECT_EQ(UnicodeMapEncodeUtf8(0x41, two, 0), 0);
}

TEST_F(PdfConfigTest, LinesWithTheWrongTokenCountAreIgnored) {
  const char* shortDir[] = {"cMapDir", "Adobe-CNS1"};
  // The count includes the keyword, so this line names a collection but no directory.
  PdfGlobalParamsParseLine(&params, shortDir, 2);
  EXPECT_EQ(params.cMapDirs.count, 5);
  const char* control[] = {"t1libControl", "high"};
  PdfGlobalParamsParseLine(&params, control, 2);
  EXPECT_EQ(PdfConfigGetT1libControl(&params), kPdfControlHigh);
  // The token count is right but the value is unknown, so the earlier setting stays.
  const char* badControl[] = {"freetypeControl", "max"};
  PdfGlobalParamsParseLine(&params, badControl, 2);
  EXPECT_EQ(PdfConfigGetFreetypeControl(&params), kPdfControlPlain);
  // A first token starting with # makes the line a comment; the value is still the high set above.
  const char* comment[] = {"#t1libControl", "none"};
  PdfGlobalParamsParseLine(&params, comment, 2);
  EXPECT_EQ(PdfConfigGetT1libControl(&params), kPdfControlHigh);
  const char* paper[] = {"psPaperSize", "A4"};
  PdfGlobalParamsParseLine(&params, paper, 2);
  // A4 is 210 mm wide: 210 / 25.4 * 72 is about 595.3 points, kept as a whole number.
  EXPECT_EQ(params.psPaperWidth, 595);
  const char* level[] = {"psLevel", "level3Sep"};
  PdfGlobalParamsParseLine(&params, level, 2);
  EXPECT_EQ(params.psLevel, 5);
  const char* font16[] = {"psFont16", "Adobe-Korea1", "X", "Font", "Enc"};
  PdfGlobalParamsParseLine(&params, font16, 5);
  EXPECT_EQ(params.psFonts16.count, 0);
}

TEST_F(PdfConfigTest, NameToUnicodeFileAddsPairsAheadOfTheBuiltIns) {
  std::string path = "/tmp/pl-names-" + std::to_string(getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Each line holds a hex value and a name, parted by a blank or a tab. The CR must not become
  // part of myglyph, and a line with a single token adds no name.
  std::fputs("E000 myglyph\r\n0042\tA\nbroken\n", f);
  // Closing flushes the text to disk; the parser opens the file by its path.
  std::fclose(f);
  const char* line[] = {"nameToUnicode", path.c_str()};
  PdfGlobalParamsParseLine(&params, line, 2);
  EXPECT_EQ(PdfConfigMapNameToUnicode(&params, "myglyph"), 0xE000u);
  // The built-in value of A is 0x41, so 0x42 shows that the file's pair wins. B below still has
  // its built-in value.
  EXPECT_EQ(PdfConfigMapNameToUnicode(&params, "A"), 0x42u);
  EXPECT_EQ(PdfConfigMapNameToUnicode(&params, "broken"), 0u);
  EXPECT_EQ(PdfConfigMapNameToUnicode(&params, "B"), 0x42u);
  std::remove(path.c_str());
}

TEST_F(PdfConfigTest, FontFilesStayInsideTheFontDirectories) {
  std::string dir = "/tmp/pl-pdffonts-" + std::to_string(getpid());
  std::string sub = dir + "/fonts";
  std::system(("mkdir -p " + sub).c_str());
  std::FILE* f = std::fopen((sub + "/Body.pfb").c_str(), "wb");
  std::fputs("x", f);
  std::fclose(f);
  // This file lies one level above the registered directory, so "../secret" with .pfb would name a
  // real file. A null result then means the name was refused, not that nothing was there.
  f = std::fopen((dir + "/secret.pfb").c_str(), "wb");
  std::fputs("x", f);
  std::fclose(f);
  const char* line[] = {"fontDir", sub.c_str()};
  PdfGlobalParamsParseLine(&params, line, 2);
  // Extensions are added to the name in turn: Body.pfa does not exist, so Body.pfb is found. The
  // empty one tries the name as given, which for ".." or "" would be a directory.
  const char* const exts[] = {".pfa", ".pfb", ".ps", ""};
  PdfString* found = PdfConfigFindFontFile(&params, "Body", exts, 4);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found->buffer), sub + "/Body.pfb");
  PdfStringFree(found);
  for (const char* hostile : {"../secret", "..", "a/../../secret", "/etc/passwd", ""})
    EXPECT_EQ(PdfConfigFindFontFile(&params, hostile, exts, 4), nullptr) << hostile;
  std::system(("rm -rf " + dir).c_str());
}

// Writes the bytes to a temporary file and reads one member back. The block outlives the stream,
// and the caller frees it with MemFree; null means the member was not delivered.
uint8_t* ReadMember(const std::string& bytes, const char* name, uint32_t* size) {
  std::string path = "/tmp/pl-packed-" + std::to_string(getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  EngineString p;
  StrFromCString(&p, path.c_str());
  FileStream* stream = FileStreamInit(&p);
  StrRelease(&p);
  uint8_t* block = PackedFileReadMember(stream, name, size);
  delete stream;
  std::remove(path.c_str());
  return block;
}

TEST(PdfPackedFileTest, MembersByExactName) {
  std::string big(600, '\0');
  // The repeating alphabet makes a lost or shifted byte show up in the comparison.
  for (int i = 0; i < 600; i++) big[size_t(i)] = char('a' + i % 26);
  std::string bytes = PackedBytes({{"first", "0123456789"}, {"second", "xy"}, {"third", big}});
  uint32_t size = 0;
  uint8_t* m = ReadMember(bytes, "third", &size);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(size, 600u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m), 600), big);
  // A zero byte follows the member's data and is not counted in size, so text members can be used
  // as C strings, as strstr does in the next test.
  EXPECT_EQ(m[600], 0);
  MemFree(m);
  m = ReadMember(bytes, "first", &size);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(size, 10u);
  EXPECT_STREQ(reinterpret_cast<char*>(m), "0123456789");
  MemFree(m);
  // A prefix of a member's name must not match.
  EXPECT_EQ(ReadMember(bytes, "firs", &size), nullptr);
  // Only 20 bytes of the file are left, so the third member cannot be reached.
  EXPECT_EQ(ReadMember(bytes.substr(0, 20), "third", &size), nullptr);
  // A name length beyond the directory's limit is refused, not read into the buffer.
  EXPECT_EQ(ReadMember(PackedBytes({{std::string(300, 'n'), "x"}}, 300), std::string(300, 'n').c_str(), &size),
            nullptr);
}

TEST(PdfPackedFileTest, TheBuiltFileHoldsTheIdentityCMaps) {
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  uint32_t size = 0;
  uint8_t* cmap = PdfConfigFindCMapFile(&params, "Identity-H", "Identity-H", &size);
  if (!cmap) {
    // There is no fixture here, so the parameters must be destroyed before the skip returns.
    PdfGlobalParamsDestroy(&params);
    GTEST_SKIP() << "krxcode.dat is not beside the test program";
  }
  EXPECT_NE(std::strstr(reinterpret_cast<char*>(cmap), "/CMapName /Identity-H def"), nullptr);
  MemFree(cmap);
  // The file holds a CMap of this name, but the collection counts too: Adobe-CNS1 does not lead to
  // it.
  EXPECT_EQ(PdfConfigFindCMapFile(&params, "Adobe-CNS1", "Identity-H", &size), nullptr);
  EXPECT_EQ(PdfConfigFindCMapFile(&params, "Adobe-Korea1", "NoSuchCMap", &size), nullptr);
  PdfGlobalParamsDestroy(&params);
}

TEST(PdfPackedFileTest, MemReadLine) {
  const char text[] = "a\r\nb";
  // The length 4 leaves out the literal's own terminator, so the last line ends with the data and
  // not at a zero byte.
  PdfMemCursor c = {reinterpret_cast<const uint8_t*>(text), 4};
  char line[256];
  ASSERT_NE(PdfMemReadLine(&c, line, sizeof line), nullptr);
  EXPECT_STREQ(line, "a\r\n");
  ASSERT_NE(PdfMemReadLine(&c, line, sizeof line), nullptr);
  EXPECT_STREQ(line, "b");
  EXPECT_EQ(PdfMemReadLine(&c, line, sizeof line), nullptr);
  PdfMemCursor d = {reinterpret_cast<const uint8_t*>(text), 4};
  // One byte has room for the terminator only. Null ends a caller's loop, where an empty line with
  // no progress would repeat forever.
  EXPECT_EQ(PdfMemReadLine(&d, line, 1), nullptr);
}

}  // namespace
