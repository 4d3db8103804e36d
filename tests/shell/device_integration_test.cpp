// The TV-out output and the device settings it changes, on a frame object
// without windows: the calls into the drivers in their order, and the
// registry values before, during and after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device_calls.h"
#include "platform/gdi/surface.h"
#include "platform/instance/single_instance.h"
#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window.h"
#include "platform/device/display_devices.h"
#include "platform/device/named_event.h"
#include "platform/device/stream_device.h"
#include "platform/registry/settings_store.h"
#include "platform/window/window_driver.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/app/resources.h"
#include "shell/frame/main_frame.h"
#include "shell/ui_font_file.h"

namespace {

using Calls = std::vector<std::string>;

// Checks in two layers how the TV-out output is taken over and given back. DeviceIntegration calls
// ApplyTvOut on a frame without windows and compares the recorded driver calls with the lists
// below and the registry values with those expected. TvOutRole adds a started application and
// reaches the same sequences through messages, keys and registry changes on the virtual clock. The
// recorded calls are one list shared by the process, so TakeCalls empties it and each comparison
// covers just what happened since the last take.
const Calls kTurnOn = {
    "create dc handset display",
    "create event __ICONMAGNIFIER_QUIT_EVENT__ auto reset",
    "set event __ICONMAGNIFIER_QUIT_EVENT__",
    "open ISE1:",
    "control ISE1: 0x1001",
    "close ISE1:",
    "handset display power off",
    "create dc second display",
    "sleep 100",
    "second display power off",
    "sleep 100",
    "second display power on",
    "delete dc handset display",
};

// Unlike turning on, which opens, controls and closes ISE1: in one go, this holds the device open
// over the whole switch: 0x1001 comes before the displays change and 0x1000 once the second
// display's context is gone. The handset display gets power only after the second display has lost
// it.
const Calls kTurnOff = {
    "create dc handset display",
    "open ISE1:",
    "control ISE1: 0x1001",
    "handset display power off",
    "sleep 100",
    "second display power off",
    "sleep 100",
    "handset display power on",
    "start /Windows/ZoomIcon.exe flags 0x0 args 0",
    "delete dc second display",
    "control ISE1: 0x1000",
    "close ISE1:",
    "delete dc handset display",
};

// With the cable gone the same, without a word to the TV-out device.
Calls WithoutTvOutDevice(const Calls& calls) {
  // For kTurnOff this drops 4 of the 13 entries (open, two controls, close) and keeps the other 9
  // in their order.
  Calls out;
  for (const std::string& c : calls)
    if (c.find("ISE1:") == std::string::npos) out.push_back(c);
  return out;
}
// Built during static initialisation, which follows the order of definition within a file. Moved
// above kTurnOff, it would read a vector not yet constructed.
const Calls kTurnOffCableGone = WithoutTvOutDevice(kTurnOff);

// Gives each test its own settings folder, fresh device and settings state and the TV-out role,
// which lives in the global g_App and so has to be put back afterwards.
class DeviceIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pldevice-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // Set ahead of the reset, so that the settings read afterwards come from this test's folder
    // and not from the one before.
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    plat::ResetSettings();
    plat::ResetDevices();
    plat::UseVirtualClock(true);
    savedRole_ = g_App.m_bTvOutViewer;
    g_App.m_bTvOutViewer = 1;
  }
  void TearDown() override {
    g_App.m_bTvOutViewer = savedRole_;
    plat::ResetSettings();
    plat::ResetDevices();
    // With an error code remove_all reports a failure here instead of throwing out of the
    // tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The handset as the TV-out role finds it: cable in, default navigation,
  // automatic orientation, the screen turned, the zoom icon in use.
  static void HandsetSettings() {
    // Needed before a test turns the output on: without the cable value at 1, ApplyTvOut leaves an
    // output that is not owned alone.
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 1);
    plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
    plat::WriteSetting(kKeyMouse, kValueActionMethod, kActionMethodDefault);
    plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, 1);
    plat::WriteSetting(kKeyRotation, kValueAngle, 90);
    plat::WriteSetting(kKeyLargeDisplay, kValueUseZoomIcon, 1);
  }
  static std::optional<uint32_t> Get(const char* key, const char* name) { return plat::ReadSetting(key, name); }
  // Returns the calls since the last take and clears them. Tests also call it just to discard the
  // calls of their preparation.
  static Calls TakeCalls() {
    Calls c = plat::RecordedDeviceCalls();
    plat::ClearRecordedDeviceCalls();
    return c;
  }
  std::string dir_;
  int savedRole_ = 0;
};

