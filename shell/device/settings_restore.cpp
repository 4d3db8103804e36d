#include "shell/device/settings_restore.h"

#include <string>

#include "platform/registry/settings_store.h"
#include "platform/window/window_driver.h"
#include "shell/device/device_integration.h"

namespace {

// The program's own key: the handset's settings are not ours to add to.
const char kKeyRestore[] = "HKCU\\Software\\Paperlantern\\TvOutRestore";

}  // namespace

void NoteActionMethodToRestore(uint32_t value) { plat::WriteSetting(kKeyRestore, kValueActionMethod, value); }

void NoteAutoOrientationToRestore(uint32_t value) { plat::WriteSetting(kKeyRestore, kValueAutoOrientation, value); }

void RestoreUnfinishedTvOutSettings() {
  uint32_t mouse = plat::ReadSetting(kKeyRestore, kValueActionMethod).value_or(0);
  uint32_t orientation = plat::ReadSetting(kKeyRestore, kValueAutoOrientation).value_or(0);
  if (mouse) {
    plat::WriteSetting(kKeyMouse, kValueActionMethod, mouse);
    NoteActionMethodToRestore(0);
    plat::Log("unfinished tv-out run: navigation mode " + std::to_string(mouse) + " put back");
  }
  if (orientation) {
    plat::WriteSetting(kKeyMotionSensor, kValueAutoOrientation, orientation);
    plat::WriteSetting(kKeyMotionSensor, kValueForcedOrientation, 0);
    NoteAutoOrientationToRestore(0);
    plat::Log("unfinished tv-out run: automatic orientation " + std::to_string(orientation) + " put back");
  }
}
