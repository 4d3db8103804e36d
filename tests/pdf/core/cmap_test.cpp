/*
 * Builds CMaps from small texts and checks what code bytes look up in them. A test may put its
 * texts into a packed file on disk; a lookup by collection and name then gives a CMap, which
 * answers with a CID and the number of bytes consumed. CMaps come from a cache inside the
 * fixture's parameters as counted references, so tests release what they get. The tokenizer and
 * the file line reader are also tested alone, without the fixture.
 */
#include "pdf/core/pdf_cmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/core/packed_test_support.h"
#include "pdf/core/pdf_cmap_tokenizer.h"
#include "pdf/core/pdf_config.h"

namespace {

std::vector<std::string> Tokens(const std::string& text) {
  PdfMemTokenizer t;
  PdfMemTokenizerInit(&t, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
  std::vector<std::string> out;
  char buf[kPdfTokenSize];
  int32_t n;
  while (PdfMemTokenizerNext(&t, buf, sizeof buf, &n)) out.emplace_back(buf, size_t(n));
  return out;
}

TEST(PdfMemTokenizerTest, TokensOfCMapText) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens("/CIDInit /ProcSet findresource"), (V{"/CIDInit", "/ProcSet", "findresource"}));
  // The closing > ends a token and belongs to it, so hex strings need no blank between them.
  EXPECT_EQ(Tokens("<00><FF>"), (V{"<00>", "<FF>"}));
  // The comment yields no token. Square brackets and } stand alone, but { stays joined to the x
  // after it.
  EXPECT_EQ(Tokens("% comment\n[1 2]{x}"), (V{"[", "1", "2", "]", "{x", "}"}));
  EXPECT_EQ(Tokens("(a\\)b) c"), (V{"(a\\)b)", "c"}));
  // A token longer than the buffer is cut, and what follows stays intact.
  PdfMemTokenizer t;
  std::string text = std::string(40, 'x') + " y";
  PdfMemTokenizerInit(&t, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
  char small[8];
  int32_t n;
  ASSERT_TRUE(PdfMemTokenizerNext(&t, small, sizeof small, &n));
  // Eight bytes hold seven characters and the terminator; the other 33 x's are dropped, so the
  // next token is y and not more x's.
  EXPECT_EQ(n, 7);
  ASSERT_TRUE(PdfMemTokenizerNext(&t, small, sizeof small, &n));
  EXPECT_STREQ(small, "y");
  EXPECT_FALSE(PdfMemTokenizerNext(&t, small, sizeof small, &n));
  EXPECT_STREQ(small, "");
}

class PdfCMapTest : public ::testing::Test {
 protected:
  // The cache lives in params, so each test starts with an empty one and no CMap carries over.
  void SetUp() override { PdfGlobalParamsInit(&params); }
  void TearDown() override { PdfGlobalParamsDestroy(&params); }
  // Members of a packed file of our own; collections as the built-in
  // configuration registers them.
  void UseMembers(const std::vector<std::pair<std::string, std::string>>& members) {
    file = std::make_unique<PackedFileOnDisk>(members);
    params.codeDataFile = PdfStringNewCString(file->path.c_str());
  }
  PdfCMap* Get(const char* collection, const char* name) {
    return PdfCMapCacheGet(&params.cMapCache, collection, name);
  }
  PdfGlobalParams params;
  std::unique_ptr<PackedFileOnDisk> file;
};

// The length comes from the string object, so a code may hold zero bytes if the caller builds the
// string with an explicit size.
uint32_t Cid(const PdfCMap* m, const std::string& bytes, int32_t* used) {
  return PdfCMapGetCid(m, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), used);
}

// The cidchar overlaps the range on purpose of contrast: 8150 is 100 + (0x50 - 0x41) = 115 by the
// range, but 7 by the cidchar.
const char kRangeCMap[] =
    "/CIDInit /ProcSet findresource begin\n/WMode 1 def\n"
    "1 begincodespacerange <8140> <FEFE> endcodespacerange\n"
    "1 begincidrange <8141> <815A> 100 endcidrange\n"
    "1 begincidchar <8150> 7 endcidchar\n";

