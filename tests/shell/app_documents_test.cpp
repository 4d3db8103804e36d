// Documents that cannot be shown, the memory warning and the screen turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/app_runner.h"

namespace {

TEST(AppDocuments, OpenFailuresShowTheirNotice) {
  AppSandbox box;
  box.Write("notes.txt", "plain text is not offered\n");
  // A folder whose name ends in .krx gets past the check on the file type, so it must fail at
  // opening and give the same notice as a missing file, not the "Unsupported" one.
  std::filesystem::create_directories(box.Path("folder.krx"));
  struct Case {
    std::string file, notice;
  } cases[] = {
      {box.Path("notes.txt"), "notice Unsupported file type"},
      {box.Path("missing.krx"), "notice Unable to show document"},
      {box.Path("folder.krx"), "notice Unable to show document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The soft-key bar stays above the frame: its "Cancel" takes the tap and
    // closes the program started with a path.
    AppRun r = box.Run("settle\nexpect-pixel 5 630 102060\ntap 100 620\n", {c.file});
    EXPECT_EQ(r.exitCode, 0) << r.Dump();
    EXPECT_TRUE(r.Has(c.notice)) << r.Dump();
    EXPECT_FALSE(r.Has("notice 4 ")) << "no document is shown";
    EXPECT_TRUE(r.Has("softkey 1 Cancel"));
    // Find gives -1 for a line that is absent, which would count as "before". The Has check above
    // rules that out for the soft key, and an absent "close" fails here by itself, since no index
    // is below -1.
    EXPECT_LT(r.Find("softkey 1 Cancel"), r.Find("close"));
  }
}

TEST(AppDocuments, TooLongPathIsRefusedNotCut) {
  AppSandbox box;
  // One slash, 1100 letters and the four characters of ".krx" make the 1105 bytes that the refusal
  // reports.
  std::string path = "/" + std::string(1100, 'a') + ".krx";
  AppRun r = box.Run("settle\nkey ctrl+q\n", {path});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.Has("event 2 refused: path of 1105 bytes")) << r.Dump();
  // A path passed on after being cut would still start with a slash, so this prefix catches it
  // while the "refused" line does not match.
  EXPECT_FALSE(r.Has("event 2 /"));
}

TEST(AppDocuments, MemoryWarningShowsOncePerDocument) {
  AppSandbox box;
  std::string doc = box.Path("many.krx");
  WriteBlankPages(doc, 2001);  // beyond the page limit: not loaded whole
  AppRun r = box.Run("settle\nkey right\nsettle\nkey right\nsettle\nadvance 4000\nkey right\nsettle\nkey ctrl+q\n",
                     {doc});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.Lines("notice Out of memory,#Entire Document wouldn't be loaded").size(), 1u) << r.Dump();
}

TEST(AppDocuments, MemoryWarningComesBackWithTheNextDocument) {
  AppSandbox box;
  WriteBlankPages(box.Path("many.krx"), 2001);
  WriteBlankPages(box.Path("more.krx"), 2001);
  const std::string warning = "notice Out of memory,#Entire Document wouldn't be loaded";
  // The first program stops at await-handover until the second one, started below with an empty
  // script, passes its path over. The page keys before and after that point give each document its
  // chance to warn.
  int first = box.Start("settle\nkey right\nsettle\nadvance 4000\nawait-handover 20000\nsettle\nkey right\nsettle\n"
                        "advance 4000\nkey right\nsettle\n",
                        {box.Path("many.krx")}, "first.txt");
  // The second program may start only when the first is up, or there would be nobody to take its
  // document.
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  EXPECT_EQ(box.Run("", {box.Path("more.krx")}).exitCode, 0);
  AppRun r = box.Wait(first, "first.txt");
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int open = r.Find("event 2 " + box.Path("more.krx"));
  ASSERT_GE(open, 0) << r.Dump();
  int before = 0, after = 0;
  // The log is split at the line that opens the second document. Counting each side by itself
  // shows that the warning was armed again, where a plain total of two could also come from one
  // document warning twice.
  for (int i = 0; i < int(r.log.size()); ++i)
    if (r.log[size_t(i)] == warning) ++(i < open ? before : after);
  EXPECT_EQ(before, 1) << r.Dump();
  EXPECT_EQ(after, 1) << "once for the next document too" << r.Dump();
}

TEST(AppDocuments, ScreenTurnReRendersTheViewForItsNewSize) {
  AppSandbox box;
  std::string shot = box.Path("turned.png");
  AppRun r = box.Run("settle\nturn\nsettle\nscreenshot " + shot + "\nturn\nsettle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0);
  int turn = r.Find("turn 640x480");
  ASSERT_GE(turn, 0) << r.Dump();
  // The bars take 130 rows either way round: 480 - 130 leaves the 350 here, and 640 - 130 leaves
  // the 510 after turning back.
  EXPECT_GT(r.Find("screen turn: re-render 640x350", turn), turn) << r.Dump();
  int w = 0, h = 0;
  ASSERT_FALSE(ReadPngRgb(shot, &w, &h).empty());
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_GT(r.Find("screen turn: re-render 480x510", turn + 1), turn) << "and back";
}

}  // namespace

namespace {

TEST(AppDocuments, ExtremeScreenSizesEndCleanly) {
  AppSandbox box;
  // A screen with no room for the view, and very long and wide ones, turned.
  for (const char* size : {"1x1", "4000x200"}) {
    SCOPED_TRACE(size);
    AppRun r = box.Run("settle\nturn\nsettle\nkey ctrl+q\n", {"--size", size, SampleKrx()});
    EXPECT_EQ(r.exitCode, 0) << r.Dump();
    // The closing line shows that the program went through its normal end, which the exit code
    // alone would not tell.
    EXPECT_EQ(r.log.back(), "end 0");
  }
}

}  // namespace
