// CP949 conversions, checked against the C library's iconv converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "graphics/text/cp949_tables.h"
#include "runtime/memory/heap.h"
#include "graphics/graphics_hooks.h"
#include "runtime/text/code_pages.h"
#include "runtime/state/runtime_hooks.h"
#include "support/corpus_file.h"

namespace {

// The tables are searched while a document view exists.
class WithEngineObject {
 public:
  // The lambda captures nothing because the hook is global and may be called at any point of the
  // test; a guard declared at the top of a test covers all its conversions.
  WithEngineObject() { g_GraphicsHooks.viewOpen = [] { return uint8_t(1); }; }
  // Clears the hook instead of restoring an earlier value, so two guards must not overlap: the
  // inner one would close the view for the outer.
  ~WithEngineObject() { g_GraphicsHooks.viewOpen = nullptr; }
};

// iconv's decoding of the bytes as UTF-16 units; false when it refuses them.
bool IconvDecode(const std::string& bytes, std::vector<uint16_t>* out) {
  iconv_t cd = iconv_open("UTF-16LE", "CP949");
  // A C library without this converter looks the same to callers as refused bytes.
  if (cd == iconv_t(-1)) return false;
  // A CP949 byte gives at most one UTF-16 unit, so two bytes per input byte suffice; the extra 16
  // keep the buffer non-empty for empty input.
  std::vector<char> buffer(bytes.size() * 2 + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* op = buffer.data();
  size_t outLeft = buffer.size();
  size_t r = iconv(cd, &in, &inLeft, &op, &outLeft);
  iconv_close(cd);
  // Bytes left over count as a refusal too, and out stays untouched on failure.
  if (r == size_t(-1) || inLeft != 0) return false;
  out->clear();
  for (char* p = buffer.data(); p < op; p += 2)
    out->push_back(uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8));
  return true;
}

// Copies the units, so the result stays valid after StrRelease.
std::vector<uint16_t> Units(const EngineString* s) {
  return std::vector<uint16_t>(StrData(s), StrData(s) + StrLength(s));
}

TEST(Cp949, EveryDoubleByteCodeRoundTripsAsIconvMapsIt) {
  WithEngineObject object;
  int pairs = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      if (!Cp949IsDoubleByte(uint8_t(lead), uint8_t(trail))) continue;
      std::string bytes{char(lead), char(trail)};
      std::vector<uint16_t> expected;
      uint16_t code = uint16_t(lead << 8 | trail);
      if (!IconvDecode(bytes, &expected) || expected.size() != 1) {
        // A code iconv refuses must be absent from the table, which the bare lookup reports as 0.
        EXPECT_EQ(Cp949TableToUnicode(code), 0) << std::hex << code;
        continue;
      }
      ++pairs;
      ASSERT_EQ(Cp949CodeToUnicode(code), expected[0]) << std::hex << code;
      ASSERT_EQ(UnicodeToCp949Code(expected[0]), code) << std::hex << expected[0];
    }
  }
  // Guards the skips above: if Cp949IsDoubleByte turned down valid pairs, the loop would pass over
  // them silently and only this count would drop.
  EXPECT_EQ(pairs, 17048);
}

TEST(Cp949, TablesAreOrderedForTheirSearches) {
  // The strict comparison rules out duplicate keys as well as disorder.
  for (size_t i = 1; i < std::size(kUnicodeToCp949); ++i)
    ASSERT_LT(kUnicodeToCp949[i - 1].key, kUnicodeToCp949[i].key) << i;
  // Past the single bytes the decoding keys ascend too.
  constexpr size_t kSingleBytes = 130;
  EXPECT_EQ(kCp949ToUnicode[kSingleBytes - 1].key, 0xFF);
  // The first pair compared is entries 130 and 131; the order among the single-byte entries is not
  // checked.
  for (size_t i = kSingleBytes + 1; i < std::size(kCp949ToUnicode); ++i)
    ASSERT_LT(kCp949ToUnicode[i - 1].key, kCp949ToUnicode[i].key) << i;
}