TEST_F(PdfCMapTest, ByteTreeFromAMember) {
  UseMembers({{"Test-H", kRangeCMap}});
  PdfCMap* m = Get("Adobe-Korea1", "Test-H");
  ASSERT_NE(m, nullptr);
  // The mode comes from /WMode in the text; the -H in the name does not decide it.
  EXPECT_EQ(m->writingMode, 1);
  int32_t used = 0;
  EXPECT_EQ(Cid(m, "\x81\x41", &used), 100u);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(Cid(m, "\x81\x5A", &used), 125u);
  // cidchar sections are not read.
  EXPECT_EQ(Cid(m, "\x81\x50", &used), 115u);
  // A byte never declared as a leading byte is a one-byte code of CID 0.
  EXPECT_EQ(Cid(m, "\x41", &used), 0u);
  EXPECT_EQ(used, 1);
  // A leading byte at the end of the string: CID 0, the bytes that remain.
  EXPECT_EQ(Cid(m, "\x81", &used), 0u);
  EXPECT_EQ(used, 1);
  PdfCMapRelease(m);
}

TEST_F(PdfCMapTest, BuiltInsWithoutMembers) {
  int32_t used = 0;
  PdfCMap* h = Get("Adobe-Identity", "Identity-H");
  ASSERT_NE(h, nullptr);
  // A null tree marks a CMap that works by built-in rules instead of parsed ranges.
  EXPECT_EQ(h->tree, nullptr);
  EXPECT_EQ(Cid(h, "\x41\x42", &used), 65u);
  EXPECT_EQ(used, 1);
  // Without a tree the second byte is the high half: B0 A1 gives 0xB0 + (0xA1 << 8) = 0xA1B0. The
  // parsed Identity-H in the next test gives 0xB0A1.
  EXPECT_EQ(Cid(h, "\xB0\xA1", &used), 0xA1B0u);
  EXPECT_EQ(used, 2);
  // A leading byte as the string's last byte reads nothing past it.
  EXPECT_EQ(Cid(h, "\xB0", &used), 0u);
  EXPECT_EQ(used, 1);
  PdfCMap* v = Get("Adobe-Foo1", "Identity-V");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->writingMode, 1);
  PdfCMap* uhc = Get("Adobe-Foo1", "KSCms-UHC-H");
  ASSERT_NE(uhc, nullptr);
  // This built-in has no CIDs to give: even B0, a leading byte for Identity-H above, is consumed
  // alone as CID 0.
  EXPECT_EQ(Cid(uhc, "\xB0\xA1", &used), 0u);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(Get("Adobe-Foo1", "UniKS-UCS2-H"), nullptr);
  for (PdfCMap* m : {h, v, uhc}) PdfCMapRelease(m);
}

TEST_F(PdfCMapTest, TheBuiltIdentityMemberSplitsTwoByteCodes) {
  PdfCMap* m = Get("Identity-H", "Identity-H");
  ASSERT_NE(m, nullptr);
  // A null tree means the lookup fell back to the built-in, so there is no member to check. The
  // skip returns at once, hence the release before it.
  if (!m->tree) {
    PdfCMapRelease(m);
    GTEST_SKIP() << "krxcode.dat is not beside the test program";
  }
  int32_t used = 0;
  // The explicit size is needed because a plain literal would end at its first zero byte.
  EXPECT_EQ(Cid(m, std::string("\x00\x41", 2), &used), 0x41u);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(Cid(m, "\xB0\xA1", &used), 0xB0A1u);
  EXPECT_EQ(used, 2);
  PdfCMapRelease(m);
}

TEST_F(PdfCMapTest, CacheKeepsFourMostRecentlyUsed) {
  PdfCMap* first = Get("C1", "Identity-H");
  PdfCMap* again = Get("C1", "Identity-H");
  // A hit returns the same object with one more reference, which is released separately.
  EXPECT_EQ(first, again);
  PdfCMapRelease(again);
  // Four more distinct CMaps evict the first; the font's reference keeps it alive.
  for (const char* c : {"C2", "C3", "C4", "C5"}) PdfCMapRelease(Get(c, "Identity-H"));
  // Eviction dropped the cache's reference, so the one left is the test's own.
  EXPECT_EQ(first->refs, 1);
  EXPECT_EQ(std::string(first->collection->buffer), "C1");
  PdfCMap* fresh = Get("C1", "Identity-H");
  // Comparing addresses proves something only while first is still held; once freed, its memory
  // could be reused for the new CMap.
  EXPECT_NE(fresh, first);
  PdfCMapRelease(fresh);
  PdfCMapRelease(first);
  // A hit moves to the front: C3 survives two more misses after it is used.
  PdfCMap* c3 = Get("C3", "Identity-H");
  for (const char* c : {"C6", "C7"}) PdfCMapRelease(Get(c, "Identity-H"));
  // Before the hit the order is C1, C5, C4, C3. The hit makes it C3, C1, C5, C4, and the two
  // misses C7, C6, C3, C1. Without the move to the front, C6 would have evicted C3.
  EXPECT_EQ(params.cMapCache.entries[2], c3);
  PdfCMapRelease(c3);
}