TEST_F(DeviceIntegration, OutputTurnsOnAndOffInTheDriversOrderAndEverySettingComesBack) {
  HandsetSettings();
  // Made after the settings are written, because a frame saves the navigation method when it is
  // constructed and that saved value is what turning off gives back.
  CMainFrame frame;
  ASSERT_TRUE(ApplyTvOut(&frame, 1));
  EXPECT_EQ(TakeCalls(), kTurnOn);
  // This value marks the output as owned: it is 1 from turning on to turning off, and ApplyTvOut
  // consults it before it acts.
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 1u);
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodFourWay);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 0u);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueForcedOrientation), 1u);
  EXPECT_EQ(Get(kKeyRotation, kValueAngle), 90u) << "back once the second display's context exists";
  EXPECT_TRUE(plat::NamedEventIsSet(kEventZoomIconQuit));
  EXPECT_FALSE(plat::HandsetDisplayPowered());
  EXPECT_TRUE(plat::SecondDisplayPowered());
  EXPECT_FALSE(plat::TvOutDriverMirroring());
  plat::Surface tv = plat::SecondDisplayPicture();
  EXPECT_EQ(tv.At(0, 0), plat::Rgb(220, 220, 220));
  // The opposite corner of the 640 x 480 picture, so that together with (0, 0) a clear that covers
  // only part of it is noticed.
  EXPECT_EQ(tv.At(639, 479), plat::Rgb(220, 220, 220));

  // Repeating a request must be harmless: it succeeds and makes no driver call, here and again
  // after turning off.
  ASSERT_TRUE(ApplyTvOut(&frame, 1));
  EXPECT_EQ(TakeCalls(), Calls{}) << "owned already";

  ASSERT_TRUE(ApplyTvOut(&frame, 0));
  EXPECT_EQ(TakeCalls(), kTurnOff);
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 1u);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueForcedOrientation), 0u);
  EXPECT_EQ(Get(kKeyZoomer, kValueMagnifierLaunch), 1u);
  EXPECT_TRUE(plat::HandsetDisplayPowered());
  EXPECT_FALSE(plat::SecondDisplayOpen());
  EXPECT_TRUE(plat::TvOutDriverMirroring());
  EXPECT_FALSE(frame.view.m_hTVOutDC);

  ASSERT_TRUE(ApplyTvOut(&frame, 0));
  EXPECT_EQ(TakeCalls(), Calls{}) << "not owned any more";
}

TEST_F(DeviceIntegration, PulledCableTurnsTheOutputOffWithoutTheTvOutDeviceWhateverIsAsked) {
  HandsetSettings();
  // Both requests must end the same way. Even asking for on turns the output off once the cable is
  // gone.
  for (int asked : {0, 1}) {
    SCOPED_TRACE(asked);
    CMainFrame frame;
    ASSERT_TRUE(ApplyTvOut(&frame, 1));
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 0);
    // Throws away the turn-on calls, so that the comparison sees only what the pulled cable
    // caused.
    TakeCalls();
    ApplyTvOut(&frame, asked);
    EXPECT_EQ(TakeCalls(), kTurnOffCableGone);
    EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
    EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
    EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 1u);
    EXPECT_TRUE(plat::HandsetDisplayPowered());
    EXPECT_FALSE(plat::SecondDisplayPowered());
    // Plugs the cable in again for the second pass, whose turn-on would otherwise do nothing. The
    // other settings need no new writing, since turning off has restored them.
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 1);
  }
}

