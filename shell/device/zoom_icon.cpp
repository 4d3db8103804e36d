// The handset's zoom icon utility draws over the screen; it is stopped while
// the TV-out output is on and started again afterwards.
#include <string>

#include "platform/device/named_event.h"
#include "platform/device/program_start.h"
#include "platform/registry/settings_store.h"
#include "platform/window/window_driver.h"
#include "shell/device/device_integration.h"

void SetZoomIcon(CMainFrame*, int tvOn) {
  uint32_t use = plat::ReadSetting(kKeyLargeDisplay, kValueUseZoomIcon).value_or(0);
  plat::Log("zoom icon in use: " + std::to_string(use));
  if (!use) return;
  if (tvOn) {
    plat::Log("zoom icon off");
    plat::EventHandle quit = plat::CreateNamedEvent(kEventZoomIconQuit, false, false);
    plat::SetNamedEvent(quit);
    plat::CloseNamedEvent(quit);
    return;
  }
  plat::Log("zoom icon on");
  plat::WriteSetting(kKeyZoomer, kValueMagnifierLaunch, 1);
  plat::ProgramHandles h;
  bool started = plat::StartProgram(kProgramZoomIcon, {}, 0, &h);
  plat::Log(started ? "zoom icon started" : "zoom icon did not start");
  if (started) {
    plat::CloseProgramHandle(h.thread);
    plat::CloseProgramHandle(h.process);
  }
}
