// Every corpus .pptx through the front end (paperlantern-render, as the
// shell drives the engine): how it ends, its pages (one per sldId), its
// words in reading order, and pages looked at and kept as pixel fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/rendered_fixture.h"
#include "support/shell_output.h"

namespace {

// Both directories come from macros that must be string literals, since PL_CORPUS_DIR is also
// pasted onto a literal in a skip message below. Each constant ends in a slash, so a bare file
// name can be appended to it.
const std::string kDir = std::string(PL_CORPUS_DIR) + "/pptx/";
const std::string kFixtures = std::string(PL_TEST_DATA_DIR) + "/slides_pptx/";

// One run of the renderer. The output holds stdout and stderr together and still ends with the
// exit line that Render had the shell add.
struct Outcome {
  int exitCode;
  std::string output;
};

// ShellOutput hands back only text, so the shell echoes the renderer's exit code as a last line,
// "exit 0" for instance, and the code is parsed from there. The path stands in single quotes and
// so must not contain one; pages is unquoted and must be a single shell word such as "all" or "3".
Outcome Render(const std::string& path, const std::string& pages) {
  const std::string cmd = "TMPDIR='" + ::testing::TempDir() + "' '" + BinaryDir() + "/paperlantern-render' --pages " +
                          pages + " --text --out none '" + path + "' 2>&1; echo \"exit $?\"";
  std::string out = ShellOutput(cmd);
  // Searching from the end finds the echoed line even if a slide's own text contains "exit ". The
  // number starts 5 characters on; without a marker the code is -1, which no case expects.
  const size_t at = out.rfind("exit ");
  return Outcome{at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 5), out};
}

// Counts the lines that start with "page ". The newline in the search text ties a match to a line
// start, so headings like "=== page 1 ===" don't count.
int PagesShown(const std::string& out) {
  int n = 0;
  for (size_t at = out.find("\npage "); at != std::string::npos; at = out.find("\npage ", at + 1)) n++;
  // The very first line has no newline before it, so the loop can't see it. For "page 1\npage 2\n"
  // the loop finds one and this check adds the other, giving 2.
  if (out.compare(0, 5, "page ") == 0) n++;
  return n;
}

std::string StatusLine(const std::string& out) {
  const size_t at = out.rfind("status: ");
  if (at == std::string::npos) return "";
  // If the status line is the last one and has no newline, find gives npos and the oversized
  // length makes substr stop at the end of the output.
  return out.substr(at, out.find('\n', at) - at);
}

bool Present(const std::string& name) { return bool(std::ifstream(kDir + name)); }

// The lines of a page's text, in the order the page holds them.
std::vector<std::string> Lines(const std::string& out, int page) {
  std::vector<std::string> lines;
  // The closing " ===" keeps page 1 from matching the heading of page 10. A page without a heading
  // gives an empty list.
  const std::string head = "=== page " + std::to_string(page) + " ===\n";
  size_t at = out.find(head);
  if (at == std::string::npos) return lines;
  std::istringstream in(out.substr(at + head.size()));
  for (std::string line; std::getline(in, line);) {
    // A page's text runs until the next page line, heading or status line; blank lines before that
    // are kept.
    if (line.compare(0, 5, "page ") == 0 || line.compare(0, 4, "=== ") == 0 || line.compare(0, 7, "status:") == 0) break;
    lines.push_back(line);
  }
  return lines;
}

// A file that is expected to fail has exit code 1 and 0 pages.
struct Case {
  const char* name;
  int exitCode;
  const char* status;  // prefix of the status line
  int pages;           // the sldId elements of the presentation part
};

const Case kCases[] = {
    {"poi__integration__stress021.pptx", 0, "status: 1", 41},
    {"poi__integration__stress022.pptx", 0, "status: 1", 45},
    {"poi__slideshow__ArtisticEffectSample.pptx", 0, "status: 1", 2},
    {"poi__slideshow__EmbeddedVideo.pptx", 0, "status: 1", 1},
    {"poi__slideshow__SampleShow.pptx", 0, "status: 1", 2},
    {"poi__slideshow__SmartArt.pptx", 0, "status: 1", 1},
    {"poi__slideshow__bar-chart.pptx", 0, "status: 1", 1},
    {"poi__slideshow__clusterfuzz-testcase-minimized-POIXSLFFuzzer-6254434927378432.pptx", 1,
     "status: -4 (Unable to show document)", 0},
    {"poi__slideshow__keyframes.pptx", 0, "status: 1", 28},
    {"poi__slideshow__minimal-gradient-fill-issue.pptx", 0, "status: 1", 1},
    {"poi__slideshow__pie-chart.pptx", 0, "status: 1", 1},
    {"poi__slideshow__radar-chart.pptx", 0, "status: 1", 1},
    {"poi__slideshow__shapes.pptx", 0, "status: 1", 6},
    {"poi__slideshow__smartart-rotated-text.pptx", 0, "status: 1", 1},
    {"poi__slideshow__table_test.pptx", 0, "status: 1", 1},
    {"poi__slideshow__themes.pptx", 0, "status: 1", 10},
    {"pypptx__test_files__cht-series.pptx", 0, "status: 1", 11},
    {"pypptx__test_files__dml-fill.pptx", 0, "status: 1", 2},
    {"pypptx__test_files__shp-freeform.pptx", 0, "status: 1", 1},
    {"pypptx__test_files__shp-groupshape.pptx", 0, "status: 1", 1},
    {"pypptx__test_files__txt-font-props.pptx", 0, "status: 1", 5},
    {"tika__test-documents__testPPT_protected_passtika.pptx", 1, "status: -4 (Unable to show document)", 0},
};

