// The on-screen controls end to end: full-screen panel and slide-show panel
// driven by taps on the test clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/app_runner.h"

namespace {

// At 480 x 640: page bar buttons 19 x 17 from y 5; the tool group at
// T = (int)(640 x 0.74875) = 479; the bottom row from y 610.
const std::string kFullScreen = "settle\nkey f1\nsettle\nmark\n";
// Taps on one spot come 600 ms apart: closer, the second is a double click,
// which the view takes for itself.
const std::string kApart = "advance 600\n";
const std::string kTapFirst = "tap 53 13\nsettle\n" + kApart, kTapNext = "tap 105 13\nsettle\n" + kApart,
                  kTapLast = "tap 131 13\nsettle\n" + kApart;

std::vector<std::string> Picked(const AppRun& r, const std::vector<std::string>& wanted, int from = 0) {
  std::vector<std::string> out;
  for (size_t i = size_t(from); i < r.log.size(); ++i)
    for (const std::string& w : wanted)
      if (r.log[i] == w || (w.back() == '*' && r.log[i].rfind(w.substr(0, w.size() - 1), 0) == 0))
        out.push_back(r.log[i]);
  return out;
}

TEST(AppControls, PageButtonsAreDisabledByPageAndADisabledPressBeepsAndPostsNothing) {
  AppSandbox box;
  std::string doc = box.Path("three.krx");
  WriteBlankPages(doc, 3);
  AppRun r = box.Run(kFullScreen + kTapFirst + kTapNext + kTapNext + kTapNext + kTapLast + kTapFirst +
                         "key ctrl+q\n",
                     {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int from = r.Find("mode 1");
  ASSERT_GE(from, 0) << r.Dump();
  // Page 1: first beeps; next twice to page 3; there next and last beep; first goes back.
  EXPECT_EQ(Picked(r, {"beep", "event 5 0", "event 8 0", "event 10 0"}, from),
            (std::vector<std::string>{"beep", "event 8 0", "event 8 0", "beep", "beep", "event 5 0"}))
      << r.Dump();
}

TEST(AppControls, ControlsHideAfter3000MsAndATapOnHiddenControlsReachesThePage) {
  AppSandbox box;
  std::string doc = box.Path("three.krx");
  WriteBlankPages(doc, 3);
  // 2900 ms after the last tap they still take it; 3000 ms after that tap
  // they are gone: that tap drags the page and shows them; the next one hits.
  AppRun r = box.Run(kFullScreen + "advance 2900\n" + kTapNext + "advance 2400\nsettle\n" +
                         "screenshot " + box.Path("hidden.png") + "\n" + kTapNext + kTapNext + "key ctrl+q\n",
                     {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int from = r.Find("mode 1");
  ASSERT_GE(from, 0);
  EXPECT_EQ(Picked(r, {"event 8 0", "event 27 *"}, from),
            (std::vector<std::string>{"event 8 0", "event 27 40 0 0", "event 8 0"}))
      << r.Dump();
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = ReadPngRgb(box.Path("hidden.png"), &w, &h);
  ASSERT_EQ(w, 480);
  // Where the translucent bar stood the page shows plain: no darkened pixel.
  size_t at = (size_t(13) * size_t(w) + 20) * 3;
  EXPECT_GT(int(rgb[at]) + rgb[at + 1] + rgb[at + 2], 3 * 200);
}

TEST(AppControls, ZoomButtonsRepeatWhileHeldAndBeepAtTheLimit) {
  AppSandbox box;
  // At the smallest zoom "zoom out" beeps; "zoom in" starts repeating on the
  // press and stops on the release, even one outside the button.
  AppRun r = box.Run(kFullScreen + "tap 459 620\nsettle\npress 20 620\nsettle 200\nrelease 240 300\nsettle\n" +
                         "key ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int from = r.Find("mode 1");
  ASSERT_GE(from, 0);
  EXPECT_EQ(Picked(r, {"beep", "event 12 *", "event 13 *"}, from),
            (std::vector<std::string>{"beep", "event 12 0 0 0 0 0 1", "event 12 0 0 0 0 0 2"}))
      << r.Dump();
}

TEST(AppControls, ZoomAreaToggleTurnsOneDragIntoARectangleZoom) {
  AppSandbox box;
  AppRun r = box.Run(kFullScreen + "tap 20 490\nsettle\ndrag 100 100 300 260\nsettle\ndrag 100 100 300 260\nsettle\n" +
                         "key ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int from = r.Find("mode 1");
  ASSERT_GE(from, 0);
  std::vector<std::string> zooms = Picked(r, {"event 15 *"}, from);
  ASSERT_EQ(zooms.size(), 1u) << "only the first drag zooms" << r.Dump();
  EXPECT_EQ(zooms[0], "event 15 0 100 100 300 260 0");
}

TEST(AppControls, ToolGroupStandsAtThreeQuartersOfTheScreenHeight) {
  // At 240 x 320, T = 239: the search button spans y 244..260; on the
  // landscape 320 x 240, T = 179 and it spans 184..200. A tap one pixel
  // above it lands on the group's background and does nothing.
  struct Case {
    const char* size;
    int y;
    bool opens;
  };
  for (Case c : {Case{"240x320", 243, false}, Case{"240x320", 244, true}, Case{"240x320", 260, true},
                 Case{"240x320", 261, false}, Case{"320x240", 183, false}, Case{"320x240", 184, true},
                 Case{"320x240", 200, true}, Case{"320x240", 201, false}}) {
    SCOPED_TRACE(std::string(c.size) + " y " + std::to_string(c.y));
    AppSandbox box;
    AppRun r = box.Run(kFullScreen + "tap 45 " + std::to_string(c.y) + "\nsettle\nkey ctrl+q\n",
                       {"--size", c.size, SampleKrx()});
    EXPECT_EQ(r.exitCode, 0) << r.Dump();
    EXPECT_EQ(r.Has("dialog Search text"), c.opens) << r.Dump();
  }
}

TEST(AppControls, CloseLeavesFullScreen) {
  AppSandbox box;
  AppRun r = box.Run(kFullScreen + "tap 466 13\nsettle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int from = r.Find("mode 1");
  ASSERT_GE(from, 0);
  int back = r.Find("event 44 480 510", from);
  EXPECT_GT(back, from) << r.Dump();
  EXPECT_GT(r.Find("mode 0", back), back);
}

// The slide show from page 1 of 5; its controls are visible from the start.
const std::string kSlideShow = "settle\nanswer menu 32793\nkey f2\nsettle\nmark\n";
const std::string kTapPause = "tap 120 625\nsettle\n" + kApart, kTapEnd = "tap 360 625\nsettle\n";

TEST(AppControls, PauseStopsTheIntervalAndPlayStartsIt) {
  AppSandbox box;
  std::string doc = box.Path("five.krx");
  WriteBlankPages(doc, 5);
  // Paused, 6000 ms pass without a page; the controls have gone, so a first
  // tap shows them and the second one plays: 5000 ms later the next page.
  AppRun r = box.Run(kSlideShow + kTapPause + "screenshot " + box.Path("paused.png") + "\n" +
                         "advance 6000\nsettle\necho resumed\n" + kTapPause + kTapPause +
                         "advance 5000\nsettle\nkey ctrl+q\n",
                     {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int start = r.Find("mode 3");
  ASSERT_GE(start, 0) << r.Dump();
  int resumed = r.Find("resumed", start);
  ASSERT_GT(resumed, start);
  EXPECT_TRUE(Picked(r, {"event 8 0"}, start).size() == Picked(r, {"event 8 0"}, resumed).size())
      << "no page while paused" << r.Dump();
  EXPECT_EQ(Picked(r, {"event 8 0"}, resumed).size(), 1u) << r.Dump();
}

// Width of the dark text in the left half of the bottom row: the label of
// "Pause"/"Play".
int PauseLabelWidth(const std::string& png) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = ReadPngRgb(png, &w, &h);
  if (w != 480 || h != 640) return -1;
  int left = w, right = -1;
  for (int y = 605; y < 635; ++y)
    for (int x = 0; x < w / 2; ++x) {
      size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
      if (rgb[at] + rgb[at + 1] + rgb[at + 2] < 3 * 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  return right < 0 ? 0 : right - left + 1;
}

TEST(AppControls, PauseTurnsToPlayOnThePressAndBackOnTheNextPress) {
  AppSandbox box;
  std::string doc = box.Path("five.krx");
  WriteBlankPages(doc, 5);
  auto Shot = [&](const std::string& name) { return "screenshot " + box.Path(name + ".png") + "\n"; };
  AppRun r = box.Run(kSlideShow + Shot("pause") + "press 120 625\n" + Shot("pressed") + "release 120 625\nsettle\n" +
                         Shot("play") + kApart + "press 120 625\n" + Shot("again") + "release 120 625\nsettle\n" +
                         "key ctrl+q\n",
                     {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int pause = PauseLabelWidth(box.Path("pause.png")), play = PauseLabelWidth(box.Path("pressed.png"));
  EXPECT_GT(play, 10) << r.Dump();
  EXPECT_GT(pause, play) << "\"Play\" is narrower than \"Pause\"";
  EXPECT_EQ(PauseLabelWidth(box.Path("play.png")), play) << "the release leaves it";
  EXPECT_EQ(PauseLabelWidth(box.Path("again.png")), pause);
}

TEST(AppControls, SlideBarPagingRestartsTheIntervalFromTheNewPageAndPausedItStaysStopped) {
  AppSandbox box;
  std::string doc = box.Path("five.krx");
  WriteBlankPages(doc, 5);
  // 2500 ms into the show "next" pages; the next slide comes 5000 ms after
  // that page, not at the show's own 5000 ms. Paused (the controls have gone:
  // the first tap shows them), "next" pages and no slide follows.
  const std::string kTapBarNext = "tap 465 13\nsettle\n" + kApart;
  AppRun r = box.Run(kSlideShow + "advance 2500\n" + kTapBarNext + "echo T-a\nadvance 3800\nsettle\necho T-b\n" +
                         "advance 1000\nsettle\necho T-c\n" + kTapPause + kTapPause + "echo T-paused\n" + kTapBarNext +
                         "advance 6000\nsettle\necho T-d\nkey ctrl+q\n",
                     {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int start = r.Find("mode 3"), a = r.Find("T-a"), b = r.Find("T-b"), c = r.Find("T-c"), paused = r.Find("T-paused"),
      d = r.Find("T-d");
  ASSERT_GE(start, 0) << r.Dump();
  ASSERT_GT(d, paused);
  auto Pages = [&](int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i)
      if (r.log[size_t(i)].rfind("frame 8 ", 0) == 0) out.push_back(r.log[size_t(i)].substr(r.log[size_t(i)].find("page ")));
    return out;
  };
  EXPECT_EQ(Pages(start, a), (std::vector<std::string>{"page 2/5"})) << r.Dump();
  EXPECT_EQ(Pages(a, b), (std::vector<std::string>{})) << "no slide 4400 ms after the bar's page" << r.Dump();
  EXPECT_EQ(Pages(b, c), (std::vector<std::string>{"page 3/5"})) << r.Dump();
  EXPECT_EQ(Pages(paused, d), (std::vector<std::string>{"page 4/5"})) << "paused: only the bar's page" << r.Dump();
}

TEST(AppControls, OnAOnePageDocumentEveryPageButtonIsDisabled) {
  AppSandbox box;
  std::string doc = box.Path("one.krx");
  WriteBlankPages(doc, 1);
  // At 240 x 320: the toolbar's four buttons (disabled windows: silent), the
  // full-screen page bar's four, the slide bar's two and, after a search
  // that found nothing, the search bar's four (each beeps).
  auto Taps = [](std::initializer_list<int> xs, int y) {
    std::string s;
    for (int x : xs) s += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nsettle\n" + kApart;
    return s;
  };
  std::string script = "settle\nmark\n" + Taps({143, 169, 195, 221}, 36) + "echo T-full\nkey f1\nsettle\n" +
                       Taps({53, 79, 105, 131}, 13) + "echo T-slide\nkey back\nsettle\nanswer menu 32793\nkey f2\n" +
                       "settle\n" + Taps({14, 225}, 13) + "echo T-search\nkey back\nsettle\nanswer box ok\n" +
                       "command 32781\nsettle\ntype x\nkey enter\nsettle\n" + Taps({147, 173, 199, 225}, 259) +
                       "echo T-end\nkey ctrl+q\n";
  AppRun r = box.Run(script, {"--size", "240x320", doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int full = r.Find("T-full"), slide = r.Find("T-slide"), search = r.Find("T-search"), end = r.Find("T-end");
  ASSERT_GT(end, search) << r.Dump();
  ASSERT_GT(search, slide);
  ASSERT_GT(r.Find("mode 3", slide), slide) << "the show started" << r.Dump();
  ASSERT_GT(r.Find("box Search: No matches found", search), search) << r.Dump();
  const std::vector<std::string> wanted = {"beep", "event 5 *", "event 6 *", "event 8 *", "event 10 *", "event 11 *"};
  auto Between = [&](int from, int to) {
    std::vector<std::string> all = Picked(r, wanted, from), after = Picked(r, wanted, to);
    all.resize(all.size() - after.size());
    return all;
  };
  EXPECT_EQ(Between(0, full), std::vector<std::string>()) << "windowed: nothing" << r.Dump();
  EXPECT_EQ(Between(full, slide), std::vector<std::string>(4, "beep")) << r.Dump();
  EXPECT_EQ(Between(slide, search), std::vector<std::string>(2, "beep")) << r.Dump();
  EXPECT_EQ(Between(search, end), std::vector<std::string>(4, "beep")) << r.Dump();
}

TEST(AppControls, EndEndsTheSlideShow) {
  AppSandbox box;
  std::string doc = box.Path("five.krx");
  WriteBlankPages(doc, 5);
  AppRun r = box.Run(kSlideShow + kTapEnd + "key ctrl+q\n", {doc});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int start = r.Find("mode 3");
  ASSERT_GE(start, 0) << r.Dump();
  int back = r.Find("event 44 480 510", start);
  EXPECT_GT(back, start) << r.Dump();
  EXPECT_GT(r.Find("mode 0", back), back);
}

}  // namespace
