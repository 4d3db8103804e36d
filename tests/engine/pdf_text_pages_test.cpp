// Text pages of the corpus as the front end draws them at the handset's
// 480 x 640: full stops, commas, thin stems and the symbol fonts' minus
// and bar all reach the picture (fixtures looked at beside mutool's).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/rendered_fixture.h"

namespace {

TEST(PdfTextPages, GeoTopoTextPagesMatchTheirFixtures) {
  const std::string input =
      std::string(PL_CORPUS_DIR) + "/pdf/pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf";
  if (!std::ifstream(input)) GTEST_SKIP() << "corpus not found";
  struct Case {
    int page;
    const char* fixture;
    size_t minDark;
  };
  const Case cases[] = {{1, "geotopo-page1-480x640.png", 3000}, {3, "geotopo-page3-480x640.png", 3000},
                        {9, "geotopo-page9-480x640.png", 3000}};
  for (const Case& c : cases)
    ExpectRenderedPage(input, c.page, std::string(PL_TEST_DATA_DIR) + "/pdf/" + c.fixture, c.minDark);
}

// Device text (a simple font from code 32 with a ToUnicode map) drawn by its
// own embedded programs, not by the viewer's face.
TEST(PdfTextPages, DeviceTextIsDrawnByItsProgram) {
  const std::string input = std::string(PL_CORPUS_DIR) + "/pdf/pdfminer__samples__zen_of_python_corrupted.pdf";
  if (!std::ifstream(input)) GTEST_SKIP() << "corpus not found";
  ExpectRenderedPage(input, 1, std::string(PL_TEST_DATA_DIR) + "/pdf/zen-of-python-page1-480x640.png", 2000);
}

}  // namespace
