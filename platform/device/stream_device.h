#pragma once
// Stream devices of the handset's drivers, opened by name and driven by
// control codes. The one known here is the TV-out driver "ISE1:": control
// code kTvOutOff hands the TV picture to the program (the driver stops
// mirroring the handset), kTvOutOn gives it back. Both take a 4-byte input.
#include <cstdint>
#include <string>

namespace plat {

inline const char kTvOutDevice[] = "ISE1:";
enum : uint32_t { kTvOutOn = 0x1000, kTvOutOff = 0x1001 };

using DeviceHandle = uint32_t;
constexpr DeviceHandle kNoDevice = 0;

// kNoDevice when the device is unknown or absent.
DeviceHandle OpenStreamDevice(const std::string& name);
// false for a closed handle, an unknown code or a short input.
bool DeviceIoControl(DeviceHandle device, uint32_t code, const void* in, uint32_t inBytes, void* out,
                     uint32_t outBytes, uint32_t* returned);
void CloseStreamDevice(DeviceHandle device);

// Whether the TV-out driver mirrors the handset onto the TV (its state
// before the program takes the picture over).
bool TvOutDriverMirroring();

}  // namespace plat
