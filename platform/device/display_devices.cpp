/*
 * Models two displays behind one mutex: a power flag for each, a count of open second-display
 * contexts and one bitmap for the second display. CreateDisplayDc tags a context with its display
 * number, and ExtEscape and DeleteDisplayDc go by that tag to pick the state they change. Contexts
 * on the second display draw into the same bitmap, so a picture outlives the context that drew it
 * until a reset.
 */
#include "platform/device/display_devices.h"

#include <cstring>
#include <mutex>

#include "platform/device/device_calls.h"
#include "platform/device/device_state.h"

namespace plat {

namespace {

constexpr int32_t kHandsetDisplay = 1, kSecondDisplay = 2;
constexpr uint32_t kPowerValueBytes = 4;

struct Displays {
  std::mutex mu;
  bool handsetPowered = true;
  bool secondPowered = true;
  int32_t secondContexts = 0;
  Bitmap second;
};

Displays& D() {
  static Displays* d = new Displays;
  return *d;
}

Bitmap SecondSurface() {
  // Made on first use and again after a reset. This function takes no lock, so callers must hold
  // the mutex.
  if (!D().second) D().second = CreateBitmap(kSecondDisplayWidth, kSecondDisplayHeight, Rgb(0, 0, 0));
  return D().second;
}

const char* DisplayName(int32_t display) { return display == kSecondDisplay ? "second display" : "handset display"; }

}  // namespace

namespace detail {
void ResetDisplayDevices() {
  std::lock_guard<std::mutex> l(D().mu);
  D().handsetPowered = D().secondPowered = true;
  D().secondContexts = 0;
  D().second.reset();
}
}  // namespace detail

DcHandle CreateDisplayDc(const std::string& driver) {
  bool second = driver == kSecondDisplayDriver;
  // An empty name skips the presence check, so marking components absent cannot make the handset
  // display fail.
  if ((!driver.empty() && !second) || (second && !ComponentPresent(driver))) {
    RecordDeviceCall("create dc " + driver + " failed");
    return nullptr;
  }
  DcHandle dc = std::make_unique<Dc>();
  if (second) {
    std::lock_guard<std::mutex> l(D().mu);
    SelectBitmap(dc.get(), SecondSurface());
    dc->display = kSecondDisplay;
    ++D().secondContexts;
  } else {
    dc->display = kHandsetDisplay;
  }
  RecordDeviceCall(std::string("create dc ") + DisplayName(dc->display));
  return dc;
}

// A second-display context must end here: letting the handle go elsewhere would leave the count up
// and SecondDisplayOpen true.
void DeleteDisplayDc(DcHandle dc) {
  if (!dc) return;
  if (dc->display == kSecondDisplay) {
    std::lock_guard<std::mutex> l(D().mu);
    --D().secondContexts;
  }
  RecordDeviceCall(std::string("delete dc ") + DisplayName(dc->display));
}

int32_t ExtEscape(Dc* dc, uint32_t escape, uint32_t, const void*, uint32_t outBytes, void* out) {
  if (!dc || (dc->display != kHandsetDisplay && dc->display != kSecondDisplay)) {
    RecordDeviceCall("escape on no display failed");
    return -1;
  }
  uint32_t wanted = dc->display == kHandsetDisplay ? kEscapeHandsetPower : kEscapeSecondDisplayPower;
  // Each display answers to its own code. The other display's code gives 0 before the buffer is
  // looked at.
  if (escape != wanted) return 0;
  uint32_t value = 0;
  if (!out || outBytes < kPowerValueBytes) return -1;
  // The output buffer is read here, not written; memcpy works whatever its alignment.
  std::memcpy(&value, out, sizeof value);
  if (value != kPowerOn && value != kPowerOff) return -1;
  {
    std::lock_guard<std::mutex> l(D().mu);
    (dc->display == kHandsetDisplay ? D().handsetPowered : D().secondPowered) = value == kPowerOn;
  }
  RecordDeviceCall(std::string(DisplayName(dc->display)) + " power " + (value == kPowerOn ? "on" : "off"));
  return 1;
}

bool HandsetDisplayPowered() {
  std::lock_guard<std::mutex> l(D().mu);
  return D().handsetPowered;
}

bool SecondDisplayPowered() {
  std::lock_guard<std::mutex> l(D().mu);
  return D().secondPowered;
}

bool SecondDisplayOpen() {
  std::lock_guard<std::mutex> l(D().mu);
  return D().secondContexts > 0;
}

Surface SecondDisplayPicture() {
  std::lock_guard<std::mutex> l(D().mu);
  // Returns a copy made under the lock, so later drawing does not change it.
  return *SecondSurface();
}

}  // namespace plat