TEST_F(DeviceIntegration, OutputIsLeftAloneUnlessTheRoleCableAndOwnerAskForIt) {
  // Each row gives role, cable, ownership and request, then whether driver calls are expected. The
  // trace prints the first four as digits, so {1, 0, 1, 0} appears as 1010.
  struct Case {
    int tvRole, cable, owned, on;
    bool acts;
  } cases[] = {
      {0, 1, 1, 0, false},  // the viewer never takes the output while the cable is in
      {0, 1, 0, 1, false},
      {1, 1, 1, 1, false},  // owned already
      {1, 1, 0, 0, false},  // not owned: nothing to turn off
      {0, 0, 0, 0, false},
      {1, 0, 0, 1, false},
      {0, 0, 1, 0, true},   // the cable is gone and the output still owned: off, in either role
      {1, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tvRole << c.cable << c.owned << c.on);
    g_App.m_bTvOutViewer = c.tvRole;
    HandsetSettings();
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, c.cable);
    // Ownership is written straight into the registry, so this frame holds no display contexts of
    // its own and is still expected to act on the mark.
    plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, c.owned);
    CMainFrame frame;
    TakeCalls();
    EXPECT_TRUE(ApplyTvOut(&frame, c.on));
    Calls calls = TakeCalls();
    EXPECT_EQ(!calls.empty(), c.acts);
    // The rows that act are those without a cable, so the TV-out device may not be addressed in
    // them; in the other rows the list is empty.
    for (const std::string& call : calls) EXPECT_EQ(call.find("ISE1:"), std::string::npos) << call;
    // Acting clears the mark: {1, 0, 1, 0} goes from 1 to 0, while {1, 1, 1, 1} makes no calls and
    // stays at 1.
    EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), c.acts ? 0u : uint32_t(c.owned));
    EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
  }
}

TEST_F(DeviceIntegration, OnlyTheDefaultNavigationAndAnAutomaticOrientationAreSwitched) {
  struct Case {
    // An empty optional means the value is absent from the store. The first two fields are the
    // state before, the next three the state while the output is on, and turning off must lead
    // back to the first two. In the second row method 2001 is not the default and stays, while
    // orientation 2 becomes 0 with forced 1 and later returns to 2.
    std::optional<uint32_t> mouse, orientation;
    std::optional<uint32_t> mouseOn, orientationOn, forcedOn;
  } cases[] = {
      {kActionMethodDefault, 1, kActionMethodFourWay, 0, 1},
      {2001, 2, 2001, 0, 1},
      {std::nullopt, 0, std::nullopt, 0, std::nullopt},
      {kActionMethodFourWay, std::nullopt, kActionMethodFourWay, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mouse.value_or(0) << " " << c.orientation.value_or(99));
    plat::ResetSettings();
    // The previous row's values are also in the file. Left there, they would be read back and a
    // row that needs a value to be absent would find one.
    std::filesystem::remove(dir_ + "/paperlantern/settings");
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 1);
    if (c.mouse) plat::WriteSetting(kKeyMouse, kValueActionMethod, *c.mouse);
    if (c.orientation) plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, *c.orientation);
    CMainFrame frame;
    ASSERT_TRUE(ApplyTvOut(&frame, 1));
    EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), c.mouseOn);
    EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), c.orientationOn);
    EXPECT_EQ(Get(kKeyMotionSensor, kValueForcedOrientation), c.forcedOn);
    ASSERT_TRUE(ApplyTvOut(&frame, 0));
    EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), c.mouse);
    EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), c.orientation);
    // A forced orientation that was switched on is set to 0 and not removed, while one that was
    // never written must still be absent.
    EXPECT_EQ(Get(kKeyMotionSensor, kValueForcedOrientation), c.forcedOn ? std::optional<uint32_t>(0) : std::nullopt);
  }
}

