#pragma once
// Registry values of the handset, kept in a small text store under
// $XDG_CONFIG_HOME (default ~/.config): paperlantern/settings, one value a
// line as "KEY<TAB>NAME<TAB>NUMBER". Lines that do not read so are skipped;
// a store that cannot be read is empty; writes replace the file whole.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"

namespace plat {

// The store's file; empty when no folder can be had.
std::string SettingsStorePath();

std::optional<uint32_t> ReadSetting(const std::string& key, const std::string& name);
// false when the store cannot be written (the value still counts for this
// process, and its watchers hear of it).
bool WriteSetting(const std::string& key, const std::string& name, uint32_t value);

// Posts message (wParam 0, lParam the handle) to the window whenever the
// value changes through WriteSetting. Returns a handle (never 0).
uint32_t WatchSetting(const std::string& key, const std::string& name, WindowId window, uint32_t message);
void CloseSettingWatch(uint32_t handle);

// Forgets the values read (tests point $XDG_CONFIG_HOME elsewhere).
void ResetSettings();

}  // namespace plat
