// Large documents through the headless front end, on the engine's own heap
// (the test program's heap is the system's, so only the front end holds the
// reader to the engine's budget), and document parts whose zip entries lie
// about their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "docx/handlers/docx_section_scan.h"
#include "docx_fixture.h"
#include "ooxml/zip_fixture.h"
#include "support/docx_builder.h"
#include "support/render_front_end.h"

namespace {

// A document part of at least `bytes` bytes of short paragraphs.
std::string DocumentOfSize(size_t bytes, const std::string& name) {
  const std::string paragraph = "<w:p><w:r><w:t>Lorem ipsum dolor sit amet, consectetur adipiscing.</w:t></w:r></w:p>";
  std::string body;
  body.reserve(bytes + paragraph.size());
  while (body.size() < bytes) body += paragraph;
  DocxBuilder b;
  b.Body(body);
  return b.WriteFile(name);
}

}  // namespace

// The document part is inflated by pieces as the parse asks for them: a part
// larger than half the engine heap opens at page 1 (from 4.3 MB on it had
// been refused as out of memory, the part held whole in the heap).
TEST(DocxLargeDocument, APartLargerThanHalfTheHeapOpensAtPageOne) {
  const std::string path = DocumentOfSize(6000000, "large-document-part.docx");
  RenderOutcome o = RenderPages(path, "1");
  EXPECT_EQ(o.exitCode, 0) << o.output.substr(0, 2000);
  EXPECT_EQ(StatusLine(o.output), "status: 1 (ok)");
  EXPECT_EQ(PagesShown(o.output), 1);
  EXPECT_NE(o.output.find("Lorem ipsum dolor sit amet, consectetur adipiscing."), std::string::npos);
  std::remove(path.c_str());
}

// A document part of one paragraph never reaches a paragraph end to stop
// at: the text is read until the heap runs out, and the open says so (the
// first pass had parsed all of it first, 8 s for 200 MB in the release
// build).
TEST(DocxLargeDocument, OneParagraphLargerThanTheHeapEndsOutOfMemory) {
  const std::string run = "<w:r><w:t xml:space=\"preserve\">lorem ipsum dolor sit amet </w:t></w:r>";
  std::string body = "<w:p>";
  body.reserve(8000000 + run.size());
  while (body.size() < 8000000) body += run;
  body += "</w:p>";
  DocxBuilder b;
  b.Body(body);
  const std::string path = b.WriteFile("one-paragraph.docx");
  RenderOutcome o = RenderPages(path, "1");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(StatusLine(o.output), "status: -1 (Out of memory, Document ended.)");
  std::remove(path.c_str());
}

namespace {

// A package whose document part's directory entry claims claimedSize bytes
// (0: the true size), its deflate data overwritten from its middle on for
// `damaged` bytes.
std::string PackageClaiming(const std::string& document, uint64_t claimedSize, size_t damaged,
                            const std::string& name) {
  ZipFixture z;
  z.Add("[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  z.Add("_rels/.rels",
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
  z.AddClaiming("word/document.xml", document, claimedSize ? claimedSize : document.size());
  std::vector<uint8_t> bytes = z.Bytes();
  if (damaged) {
    const std::string deflated = ZipFixture::RawDeflate(document);
    const std::vector<uint8_t> raw(deflated.begin(), deflated.end());
    auto at = std::search(bytes.begin(), bytes.end(), raw.begin(), raw.end());
    if (at == bytes.end()) return "";
    std::fill(at + ptrdiff_t(raw.size() / 2), at + ptrdiff_t(raw.size() / 2 + damaged), uint8_t(0xFF));
  }
  const std::string path = ::testing::TempDir() + "/pl_docx_" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

}  // namespace

// The directory's sizes are claims: the part is inflated as far as its data
// goes and never past the claim, so a claim far above the data opens the
// whole document (a gigabyte had made the part missing, -4), one below it
// shows what lies within it as partial, and deflate data that breaks shows
// what came before the break as partial.
TEST(DocxBadInput, DocumentPartsThatLieAboutTheirSize) {
  // Letters that deflate cannot fold away, so that the middle of the data
  // is about the middle of the text.
  std::string body;
  uint32_t seed = 5;
  for (int i = 0; i < 30; i++) {
    std::string text = "paragraph " + std::to_string(i) + " ";
    for (int k = 0; k < 200; k++) {
      seed = seed * 1103515245u + 12345u;
      text += char('a' + (seed >> 16) % 26);
    }
    body += Para(text);
  }
  const std::string document = std::string("<?xml version=\"1.0\"?><w:document ") + DocxBuilder::kNs +
                               "><w:body>" + body + SectPr() + "</w:body></w:document>";
  struct Case {
    const char* what;
    uint64_t claimed;
    size_t damaged;
    int32_t status;
    bool whole;  // every paragraph shown
  };
  const Case cases[] = {
      {"the true size", 0, 0, 1, true},
      {"a gigabyte", 1000000000, 0, 1, true},
      {"past the size the section scan starts at", kDocxSectionScanFrom * 50, 0, 1, true},
      {"half the data", document.size() / 2, 0, 16, false},
      {"broken deflate data", 0, 64, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = PackageClaiming(document, c.claimed, c.damaged, "claim.docx");
    ASSERT_FALSE(path.empty());
    DocxOpen o;
    ASSERT_EQ(o.Open(path), 1);
    EXPECT_EQ(o.engine()->statusCode, c.status);
    const std::u16string text = FlowText(o.engine());
    EXPECT_EQ(text.compare(0, 12, u"paragraph 0 "), 0);
    EXPECT_NE(text.find(u"\nparagraph 1 "), std::u16string::npos);
    EXPECT_EQ(text.find(u"\nparagraph 29 ") != std::u16string::npos, c.whole);
    std::remove(path.c_str());
  }
}