TEST_F(DeviceIntegration, WithoutASecondDisplayTheHandsetGetsBackWhatWasTakenAndTheFrameCloses) {
  HandsetSettings();
  // Makes creating the second display's context fail midway, after other parts of the handset have
  // already been taken over.
  plat::SetComponentPresent(plat::kSecondDisplayDriver, false);
  CMainFrame frame;
  EXPECT_FALSE(ApplyTvOut(&frame, 1));
  Calls calls = TakeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "create dc quarrite_Sublcd.dll failed"), calls.end());
  // The failing path, too, releases the handset's context, and does so last.
  EXPECT_EQ(calls.back(), "delete dc handset display");
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 1u) << "never switched";
  EXPECT_EQ(Get(kKeyRotation, kValueAngle), 90u);
  EXPECT_TRUE(plat::HandsetDisplayPowered());
  EXPECT_TRUE(plat::TvOutDriverMirroring());
  EXPECT_EQ(Get(kKeyZoomer, kValueMagnifierLaunch), 1u) << "the zoom icon is started again";
  // The closing frame's own turn-off finds nothing owned.
  EXPECT_TRUE(ApplyTvOut(&frame, 0));
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(DeviceIntegration, AMissingTvOutDeviceIsNotedAndTheSequenceGoesOn) {
  HandsetSettings();
  plat::SetComponentPresent(plat::kTvOutDevice, false);
  CMainFrame frame;
  ASSERT_TRUE(ApplyTvOut(&frame, 1));
  // Derived from kTurnOn: the open becomes a failed open, and the control and close that need an
  // open device fall away, which leaves 11 of 13 entries.
  Calls expected;
  for (const std::string& c : kTurnOn) {
    if (c == "open ISE1:") expected.push_back("open ISE1: failed");
    else if (c.find("ISE1:") == std::string::npos) expected.push_back(c);
  }
  EXPECT_EQ(TakeCalls(), expected);
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 1u);
  ASSERT_TRUE(ApplyTvOut(&frame, 0));
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
  EXPECT_TRUE(plat::HandsetDisplayPowered());
}

TEST_F(DeviceIntegration, ARunThatEndedWithTheOutputOnIsMendedAtTheNextStart) {
  HandsetSettings();
  {
    CMainFrame frame;
    // The scope ends without a turn-off, and destroying the frame does not restore anything
    // either, as the four-way method still in the store confirms below.
    ASSERT_TRUE(ApplyTvOut(&frame, 1));
  }  // the run ends here, killed with the output on
  plat::ResetSettings();  // the next run reads the store afresh
  ASSERT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodFourWay);
  RestoreUnfinishedTvOutSettings();
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 1u);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueForcedOrientation), 0u);
  // A frame made now saves the mended value, so its own run switches again.
  CMainFrame next;
  EXPECT_EQ(next.m_nSavedActionMethod, kActionMethodDefault);

  // Once mended, or after a run that ended properly, nothing is touched.
  plat::WriteSetting(kKeyMouse, kValueActionMethod, 2001);
  RestoreUnfinishedTvOutSettings();
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), 2001u);
  plat::WriteSetting(kKeyMouse, kValueActionMethod, kActionMethodDefault);
  CMainFrame proper;
  // The run cut short above ended with ownership at 1, and with that mark a request for on does
  // nothing. Clearing it lets this frame go through a complete turn-on and turn-off.
  plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
  ASSERT_TRUE(ApplyTvOut(&proper, 1));
  ASSERT_TRUE(ApplyTvOut(&proper, 0));
  // Written after a proper end, this stands for a later choice of the user, which the restore must
  // leave alone.
  plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, 3);
  RestoreUnfinishedTvOutSettings();
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 3u);
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
}

