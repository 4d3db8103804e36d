#include "shell/device/device_integration.h"

#include "platform/registry/settings_store.h"
#include "shell/app/resources.h"
#include "shell/frame/main_frame.h"

// Stand-in: TV-out output, the second display, mail and beam are not built
// yet; their calls do nothing. The registry watches are kept so that the
// frame's handles open and close as they will.
void ApplyTvOut(CMainFrame*, int) {}
void OnTvCableChange(CMainFrame*) {}
void OnChangeSleepReg(CMainFrame*) {}
void OnBeam(CMainFrame*) {}
void OnSendMail(CMainFrame*) {}

void WatchRegistry(CMainFrame* frame, int on) {
  if (!on) return CloseRegistryWatches(frame);
  if (!frame->m_hTvOutConnecNotify)
    frame->m_hTvOutConnecNotify = plat::WatchSetting(kKeyTvOutDriver, kValueTvOnOff, frame->hwnd, kMsgTvCable);
  if (!frame->m_hRnPowerOff)
    frame->m_hRnPowerOff = plat::WatchSetting(kKeyKeypad, kValueSleepToTvOut, frame->hwnd, kMsgSleepSetting);
}

void CloseRegistryWatches(CMainFrame* frame) {
  if (frame->m_hTvOutConnecNotify) plat::CloseSettingWatch(frame->m_hTvOutConnecNotify);
  if (frame->m_hRnPowerOff) plat::CloseSettingWatch(frame->m_hRnPowerOff);
  frame->m_hTvOutConnecNotify = 0;
  frame->m_hRnPowerOff = 0;
}
