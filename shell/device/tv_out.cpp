// The TV-out output: in the TV-out role the program takes the TV picture
// over from the TV-out driver and draws every page on the second display,
// with the handset's display off, the handset kept awake, the zoom icon
// utility stopped, 4-way navigation and no automatic screen rotation; turning
// it off undoes all of that. "FileAppCheck" tells the rest of the handset
// whether the program owns the output.
#include <string>

#include "platform/device/display_devices.h"
#include "platform/device/stream_device.h"
#include "platform/registry/settings_store.h"
#include "platform/system/sleep.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/device/settings_restore.h"
#include "shell/frame/main_frame.h"

namespace {

constexpr uint32_t kPowerStepMs = 100;
constexpr uint32_t kAwakeMs = 4000;

// The motion sensor's automatic orientation as it was when the output last
// turned on.
uint32_t g_SavedAutoOrientation = 0;

uint32_t Read(const char* key, const char* name) { return plat::ReadSetting(key, name).value_or(0); }

void Power(plat::Dc* dc, uint32_t escape, uint32_t value) {
  if (plat::ExtEscape(dc, escape, 0, nullptr, sizeof value, &value) <= 0) plat::Log("power escape failed");
}

// Sends a TV-out control code; failures are noted and the sequence goes on.
void Control(plat::DeviceHandle device, uint32_t code) {
  uint32_t input = 0, returned = 0;
  if (!plat::DeviceIoControl(device, code, &input, sizeof input, nullptr, 0, &returned))
    plat::Log(code == plat::kTvOutOff ? "tv-out off control failed" : "tv-out on control failed");
}

plat::DeviceHandle OpenTvOut() {
  plat::DeviceHandle d = plat::OpenStreamDevice(plat::kTvOutDevice);
  if (!d) plat::Log("tv-out device does not open");
  return d;
}

void SendTvOut(uint32_t code) {
  plat::DeviceHandle d = OpenTvOut();
  if (!d) return;
  Control(d, code);
  plat::CloseStreamDevice(d);
}

void RestoreNavigation(CMainFrame* frame) {
  if (frame->m_nSavedActionMethod != kActionMethodDefault) return;
  plat::WriteSetting(kKeyMouse, kValueActionMethod, kActionMethodDefault);
  NoteActionMethodToRestore(0);
  plat::Log("navigation mode back to " + std::to_string(kActionMethodDefault));
}

}  // namespace

bool SetDisplayState(CMainFrame* frame, int on, int cableGone) {
  CMainLCD& view = frame->view;
  plat::DcHandle handset = plat::CreateDisplayDc("");
  if (on) {
    SetZoomIcon(frame, 1);
    SendTvOut(plat::kTvOutOff);
    uint32_t angle = Read(kKeyRotation, kValueAngle);
    // The second display's context is made unrotated.
    if (angle) plat::WriteSetting(kKeyRotation, kValueAngle, 0);
    Power(handset.get(), plat::kEscapeHandsetPower, plat::kPowerOff);
    if (!view.m_hTVOutDC) {
      view.m_hTVOutDC = plat::CreateDisplayDc(plat::kSecondDisplayDriver);
      if (!view.m_hTVOutDC) {
        // Without a second display the handset gets back what was taken
        // from it: its rotation, its display, its TV picture, the zoom icon.
        plat::Log("second display does not open");
        if (angle) plat::WriteSetting(kKeyRotation, kValueAngle, angle);
        Power(handset.get(), plat::kEscapeHandsetPower, plat::kPowerOn);
        SendTvOut(plat::kTvOutOn);
        SetZoomIcon(frame, 0);
        plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
        plat::DeleteDisplayDc(std::move(handset));
        return false;
      }
      plat::FillRect(view.m_hTVOutDC.get(), plat::Rect{0, 0, plat::kSecondDisplayWidth, plat::kSecondDisplayHeight},
                     view.bandColour);
    }
    // Put back also when the context was there already: the rotation must
    // not stay at 0.
    if (angle) plat::WriteSetting(kKeyRotation, kValueAngle, angle);
    plat::Sleep(kPowerStepMs);
    Power(view.m_hTVOutDC.get(), plat::kEscapeSecondDisplayPower, plat::kPowerOff);
    plat::Sleep(kPowerStepMs);
    Power(view.m_hTVOutDC.get(), plat::kEscapeSecondDisplayPower, plat::kPowerOn);
    plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 1);
    plat::DeleteDisplayDc(std::move(handset));
    return true;
  }
  // With the cable gone there is no TV-out to talk to.
  plat::DeviceHandle device = cableGone ? plat::kNoDevice : OpenTvOut();
  if (device) Control(device, plat::kTvOutOff);
  Power(handset.get(), plat::kEscapeHandsetPower, plat::kPowerOff);
  plat::Sleep(kPowerStepMs);
  if (view.m_hTVOutDC) Power(view.m_hTVOutDC.get(), plat::kEscapeSecondDisplayPower, plat::kPowerOff);
  plat::Sleep(kPowerStepMs);
  Power(handset.get(), plat::kEscapeHandsetPower, plat::kPowerOn);
  SetZoomIcon(frame, 0);
  plat::DeleteDisplayDc(std::move(view.m_hTVOutDC));
  if (device) {
    Control(device, plat::kTvOutOn);
    plat::CloseStreamDevice(device);
  }
  plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
  plat::DeleteDisplayDc(std::move(handset));
  return true;
}

