// The main road on arbitrary bytes: a page file opened from memory through
// the engine's events, its first pages drawn at two zooms and a rotation,
// then closed.
#include <cstring>

#include "engine/event/engine_event.h"
#include "engine/queue/notify.h"
#include "shell/ui_font_file.h"

namespace {

bool g_Ticking = false;

void OnNotice(EngineNotice* n) {
  if (n->kind == kNoticeStartTick) g_Ticking = true;
  if (n->kind == kNoticeStopTick) g_Ticking = false;
}

int Post(const void* e) { return PostEngineEvent(static_cast<const EngineEvent*>(e), OnNotice); }

void PostPlain(uint16_t code, uint16_t v = 0, int32_t a = 0) {
  EnginePlainEvent e{};
  e.code = code;
  e.v = v;
  e.a = a;
  Post(&e);
}

void Pump() {
  for (int i = 0; i < 2000; ++i) {
    PostPlain(kEvTick);
    if (!g_Ticking) {
      PostPlain(kEvTick);
      if (!g_Ticking) return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool initialised = false;
  if (!initialised) {
    InstallUiFontFinder();
    EngineInitEvent init{};
    init.code = kEvInit;
    init.bitsPerPixel = 16;
    init.width = 240;
    init.height = 320;
    init.restoreFlags = 1;
    if (Post(&init) != kEventAccepted) return 0;
    initialised = true;
  }
  if (size > (1u << 20)) return 0;
  EngineOpenEvent open{};
  open.code = kEvOpen;
  std::strcpy(open.path, "fuzz.krx");
  open.openSourceMode = 1;
  open.memoryCopy = data;
  open.memoryLength = uint32_t(size);
  Post(&open);
  Pump();
  PostPlain(kEvZoomPercent, 150);
  Pump();
  PostPlain(kEvRotate90);
  Pump();
  for (int page = 2; page <= 3; ++page) {
    PostPlain(kEvGoToPage, 0, page);
    Pump();
  }
  PostPlain(kEvClose);
  Pump();
  return 0;
}
