#include "ooxml/zip/zip_item_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ooxml/package_fixture.h"
#include "ooxml/walks/part_walks.h"
#include "ooxml/zip/zip_items.h"
#include "ooxml/zip_fixture.h"

namespace {

// Text that deflate cannot fold into a few blocks.
std::string Varied(size_t n) {
  std::string s;
  uint32_t seed = 7;
  while (s.size() < n) {
    seed = seed * 1103515245u + 12345u;
    s += char('a' + (seed >> 16) % 26);
    if ((seed >> 8) % 7 == 0) s += ' ';
  }
  s.resize(n);
  return s;
}

std::string ReadAll(ZipItemStream* s, uint32_t piece) {
  std::string out;
  std::vector<char> buffer(piece);
  while (uint32_t n = s->Read(buffer.data(), piece)) out.append(buffer.data(), n);
  return out;
}

std::string Extract(ZipHandle* h, int32_t index) {
  std::vector<char> buffer(ZipItemSize(h, index) + 1);
  uint32_t got = 0;
  if (!ZipLoadItem("", h, index, buffer.data(), &got)) return "(failed)";
  return std::string(buffer.data(), got);
}

}  // namespace

// The stream reads through a handle of its own: between its pieces the
// archive's handle extracts other items and queries the streamed one (which
// would close an item open on it), and the stream goes on where it was. A
// file source is shared, not opened again by its path, so the stream reads
// the archive it was opened on even once the path is gone.
TEST(ZipItemStream, ReadsByPiecesWhileTheArchiveReadsOtherItems) {
  const std::string big = Varied(300000);
  for (bool fromFile : {false, true}) {
    for (int method : {0, Z_DEFLATED}) {
      SCOPED_TRACE(std::string(fromFile ? "file" : "memory") + (method ? " deflated" : " stored"));
      ZipFixture z;
      z.Add("a.xml", "<a/>").Add("big.txt", big, method).Add("c.xml", "<c>see</c>");
      std::vector<uint8_t> bytes = z.Bytes();
      ZipHandle* h = fromFile ? ZipOpenFile(z.Path().c_str(), nullptr)
                              : ZipOpen(bytes.data(), uint32_t(bytes.size()), kZipSourceMemory, nullptr);
      ASSERT_NE(h, nullptr);
      ZipItemStream* s = ZipItemStream::Open(h, 1);
      ASSERT_NE(s, nullptr);
      if (fromFile) std::remove(z.Path().c_str());
      std::string got;
      std::vector<char> piece(10240);
      for (int turn = 0; uint32_t n = s->Read(piece.data(), uint32_t(piece.size())); turn++) {
        got.append(piece.data(), n);
        ZipItemInfo info;
        ASSERT_EQ(ZipReadItemInfo(h, 1, &info), kZipOk);
        EXPECT_EQ(Extract(h, turn % 2 ? 0 : 2), turn % 2 ? "<a/>" : "<c>see</c>");
      }
      EXPECT_EQ(got.size(), big.size());
      EXPECT_TRUE(got == big);
      EXPECT_TRUE(s->Ended());
      EXPECT_FALSE(s->Failed());
      EXPECT_EQ(s->Delivered(), big.size());
      EXPECT_EQ(s->Read(piece.data(), 100), 0u) << "an ended stream never starts over";
      // The archive's own reading of the same item is untouched.
      EXPECT_TRUE(Extract(h, 1) == big);
      delete s;
      ZipCloseHandle(h);
    }
  }
}

