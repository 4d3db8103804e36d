// The registry notifications of the TV-out role: the cable value and the
// keypad's request to end.
#include "platform/device/named_event.h"
#include "platform/registry/settings_store.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/frame/main_frame.h"

namespace {

uint32_t Read(const char* key, const char* name) { return plat::ReadSetting(key, name).value_or(0); }

}  // namespace

void WatchRegistry(CMainFrame* frame, int on) {
  if (on) {
    for (uint32_t* h : {&frame->m_hTvOutConnecNotify, &frame->m_hRnPowerOff}) {
      if (!*h) continue;
      plat::Log(h == &frame->m_hRnPowerOff ? "warning: keypad notification was not released"
                                            : "warning: cable notification was not released");
      plat::CloseSettingWatch(*h);
      *h = 0;
    }
    frame->m_hTvOutConnecNotify = plat::WatchSetting(kKeyTvOutDriver, kValueTvOnOff, frame->hwnd, kMsgTvCable);
    frame->m_hRnPowerOff = plat::WatchSetting(kKeyKeypad, kValueSleepToTvOut, frame->hwnd, kMsgSleepSetting);
    return;
  }
  if (frame->m_hTvOutConnecNotify) plat::CloseSettingWatch(frame->m_hTvOutConnecNotify);
  frame->m_hTvOutConnecNotify = 0;
  if (!frame->m_hRnPowerOff) return;
  plat::CloseSettingWatch(frame->m_hRnPowerOff);
  frame->m_hRnPowerOff = 0;
  // The keypad asked this run to end: tell it so, and take the request back.
  if (Read(kKeyKeypad, kValueSleepToTvOut) == 1) {
    plat::CreateNamedEvent(kEventTvOutViewerFinished, false, false);
    plat::WriteSetting(kKeyKeypad, kValueSleepToTvOut, 0);
  }
}

void OnTvCableChange(CMainFrame* frame) {
  if (Read(kKeyTvOutDriver, kValueTvOnOff) != 0 || !g_App.m_bTvOutViewer) return;
  plat::Log("tv-out cable pulled: close");
  plat::SendMessage(frame->hwnd, plat::kMsgClose, 0, 0);
}

void OnChangeSleepReg(CMainFrame* frame) {
  if (Read(kKeyKeypad, kValueSleepToTvOut) != 1 || !g_App.m_bTvOutViewer) return;
  plat::Log("keypad asks the tv-out viewer to end: close");
  plat::SendMessage(frame->hwnd, plat::kMsgClose, 0, 0);
}
