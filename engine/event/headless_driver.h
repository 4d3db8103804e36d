#pragma once
// Driving the engine as a shell without a window does: event records built
// and posted with one callback, and ticks posted until the engine stops
// asking for them or the caller has what it waits for. Used by the headless
// front end, the fuzz harnesses, benchmarks and tests.
#include <cstdint>

#include "engine/event/engine_event.h"

int PostPlainEvent(EngineCallback cb, uint16_t code, uint16_t v = 0, int32_t a = 0, int32_t b = 0, int32_t c = 0,
                   int32_t d = 0);
// The search event (45): the text (cut to what the event holds), whole
// word, match case, and the direction (0 down the document, 1 up).
int PostSearchEvent(EngineCallback cb, const char* text, uint32_t wholeWord = 0, uint32_t matchCase = 0,
                    uint32_t up = 0);
int PostInitEvent(EngineCallback cb, int32_t width, int32_t height);
// A path, or with memory set a document held in memory under that path's
// extension.
int PostOpenEvent(EngineCallback cb, const char* path, const void* memory = nullptr, uint32_t length = 0);

// Follows the start- and stop-tick notices: the callback hands each notice
// on. A notice also ends the slice a pumped tick lends, so that the driver
// sees it at once.
void HeadlessNoteTicks(const EngineNotice* notice);
int HeadlessTicking();

// A tick as the pump posts it: with no screen to keep live, it lends the
// engine threads up to kDriverSlice ms, until they send a notice or end,
// instead of the handset's 20 ms. Every hand-over between the threads waits
// for the woken one to get a processor, so slices of 20 ms cost a loaded
// machine a large part of the drawing time.
constexpr uint32_t kDriverSlice = 1000;
int PostDriverTick(EngineCallback cb);

// Posts ticks until the engine stops asking for them, done() holds, or limit
// ticks were posted.
template <typename Done>
void PumpTicks(EngineCallback cb, int limit, Done done) {
  for (int i = 0; i < limit; ++i) {
    PostDriverTick(cb);
    if (done()) return;
    if (!HeadlessTicking()) {
      PostDriverTick(cb);
      if (!HeadlessTicking()) return;
    }
  }
}
inline void PumpTicks(EngineCallback cb, int limit) {
  PumpTicks(cb, limit, [] { return false; });
}
