#pragma once
// The handset screen on the desktop: one SDL2 window of the screen's size
// when a display is present (mouse for the stylus, keyboard for the keypad),
// or nothing at all (headless).
#include <string>

namespace plat {

enum class DisplayKind { kHeadless, kSdl };

// Opens the SDL window unless headless is asked for or no video driver
// starts. With interactive set the display also becomes the input: it waits
// for SDL events and timers between messages.
DisplayKind OpenDisplay(bool headless, bool interactive);
void CloseDisplay();
// "headless", or "sdl " and the SDL video driver's name.
std::string DisplayDescription();

}  // namespace plat
