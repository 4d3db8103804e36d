// The dialogs in the running program, driven like a user through its script:
// the file-open dialog of the TV-out viewer role, go to page and search.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "shell/app_runner.h"

namespace {

const std::string kCable = "HKLM\\Drivers\\BuiltIn\\ISE2200\tTVOnOffCheck\t1\n";

TEST(AppDialogs, FileOpenPicksADocumentComesBackWithItSelectedAndExitEndsTheProgram) {
  AppSandbox box;
  box.Write("cfg/paperlantern/settings", kCable);
  const std::string docs = box.Path("docs");
  mkdir(docs.c_str(), 0700);
  mkdir((docs + "/sub").c_str(), 0700);
  for (const char* n : {"a.doc", "b.pdf", "notes.txt", "f.do"}) std::ofstream(docs + "/" + n) << "not a document";
  // Rows: "..", sub, a.doc, b.pdf. Down three times and Enter opens b.pdf;
  // the end key brings the dialog back in its folder with b.pdf selected;
  // Exit (the right soft key) cancels it, which ends the program.
  AppRun r = box.Run("settle\nkey down\nkey down\nkey down\nkey enter\nsettle\nanswer box ok\nsettle\nkey end\nsettle\n"
                     "key f2\nsettle\n",
                     {}, {{"PAPERLANTERN_DOCUMENTS", docs}});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int first = r.Find("file dialog " + docs + "/ rows 4");
  ASSERT_GE(first, 0) << r.Dump();
  int ok = r.Find("OnOk FileDialog ======", first);
  ASSERT_GT(ok, first) << r.Dump();
  int open = r.Find("event 2 " + docs + "/b.pdf", ok);
  ASSERT_GT(open, ok) << r.Dump();
  int again = r.Find("file dialog selects b.pdf", open);
  ASSERT_GT(again, open) << r.Dump();
  int cancel = r.Find("OnCancel FileDialog ======", again);
  ASSERT_GT(cancel, again) << r.Dump();
  EXPECT_GE(r.Find("event 1 1", cancel), 0);
  EXPECT_EQ(r.log.back(), "end 0");
}

TEST(AppDialogs, GoToPageShowsThePageCountAndPostsTheClampedPage) {
  AppSandbox box;
  WriteBlankPages(box.Path("twelve.krx"), 12);
  // At 240 x 320 the dialog's frame runs from (40, 52) to (199, 161).
  std::string script = "settle\ncommand 32796\nsettle\nexpect-pixel 40 52 000000\nexpect-pixel 199 161 000000\n"
                       "expect-pixel 45 100 FFFFFF\nscreenshot " + box.Path("goto.png") + "\nanswer dialog 2\nsettle\n";
  // Each entry replaces the selected current page (Back clears it).
  for (const char* typed : {"0", "99", "", "99999999999", "5"})
    script += std::string("command 32796\nsettle\nkey back\n") + (*typed ? "type " + std::string(typed) + "\n" : "") +
              "key enter\nsettle\n";
  AppRun r = box.Run(script + "key ctrl+q\n", {"--size", "240x320", box.Path("twelve.krx")});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_EQ(r.Lines("event 11"), (std::vector<std::string>{"event 11 1", "event 11 12", "event 11 1", "event 11 12",
                                                           "event 11 5"}))
      << r.Dump();
  EXPECT_EQ(r.Lines("input panel up").size(), 6u);
  EXPECT_EQ(r.Lines("input panel down").size(), 6u);
}

int HighlightPixels(const std::string& png) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = ReadPngRgb(png, &w, &h);
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    n += std::abs(rgb[i] - 0) < 12 && std::abs(rgb[i + 1] - 150) < 12 && std::abs(rgb[i + 2] - 148) < 12;
  return n;
}

TEST(AppDialogs, SearchDialogTextPostsTheSearchAndTheHitShowsHighlighted) {
  AppSandbox box;
  AppRun r = box.Run("settle\nscreenshot " + box.Path("before.png") +
                         "\ncommand 32781\nsettle\ntype sample\nkey enter\nsettle\nscreenshot " + box.Path("hit.png") +
                         "\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int dialog = r.Find("dialog Search text");
  ASSERT_GE(dialog, 0) << r.Dump();
  EXPECT_GT(r.Find("event 45 0 sample", dialog), dialog) << r.Dump();
  EXPECT_GT(r.Find("mode 2", dialog), dialog);
  EXPECT_EQ(HighlightPixels(box.Path("before.png")), 0);
  EXPECT_GT(HighlightPixels(box.Path("hit.png")), 1000) << "the hit's mark";
}

TEST(AppDialogs, TheNextSearchDialogOpensWithTheLastTextAndOptions) {
  AppSandbox box;
  // "Up" sits at (6, 87) dialog units: (18, 282) in the dialog, which starts
  // under the status strip (52). The left soft key is the dialog's OK.
  AppRun r = box.Run("settle\ncommand 32781\nsettle\ntype sample\ntap 30 348\nkey f1\nsettle\n"
                     "command 32781\nsettle\nkey f1\nsettle\nkey ctrl+q\n",
                     {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_EQ(r.Lines("event 45"), (std::vector<std::string>{"event 45 1 sample", "event 45 1 sample"})) << r.Dump();
  EXPECT_EQ(r.Lines("dialog Search text").size(), 2u);
}

}  // namespace
