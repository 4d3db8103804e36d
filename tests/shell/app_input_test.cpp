// Keys, soft keys, the toolbar, taps, holds and drags as engine events.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/app_runner.h"

namespace {

TEST(AppInput, KeysAtTheFitZoomPageAndScroll) {
  AppSandbox box;
  AppRun r = box.Run("settle\nmark\nkey right\nsettle\nkey left\nsettle\nkey up\nsettle\nkey down\nsettle\n"
                     "key enter\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  std::vector<std::string> events;
  // Events 42 and 46 are left out because the comparison below is for the exact list, in order.
  // Any other extra event fails the test.
  for (const std::string& l : r.log)
    if (l.rfind("event ", 0) == 0 && l.rfind("event 42", 0) != 0 && l.rfind("event 46", 0) != 0) events.push_back(l);
  // After the opening events, each key accounts for one entry: right gives 8, left 6, up 21, down
  // 22, enter 19, and ctrl+q the final "event 1 1".
  std::vector<std::string> want = {"event 0 480 510", "event 2 " + SampleKrx(), "event 48", "event 8 0", "event 6 0",
                                   "event 21 40 0 0", "event 22 40 0 0", "event 19 0 0 0 0 0 0", "event 1 1"};
  EXPECT_EQ(events, want) << r.Dump();
}

TEST(AppInput, ToolbarButtonsOnA240PixelScreenPostPageEvents) {
  AppSandbox box;
  // Status strip 26 pixels, toolbar below it: the buttons' middle row is y 36.
  AppRun r = box.Run("settle\nmark\ntap 143 36\nsettle\ntap 195 36\nsettle\ntap 221 36\nsettle\ntap 143 36\nsettle\n"
                     "key ctrl+q\n",
                     {"--size", "240x320", SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.Has("event 0 240 242")) << r.Dump();
  std::vector<std::string> pages;
  for (const std::string& l : r.log)
    if (l == "event 5 0" || l == "event 8 0" || l == "event 10 0") pages.push_back(l);
  // On page 1 "first" is disabled: the first tap posts nothing; on the last
  // page "last" is disabled.
  EXPECT_EQ(pages, (std::vector<std::string>{"event 8 0", "event 5 0"})) << r.Dump();
}

TEST(AppInput, TapAndHoldOpensTheMenuWithTheRightItemsGrey) {
  AppSandbox box;
  // The menu's answer stands before the hold, so it is already waiting when the menu opens. The
  // next test covers answers that come later.
  AppRun r = box.Run("settle\nanswer menu 32785\nhold 240 300\nsettle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.Has("menu | 32785 Fit to width | 32787 Fit to page | 32796 Go to page | 32774 Next page | "
                    "32775 Prev. page (grey) | 32776 First page (grey) | 32777 Last page | 32781 Search text"))
      << r.Dump();
  // Item 32785, "Fit to width", is the one picked, and event 16 is what it posts.
  EXPECT_TRUE(r.Has("event 16 0 0 0 0 0 0"));
  EXPECT_FALSE(r.Has("event 27")) << "a hold is no drag";
}

TEST(AppInput, AnswersGivenWhileAMenuOrBoxIsOpenReachIt) {
  AppSandbox box;
  std::string shot = box.Path("menu.png");
  // The first menu is left open for the screenshot and only then cancelled. The answer 32782 waits
  // for the menu that f2 opens, and its pick raises the delete box, which gets its "no" after the
  // script has moved time on by 100.
  AppRun r = box.Run("settle\nhold 240 300\nscreenshot " + shot +
                         "\nanswer menu cancel\nanswer menu 32782\nkey f2\nadvance 100\nanswer box no\nsettle\n"
                         "key ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int cancelled = r.Find("menu cancelled");
  // The cancel must be logged after the screenshot, which proves that the menu was still open when
  // the picture was taken.
  ASSERT_GT(cancelled, r.Find("screenshot " + shot)) << r.Dump();
  int asked = r.Find("box Confirm File Delete", cancelled);
  ASSERT_GT(asked, cancelled);
  // The answer has to be the very next line after the question, so nothing else may be logged
  // while the box is up.
  EXPECT_EQ(r.Find("box answer no", asked), asked + 1);
}

TEST(AppInput, MenuBarPageItemsAreGreyOnTheFirstPageAndPickedItemsPost) {
  AppSandbox box;
  // Two answers are queued for two openings of the menu: the first f2 uses up the grey item 32775,
  // the second picks 32777.
  AppRun r = box.Run("settle\nanswer menu 32775\nanswer menu 32777\nkey f2\nsettle\nkey f2\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.Has("menu | 32793 Slide show | 32796 Go to page | 32774 Next page | 32775 Prev. page (grey) | "
                    "32776 First page (grey) | 32777 Last page | 32781 Search text | 32782 Delete | 32783 Properties"))
      << r.Dump();
  EXPECT_TRUE(r.Has("menu pick 32775 refused: grey"));
  EXPECT_TRUE(r.Has("event 10 0"));
  // Event 6 is what going back a page posts, so its absence shows that the refused pick did not
  // reach the engine.
  EXPECT_FALSE(r.Has("event 6 0"));
}

TEST(AppInput, DragPostsTheScrollByTheWholeDistance) {
  AppSandbox box;
  // The page fits the view: it does not move while dragged, but the release
  // still asks the engine to scroll by the full distance.
  AppRun r = box.Run("settle\ndrag 240 300 200 250\nsettle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  // The last two numbers are the press point minus the release point: 240 - 200 = 40 across and
  // 300 - 250 = 50 down.
  EXPECT_TRUE(r.Has("event 27 40 40 50")) << r.Dump();
}

TEST(AppInput, DeleteStaysBehindItsConfirmationAndRemovesOnlyTheShownFile) {
  AppSandbox box;
  std::string doc = box.Path("mine.krx"), other = box.Path("other.krx");
  std::filesystem::copy_file(SampleKrx(), doc);
  std::filesystem::copy_file(SampleKrx(), other);
  // Both runs use the same file. The "no" run must leave it in place, or the "yes" run would have
  // nothing to open.
  AppRun no = box.Run("settle\nanswer menu 32782\nanswer box no\nkey f2\nsettle\nkey ctrl+q\n", {doc});
  EXPECT_TRUE(no.Has("box Confirm File Delete: Are you sure you want to delete?")) << no.Dump();
  EXPECT_TRUE(std::filesystem::exists(doc));
  AppRun yes = box.Run("settle\nanswer menu 32782\nanswer box yes\nkey f2\nsettle\n", {doc});
  EXPECT_EQ(yes.exitCode, 0);
  int end = yes.Find("event 1 1");
  ASSERT_GE(end, 0) << yes.Dump();
  EXPECT_GT(yes.Find("deleted " + doc, end), end) << "the document ends before its file goes";
  EXPECT_FALSE(std::filesystem::exists(doc));
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(AppInput, DeleteRemovesTheFileThatWasOpenedNotTheOneItsShownNameNames) {
  AppSandbox box;
  // The view shows "dir\\a.krx" as "dir/a.krx"; here both are files.
  std::filesystem::create_directories(box.Path("dir"));
  // The doubled backslash is one character, and on this system it is an ordinary part of a name.
  // So the first path is a single file in the sandbox folder, and the second is a.krx inside the
  // folder dir.
  std::string opened = box.Path("dir\\a.krx"), lookalike = box.Path("dir/a.krx");
  std::filesystem::copy_file(SampleKrx(), opened);
  std::filesystem::copy_file(SampleKrx(), lookalike);
  AppRun r = box.Run("settle\nanswer menu 32782\nanswer box yes\nkey f2\nsettle\n", {opened});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_FALSE(std::filesystem::exists(opened));
  EXPECT_TRUE(std::filesystem::exists(lookalike));
}

}  // namespace
