// Display modes end to end: full screen and back, the slide show, rotation.
#include <gtest/gtest.h>

#include "shell/app_runner.h"

namespace {

TEST(AppModes, FullScreenAndBackGoThroughEvent44AndNotice11) {
  AppSandbox box;
  AppRun r = box.Run("settle\nmark\nkey f1\nsettle\nexpect-pixel 2 100 DEDFDE\nkey back\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  // Each search below starts from the line found before it, so the test checks the order of the
  // steps and not just that they happen: the event with the new size, its notice, the mode change,
  // then the layout.
  int full = r.Find("event 44 480 640");
  ASSERT_GE(full, 0) << r.Dump();
  int notice = r.Find("notice 11 44", full);
  ASSERT_GT(notice, full);
  int mode = r.Find("mode 1", notice);
  EXPECT_GT(mode, notice);
  EXPECT_GT(r.Find("layout full screen", mode), mode);
  EXPECT_GE(r.Find("frame 44 480x640", mode), 0);
  int back = r.Find("event 44 480 510", mode);
  ASSERT_GT(back, mode) << "the windowed view size";
  int windowed = r.Find("mode 0", back);
  EXPECT_GT(windowed, back);
  EXPECT_GT(r.Find("layout windowed", windowed), windowed);
}

TEST(AppModes, SlideShowFromPage3Of5Shows3451_2AndEnds) {
  AppSandbox box;
  std::string doc = box.Path("five.krx");
  WriteBlankPages(doc, 5);
  // The box answer is queued at the very start and waits for the question that ends the show. Two
  // right keys bring page 1 to page 3 before the menu starts it.
  std::string script = "answer box ok\nsettle\nkey right\nsettle\nkey right\nsettle\nmark\nanswer menu 32793\nkey f2\nsettle\n";
  // Five advances are enough for the four slides and the closing box.
  for (int i = 0; i < 5; ++i) script += "advance 5000\nsettle\n";
  script += "key ctrl+q\n";
  AppRun r = box.Run(script, {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int start = r.Find("mode 3");
  ASSERT_GE(start, 0) << r.Dump();
  // Each slide's frame, in order, after the show started.
  std::vector<std::string> pages;
  // Slides arrive as frames of event 8, or of event 11 for the jump back to page 1. The text after
  // "page " is kept, such as "4/5", and the closing box adds "end", so one list shows both the
  // order and where the show stops.
  for (size_t i = size_t(start); i < r.log.size(); ++i) {
    const std::string& l = r.log[i];
    if (l.rfind("frame 8 ", 0) == 0 || l.rfind("frame 11 ", 0) == 0) pages.push_back(l.substr(l.find("page ") + 5));
    if (l.rfind("box Slide show: End slide show", 0) == 0) pages.push_back("end");
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"4/5", "5/5", "1/5", "2/5", "end"})) << r.Dump();
  EXPECT_GE(r.Find("event 11 1", start), 0) << "wraps with go to page 1";
  // If the box never came, the inner Find gives -1, the outer one then finds nothing either, and
  // the check fails as it should.
  EXPECT_GT(r.Find("mode 0", r.Find("box Slide show")), 0) << "the show's end leaves full screen" << r.Dump();
}

TEST(AppModes, RotationStepsBy90AndFrom270Posts360) {
  AppSandbox box;
  AppRun r = box.Run("settle\ncommand 32773\nsettle\ncommand 32773\nsettle\ncommand 32773\nsettle\n"
                     "command 32773\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  std::vector<std::string> rotations = r.Lines("event 30 ");
  // The fourth turn must post 360 and not 0, although both mean an upright page.
  EXPECT_EQ(rotations, (std::vector<std::string>{"event 30 90", "event 30 180", "event 30 270", "event 30 360"}))
      << r.Dump();
}

}  // namespace

namespace {

TEST(AppModes, SlideShowFromATurnedPageTurnsItBackFirstAndDropsTheSizeFrame) {
  AppSandbox box;
  std::string doc = box.Path("five.krx");
  WriteBlankPages(doc, 5);
  AppRun r = box.Run("settle\ncommand 32773\nsettle\nmark\nanswer menu 32793\nkey f2\nsettle\nkey ctrl+q\n", {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int size = r.Find("event 44 480 640");
  ASSERT_GE(size, 0) << r.Dump();
  int turnBack = r.Find("event 30 0", size);
  ASSERT_GT(turnBack, size) << "the page turns back to 0 before the show" << r.Dump();
  // The frame for the new size would still show the turned page, so it is dropped, and the frame
  // of the turn back, already 480x640, is the one expected below.
  EXPECT_GT(r.Find("frame 44 dropped", size), size) << r.Dump();
  int show = r.Find("mode 3", turnBack);
  EXPECT_GT(show, turnBack);
  EXPECT_GT(r.Find("frame 30 480x640", turnBack), turnBack);
}

TEST(AppModes, LeavingFullScreenAtAnotherZoomReturnsToTheWindowedZoom) {
  AppSandbox box;
  // The same key does two things here: the first f1 enters full screen, the second zooms in once
  // there.
  AppRun r = box.Run("settle\nkey f1\nsettle\nmark\nkey f1\nsettle\nkey back\nsettle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int zoom = r.Find("event 12 ");
  ASSERT_GE(zoom, 0) << "the left soft key zooms in in full screen" << r.Dump();
  int back = r.Find("event 44 480 510", zoom);
  ASSERT_GT(back, zoom) << r.Dump();
  // The zoom is restored after the windowed size is posted but before the mode changes, and its
  // frame already has the windowed 480x510.
  int returnZoom = r.Find("event 14 ", back);
  ASSERT_GT(returnZoom, back) << r.Dump();
  int windowed = r.Find("mode 0", returnZoom);
  EXPECT_GT(windowed, returnZoom);
  EXPECT_GT(r.Find("frame 14 480x510", returnZoom), returnZoom);
}

}  // namespace
