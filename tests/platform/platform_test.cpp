// The handset platform layer: settings store, timers on the virtual clock (also
// under a modal box), device-independent bitmaps and painting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dialog/message_box.h"
#include "platform/gdi/device_context.h"
#include "platform/registry/settings_store.h"
#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"

namespace {

// Points the settings store at an empty directory of its own for the scope. The store is reset
// after the path changes, so that values held from an earlier test are not read, and again at the
// end, so that these do not reach the next one.
class Sandbox {
 public:
  Sandbox() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/plplat-XXXXXX";
    dir = mkdtemp(tmpl);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    plat::ResetSettings();
  }
  ~Sandbox() {
    // With an error code the removal reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    plat::ResetSettings();
  }
  std::string dir;
};

TEST(SettingsStore, DamagedLinesAreSkippedAndWritesKeepTheRest) {
  Sandbox sb;
  std::filesystem::create_directories(sb.dir + "/paperlantern");
  // A good line is key, tab, name, tab, decimal number. The bad ones have no tabs, a number above
  // 32 bits, a negative number, an empty key, or 5000 characters. "Four" comes last to show that
  // reading goes on after all of them.
  std::ofstream(sb.dir + "/paperlantern/settings") << "HKLM\\A\tOne\t7\n"
                                                     << "garbage without tabs\n"
                                                     << "HKLM\\A\tTwo\t99999999999\n"
                                                     << "HKLM\\A\tThree\t-4\n"
                                                     << "\tNoKey\t1\n"
                                                     << std::string(5000, 'x') << "\n"
                                                     << "HKLM\\B\tFour\t12\n";
  EXPECT_EQ(plat::ReadSetting("HKLM\\A", "One"), 7u);
  EXPECT_FALSE(plat::ReadSetting("HKLM\\A", "Two"));
  EXPECT_FALSE(plat::ReadSetting("HKLM\\A", "Three"));
  EXPECT_EQ(plat::ReadSetting("HKLM\\B", "Four"), 12u);
  // "Two" was unreadable in the file; writing it gives it a proper value.
  EXPECT_TRUE(plat::WriteSetting("HKLM\\A", "Two", 2));
  // A tab separates the fields, so a name that holds one could not be read back.
  EXPECT_FALSE(plat::WriteSetting("HKLM\\A", "bad\tname", 2));
  // Dropping the values in memory forces a new read of the file. "One" was never written here, so
  // finding it shows that the write kept the other lines.
  plat::ResetSettings();
  EXPECT_EQ(plat::ReadSetting("HKLM\\A", "One"), 7u);
  EXPECT_EQ(plat::ReadSetting("HKLM\\A", "Two"), 2u);
}

// A window whose procedure counts its timer messages.
int g_ticks = 0;
intptr_t CountingProc(plat::WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  if (msg == plat::kMsgTimer) ++g_ticks;
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window system is emptied before the class is registered and the window made, and old
    // answers are cleared so that none of them closes a box in this test.
    plat::ResetWindowSystem();
    plat::ClearAnswers();
    plat::UseVirtualClock(true);
    g_ticks = 0;
    ASSERT_TRUE(plat::RegisterWindowClass({u"counting", CountingProc, plat::Rgb(255, 255, 255), 0}));
    w = plat::CreateWindowOf(u"counting", u"t", plat::kStyleVisible, 0, 0, 100, 100, plat::kNoWindow, 0, nullptr);
    ASSERT_NE(w, plat::kNoWindow);
  }
  void TearDown() override {
    plat::ResetWindowSystem();
    plat::UseVirtualClock(false);
  }
  plat::WindowId w = plat::kNoWindow;
};