// The TV-out role in this process, from its start with an empty command line
// and the cable in: the view's first message asks for the file-open dialog,
// which the test answers with a document as the dialog's OK would. Keys,
// taps, timers and registry changes then go through the window system on the
// virtual clock.
class TvOutRole : public DeviceIntegration {
 protected:
  void SetUp() override {
    // Comes first because it creates dir_, which the instance socket needs. It also sets the
    // TV-out role, which is cleared again further down so that the assertion after Init shows that
    // Init chose it.
    DeviceIntegration::SetUp();
    setenv("TMPDIR", dir_.c_str(), 1);  // an instance socket of its own
    plat::ResetWindowSystem();
    plat::UseVirtualClock(true);
    log_.clear();
    plat::SetLogSink([this](const std::string& line) { log_.push_back(line); });
    plat::SetScreenSize(plat::kDefaultScreenWidth, plat::kDefaultScreenHeight);
    InstallUiFontFinder();
    plat::SetUiFontFile(FindUiFontFile());
    // The cable value must be in the store before Init, which takes the TV-out role from it and
    // the empty command line.
    HandsetSettings();
    g_App.commandLine.clear();
    g_App.m_bTvOutViewer = 0;
    ASSERT_EQ(g_App.Init(true), 1);
    ASSERT_TRUE(g_App.m_bTvOutViewer);
  }
  void TearDown() override {
    g_App.Destroy();
    plat::ReleaseInstance();
    plat::ResetWindowSystem();
    // The sink holds this fixture's address, so it has to be removed before the fixture is
    // destroyed. It stays in place while the application and the windows are taken down.
    plat::SetLogSink(nullptr);
    g_App.commandLine.clear();
    DeviceIntegration::TearDown();
    g_App.m_bTvOutViewer = 0;
  }
  // Runs the posted messages up to the view's request for the file-open
  // dialog, which it answers with the document.
  void AnswerFileOpen(const std::string& path) {
    // Gives up after 100 messages or when GetMessage returns false. Either way the failure below
    // is reported instead of waiting for a request that never comes.
    plat::Message m;
    for (int i = 0; i < 100 && plat::GetMessage(&m); ++i) {
      if (m.message == kMsgOpenDocument) {
        ASSERT_EQ(m.window, g_MainFrame->view.hwnd);
        ASSERT_EQ(m.lParam, 0) << "the dialog, not a path";
        // Kept in a member because the message carries only its address, which stays valid beyond
        // this call.
        chosen_ = plat::TextFromUtf8(path);
        // Sent in place of dispatching the request itself, whose lParam of 0 would run the dialog.
        plat::SendMessage(m.window, kMsgOpenDocument, 0, reinterpret_cast<intptr_t>(&chosen_));
        Settle();
        return;
      }
      plat::DispatchMessage(m);
    }
    FAIL() << "no file-open request" << Dump();
  }
  // Alternates between delivering messages and moving the clock to the next timer until none is
  // due, which UINT64_MAX signals. With the clock at 1000 and a timer due at 1100 it advances by
  // 100. The limit on rounds keeps timers that renew themselves from hanging the test.
  static void Settle() {
    for (int i = 0; i < 100000; ++i) {
      plat::PumpPending();
      uint64_t due = plat::NextTimerDue(true), now = plat::NowMs();
      if (due == UINT64_MAX) return;
      if (due > now) plat::AdvanceClock(due - now);
    }
  }
  static void Advance(uint64_t ms) {
    plat::AdvanceClock(ms);
    Settle();
  }
  static void Key(int32_t key) {
    plat::InjectKey(true, key, false);
    plat::InjectKey(false, key, false);
    Settle();
  }
  // Matches the start of a line, so a number is best followed by a space: "event 1" would also
  // accept event 12.
  bool Logged(const std::string& prefix) const {
    for (const std::string& l : log_)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Leaves out event 46 and the notices 9 and 10 about it, which would bury the lines that explain
  // a failure.
  std::string Dump() const {
    std::string s = "\n";
    for (const std::string& l : log_)
      if (l.rfind("event 46", 0) != 0 && l.rfind("notice 9 46", 0) != 0 && l.rfind("notice 10 46", 0) != 0)
        s += l + "\n";
    return s;
  }
  // Dark pixels of the second display inside the rectangle: text.
  static int Ink(const plat::Surface& s, const plat::Rect& r) {
    // A pixel counts when all three channels are below 128, so neither white nor the grey of 220
    // does. The rectangle's right and bottom edges are excluded.
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) {
        plat::Colour c = s.At(x, y);
        n += plat::Red(c) < 128 && plat::Green(c) < 128 && plat::Blue(c) < 128;
      }
    return n;
  }
  static int Changed(const plat::Surface& a, const plat::Surface& b, const plat::Rect& r) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  }
  std::vector<std::string> log_;
  plat::Text chosen_;
};

const plat::Rect kTvCounter{560, 5, 636, 50};
// Covers 173 x 248 = 42904 pixels, so the 10000 changed pixels asked for below are a little under
// a quarter of it.
const plat::Rect kKeyGuide{235, 117, 408, 365};

