// Print to page images through the print event: one JPEG of quality 80 per
// page in the engine's temporary folder, decoded back; the range cut to the
// document, names that do not fit, and the screen and DPI put back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/event/engine_globals.h"
#include "engine/view/print_pages.h"
#include "engine/view/view_operations.h"
#include "road_harness.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"
#include "support/corpus_file.h"
#include "support/jpeg_rgb.h"
#include "support/krx_writer.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// TMPDIR points at a scratch folder from before the base set-up until after the base tear-down, so
// both run with it in place. Only the scratch folder is made here; the folder below it, named with
// the user id, is where the tests look for images.
class Printing : public EngineRoad {
 protected:
  void SetUp() override {
    tmp_ = Scratch("tmp");
    mkdir(tmp_.c_str(), 0700);
    setenv("TMPDIR", tmp_.c_str(), 1);
    folder_ = tmp_ + "/paperlantern-" + std::to_string(getuid());
    EngineRoad::SetUp();
  }
  void TearDown() override {
    EngineRoad::TearDown();
    unsetenv("TMPDIR");
  }
  // Six pages, page p of background colour Colour(p).
  static uint32_t Colour(int p) { return uint32_t(p * 40) | uint32_t(255 - p * 40) << 8 | 0x80u << 16; }
  // Pages count from 1 but the vector from 0. The page number goes into the red and green bytes,
  // so neighbouring pages differ by 40 in each and an image of the wrong page shows.
  std::string SixPages() {
    std::vector<KrxPageContent> pages(6);
    for (int p = 1; p <= 6; ++p) pages[size_t(p - 1)].background = Colour(p);
    std::string doc = Scratch("six.krx");
    EXPECT_TRUE(WriteKrx(doc, pages));
    return doc;
  }
  // Posts one print event and returns the first word of the last print notice, or -99 when no such
  // notice came, so a silent engine cannot pass for a result of 1. An empty path leaves the
  // event's path empty, as when printing the open document.
  int32_t Print(uint32_t first, uint32_t last, const std::string& path = "", uint16_t quality = 0) {
    EnginePrintEvent e{};
    e.code = kEvPrint;
    e.quality = quality;
    e.firstPage = first;
    e.lastPage = last;
    // The event starts zeroed and the last byte is never written, so the path stays terminated; a
    // longer one is cut.
    std::strncpy(e.path, path.c_str(), sizeof e.path - 1);
    // Emptied first, so that the last path in the log belongs to this print.
    g_RoadLog.printPaths.clear();
    Post(&e);
    int32_t result = -99;
    for (const SeenNotice& s : NoticeLog::Get().Take())
      if (s.kind == kNoticePrint) result = s.words[0];
    return result;
  }
  // The number is padded to three digits: page 5 gives /printimg_005.jpg.
  std::string Image(int p) const {
    char name[32];
    std::snprintf(name, sizeof name, "/printimg_%03d.jpg", p);
    return folder_ + name;
  }
  std::string tmp_, folder_;
};

TEST_F(Printing, EachPageOfTheRangeBecomesOneJpeg) {
  std::string doc = SixPages();
  Open(doc);
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(Print(3, 5), 1);
  ASSERT_FALSE(g_RoadLog.printPaths.empty());
  EXPECT_EQ(g_RoadLog.printPaths.back(), Image(5));
  EXPECT_FALSE(Exists(Image(2)));
  EXPECT_FALSE(Exists(Image(6)));
  for (int p = 3; p <= 5; ++p) {
    JpegRgb d = ReadJpegRgb(Image(p));
    ASSERT_TRUE(d.ok) << p;
    // The usual JPEG luminance table starts with 16, and quality 80 scales it by 40 %: (16 * 40 +
    // 50) / 100 = 6 in whole numbers.
    EXPECT_EQ(d.lumaDcQuant, 6) << "quality 80";
    EXPECT_GT(d.width, 200);
    EXPECT_GT(d.height, 300);
    uint32_t want = Colour(p);
    // The centre pixel, at three bytes a pixel. Page 3 should show 120, 135, 128; the margin of 12
    // allows for JPEG loss.
    const uint8_t* px = d.rgb.data() + (size_t(d.height / 2) * size_t(d.width) + size_t(d.width / 2)) * 3;
    EXPECT_NEAR(px[0], int(want & 0xFF), 12) << p;
    EXPECT_NEAR(px[1], int(want >> 8 & 0xFF), 12) << p;
    EXPECT_NEAR(px[2], int(want >> 16 & 0xFF), 12) << p;
  }
  EXPECT_EQ(ScreenWidth(), 480);
  EXPECT_EQ(ScreenHeight(), 640);
  EXPECT_EQ(GetDpi(), 96);
}

