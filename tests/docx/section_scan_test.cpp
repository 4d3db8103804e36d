// The first pass over a long document part: the scan hands it the part's
// head and the body's one section when that is all it would read, and every
// other part to the whole pass; either way the pass ends with the same
// sections.
#include <gtest/gtest.h>

#include <string>

#include "docx/handlers/docx_section_scan.h"
#include "docx_fixture.h"
#include "support/large_docx.h"

namespace {

const std::string kLetter = "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>";
const std::string kLandscape = "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>";

std::string Filler() { return LargeDocumentParagraphs(kDocxSectionScanFrom + 4096); }

std::string ParagraphWith(const std::string& inner) { return "<w:p>" + inner + "<w:r><w:t>x</w:t></w:r></w:p>"; }

}  // namespace

TEST(DocxSectionScan, TakesTheBodysOneSectionOrLeavesThePartToTheWholePass) {
  struct Case {
    const char* what;
    std::string body;        // w:body content
    bool decided;            // the scan stands for the whole pass
    bool excerpt;            // with an excerpt to parse
    int32_t sections;        // sections the first pass keeps
    int32_t finalWidth;      // the final section's page width; 0: none
  };
  const std::string filler = Filler();
  const Case cases[] = {
      {"one section at the body's end", filler + kLetter, true, true, 1, 12240},
      {"white space around the end tags", filler + kLetter + "\r\n  \t", true, true, 1, 12240},
      {"a bare section", filler + "<w:sectPr/>", true, true, 1, 11906},
      {"no section at all", filler, true, false, 0, 0},
      {"a section of paragraphs before the body's", ParagraphWith("<w:pPr>" + kLetter + "</w:pPr>") + filler + kLandscape,
       false, false, 2, 16838},
      {"the one section inside the last paragraph", filler + ParagraphWith("<w:pPr>" + kLetter + "</w:pPr>"), false,
       false, 1, 0},
      {"a paragraph after the body's section", filler + kLetter + ParagraphWith(""), false, false, 1, 12240},
      {"a footnote reference", ParagraphWith("<w:r><w:footnoteReference w:id=\"2\"/></w:r>") + filler + kLetter, false,
       false, 1, 12240},
      {"a section inside a table", "<w:tbl><w:tr><w:tc>" + ParagraphWith("") + kLandscape + "</w:tc></w:tr></w:tbl>" +
                                       filler + kLetter,
       false, false, 1, 12240},
      {"a part below the scan's size", LargeDocumentParagraphs(200000) + kLetter, false, false, 1, 12240},
      {"no section below the scan's size", LargeDocumentParagraphs(200000), false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocxBuilder b;
    b.Body(c.body);
    DocxSteps s(b.WriteFile("scan.docx"));
    ASSERT_EQ(s.opened, 1);
    DocxSectionScan scan;
    EXPECT_EQ(DocxScanSections(s.package, &scan), c.decided);
    EXPECT_EQ(scan.decided, c.decided);
    EXPECT_EQ(scan.excerpt != nullptr, c.excerpt);
    if (scan.excerpt) {
      EXPECT_LT(scan.length, 20000u);
      const std::string text(reinterpret_cast<const char*>(scan.excerpt), scan.length);
      EXPECT_EQ(text.compare(text.size() - 22, 22, "</w:body></w:document>"), 0);
    }
    MemFree(scan.excerpt);
    ASSERT_EQ(s.loader->Load(s.b.engine, 1), 1);
    DocxPartHandler* parts = s.parts();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->sections.Count(), c.sections);
    if (c.finalWidth) {
      ASSERT_NE(parts->finalSection, nullptr);
      EXPECT_EQ(parts->finalSection->pageWidth, c.finalWidth);
    } else {
      EXPECT_EQ(parts->finalSection, nullptr);
    }
  }
}

// The scan reads the bytes, never trusts them: a part that ends inside its
// section, one cut after the body's end tag and a section longer than the
// window the scan keeps all leave the part to the whole pass, which ends as
// it always did.
TEST(DocxSectionScan, CutAndOverlongEndsGoToTheWholePass) {
  const std::string filler = Filler();
  const std::string head = std::string("<?xml version=\"1.0\"?><w:document ") + DocxBuilder::kNs + "><w:body>";
  std::string overlong = "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>";
  while (overlong.size() < 400000) overlong += "<w:cols w:space=\"708\"/>";
  overlong += "</w:sectPr>";
  const std::string documents[] = {
      head + filler + "<w:sectPr><w:pgSz w:w=\"12240\"",
      head + filler + kLetter + "</w:body>",
      head + filler + overlong + "</w:body></w:document>",
  };
  for (const std::string& xml : documents) {
    DocxBuilder b;
    b.DocumentXml(xml);
    DocxSteps s(b.WriteFile("cut.docx"));
    ASSERT_EQ(s.opened, 1);
    DocxSectionScan scan;
    EXPECT_FALSE(DocxScanSections(s.package, &scan)) << xml.substr(xml.size() - 60);
    EXPECT_EQ(scan.excerpt, nullptr);
    EXPECT_EQ(s.loader->Load(s.b.engine, 1), 1);
  }
}