TEST_F(WindowSystem, TimersRunOnTheVirtualClockInsideAModalBox) {
  plat::SetTimer(w, 1, 20);
  // The wait moves the clock 100 ms at a time; at 300 ms the box is answered.
  int waits = 0;
  // The wait source stands in for real waiting: time passes only when it moves the clock. The
  // third call brings the clock to 300 ms and queues the answer that ends the box.
  plat::SetWaitSource([&](uint64_t) {
    plat::AdvanceClock(100);
    if (++waits == 3) plat::QueueAnswer(plat::AnswerKind::kBox, plat::kAnswerYes);
    return true;
  });
  EXPECT_EQ(plat::MessageBox(w, u"Delete?", u"Confirm", plat::kBoxYesNo), plat::kAnswerYes);
  // A 20 ms timer could fire 15 times in 300 ms. Asking for two proves that it runs under the box
  // without fixing how many ticks are delivered per wait.
  EXPECT_GE(g_ticks, 2) << "the timer ran while the box was open";
  EXPECT_EQ(plat::NowMs(), 300u);
  // A yes/no box takes "ok" as no.
  plat::QueueAnswer(plat::AnswerKind::kBox, plat::kAnswerOk);
  EXPECT_EQ(plat::MessageBox(w, u"Delete?", u"Confirm", plat::kBoxYesNo), plat::kAnswerNo);
}

TEST_F(WindowSystem, ZeroAndOversizedWindowsAreClampedAndPaintNothingWrong) {
  plat::WindowId zero = plat::CreateWindowOf(u"counting", u"z", plat::kStyleVisible, 0, 0, 0, 0, w, 0, nullptr);
  plat::WindowId huge =
      plat::CreateWindowOf(u"counting", u"h", plat::kStyleVisible, 0, 0, 1 << 30, 1 << 30, w, 0, nullptr);
  EXPECT_EQ(plat::GetClientRect(zero), (plat::Rect{0, 0, 0, 0}));
  EXPECT_EQ(plat::GetClientRect(huge).Width(), plat::kMaxSurfaceSide);
  // A negative width becomes 0, just as an excessive one is cut to the largest surface side.
  plat::MoveWindow(huge, -5, -5, -10, 1 << 20, true);
  EXPECT_EQ(plat::GetClientRect(huge).Width(), 0);
  plat::InvalidateAll();
  // The quit message is what makes GetMessage return false; without it the call would have nothing
  // to end on after painting.
  plat::PostQuitMessage(0);
  plat::Message m;
  EXPECT_FALSE(plat::GetMessage(&m));  // paints on the way; must not overrun
}

TEST(Dib, MirroredBlitShowsTheFirstStoredRowOnTop) {
  const int32_t w = 3, h = 2;
  // Rows are padded to four bytes: three pixels take 6 bytes, rounded up to 8, hence four elements
  // in a row.
  struct {
    plat::Dib16Info info;
    uint16_t px[2][4];  // stride of 3 pixels is 8 bytes
  } dib{};
  dib.info.header = {40, w, h, 1, 16, plat::kDibBitFields, 0, 0, 0, 0, 0};
  dib.info.masks[0] = plat::kMaskRed565;
  dib.info.masks[1] = plat::kMaskGreen565;
  dib.info.masks[2] = plat::kMaskBlue565;
  for (int x = 0; x < w; ++x) {
    dib.px[0][x] = 0x001F;  // red, stored first
    dib.px[1][x] = 0xF800;  // blue
  }
  plat::Bitmap b = plat::CreateBitmap(w, h);
  plat::Dc dc;
  plat::SelectBitmap(&dc, b);
  // A positive height in the header means that the first stored row is the bottom one. Starting at
  // y = h with a height of -h turns the picture over, so that row lands on top. The result is the
  // number of rows, 2 here, or 0 for a refused format.
  EXPECT_EQ(plat::StretchDib(&dc, 0, h, w, -h, 0, 0, w, h, dib.px, &dib.info), h);
  EXPECT_EQ(b->At(1, 0), plat::Rgb(255, 0, 0));
  EXPECT_EQ(b->At(1, 1), plat::Rgb(0, 0, 255));
  // Other formats draw nothing.
  dib.info.masks[0] = 0xF800;
  EXPECT_EQ(plat::StretchDib(&dc, 0, h, w, -h, 0, 0, w, h, dib.px, &dib.info), 0);
}

}  // namespace

#include <sys/socket.h>
#include <sys/un.h>

#include "platform/instance/single_instance.h"
#include "runtime/port/port.h"

