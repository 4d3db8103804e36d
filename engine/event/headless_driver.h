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

// Follows the start- and stop-tick notices: the callback hands each notice on.
void HeadlessNoteTicks(const EngineNotice* notice);
int HeadlessTicking();

// Posts ticks until the engine stops asking for them, done() holds, or limit
// ticks were posted.
template <typename Done>
void PumpTicks(EngineCallback cb, int limit, Done done) {
  for (int i = 0; i < limit; ++i) {
    PostPlainEvent(cb, kEvTick);
    if (done()) return;
    if (!HeadlessTicking()) {
      PostPlainEvent(cb, kEvTick);
      if (!HeadlessTicking()) return;
    }
  }
}
inline void PumpTicks(EngineCallback cb, int limit) {
  PumpTicks(cb, limit, [] { return false; });
}