struct CodeCase {
  uint16_t unicode;
  uint16_t code;
};

TEST(Cp949, SingleCodesBothWays) {
  WithEngineObject object;
  // Several of these go one way only: 0x00E9 becomes plain 0x65, which decodes to 0x0065. The
  // private-use units fill rows of 94 codes: 0xE05E is 0xE000 + 94 and starts row 0xFE at trail
  // 0xA1, and 0xE0BB, 93 further, ends it at 0xFE.
  const CodeCase encode[] = {
      {0x0041, 0x41},   {0xAC00, 0xB0A1}, {0x00E9, 0x65},   {0x00C0, 0x41},   {0x00FF, 'y'},
      {0x00A0, 0xA0},   {0x00A2, 0xA1CB}, {0x00AB, 0xA1EC}, {0x20A9, 0x5C},   {0xE000, 0xC9A1},
      {0xE05E, 0xFEA1}, {0xE0BB, 0xFEFE}, {0x24B6, 0xA8CD}, {0xF8F7, 0xFF},   {0x00A9, 0xA8CF},
      {0x0E01, kCp949MissingCode},  // Thai: nothing maps it
      {0x1100, 0xA4A1},  // conjoining kiyeok to the compatibility letter
      {0xFFA1, 0xA4A1},  // half-width kiyeok
  };
  for (const CodeCase& c : encode) EXPECT_EQ(UnicodeToCp949Code(c.unicode), c.code) << std::hex << c.unicode;
  const CodeCase decode[] = {
      {0x0041, 0x41}, {0x0065, 0x65}, {0xAC00, 0xB0A1}, {0xF8F7, 0xFF},
      // The user-defined rows are not in the table, and the port knows no more.
      {kCp949MissingUnicode, 0xC9A1}, {kCp949MissingUnicode, 0xA1},
  };
  for (const CodeCase& c : decode) EXPECT_EQ(Cp949CodeToUnicode(c.code), c.unicode) << std::hex << c.code;
  // Only the low 16 bits count: 0x1B0A1 is looked up as 0xB0A1.
  EXPECT_EQ(KoreanCodeToUnicode(0x1B0A1), 0xAC00);
}

TEST(Cp949, WithoutAnEngineObjectThePortConverts) {
  // The results below mean something only if no guard has left the view hook set.
  ASSERT_EQ(GraphicsViewOpen(), 0);
  // The suite registered the bare table lookups with the port.
  EXPECT_EQ(Cp949CodeToUnicode(0xB0A1), 0xAC00);
  EXPECT_EQ(UnicodeToCp949Code(0xAC00), 0xB0A1);
  EXPECT_EQ(UnicodeToCp949Code(0x00E9), 0x65);
  EXPECT_EQ(UnicodeToCp949Code(0x0E01), kCp949MissingCode);
  // With no codec the port converts only ASCII.
  g_RuntimeHooks.acpDecode = nullptr;
  g_RuntimeHooks.acpEncode = nullptr;
  EXPECT_EQ(Cp949CodeToUnicode(0xB0A1), kCp949MissingUnicode);
  EXPECT_EQ(UnicodeToCp949Code(0xAC00), kCp949MissingCode);
  // The hooks are global, so the codec must be registered again for later tests. The checks above
  // are EXPECTs, so a failure still reaches this line.
  Cp949RegisterAcpCodec();
}

TEST(Cp949, PortAnsiConversionsUseTheTables) {
  // The literal is split because a hex escape takes every hex digit that follows, and the A would
  // be read as part of \xA1.
  const char text[] = "\xB0\xA1" "A\xC7\xD1";  // "가A한"
  uint16_t out[8] = {};
  // Five bytes become three units; the terminator is not counted.
  ASSERT_EQ(AcpToWide(text, 8, out), 3);
  EXPECT_EQ(out[0], 0xAC00);
  EXPECT_EQ(out[1], 'A');
  EXPECT_EQ(out[2], 0xD55C);
  char* narrow = nullptr;
  const uint16_t wide[] = {0xAC00, 'A', 0xD55C, 0};
  PortWideToNarrow(&narrow, wide, kCodePageAnsi);
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow, text);
  PortNarrowBufferFree(&narrow);
}