uint16_t TvOutEngineState() {
  return g_App.m_bTvOutViewer && !plat::TvOutDriverMirroring() && Read(kKeyTvOutDriver, kValueFileApp) != 0 ? 1 : 0;
}

bool ApplyTvOut(CMainFrame* frame, int on) {
  uint32_t cable = Read(kKeyTvOutDriver, kValueTvOnOff);
  if (!g_App.m_bTvOutViewer && cable) return true;
  uint32_t owned = Read(kKeyTvOutDriver, kValueFileApp);
  int cableGone;
  if (cable) {
    plat::Log("tv-out owned " + std::to_string(owned) + ", turn " + (on ? "on" : "off"));
    if (on) {
      if (owned) return true;
      bool mouse = frame->m_nSavedActionMethod == kActionMethodDefault;
      if (mouse) {
        // Noted first: a run that ends before it is put back is mended at
        // the next start.
        NoteActionMethodToRestore(kActionMethodDefault);
        plat::WriteSetting(kKeyMouse, kValueActionMethod, kActionMethodFourWay);
        plat::Log("navigation mode to 4-way, was " + std::to_string(frame->m_nSavedActionMethod));
      }
      if (!SetDisplayState(frame, 1, 0)) {
        if (mouse) RestoreNavigation(frame);
        plat::SendMessage(frame->hwnd, plat::kMsgClose, 0, 0);
        return false;
      }
      plat::SetTimer(frame->view.hwnd, kTimerAwake, kAwakeMs);
      g_SavedAutoOrientation = Read(kKeyMotionSensor, kValueAutoOrientation);
      if (g_SavedAutoOrientation) {
        NoteAutoOrientationToRestore(g_SavedAutoOrientation);
        plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, 0);
        plat::WriteSetting(kKeyMotionSensor, kValueForcedOrientation, 1);
      }
      return true;
    }
    if (!owned) return true;
    RestoreNavigation(frame);
    cableGone = 0;
  } else {
    // Whatever was asked: without the cable the output can only go off.
    plat::Log("tv-out cable disconnected, owned " + std::to_string(owned));
    if (!owned) return true;
    RestoreNavigation(frame);
    cableGone = 1;
  }
  SetDisplayState(frame, 0, cableGone);
  plat::KillTimer(frame->view.hwnd, kTimerAwake);
  if (g_SavedAutoOrientation) {
    plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, g_SavedAutoOrientation);
    plat::WriteSetting(kKeyMotionSensor, kValueForcedOrientation, 0);
    NoteAutoOrientationToRestore(0);
  }
  return true;
}
