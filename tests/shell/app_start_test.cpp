// The program driven end to end: start-up, shutdown, the hand-over to a
// running instance and the refusal without a TV-out cable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "shell/app_runner.h"

namespace {

// Runs the whole program inside an AppSandbox with a script of input and a command line, then
// judges it by its exit code and the log it leaves. Find gives a line's position in that log,
// negative when absent, so comparing two positions checks both presence and order. The tests with
// two instances start the first in the background, wait for its "start" line, run the second to
// its end and only then collect the first with Wait. The first instance's script pauses at
// await-handover, which is where the second start reaches it.
TEST(AppStart, OpensTheCommandLineDocumentAndEndsOnEachCloseWay) {
  AppSandbox box;
  // Ctrl+Q, the end key and closing the window each post event 1 and end the program.
  for (const char* close : {"key ctrl+q", "key end", "close"}) {
    AppRun r = box.Run(std::string("settle\n") + close + "\n", {SampleKrx()});
    SCOPED_TRACE(close);
    EXPECT_EQ(r.exitCode, 0);
    // Both searches run from the top of the log. Because init is asserted to be at least 0, a
    // missing open line also fails the comparison below.
    int init = r.Find("event 0 480 510"), open = r.Find("event 2 " + SampleKrx());
    ASSERT_GE(init, 0);
    EXPECT_GT(open, init) << "initialise, then open";
    EXPECT_GE(r.Find("notice 4 2"), 0);
    EXPECT_GE(r.Find("frame 2 480x510 page 1/2"), 0);
    int end = r.Find("event 1 1");
    ASSERT_GE(end, 0);
    // The search begins at the end event, so a window destroyed earlier cannot satisfy it, and a
    // negative result for no match fails too.
    EXPECT_GT(r.Find("destroy", end), end);
    EXPECT_EQ(r.log.back(), "end 0");
  }
}

TEST(AppStart, EmptyCommandLineWithoutTvOutCableShowsTheRefusalAndEnds) {
  AppSandbox box;
  // Scripted, and on its own without a window or input (the box takes its
  // default answer).
  for (const std::string& script : {std::string(), kNoScript}) {
    AppRun r = box.Run(script, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.Has("box TV-Out Viewer: TV-Out Viewer requires a connected TV-Out cable.")) << r.Dump();
    EXPECT_FALSE(r.Has("start")) << "no window is made";
    EXPECT_FALSE(r.Has("event 0"));
  }
}

TEST(AppStart, HeadlessWithoutScriptShowsTheDocumentAndEndsWhenNoTimerIsLeft) {
  AppSandbox box;
  AppRun r = box.Run(kNoScript, {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_GE(r.Find("frame 2 480x510 page 1/2"), 0) << r.Dump();
  EXPECT_EQ(r.log.back(), "end 0");
}

TEST(AppStart, EmptyCommandLineWithTheCableIsTheTvOutViewerAndItsCancelledDialogEnds) {
  AppSandbox box;
  // The cable is a settings line of key, value name and value parted by tabs. It has to be in
  // place before Run, as the role is chosen at start-up.
  box.Write("cfg/paperlantern/settings", "HKLM\\Drivers\\BuiltIn\\ISE2200\tTVOnOffCheck\t1\n");
  AppRun r = box.Run("", {});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.Has("box TV-Out Viewer"));
  int dialog = r.Find("DoModal FileDialog ======");
  ASSERT_GE(dialog, 0);
  int cancel = r.Find("dialog answer 2", dialog);
  ASSERT_GT(cancel, dialog) << r.Dump();
  EXPECT_GE(r.Find("event 1 1", cancel), 0);
  EXPECT_EQ(r.log.back(), "end 0");
}

TEST(AppStart, SecondStartHandsItsPathToTheRunningViewerAndExits) {
  AppSandbox box;
  WriteBlankPages(box.Path("other.krx"), 3);
  // The view shows the back buffer's clear pixel (0xDEFB) until a document's
  // first frame comes, at start-up and again at the handed-over open; the
  // page is white there once shown.
  int first = box.Start(
      "expect-pixel 240 300 DEDFDE\nsettle\nexpect-pixel 240 300 FFFFFF\nawait-handover 20000\n"
      "expect-pixel 240 300 DEDFDE\nsettle\nexpect-pixel 240 300 FFFFFF\n",
      {SampleKrx()}, "first.txt");
  ASSERT_GT(first, 0);
  // The first instance listens once it has started.
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  AppRun second = box.Run("", {box.Path("other.krx")});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.Has("handed over to the running instance"));
  EXPECT_FALSE(second.Has("event 0"));
  AppRun r = box.Wait(first, "first.txt");
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  int handed = r.Find("open at hand-over " + box.Path("other.krx"));
  ASSERT_GE(handed, 0);
  // Searching from the hand-over line skips the sample's own opening, whose events carry the same
  // numbers.
  int end = r.Find("event 1 1", handed);
  EXPECT_GT(end, handed) << "the shown document ends first";
  EXPECT_GT(r.Find("event 2 " + box.Path("other.krx"), end), end);
  EXPECT_GE(r.Find("frame 2 480x510 page 1/3", handed), 0);
}

TEST(AppStart, SecondStartWithAnEmptyCommandLineOnlyBringsTheRunningViewerForward) {
  AppSandbox box;
  // Even with the TV-out cable present the later start neither hands
  // anything over nor becomes a TV-out viewer.
  box.Write("cfg/paperlantern/settings", "HKLM\\Drivers\\BuiltIn\\ISE2200\tTVOnOffCheck\t1\n");
  int first = box.Start("settle\nmark\nawait-handover 20000\nsettle\necho T-after\nkey right\nsettle\n", {SampleKrx()},
                        "first.txt");
  // Started any sooner, the second run might find nobody listening and become a viewer itself.
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  AppRun second = box.Run("", {});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.Has("handed over to the running instance")) << second.Dump();
  EXPECT_FALSE(second.Has("box "));
  EXPECT_FALSE(second.Has("start"));
  AppRun r = box.Wait(first, "first.txt");
  EXPECT_EQ(r.exitCode, 0) << "the later start was heard" << r.Dump();
  int front = r.Find("instance: to the front");
  ASSERT_GE(front, 0) << r.Dump();
  EXPECT_FALSE(r.Has("instance: hand-over"));
  int after = r.Find("T-after", front);
  ASSERT_GT(after, front);
  // rfind with position 0 yields 0 only for a line that begins with "event ", so this forbids
  // engine events between coming forward and the echo. The key press is scripted after the echo
  // and stays outside the range.
  for (int i = front; i < after; ++i) EXPECT_NE(r.log[size_t(i)].rfind("event ", 0), 0u) << r.log[size_t(i)];
  EXPECT_FALSE(r.Has("DoModal FileDialog"));
  // Turning from page 1 to page 2 shows that the document is still open and still takes keys.
  EXPECT_GE(r.Find("frame 8 480x510 page 2/2", after), 0) << "the document stays shown" << r.Dump();
}

