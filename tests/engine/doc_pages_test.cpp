// Corpus .doc pages shown by paperlantern-render against fixtures that were
// looked at: a page with a table, a page with in-line pictures, a page with
// lists, a table, a hyperlink and a footnote, a page with a footnote and an
// endnote, numbered pages of serif text, first-page headers and footers, and
// a Korean document written here.
// PL_WRITE_SAMPLE=1 writes the fixtures anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/corpus_file.h"
#include "support/doc_writer.h"
#include "support/rendered_fixture.h"

namespace {

struct Case {
  const char* file;  // in the corpus's doc folder
  int page;
  const char* fixture;  // in tests/data/doc
  size_t minDark;       // dark pixels the page must at least show
};

class DocPages : public ::testing::TestWithParam<Case> {};

TEST_P(DocPages, MatchTheirFixtures) {
  const Case& c = GetParam();
  PL_CORPUS_FILE_OR_SKIP(input, std::string("doc/") + c.file);
  ExpectRenderedPage(input, c.page, std::string(PL_TEST_DATA_DIR) + "/doc/" + c.fixture, c.minDark);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DocPages,
                         ::testing::Values(Case{"poi__document__simple-table.doc", 1, "simple-table-480x640.png", 2000},
                                           Case{"poi__document__testPictures.doc", 1, "pictures-480x640.png", 20000},
                                           Case{"tika__test-documents__testWORD_various.doc", 1,
                                                "various-page1-480x640.png", 2000},
                                           Case{"poi__document__footnote.doc", 1, "footnote-endnote-480x640.png", 200},
                                           Case{"tika__test-documents__testMSEquation-govdocs-863534.doc", 1,
                                                "equation-govdocs-page1-480x640.png", 5000},
                                           Case{"tika__test-documents__testMSEquation-govdocs-863534.doc", 2,
                                                "equation-govdocs-page2-480x640.png", 5000},
                                           Case{"poi__document__DiffFirstPageHeadFoot.doc", 1,
                                                "first-page-head-foot-page1-480x640.png", 500},
                                           Case{"poi__document__DiffFirstPageHeadFoot.doc", 2,
                                                "first-page-head-foot-page2-480x640.png", 300}));

// A Korean document: a bold heading and body text in a Korean serif font,
// Latin words among the syllables, one wide (Unicode) piece.
std::string WriteKoreanDoc() {
  DocWriter w;
  w.fontNames = {u"Times New Roman", u"\uBC14\uD0D5"};
  DocWriter::Piece p;
  p.text = u"\uD55C\uAD6D\uC5B4 \uBB38\uC11C\uC758 \uC81C\uBAA9\r"
           u"\uC774 \uBB38\uB2E8\uC740 \uBC14\uD0D5\uCCB4\uB85C \uC4F4 \uBCF8\uBB38\uC785\uB2C8\uB2E4. "
           u"Latin words stand among the syllables, and the line breaks where the column ends: "
           u"\uAC00\uB098\uB2E4\uB77C\uB9C8\uBC14\uC0AC \uC544\uC790\uCC28\uCE74\uD0C0\uD30C\uD558 "
           u"\uD55C\uAE00 \uBB38\uC11C\uB294 \uD55C\uAE00 \uAE00\uAF34\uB85C \uADF8\uB824\uC9D1\uB2C8\uB2E4.\r";
  p.wide = true;
  w.pieces.push_back(p);
  const uint32_t s = DocWriter::kTextStart;
  const uint32_t end = s + 2 * uint32_t(p.text.size());
  const uint32_t heading = s + 2 * 10;
  // Both fonts the Korean one; the heading bold at 16 points, the body at 11.
  w.AddCharRun(s, heading, {0x4F, 0x4A, 0x01, 0x00, 0x50, 0x4A, 0x01, 0x00, 0x35, 0x08, 0x01, 0x43, 0x4A, 0x20, 0x00});
  w.AddCharRun(heading, end, {0x4F, 0x4A, 0x01, 0x00, 0x50, 0x4A, 0x01, 0x00, 0x43, 0x4A, 0x16, 0x00});
  const std::string path = ::testing::TempDir() + "/korean_document.doc";
  const std::vector<uint8_t> bytes = w.Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(DocPagesKorean, AKoreanDocumentMatchesItsFixture) {
  ExpectRenderedPage(WriteKoreanDoc(), 1, std::string(PL_TEST_DATA_DIR) + "/doc/korean-document-480x640.png", 500);
}

}  // namespace