TEST_F(Printing, ARangeBeyondTheDocumentIsCutAndAPrintByPathNeedsNoOpenDocument) {
  std::string doc = SixPages();
  // Nothing is opened first. Pages 5 to 9 of six become 5 to 6, and the cut range still counts as
  // success.
  EXPECT_EQ(Print(5, 9, doc, 1), 1);  // 72 dpi, 476 x 674
  EXPECT_TRUE(Exists(Image(5)));
  EXPECT_TRUE(Exists(Image(6)));
  EXPECT_FALSE(Exists(Image(7)));
  JpegRgb d = ReadJpegRgb(Image(6));
  ASSERT_TRUE(d.ok);
  EXPECT_LE(d.width, 476);
  EXPECT_LE(d.height, 674);
  EXPECT_EQ(ScreenWidth(), 480);
  EXPECT_EQ(GetDpi(), 96);
}

TEST_F(Printing, AFolderTooLongForTheImageNamesFailsThePrint) {
  std::string doc = SixPages();
  // A single name of 200 characters is within the usual limit of 255, so the folder itself can be
  // made; it is the whole path that grows too long.
  std::string deep = tmp_ + "/" + std::string(200, 'd');
  mkdir(deep.c_str(), 0700);
  setenv("TMPDIR", deep.c_str(), 1);
  EXPECT_NE(Print(1, 2, doc), 1);
  // A failed print must put the screen and DPI back as well.
  EXPECT_EQ(ScreenWidth(), 480);
  EXPECT_EQ(GetDpi(), 96);
}

TEST_F(Printing, AWordDocumentPrintedByPathReachesTheOpensConverter) {
  // Both roads name the same class, so both answer as the open does.
  EXPECT_EQ(DocClassFromExt("/x/letter.docx"), kDocClassWord);
  EXPECT_NE(Print(1, 1, Scratch("letter.docx")), 1);
}

TEST_F(Printing, ACorpusPictureByPathPrintsAsOnePage) {
  PL_CORPUS_FILE_OR_SKIP(picture, "img/pillow__images__hopper.jpg");
  EXPECT_EQ(Print(1, 3, picture), 1);  // one page: the range is cut to it
  EXPECT_FALSE(Exists(Image(2)));
  JpegRgb d = ReadJpegRgb(Image(1));
  ASSERT_TRUE(d.ok);
  EXPECT_LE(d.width, 480);
  EXPECT_LE(d.height, 640);
  // A photograph, not an empty page: its pixels vary.
  int lo = 255, hi = 0;
  // Looks at the green byte of each pixel; a page of one flat colour would give a spread near 0.
  for (size_t i = 0; i < d.rgb.size(); i += 3) {
    lo = std::min<int>(lo, d.rgb[i + 1]);
    hi = std::max<int>(hi, d.rgb[i + 1]);
  }
  EXPECT_GT(hi - lo, 100);
}

TEST_F(Printing, AfterAPrintTheInfoFileKeepsTheUsersView) {
  std::string config = Scratch("config");
  mkdir(config.c_str(), 0700);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  std::string info = config + "/paperlantern/infofile";
  // A file left from an earlier run would otherwise be measured below.
  std::remove(info.c_str());
  Plain(kEvInfoFileSwitch, 0, 1);
  std::string doc = SixPages();
  EXPECT_EQ(Print(4, 5, doc), 1);
  Plain(kEvClose);
  // Opened at its end, so tellg gives the size: the file may be absent or hold at most 19 bytes.
  EXPECT_FALSE(Exists(info) && std::ifstream(info, std::ios::ate).tellg() > 19);
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Printing, TheProgressPercentCountsPrintedPages) {
  std::string doc = SixPages();
  ASSERT_EQ(Print(3, 5, doc), 1);
  // The next page to print is 6: four of three pages "done" at half the
  // counter is 66 %, held to 100 when the counter passes its total.
  g_ViewSettings.progressMode = 2;
  // The total comes first, then the count reached. With pages 3 to 5 printed and 6 next, (6 - 3 +
  // 1) * 50 / 3 gives 66.
  g_LoadProgress = ProgressCounters{100, 50};
  int32_t percent = -1, page = 0;
  ProgressPercent(&percent, &page);
  EXPECT_EQ(page, 6);
  EXPECT_EQ(percent, 66);
  // A total of 0 must give 0 percent rather than a division by zero.
  g_LoadProgress = ProgressCounters{0, 50};
  ProgressPercent(&percent, &page);
  EXPECT_EQ(percent, 0);
  g_ViewSettings.progressMode = 0;
  g_LoadProgress = ProgressCounters{100, 150};
  ProgressPercent(&percent, &page);
  EXPECT_EQ(percent, 100);
  // The same counters that gave 100 in mode 0 give 0 in mode 1.
  g_ViewSettings.progressMode = 1;
  ProgressPercent(&percent, &page);
  EXPECT_EQ(percent, 0);
  // Mode and counters are globals that outlive the test, so they are put back for the tests that
  // follow.
  g_ViewSettings.progressMode = 0;
  g_LoadProgress = ProgressCounters{0, 0};
}

}  // namespace