// Damaged deflate data ends the stream where it breaks: what came before
// stands, the failure is told, and the stream is never read from its start
// again (which would give the same bytes twice).
TEST(ZipItemStream, DamagedDataEndsTheStreamWithWhatCameBefore) {
  const std::string big = Varied(200000);
  ZipFixture z;
  z.Add("big.txt", big);
  std::vector<uint8_t> bytes = z.Bytes();
  // The local header (30 bytes and the name) comes first; the middle of the
  // compressed data is overwritten.
  const size_t data = 30 + 7;
  const size_t compressed = bytes.size() - data;
  for (size_t i = compressed / 2; i < compressed / 2 + 256; i++) bytes[data + i] = 0xFF;
  ZipHandle* h = ZipOpen(bytes.data(), uint32_t(bytes.size()), kZipSourceMemory, nullptr);
  ASSERT_NE(h, nullptr);
  ZipItemStream* s = ZipItemStream::Open(h, 0);
  ASSERT_NE(s, nullptr);
  std::string got = ReadAll(s, 4096);
  EXPECT_TRUE(s->Failed());
  EXPECT_TRUE(s->Ended());
  EXPECT_LT(got.size(), big.size());
  EXPECT_GT(got.size(), 4096u);
  EXPECT_TRUE(got.compare(0, 4096, big, 0, 4096) == 0);
  EXPECT_EQ(s->Read(&got[0], 16), 0u);
  delete s;
  // One piece larger than the item: the bytes inflated before the break was
  // found in the same read are given too (the core's failed read had
  // dropped them), the same bytes as by small pieces.
  s = ZipItemStream::Open(h, 0);
  ASSERT_NE(s, nullptr);
  std::string whole = ReadAll(s, 1 << 20);
  EXPECT_TRUE(s->Failed());
  EXPECT_TRUE(whole == got);
  delete s;
  ZipCloseHandle(h);
}

TEST(ZipItemStream, ItemsThatDoNotOpenGiveNoStream) {
  ZipFixture z;
  z.Add("plain.xml", "<plain/>").Add("locked.xml", "<secret>payload</secret>", Z_DEFLATED, "pass");
  std::vector<uint8_t> bytes = z.Bytes();
  ZipHandle* h = ZipOpen(bytes.data(), uint32_t(bytes.size()), kZipSourceMemory, "wrong");
  ASSERT_NE(h, nullptr);
  // A wrong password: refused by the check byte, or, for the one random
  // header in 256 that passes it, a stream that fails before the item's end.
  if (ZipItemStream* wrong = ZipItemStream::Open(h, 1)) {
    EXPECT_NE(ReadAll(wrong, 3), "<secret>payload</secret>");
    EXPECT_TRUE(wrong->Failed());
    delete wrong;
  }
  for (int32_t outside : {-1, 2, 1000}) EXPECT_EQ(ZipItemStream::Open(h, outside), nullptr) << outside;
  EXPECT_EQ(ZipItemStream::Open(nullptr, 0), nullptr);
  ZipItemStream* s = ZipItemStream::Open(h, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ReadAll(s, 3), "<plain/>");
  delete s;
  ZipCloseHandle(h);
}

// A suspended parse of a main part keeps its stream while the package
// parses other parts and loads pictures, as the .docx reader does between
// its steps and from inside them; resumed, it reads on to the part's end.
TEST(ZipItemStream, ASuspendedMainPartResumesAfterOtherPartsAreRead) {
  class Suspending : public XmlElementHandler {
   public:
    int StartElement(XmlHandlerContext* c) override {
      c->handler = this;
      if (std::strcmp(c->element.name, "p") == 0 && ++paragraphs % 1000 == 0) XmlSuspendParse(this);
      return 1;
    }
    long paragraphs = 0;
  };
  std::string document = "<doc>";
  for (int i = 0; i < 20000; i++) document += "<p>" + Varied(20) + "</p>";
  document += "</doc>";
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", document).Add("word/styles.xml", "<w:styles/>");
  f.Rels("word/_rels/document.xml.rels", {{"rId1", "styles", "styles.xml", ""}});
  OoxmlPackage* p = f.Open();
  Suspending body;
  ASSERT_EQ(OoxmlParseMainPart(p, &body), 1);
  int steps = 1;
  while (XmlParseIsSuspended(&body)) {
    EXPECT_EQ(body.paragraphs, 1000L * steps);
    CountingHandler other;
    EXPECT_EQ(DocxParseStyles(p, &other), 1);
    EXPECT_EQ(other.roots, "w:styles ");
    XmlResumeParse(&body);
    steps++;
  }
  EXPECT_EQ(body.paragraphs, 20000);
  XmlParseOutcome outcome;
  XmlParseOutcomeOf(body.parseState, &outcome);
  EXPECT_EQ(outcome.finished, 1);
  XmlEndParse(&body);
  delete p;
}
