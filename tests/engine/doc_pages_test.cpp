// Corpus .doc pages shown by paperlantern-render against fixtures that were
// looked at: a page with a table, a page with in-line pictures, a page with
// lists, a table, a hyperlink and a footnote, a page with a footnote and an
// endnote.
// PL_WRITE_SAMPLE=1 writes the fixtures anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/png_rgb.h"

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
  const std::string out = ::testing::TempDir() + "/doc_pages_" + c.fixture;
  const std::string want = std::string(PL_TEST_DATA_DIR) + "/doc/" + c.fixture;
  char page[16];
  std::snprintf(page, sizeof page, "%03d", c.page);
  const std::string shown = out + "/page-" + page + ".png";
  const std::string cmd = "rm -rf '" + out + "' && mkdir -p '" + out + "' && '" + BinaryDir() +
                          "/paperlantern-render' --pages " + std::to_string(c.page) + " --out '" + out + "' '" +
                          input + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << c.file;
  if (std::getenv("PL_WRITE_SAMPLE")) {
    ASSERT_EQ(std::system(("cp '" + shown + "' '" + want + "'").c_str()), 0);
  }
  uint32_t w = 0, h = 0, gw = 0, gh = 0;
  std::vector<uint8_t> got, expected;
  ASSERT_TRUE(ReadRgb(shown, &gw, &gh, &got)) << shown;
  ASSERT_TRUE(ReadRgb(want, &w, &h, &expected)) << want;
  ASSERT_EQ(w, gw);
  ASSERT_EQ(h, gh);
  size_t differing = 0, dark = 0;
  for (size_t i = 0; i + 2 < expected.size() && i + 2 < got.size(); i += 3) {
    if (std::memcmp(&expected[i], &got[i], 3) != 0) ++differing;
    if (got[i] < 128 && got[i + 1] < 128 && got[i + 2] < 128) ++dark;
  }
  EXPECT_EQ(differing, 0u) << c.fixture;
  EXPECT_GE(dark, c.minDark) << c.fixture;
  EXPECT_EQ(std::system(("rm -rf '" + out + "'").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DocPages,
                         ::testing::Values(Case{"poi__document__simple-table.doc", 1, "simple-table-480x640.png", 2000},
                                           Case{"poi__document__testPictures.doc", 1, "pictures-480x640.png", 20000},
                                           Case{"tika__test-documents__testWORD_various.doc", 1,
                                                "various-page1-480x640.png", 2000},
                                           Case{"poi__document__footnote.doc", 1, "footnote-endnote-480x640.png", 200}));

}  // namespace
