// The main road on arbitrary bytes: a page file opened from memory through
// the engine's events, its first pages drawn at two zooms and a rotation,
// then closed.
#include <cstddef>

#include "engine/event/headless_driver.h"
#include "shell/ui_font_file.h"

namespace {

constexpr int kTickLimit = 2000;

void OnNotice(EngineNotice* n) { HeadlessNoteTicks(n); }

void Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
  PostPlainEvent(OnNotice, code, v, a);
  PumpTicks(OnNotice, kTickLimit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool initialised = false;
  if (!initialised) {
    InstallUiFontFinder();
    if (PostInitEvent(OnNotice, 240, 320) != kEventAccepted) return 0;
    initialised = true;
  }
  if (size > (1u << 20)) return 0;
  PostOpenEvent(OnNotice, "fuzz.krx", data, uint32_t(size));
  PumpTicks(OnNotice, kTickLimit);
  Step(kEvZoomPercent, 150);
  Step(kEvRotate90);
  for (int page = 2; page <= 3; ++page) Step(kEvGoToPage, 0, page);
  Step(kEvClose);
  return 0;
}