TEST(AppStart, SecondStartWithTheShownPathChangesNothing) {
  AppSandbox box;
  int first = box.Start("settle\nawait-handover 20000\nsettle\n", {SampleKrx()}, "first.txt");
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  EXPECT_EQ(box.Run("", {SampleKrx()}).exitCode, 0);
  AppRun r = box.Wait(first, "first.txt");
  EXPECT_TRUE(r.Has("instance: hand-over of"));
  EXPECT_FALSE(r.Has("open at hand-over"));
  // The single open is the one from start-up.
  EXPECT_EQ(r.Lines("event 2 ").size(), 1u);
}

TEST(AppStart, RunsOnSdlsOffscreenDriver) {
  AppSandbox box;
  AppRun r = box.Run("settle\nexpect frame 2 480x510\nkey ctrl+q\n", {SampleKrx()},
                     {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, false);
  EXPECT_EQ(r.exitCode, 0) << "the script's expectation holds";
  EXPECT_TRUE(r.Has("display sdl offscreen"));
}

}  // namespace

namespace {

TEST(AppStart, HandedOverPathLongerThanTheBufferIsRefused) {
  AppSandbox box;
  int first = box.Start("settle\nawait-handover 20000\nsettle\n", {SampleKrx()}, "first.txt");
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  // The name alone has 270 + 4 = 274 characters, more than the 255 bytes usual Linux file systems
  // take, so no file is created for it.
  std::string longPath = box.Path(std::string(270, 'x') + ".krx");
  // The second start still ends with 0; the refusal is looked for in the first instance's log.
  EXPECT_EQ(box.Run("", {longPath}).exitCode, 0);
  AppRun r = box.Wait(first, "first.txt");
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_TRUE(r.Has("hand-over refused"));
  EXPECT_EQ(r.Lines("event 2 ").size(), 1u) << "the shown document stays";
}

}  // namespace