TEST(PptxCorpus, EveryFileEndsAsExpectedWithOnePagePerSlide) {
  // Only the first file decides whether the test is skipped; the others are rendered without a
  // check that they exist.
  if (!Present(kCases[0].name)) GTEST_SKIP() << "corpus not found at " PL_CORPUS_DIR;
  for (const Case& c : kCases) {
    Outcome o = Render(kDir + c.name, "all");
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name << "\n" << o.output;
    // Only the prefix is compared, so whatever follows it on the line is free. A missing status
    // line gives an empty string, which fails here.
    EXPECT_EQ(StatusLine(o.output).compare(0, std::strlen(c.status), c.status), 0)
        << c.name << ": " << StatusLine(o.output);
    EXPECT_EQ(PagesShown(o.output), c.pages) << c.name;
  }
}

TEST(PptxCorpus, TitlesSubtitlesAndBulletsReadInOrder) {
  if (!Present("poi__slideshow__SampleShow.pptx")) GTEST_SKIP() << "corpus not found";
  Outcome o = Render(kDir + "poi__slideshow__SampleShow.pptx", "all");
  // The parentheses around the vector keep the macro from splitting its arguments at the commas
  // inside the braces.
  EXPECT_EQ(Lines(o.output, 1), (std::vector<std::string>{"Title of the first slide", "Subtitle of the first slide",
                                                          "This bit is in italic green"}));
  // The escapes are the UTF-8 bytes of the curly apostrophe. They can run straight into "re" and
  // "t" because neither r nor t is a hex digit.
  EXPECT_EQ(Lines(o.output, 2),
            (std::vector<std::string>{"This is the second slide", "It has bullet points on it",
                                      "They\xE2\x80\x99re fun, aren\xE2\x80\x99t they?",
                                      "Especially in a different font like Arial Black at 16 point!"}));
}

TEST(PptxCorpus, ThemedSlidesKeepTheirTextAndTableCellsReadRowByRow) {
  if (!Present("poi__slideshow__themes.pptx")) GTEST_SKIP() << "corpus not found";
  Outcome o = Render(kDir + "poi__slideshow__themes.pptx", "1");
  EXPECT_EQ(Lines(o.output, 1), (std::vector<std::string>{"Standard Office theme", "No subtitle",
                                                          "Fill: RGB(79,129,189)", "Text: white"}));
  Outcome s = Render(kDir + "poi__slideshow__shapes.pptx", "1");
  EXPECT_EQ(Lines(s.output, 1), (std::vector<std::string>{"Learning PPTX", "Cloud", "Column1", "Column2", "Column3",
                                                          "data1", "data2", "data3"}));
}

TEST(PptxCorpus, PageThreeAloneIsThePageThatPagingThroughGives) {
  const std::string f = "poi__slideshow__themes.pptx";
  if (!Present(f)) GTEST_SKIP() << "corpus not found";
  Outcome all = Render(kDir + f, "all");
  Outcome three = Render(kDir + f, "3");
  // Two empty lists would compare equal, so the page must have text before the comparison means
  // anything.
  ASSERT_FALSE(Lines(all.output, 3).empty());
  // Page 3 rendered alone must still be headed as page 3, not page 1, or Lines finds nothing.
  EXPECT_EQ(Lines(three.output, 3), Lines(all.output, 3));
}

// Pages looked at: solid, picture, gradient and pattern fills, a group of
// autoshapes, font properties, a table from its style, a layout's fill.
TEST(PptxCorpus, PagesMatchTheirFixtures) {
  if (!Present("pypptx__test_files__dml-fill.pptx")) GTEST_SKIP() << "corpus not found";
  // The number at the end of a fixture's name is the page it shows, so a change of page needs a
  // matching file name.
  ExpectRenderedPage(kDir + "pypptx__test_files__dml-fill.pptx", 1, kFixtures + "dml-fill-1.png", 500);
  ExpectRenderedPage(kDir + "pypptx__test_files__shp-groupshape.pptx", 1, kFixtures + "groupshape-1.png", 500);
  ExpectRenderedPage(kDir + "pypptx__test_files__txt-font-props.pptx", 1, kFixtures + "txt-font-props-1.png", 100);
  ExpectRenderedPage(kDir + "poi__slideshow__table_test.pptx", 1, kFixtures + "table-1.png", 0);
  ExpectRenderedPage(kDir + "poi__slideshow__themes.pptx", 2, kFixtures + "themes-2.png", 200);
}

}  // namespace
