// Every corpus presentation through the front end (paperlantern-render, as
// the shell drives the engine): how it ends, its pages, its words in reading
// order, and pages looked at and kept as pixel fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus_file.h"
#include "support/corpus_table.h"
#include "support/ppt_builder.h"
#include "support/render_front_end.h"
#include "support/rendered_fixture.h"

namespace {

const std::string kDir = CorpusPath("ppt/");
const std::string kFixtures = std::string(PL_TEST_DATA_DIR) + "/slides_ppt/";

const FrontEndOutcome kCases[] = {
    {"formatcorpus__powerpoint4-mac__ecdl+paris2001.ppt", 0, "status: 16", 16},
    {"formatcorpus__powerpoint4-mac__ecdl_paris.ppt", 1, "status: -4 (Unable to show document)", 0},
    {"poi__slideshow__57272_corrupted_usereditatom.ppt", 0, "status: 1", 6},
    {"poi__slideshow__PPT95.ppt", 1, "status: -2 (Unsupported file version)", 0},
    {"poi__slideshow__SampleShow.ppt", 0, "status: 1", 2},
    {"poi__slideshow__SimpleMacro.ppt", 0, "status: 1", 1},
    {"poi__slideshow__WithLinks.ppt", 0, "status: 1", 2},
    {"poi__slideshow__WithMaster.ppt", 0, "status: 1", 2},
    {"poi__slideshow__basic_test_ppt_file.ppt", 0, "status: 1", 2},
    {"poi__slideshow__bug55902-mixedFontChineseCharacters.ppt", 0, "status: 1", 1},
    {"poi__slideshow__bullets.ppt", 0, "status: 1", 2},
    // Its "Current User" stream cannot be read from the container.
    {"poi__slideshow__clusterfuzz-testcase-minimized-POIHSLFFuzzer-5018229722382336.ppt", 1,
     "status: -4 (Unable to show document)", 0},
    {"poi__slideshow__numbers.ppt", 0, "status: 1", 2},
    {"poi__slideshow__ole2-embedding-2003.ppt", 0, "status: 1", 1},
    {"poi__slideshow__pp40only.ppt", 1, "status: -4 (Unable to show document)", 0},
    {"poi__slideshow__ppt_with_png.ppt", 0, "status: 1", 1},
    {"poi__slideshow__table_test.ppt", 0, "status: 1", 1},
    {"poi__slideshow__text_shapes.ppt", 0, "status: 1", 1},
    {"tika__test-documents__testPPT_groups.ppt", 0, "status: 1", 1},
    {"tika__test-documents__testPPT_masterFooter.ppt", 0, "status: 1", 1},
    {"tika__test-documents__testWPSAttachment.ppt", 0, "status: 1", 1},
};

TEST(PptCorpus, EveryFileEndsAsExpectedWithOnePagePerSlide) {
  CheckCorpusTable("ppt", kCases, ExpectFrontEndOutcome);
}

// Its edit states a persist seed of 3 while its directory lists ids up to 6.
TEST(PptCorpus, TheBackgroundsDeckOpensWithItsFourSlides) {
  const FrontEndOutcome row = {"poi__slideshow__backgrounds.ppt", 0, "status: 1 (ok)", 4};
  PL_CORPUS_FILE_OR_SKIP(deck, std::string("ppt/") + row.name);
  ExpectFrontEndOutcome(row, deck);
  // A tiled texture behind a rectangle filled with a picture.
  ExpectRenderedPage(deck, 3, kFixtures + "backgrounds-3.png", 2000);
  // A shade from the top-right corner: dark there, white along the left
  // and bottom edges.
  ExpectRenderedPage(deck, 4, kFixtures + "backgrounds-4.png", 20000);
}

// The first half of every deck that opens: damage of a 97-2003 file is
// unreadable, not a version the reader refuses.
TEST(PptCorpus, EveryDeckCutInHalfIsUnreadable) {
  CheckCorpusTable("ppt", kCases, [](const FrontEndOutcome& c, const std::string& path) {
    if (c.exitCode != 0) return;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string cut = ::testing::TempDir() + "/half.ppt";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    RenderOutcome o = RenderPages(cut, "all");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(StatusLine(o.output), "status: -4 (Unable to show document)");
  });
}

TEST(PptCorpus, TheBasicDeckShowsItsTitlesAndLinesInReadingOrder) {
  PL_CORPUS_FILE_OR_SKIP(deck, "ppt/poi__slideshow__basic_test_ppt_file.ppt");
  RenderOutcome o = RenderPages(deck, "all");
  EXPECT_EQ(PageLines(o.output, 1),
            (std::vector<std::string>{"This is a test title", "This is a test subtitle", "This is on page 1"}));
  EXPECT_EQ(PageLines(o.output, 2), (std::vector<std::string>{"This is the title on page 2", "This is page two",
                                                          "It has several blocks of text",
                                                          "None of them have formatting"}));
}

TEST(PptCorpus, MasterFootersAndPlaceholderTextReachTheirSlides) {
  PL_CORPUS_FILE_OR_SKIP(deck, "ppt/poi__slideshow__WithMaster.ppt");
  RenderOutcome a = RenderPages(deck, "all");
  EXPECT_EQ(PageLines(a.output, 2), (std::vector<std::string>{"2nd page subtitle", "Footer from the master slide"}));
  RenderOutcome b = RenderPages(kDir + "tika__test-documents__testPPT_masterFooter.ppt", "all");
  EXPECT_EQ(PageLines(b.output, 1), (std::vector<std::string>{"Master footer is here"}));
}

TEST(PptCorpus, PageSevenAloneIsThePageThatPagingThroughGives) {
  const std::string f = "formatcorpus__powerpoint4-mac__ecdl+paris2001.ppt";
  PL_CORPUS_FILE_OR_SKIP(deck, "ppt/" + f);
  RenderOutcome all = RenderPages(deck, "all");
  RenderOutcome seven = RenderPages(deck, "7");
  ASSERT_FALSE(PageLines(all.output, 7).empty());
  EXPECT_EQ(PageLines(seven.output, 7), PageLines(all.output, 7));
}

TEST(PptCorpus, AHandBuiltEncryptedPresentationIsRefused) {
  ppt_builder::PptDeck d;
  d.AddMaster();
  d.AddSlide(std::vector<ppt_builder::Bytes>{});
  d.encryptedSummary = true;
  const std::vector<uint8_t> file = d.Build();
  const std::string path = ::testing::TempDir() + "/encrypted.ppt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  RenderOutcome o = RenderPages(path, "all");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(StatusLine(o.output), "status: -5 (Document encrypted)");
}

// Pages looked at: a picture, groups with a table and WordArt, filled shapes.
TEST(PptCorpus, PagesMatchTheirFixtures) {
  PL_CORPUS_FILE_OR_SKIP(deck, "ppt/poi__slideshow__ppt_with_png.ppt");
  ExpectRenderedPage(deck, 1, kFixtures + "ppt_with_png-1.png", 2000);
  ExpectRenderedPage(kDir + "tika__test-documents__testPPT_groups.ppt", 1, kFixtures + "groups-1.png", 500);
  ExpectRenderedPage(kDir + "poi__slideshow__table_test.ppt", 1, kFixtures + "table-1.png", 0);
  ExpectRenderedPage(kDir + "poi__slideshow__text_shapes.ppt", 1, kFixtures + "text_shapes-1.png", 500);
  ExpectRenderedPage(kDir + "poi__slideshow__basic_test_ppt_file.ppt", 2, kFixtures + "basic-2.png", 500);
  // Auto-numbered lists: "4.", "5.", then "c)" and "d)" in their colours.
  ExpectRenderedPage(kDir + "poi__slideshow__numbers.ppt", 1, kFixtures + "numbers-1.png", 500);
}

}  // namespace
