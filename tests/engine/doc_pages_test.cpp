// Corpus .doc pages shown by paperlantern-render against fixtures that were
// looked at: a page with a table, a page with in-line pictures, a page with
// lists, a table, a hyperlink and a footnote, a page with a footnote and an
// endnote.
// PL_WRITE_SAMPLE=1 writes the fixtures anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
  const std::string input = std::string(PL_CORPUS_DIR) + "/doc/" + c.file;
  if (std::system(("test -f '" + input + "'").c_str()) != 0) GTEST_SKIP() << "corpus not found";
  ExpectRenderedPage(input, c.page, std::string(PL_TEST_DATA_DIR) + "/doc/" + c.fixture, c.minDark);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DocPages,
                         ::testing::Values(Case{"poi__document__simple-table.doc", 1, "simple-table-480x640.png", 2000},
                                           Case{"poi__document__testPictures.doc", 1, "pictures-480x640.png", 20000},
                                           Case{"tika__test-documents__testWORD_various.doc", 1,
                                                "various-page1-480x640.png", 2000},
                                           Case{"poi__document__footnote.doc", 1, "footnote-endnote-480x640.png", 200}));

}  // namespace