TEST_F(TvOutRole, PagesShowOnTheSecondDisplayUntilTheCableIsPulled) {
  EXPECT_TRUE(plat::RecordedDeviceCalls().empty()) << "nothing is taken over before the dialog";
  const std::string doc = std::string(PL_TEST_DATA_DIR) + "/sample.krx";
  AnswerFileOpen(doc);
  EXPECT_EQ(TakeCalls(), kTurnOn);
  EXPECT_TRUE(Logged("event 0 640 480")) << Dump();
  EXPECT_TRUE(Logged("event 2 " + doc));
  EXPECT_TRUE(Logged("frame 2 640x480 page 1/2")) << Dump();
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 1u);

  plat::Surface tv = plat::SecondDisplayPicture();
  ASSERT_TRUE(plat::WriteSurfacePng(tv, tv.Bounds(), (dir_ + "/tv-page1.png").c_str()));
  EXPECT_EQ(tv.At(320, 400), plat::Rgb(255, 255, 255)) << "the page";
  // In 5-6-5 form this is red 27, green 55 and blue 27, a light grey distinct from the page's
  // white.
  EXPECT_EQ(tv.At(40, 240), plat::ColourFrom565(0xDEFB)) << "the frame's grey beside it";
  EXPECT_EQ(Ink(tv, plat::Rect{0, 5, 150, 50}), 0) << "the counter is at the right";
  EXPECT_GT(Ink(tv, kTvCounter), 20) << "the page counter 1/2";
  // The handset's own window is white while the TV shows the page.
  plat::Surface screen;
  plat::ComposeScreen(&screen);
  plat::Rect view = plat::GetWindowRect(g_MainFrame->view.hwnd);
  // The composed picture covers the whole screen, so the point inside the view is shifted by the
  // window's position.
  EXPECT_EQ(screen.At(view.left + 240, view.top + 200), plat::Rgb(255, 255, 255));

  // The keypad of the TV-out role: left and right page, up zooms in.
  Key(plat::kKeyRight);
  EXPECT_TRUE(Logged("event 8 0")) << Dump();
  EXPECT_TRUE(Logged("frame 8 640x480 page 2/2")) << Dump();
  plat::Surface page2 = plat::SecondDisplayPicture();
  ASSERT_TRUE(plat::WriteSurfacePng(page2, page2.Bounds(), (dir_ + "/tv-page2.png").c_str()));
  EXPECT_GT(Changed(tv, page2, kTvCounter), 0) << "the counter says 2/2";
  Key(plat::kKeyUp);
  EXPECT_TRUE(Logged("event 12 ")) << Dump();

  // Tap-and-hold shows the key guide for 3000 ms.
  plat::Surface before = plat::SecondDisplayPicture();
  // Takes any press for a hold, so the test need not keep the button down for a length of time.
  plat::SetHoldRecognizer([](plat::WindowId, int32_t, int32_t) { return true; });
  Advance(600);
  plat::InjectPointer(plat::kMsgLButtonDown, view.left + 100, view.top + 100);
  plat::InjectPointer(plat::kMsgLButtonUp, view.left + 100, view.top + 100);
  Settle();
  plat::Surface guide = plat::SecondDisplayPicture();
  ASSERT_TRUE(plat::WriteSurfacePng(guide, guide.Bounds(), (dir_ + "/tv-guide.png").c_str()));
  EXPECT_GT(Changed(before, guide, kKeyGuide), 10000) << Dump();
  EXPECT_EQ(Changed(before, guide, plat::Rect{0, 0, 235, 480}), 0) << "only the guide is new";
  // Just past the 3000 ms, after which the guide's area must match the picture taken before the
  // hold pixel for pixel.
  Advance(3100);
  EXPECT_EQ(Changed(before, plat::SecondDisplayPicture(), kKeyGuide), 0) << "the guide hid";

  // The handset is kept awake while the output is on.
  TakeCalls();
  Advance(4000);
  Calls awake = TakeCalls();
  EXPECT_NE(std::find(awake.begin(), awake.end(), "idle timer reset"), awake.end());

  log_.clear();
  // The registry write alone has to set off the shutdown. No test code calls ApplyTvOut here, and
  // Settle delivers the change.
  plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 0);
  Settle();
  EXPECT_TRUE(Logged("event 1 1")) << Dump();
  EXPECT_EQ(TakeCalls(), kTurnOffCableGone);
  EXPECT_FALSE(g_MainFrame->hwnd) << "the frame closed";
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 1u);
  EXPECT_TRUE(plat::HandsetDisplayPowered());
}

