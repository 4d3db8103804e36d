// The page thumbnail end to end: taps on it pan the page, it hides 2000 ms
// after the frame that showed it, and the view's command 32794 turns it off
// and on.
#include <gtest/gtest.h>

#include "shell/app_runner.h"

namespace {

// Full screen at 480 x 640, zoomed in once: the thumbnail stands in the top
// right corner, about (383, 35) - (472, 162).
const std::string kZoomedIn = "settle\nkey f1\nsettle\nkey f1\nsettle\n";
const std::string kApart = "advance 600\n";

// Pixels that are not white in the right of the thumbnail's place, where
// the page itself is white once the pan moved it: right of the sample's
// paragraph, whose lines end short of the right margin, above its
// right-aligned Arabic line.
int ThumbnailPixels(const std::string& png) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = ReadPngRgb(png, &w, &h);
  if (w != 480 || h != 640) return -1;
  int n = 0;
  for (int y = 40; y < 100; ++y)
    for (int x = 445; x < 471; ++x) {
      size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
      n += rgb[at] < 235 || rgb[at + 1] < 235 || rgb[at + 2] < 235;
    }
  return n;
}

std::vector<std::string> Moves(const AppRun& r, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i >= 0 && i < to && i < int(r.log.size()); ++i)
    if (r.log[i].rfind("event 27 ", 0) == 0 || r.log[i].rfind("event 28 ", 0) == 0) out.push_back(r.log[i]);
  return out;
}

TEST(AppThumbnail, PressMoveAndReleaseOnItPanAndOnceHiddenTheSpotDragsThePage) {
  AppSandbox box;
  // A move off the thumbnail pans nothing; the release back on it pans and
  // does not end a drag. The thumbnail hides 2000 ms after the last frame
  // that showed it: the pan's frame, 1500 ms after the zoom's, puts it off.
  AppRun r = box.Run(kZoomedIn + "screenshot " + box.Path("shown.png") +
                         "\nadvance 1500\necho T-pan\npress 410 130\nsettle\nmove 415 135\nsettle\nmove 200 300\n"
                         "settle\nrelease 420 140\nsettle\necho T-panned\nadvance 1000\nsettle\necho T-before-hide\n"
                         "advance 1500\nsettle\nscreenshot " + box.Path("hidden.png") + "\necho T-hidden\n" + kApart +
                         "tap 410 130\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int pan = r.Find("T-pan"), panned = r.Find("T-panned"), beforeHide = r.Find("T-before-hide"), hidden = r.Find("T-hidden");
  ASSERT_GE(pan, 0) << r.Dump();
  ASSERT_GT(hidden, beforeHide);
  EXPECT_GT(ThumbnailPixels(box.Path("shown.png")), 150);
  EXPECT_EQ(Moves(r, pan, panned),
            (std::vector<std::string>{"event 28 40 410 130", "event 28 40 415 135", "event 28 40 420 140"}))
      << r.Dump();
  EXPECT_GT(r.Find("frame 28 480x640", pan), pan) << "the pan shows the page at its new place";
  int hide = r.Find("event 42 1 1 73 1 0 1 0 35", panned);
  EXPECT_GT(hide, beforeHide) << "hidden 2000 ms after the pan's frame, not the zoom's" << r.Dump();
  EXPECT_LT(hide, hidden);
  EXPECT_EQ(ThumbnailPixels(box.Path("hidden.png")), 0);
  EXPECT_EQ(Moves(r, hidden, int(r.log.size())), (std::vector<std::string>{"event 27 40 0 0"})) << r.Dump();
}

TEST(AppThumbnail, Command32794TurnsTheThumbnailOffAndOnInEitherMode) {
  AppSandbox box;
  // Off in windowed mode (margin 8); zoomed in full screen no thumbnail comes
  // and its spot drags the page. On again in full screen (margin 35): the
  // thumbnail is back and hides after 2000 ms. Turned off while the hide is
  // pending, the hide timer goes with it.
  AppRun r = box.Run("settle\nmark\ncommand 32794 mainlcd\nsettle\n" + kZoomedIn + "advance 3000\nsettle\n" +
                         "screenshot " + box.Path("off.png") + "\necho T-off\n" + kApart +
                         "tap 410 130\nsettle\necho T-on\ncommand 32794 mainlcd\nsettle\nscreenshot " +
                         box.Path("on.png") + "\nadvance 2100\nsettle\necho T-again\nkey f1\nsettle\n"
                         "command 32794 mainlcd\nsettle\nadvance 3000\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int off = r.Find("T-off"), on = r.Find("T-on"), again = r.Find("T-again");
  ASSERT_GT(again, on) << r.Dump();
  ASSERT_GT(on, off);
  std::vector<std::string> options;
  for (const std::string& l : r.log)
    if (l.rfind("event 42 ", 0) == 0) options.push_back(l);
  EXPECT_EQ(options, (std::vector<std::string>{"event 42 0 1 73 1 1 1 0 8",    // the document's first frame
                                               "event 42 4 1 73 0 0 0 0 8",    // off, windowed
                                               "event 42 4 0 73 0 0 0 0 35",   // full screen, still off
                                               "event 42 0 1 73 1 1 1 0 35",   // on, full screen
                                               "event 42 1 1 73 1 0 1 0 35",   // hidden after 2000 ms
                                               "event 42 4 1 73 0 0 0 0 35"}))  // off: no hide follows
      << r.Dump();
  EXPECT_EQ(ThumbnailPixels(box.Path("off.png")), 0);
  EXPECT_EQ(Moves(r, off, on), (std::vector<std::string>{"event 27 40 0 0"})) << r.Dump();
  EXPECT_GT(ThumbnailPixels(box.Path("on.png")), 150);
}

}  // namespace