TEST_F(PdfCMapTest, UseCMapMergesAndLoopsEnd) {
  UseMembers({
      {"Base-H", "1 begincodespacerange <8140> <84FE> endcodespacerange 1 begincidrange <8141> <8142> 10 endcidrange"},
      {"Top-H", "/Base-H usecmap 1 begincodespacerange <8440> <84FE> endcodespacerange "
                "1 begincidrange <8441> <8441> 900 endcidrange"},
      {"LoopA", "/LoopB usecmap 1 begincodespacerange <8140> <81FE> endcodespacerange"},
      {"LoopB", "/LoopA usecmap 1 begincidrange <8141> <8141> 5 endcidrange"},
  });
  int32_t used = 0;
  PdfCMap* top = Get("Adobe-Korea1", "Top-H");
  ASSERT_NE(top, nullptr);
  // Top-H has no range for 8142; the CID is Base-H's 10 + 1.
  EXPECT_EQ(Cid(top, "\x81\x42", &used), 11u);
  EXPECT_EQ(Cid(top, "\x84\x41", &used), 900u);
  PdfCMapRelease(top);
  // The chain stops at its nesting limit; what the levels gave is merged.
  PdfCMap* loop = Get("Adobe-Korea1", "LoopA");
  ASSERT_NE(loop, nullptr);
  // LoopA has no cidrange, so CID 5 can only have come from LoopB through usecmap.
  EXPECT_EQ(Cid(loop, "\x81\x41", &used), 5u);
  EXPECT_EQ(used, 2);
  PdfCMapRelease(loop);
}

TEST_F(PdfCMapTest, MalformedRangesAreSkippedAndTreesStayBounded) {
  UseMembers({{"Bad-H",
               "3 begincodespacerange <81> <82> <8140> <81FE00> <81 40> <81FE> endcodespacerange\n"
               "2 begincidrange <8141> <8142 1 <9141> <9142> 3 endcidrange\n"
               "1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange\n"
               "1 begincodespacerange <0000000000> <FFFFFFFFFF> endcodespacerange\n"}});
  PdfCMap* m = Get("Adobe-Korea1", "Bad-H");
  ASSERT_NE(m, nullptr);
  // A tree spelling out every four-byte code would need 256 tables for the second byte and 65,536
  // for the third, so the declared range cannot be expanded in full.
  EXPECT_LE(m->levels, 4096);
  int32_t used = 0;
  EXPECT_EQ(Cid(m, "\x91\x41", &used), 0u);
  PdfCMapRelease(m);
}

}  // namespace

#include "runtime/io/file_handle.h"

namespace {

TEST(PdfCMapFileReadLineTest, LineEndsAndNoLostBytes) {
  std::string path = "/tmp/pl-cmap-lines-" + std::to_string(getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // The literal is split after \xFF because d is a hex digit and would otherwise become part of
  // the escape.
  std::fputs("a\rb\r\nc\n\xFF" "d\r", f);
  std::fclose(f);
  FileHandle h;
  h.Init();
  EngineString name;
  StrFromCString(&name, path.c_str());
  ASSERT_EQ(h.Open(name, "rb"), 1);
  std::vector<std::string> lines;
  char buf[16];
  while (PdfCMapFileReadLine(buf, sizeof buf, &h)) lines.emplace_back(buf);
  // The byte after a lone CR starts the next line; 0xFF is data.
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "b\r\n", "c\n", "\xFF" "d\r"}));
  h.Rewind();
  char small[3];
  // Three bytes are just enough for "a\r" and the terminator.
  ASSERT_NE(PdfCMapFileReadLine(small, sizeof small, &h), nullptr);
  EXPECT_STREQ(small, "a\r");
  h.Destroy();
  std::remove(path.c_str());
}

}  // namespace