TEST_F(TvOutRole, KeypadAskingToEndClosesAndIsAnswered) {
  AnswerFileOpen(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  TakeCalls();
  plat::WriteSetting(kKeyKeypad, kValueSleepToTvOut, 1);
  Settle();
  Calls calls = TakeCalls();
  // Guards the slice below: forming an iterator 13 places on in a shorter list would be undefined.
  ASSERT_GE(calls.size(), kTurnOff.size());
  // Only the beginning is compared, because closing makes further calls after the turn-off, among
  // them the event checked next.
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + long(kTurnOff.size())), kTurnOff) << "with the cable in";
  EXPECT_EQ(calls.back(), "create event EVT_TvOutViewer_Finished auto reset");
  EXPECT_FALSE(plat::NamedEventIsSet(kEventTvOutViewerFinished)) << "created, never set";
  EXPECT_EQ(Get(kKeyKeypad, kValueSleepToTvOut), 0u);
  EXPECT_FALSE(g_MainFrame->hwnd);
}

TEST_F(TvOutRole, EndKeyTurnsTheOutputOffBeforeTheFileOpenDialogComesBack) {
  AnswerFileOpen(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  TakeCalls();
  log_.clear();
  Key(plat::kKeyF4);
  Calls calls = TakeCalls();
  ASSERT_GE(calls.size(), kTurnOff.size());
  // Starting the comparison at the first recorded call shows that nothing reached the devices
  // ahead of the turn-off.
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + long(kTurnOff.size())), kTurnOff) << Dump();
  EXPECT_TRUE(Logged("event 1 1"));
  EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
}

TEST_F(TvOutRole, LosingActivationWhileOwningTheOutputEnds) {
  AnswerFileOpen(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  TakeCalls();
  // A second window class in the same process, whose window takes activation from the viewer when
  // it is brought to the foreground.
  plat::WindowClass other{u"Other", plat::DefaultWindowProc};
  ASSERT_TRUE(plat::RegisterWindowClass(other));
  plat::WindowId w = plat::CreateWindowOf(u"Other", u"other", plat::kStyleVisible, 0, 0, 100, 100, plat::kNoWindow, 0,
                                          nullptr);
  ASSERT_TRUE(w);
  plat::SetForegroundWindow(w);
  Settle();
  EXPECT_TRUE(Logged("event 47")) << Dump();
  EXPECT_FALSE(g_MainFrame->hwnd) << "closed";
  Calls calls = TakeCalls();
  ASSERT_GE(calls.size(), kTurnOff.size());
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + long(kTurnOff.size())), kTurnOff);
}

TEST_F(TvOutRole, AFailureBoxIsShownOnTheHandsetAfterTheOutputIsOff) {
  AnswerFileOpen(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  log_.clear();
  // Queued before Settle, since the box opens while Settle is delivering messages and the test
  // cannot answer it from there.
  plat::QueueAnswer(plat::AnswerKind::kBox, plat::kAnswerOk);
  plat::PostMessage(g_MainFrame->view.hwnd, kMsgShowBox, 0, kStrOutOfMemory);
  Settle();
  int off = -1, box = -1;
  for (size_t i = 0; i < log_.size(); ++i) {
    // Testing for a negative value keeps the first occurrence, so later power changes do not move
    // the position.
    if (off < 0 && log_[i] == "device handset display power on") off = int(i);
    if (box < 0 && log_[i].rfind("box Folio Viewer: Out of memory", 0) == 0) box = int(i);
  }
  ASSERT_GE(box, 0) << Dump();
  // Needed besides the comparison that follows: if the display never came on, off would still be
  // -1 and would count as being before the box.
  EXPECT_GE(off, 0) << Dump();
  EXPECT_LT(off, box) << "the handset display is on again before the box";
}

}  // namespace
