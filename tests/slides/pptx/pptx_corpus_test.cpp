// Every corpus .pptx through the front end (paperlantern-render, as the
// shell drives the engine): how it ends, its pages (one per sldId), its
// words in reading order, and pages looked at and kept as pixel fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cfb_builder.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"
#include "support/render_front_end.h"
#include "support/rendered_fixture.h"

namespace {

const std::string kDir = CorpusPath("pptx/");
const std::string kFixtures = std::string(PL_TEST_DATA_DIR) + "/slides_pptx/";

// Pages: the sldId elements of the presentation part.
const FrontEndOutcome kCases[] = {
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
    {"tika__test-documents__testPPT_protected_passtika.pptx", 1, "status: -5 (Document encrypted)", 0},
};

TEST(PptxCorpus, EveryFileEndsAsExpectedWithOnePagePerSlide) {
  CheckCorpusTable("pptx", kCases, ExpectFrontEndOutcome);
}

// A password-protected package is a compound file around the encrypted zip:
// refused as encrypted; a compound file without that stream stays unreadable.
TEST(PptxCorpus, AnEncryptedPackageIsRefusedAsEncrypted) {
  const struct {
    const char* stream;
    const char* status;
  } cases[] = {{"EncryptedPackage", "status: -5 (Document encrypted)"},
               {"WordDocument", "status: -4 (Unable to show document)"}};
  for (const auto& c : cases) {
    CfbBuilder b;
    b.AddStream("EncryptionInfo", std::vector<uint8_t>(64, 4));
    b.AddStream(c.stream, std::vector<uint8_t>(600, 7));
    const std::vector<uint8_t> file = b.Build();
    const std::string path = ::testing::TempDir() + "/protected.pptx";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    RenderOutcome o = RenderPages(path, "all");
    EXPECT_EQ(o.exitCode, 1) << c.stream;
    EXPECT_EQ(StatusLine(o.output), c.status) << c.stream;
  }
}

// 60,000 nested unknown elements in a slide's shape tree ran the heap out
// mid-parse (status 0) and left the slide handler's nodes behind: the parse
// now ends at the handler stack's depth limit, the slide shows what came
// before, and the sanitizer build's leak checker in the front end finds
// nothing left.
TEST(PptxCorpus, ASlideNestedWithoutEndShowsWhatCameBefore) {
  const FrontEndOutcome cases[] = {{"lsan01_pptx_slide_nest60000.pptx", 0, "status: 1 (ok)", 2}};
  CheckCorpusTable("regress", cases, ExpectFrontEndOutcome);
}

TEST(PptxCorpus, TitlesSubtitlesAndBulletsReadInOrder) {
  PL_CORPUS_FILE_OR_SKIP(deck, "pptx/poi__slideshow__SampleShow.pptx");
  RenderOutcome o = RenderPages(deck, "all");
  EXPECT_EQ(PageLines(o.output, 1), (std::vector<std::string>{"Title of the first slide", "Subtitle of the first slide",
                                                          "This bit is in italic green"}));
  EXPECT_EQ(PageLines(o.output, 2),
            (std::vector<std::string>{"This is the second slide", "It has bullet points on it",
                                      "They\xE2\x80\x99re fun, aren\xE2\x80\x99t they?",
                                      "Especially in a different font like Arial Black at 16 point!"}));
}

TEST(PptxCorpus, ThemedSlidesKeepTheirTextAndTableCellsReadRowByRow) {
  PL_CORPUS_FILE_OR_SKIP(deck, "pptx/poi__slideshow__themes.pptx");
  RenderOutcome o = RenderPages(deck, "1");
  // The box's text starts at its half-inch margin, so "RGB(79,129,189)" wraps.
  EXPECT_EQ(PageLines(o.output, 1), (std::vector<std::string>{"Standard Office theme", "No subtitle", "Fill: ",
                                                          "RGB(79,129,189)", "Text: white"}));
  RenderOutcome s = RenderPages(kDir + "poi__slideshow__shapes.pptx", "1");
  EXPECT_EQ(PageLines(s.output, 1), (std::vector<std::string>{"Learning PPTX", "Cloud", "Column1", "Column2", "Column3",
                                                          "data1", "data2", "data3"}));
}

// The treck theme's titles are written in lower case and shown in capitals
// (its master and section layout say cap="all").
TEST(PptxCorpus, TitlesInCapitalsReadInCapitals) {
  PL_CORPUS_FILE_OR_SKIP(deck, "pptx/poi__slideshow__themes.pptx");
  RenderOutcome o = RenderPages(deck, "8-9");
  EXPECT_EQ(PageLines(o.output, 8), (std::vector<std::string>{
                                        "TRECK THEME IS SANDY", "Text in the title is capitalized (in fact it is lower-case)"}));
  EXPECT_EQ(PageLines(o.output, 9),
            (std::vector<std::string>{"Darker background", "SECTION HEADER IN THE TRECK ", "THEME"}));
}

TEST(PptxCorpus, PageThreeAloneIsThePageThatPagingThroughGives) {
  const std::string f = "poi__slideshow__themes.pptx";
  PL_CORPUS_FILE_OR_SKIP(deck, "pptx/" + f);
  RenderOutcome all = RenderPages(deck, "all");
  RenderOutcome three = RenderPages(deck, "3");
  ASSERT_FALSE(PageLines(all.output, 3).empty());
  EXPECT_EQ(PageLines(three.output, 3), PageLines(all.output, 3));
}

// The layout's background is the theme's third background style, a path
// gradient round the slide's centre: light there, darkening ring by ring
// out to the corners (it had been drawn flat).
TEST(PptxCorpus, ARadialLayoutBackgroundDarkensFromTheCentreOut) {
  PL_CORPUS_FILE_OR_SKIP(deck, "pptx/poi__slideshow__themes.pptx");
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(RenderedPageRgb(deck, 3, "radial", &w, &h, &rgb));
  ASSERT_EQ(w, 480u);
  // The slide's box in the 480 x 640 frame; its middle row below the title.
  constexpr int32_t kLeft = 3, kTop = 141, kWidth = 470, kHeight = 354;
  auto grey = [&](int32_t x, int32_t y) {
    const size_t i = (size_t(y) * w + size_t(x)) * 3;
    return int32_t(rgb[i]) + rgb[i + 1] + rgb[i + 2];
  };
  const int32_t midY = kTop + kHeight / 2, midX = kLeft + kWidth / 2;
  EXPECT_GT(grey(midX, midY), grey(kLeft + 2, kTop + kHeight - 3) + 3 * 60);
  // From the centre to the left edge the rings only darken, and there are many.
  int32_t rings = 0;
  for (int32_t x = midX; x > kLeft + 1; x--) {
    EXPECT_LE(grey(x - 1, midY), grey(x, midY)) << x;
    if (grey(x - 1, midY) != grey(x, midY)) rings++;
  }
  EXPECT_GT(rings, 20);
}

// Pages looked at: solid, picture, gradient and pattern fills, a group of
// autoshapes, font properties, a table from its style, a layout's fill, a
// custom-geometry cloud beside connectors, a picture and a table.
TEST(PptxCorpus, PagesMatchTheirFixtures) {
  PL_CORPUS_FILE_OR_SKIP(deck, "pptx/pypptx__test_files__dml-fill.pptx");
  ExpectRenderedPage(deck, 1, kFixtures + "dml-fill-1.png", 500);
  ExpectRenderedPage(kDir + "pypptx__test_files__shp-groupshape.pptx", 1, kFixtures + "groupshape-1.png", 500);
  ExpectRenderedPage(kDir + "pypptx__test_files__txt-font-props.pptx", 1, kFixtures + "txt-font-props-1.png", 100);
  ExpectRenderedPage(kDir + "poi__slideshow__table_test.pptx", 1, kFixtures + "table-1.png", 0);
  ExpectRenderedPage(kDir + "poi__slideshow__themes.pptx", 2, kFixtures + "themes-2.png", 200);
  ExpectRenderedPage(kDir + "poi__slideshow__shapes.pptx", 1, kFixtures + "shapes-1.png", 100);
}

}  // namespace
