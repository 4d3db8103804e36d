#pragma once
// The handset display and the second display on the TV-out connector, as
// their drivers offer them: device contexts made by driver name, and the
// escapes that switch their power. The second display is a 640x480 surface
// that can be read back like the screen.
#include <cstdint>
#include <string>

#include "platform/gdi/device_context.h"

namespace plat {

inline const char kSecondDisplayDriver[] = "quarrite_Sublcd.dll";
constexpr int32_t kSecondDisplayWidth = 640, kSecondDisplayHeight = 480;

// Power escapes: the value (kPowerOn or kPowerOff) travels in the 4-byte
// output buffer.
enum : uint32_t { kEscapeHandsetPower = 0x321008, kEscapeSecondDisplayPower = 0x186DC };
enum : uint32_t { kPowerOn = 0, kPowerOff = 4 };

// An empty driver name gives the handset display's context; the second
// display's driver gives one drawing onto the second display. Null for
// another name or an absent driver.
DcHandle CreateDisplayDc(const std::string& driver);
void DeleteDisplayDc(DcHandle dc);

// 1 when done, 0 for an escape the display does not know, -1 for bad
// arguments (no context, a short buffer, an unknown value).
int32_t ExtEscape(Dc* dc, uint32_t escape, uint32_t inBytes, const void* in, uint32_t outBytes, void* out);

bool HandsetDisplayPowered();
bool SecondDisplayPowered();
// A context on the second display exists.
bool SecondDisplayOpen();
// What the second display holds (black until drawn on); it keeps its
// picture while its power is off, though nothing is seen then.
Surface SecondDisplayPicture();

}  // namespace plat