namespace {

TEST(SingleInstance, ASocketLeftBehindByAnEndedInstanceIsTakenOver) {
  char tmpl[] = "/tmp/plinst-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // Set before PortTempFolder is asked, so that the socket is made inside the test's own
  // directory.
  setenv("TMPDIR", dir.c_str(), 1);
  std::string folder = PortTempFolder();
  // A socket that nobody listens on any more.
  std::string path = folder + "/Leftover.instance";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Closing a bound socket does not remove its file. The path stays but nobody answers on it,
  // which is what an ended instance leaves.
  close(fd);
  EXPECT_EQ(plat::ClaimInstance(u"Leftover"), plat::InstanceRole::kFirst);
  // Data too large for a hand-over is refused before anything is sent.
  std::vector<char> big(plat::kMaxHandOverBytes + 1);
  // One byte over the limit.
  EXPECT_FALSE(plat::HandOverToRunningInstance(u"Leftover", 0xFF, big.data(), uint32_t(big.size())));
  plat::ReleaseInstance();
  // Releasing the claim removes the socket file.
  EXPECT_FALSE(std::filesystem::exists(path));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  unsetenv("TMPDIR");
}

}  // namespace

#include "platform/menu/menu.h"

namespace {

TEST_F(WindowSystem, TheReleaseOfThePressThatOpenedAMenuIsNoPick) {
  plat::MenuHandle menu = plat::BuildMenu({{101, u"First", {}}, {102, u"Second", {}}, {103, u"Grey", {}}});
  plat::SetMenuItemGrayed(menu, 103, true);
  // Rows are 22 high, so the taps at 11, 33 and 55 hit the middles of the first, second and third
  // rows.
  constexpr int32_t kRowMiddle = 11, kRowHeight = 22;
  int waits = 0;
  plat::SetWaitSource([&](uint64_t) {
    switch (++waits) {
      // This release lies on "First" but has no press before it inside the menu. If it counted as
      // a pick, the result would be 101.
      case 1: plat::InjectPointer(plat::kMsgLButtonUp, 5, kRowMiddle); break;  // the hold's release
      case 2:  // a tap on the grey item is refused, the menu stays
        plat::InjectPointer(plat::kMsgLButtonDown, 5, 2 * kRowHeight + kRowMiddle);
        plat::InjectPointer(plat::kMsgLButtonUp, 5, 2 * kRowHeight + kRowMiddle);
        break;
      case 3:
        plat::InjectPointer(plat::kMsgLButtonDown, 5, kRowHeight + kRowMiddle);
        plat::InjectPointer(plat::kMsgLButtonUp, 5, kRowHeight + kRowMiddle);
        break;
      default: return false;
    }
    return true;
  });
  EXPECT_EQ(plat::TrackPopupMenu(menu, 0, 0, w), 102);
}

}  // namespace

namespace {

// Counts the change notices a window is sent.
int g_changes = 0;
intptr_t WatchingProc(plat::WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  if (msg == plat::kMsgUser + 7) ++g_changes;
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

TEST(SettingsStore, WatchersHearOfChangesOnlyWhileWatching) {
  Sandbox sb;
  plat::ResetWindowSystem();
  g_changes = 0;
  plat::RegisterWindowClass({u"watching", WatchingProc, plat::Rgb(255, 255, 255), 0});
  plat::WindowId w = plat::CreateWindowOf(u"watching", u"w", 0, 0, 0, 1, 1, plat::kNoWindow, 0, nullptr);
  // The watch covers one value under one key and reports with the message number given here, which
  // WatchingProc must match.
  uint32_t h = plat::WatchSetting("HKLM\\Drivers", "Cable", w, plat::kMsgUser + 7);
  EXPECT_NE(h, 0u);
  plat::WriteSetting("HKLM\\Drivers", "Cable", 1);
  plat::WriteSetting("HKLM\\Drivers", "Cable", 1);      // no change, no notice
  plat::WriteSetting("HKLM\\Drivers", "Other", 5);      // another value
  plat::CloseSettingWatch(h);
  plat::WriteSetting("HKLM\\Drivers", "Cable", 0);      // no longer watched
  // Posted after the writes, so the loop dispatches whatever notices are waiting before it ends.
  // Only the first write may count: it gives the value for the first time.
  plat::PostQuitMessage(0);
  plat::Message m;
  while (plat::GetMessage(&m)) plat::DispatchMessage(m);
  EXPECT_EQ(g_changes, 1);
  plat::ResetWindowSystem();
}

}  // namespace