TEST(Cp949, StringEncodingWritesBytesAndCount) {
  WithEngineObject object;
  EngineString s{};
  const uint16_t units[] = {0xAC00, 'A'};
  StrFromUnits(&s, units, 2);
  int32_t count = 0;
  char* bytes = UnicodeToCp949String(&s, &count);
  ASSERT_NE(bytes, nullptr);
  // Two bytes for the syllable, one for the letter and one for the terminating zero, which the
  // count includes. The comparison below covers that zero through the literal's own terminator.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::memcmp(bytes, "\xB0\xA1\x41", 4), 0);
  MemFree(bytes);
  StrRelease(&s);

  // A zero unit is written as 0xA1; an unmapped one as the white square.
  const uint16_t odd[] = {0, 0x0E01};
  StrFromUnits(&s, odd, 2);
  bytes = UnicodeToCp949String(&s, &count);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::memcmp(bytes, "\xA1\xA1\xE0", 4), 0);
  MemFree(bytes);
  StrRelease(&s);
}

TEST(Cp949, ByteWalksKeepToTheCount) {
  WithEngineObject object;
  struct Case {
    std::string bytes;
    std::vector<uint16_t> units;
  };
  const Case cases[] = {
      {"\xB0\xA1", {0xAC00}},
      {"\xB0\x40", {0xB0, 0x40}},    // 0x40 is no trail byte
      {"A\xB0", {'A', 0xB0}},        // a lead byte at the end stands alone
      {"\x81\x41", {0xAC02}},        // an extension code
      {"\xC9\xA1", {kCp949MissingUnicode}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto* b = reinterpret_cast<const uint8_t*>(c.bytes.data());
    int32_t n = int32_t(c.bytes.size());
    EngineString s{};
    Cp949ToUnicodeString(&s, b, n);
    EXPECT_EQ(Units(&s), c.units) << c.bytes;
    StrRelease(&s);
    uint16_t out[4] = {};
    int32_t written = Cp949ToUnicodeBuffer(b, n, out, 4);
    // No case yields more than two units, so the four-unit buffer never limits the result.
    EXPECT_EQ(std::vector<uint16_t>(out, out + written), c.units);
  }
  uint16_t one[1];
  // Two units do not fit in one, and the call reports 0 instead of a shortened count.
  EXPECT_EQ(Cp949ToUnicodeBuffer(reinterpret_cast<const uint8_t*>("AB"), 2, one, 1), 0);
}

TEST(Cp949, CorpusTextsDecodeAsIconvDecodesThem) {
  namespace fs = std::filesystem;
  PL_CORPUS_FILE_OR_SKIP(folder, "txt");
  WithEngineObject object;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint16_t> expected;
    if (!IconvDecode(bytes, &expected)) continue;  // not CP949 text (UTF-8 counterparts)
    EngineString s{};
    Cp949ToUnicodeString(&s, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    EXPECT_EQ(Units(&s), expected) << entry.path();
    StrRelease(&s);
    // And back: the text encodes to the bytes it came from.
    EngineString again{};
    Cp949ToUnicodeString(&again, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    int32_t count = 0;
    char* encoded = UnicodeToCp949String(&again, &count);
    ASSERT_NE(encoded, nullptr);
    // The count includes the terminating zero, which the file does not have.
    EXPECT_EQ(std::string(encoded, size_t(count - 1)), bytes) << entry.path();
    MemFree(encoded);
    StrRelease(&again);
    ++compared;
  }
  // Without a minimum the test would pass even if iconv refused every file.
  EXPECT_GE(compared, 10);
}

}  // namespace
