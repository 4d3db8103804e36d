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
#include "platform/device/display_devices.h"
#include "platform/device/named_event.h"
#include "platform/device/stream_device.h"
#include "platform/registry/settings_store.h"
#include "platform/window/window_driver.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/frame/main_frame.h"

namespace {

using Calls = std::vector<std::string>;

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

// With the cable gone nothing is said to the TV-out device.
const Calls kTurnOffCableGone = {
    "create dc handset display",
    "handset display power off",
    "sleep 100",
    "second display power off",
    "sleep 100",
    "handset display power on",
    "start /Windows/ZoomIcon.exe flags 0x0 args 0",
    "delete dc second display",
    "delete dc handset display",
};

class DeviceIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pldevice-XXXXXX";
    dir_ = mkdtemp(tmpl);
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
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The handset as the TV-out role finds it: cable in, default navigation,
  // automatic orientation, the screen turned, the zoom icon in use.
  static void HandsetSettings() {
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 1);
    plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
    plat::WriteSetting(kKeyMouse, kValueActionMethod, kActionMethodDefault);
    plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, 1);
    plat::WriteSetting(kKeyRotation, kValueAngle, 90);
    plat::WriteSetting(kKeyLargeDisplay, kValueUseZoomIcon, 1);
  }
  static std::optional<uint32_t> Get(const char* key, const char* name) { return plat::ReadSetting(key, name); }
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
  CMainFrame frame;
  ASSERT_TRUE(ApplyTvOut(&frame, 1));
  EXPECT_EQ(TakeCalls(), kTurnOn);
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
  EXPECT_EQ(tv.At(639, 479), plat::Rgb(220, 220, 220));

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
  for (int asked : {0, 1}) {
    SCOPED_TRACE(asked);
    CMainFrame frame;
    ASSERT_TRUE(ApplyTvOut(&frame, 1));
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 0);
    TakeCalls();
    ApplyTvOut(&frame, asked);
    EXPECT_EQ(TakeCalls(), kTurnOffCableGone);
    EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), 0u);
    EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
    EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 1u);
    EXPECT_TRUE(plat::HandsetDisplayPowered());
    EXPECT_FALSE(plat::SecondDisplayPowered());
    plat::WriteSetting(kKeyTvOutDriver, kValueTvOnOff, 1);
  }
}

TEST_F(DeviceIntegration, OutputIsLeftAloneUnlessTheRoleCableAndOwnerAskForIt) {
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
    plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, c.owned);
    CMainFrame frame;
    TakeCalls();
    EXPECT_TRUE(ApplyTvOut(&frame, c.on));
    Calls calls = TakeCalls();
    EXPECT_EQ(!calls.empty(), c.acts);
    for (const std::string& call : calls) EXPECT_EQ(call.find("ISE1:"), std::string::npos) << call;
    EXPECT_EQ(Get(kKeyTvOutDriver, kValueFileApp), c.acts ? 0u : uint32_t(c.owned));
    EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
  }
}

TEST_F(DeviceIntegration, OnlyTheDefaultNavigationAndAnAutomaticOrientationAreSwitched) {
  struct Case {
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
    EXPECT_EQ(Get(kKeyMotionSensor, kValueForcedOrientation), c.forcedOn ? std::optional<uint32_t>(0) : std::nullopt);
  }
}

TEST_F(DeviceIntegration, WithoutASecondDisplayTheHandsetGetsBackWhatWasTakenAndTheFrameCloses) {
  HandsetSettings();
  plat::SetComponentPresent(plat::kSecondDisplayDriver, false);
  CMainFrame frame;
  EXPECT_FALSE(ApplyTvOut(&frame, 1));
  Calls calls = TakeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "create dc quarrite_Sublcd.dll failed"), calls.end());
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

TEST_F(DeviceIntegration, ARunThatEndedWithTheOutputOnIsMendedAtTheNextStart) {
  HandsetSettings();
  {
    CMainFrame frame;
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
  plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
  ASSERT_TRUE(ApplyTvOut(&proper, 1));
  ASSERT_TRUE(ApplyTvOut(&proper, 0));
  plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, 3);
  RestoreUnfinishedTvOutSettings();
  EXPECT_EQ(Get(kKeyMotionSensor, kValueAutoOrientation), 3u);
  EXPECT_EQ(Get(kKeyMouse, kValueActionMethod), kActionMethodDefault);
}

}  // namespace
