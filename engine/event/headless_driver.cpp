/*
 * Builds event records on the stack and posts them through PostEngineEvent, handing its result
 * back to the caller. Notices passed to HeadlessNoteTicks keep the ticking flag, which the pump
 * loop in the header reads between ticks to know when to stop.
 */
#include "engine/event/headless_driver.h"

#include <cstdio>

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/worker/jobs.h"

namespace {
int g_Ticking = 0;
}  // namespace

int PostPlainEvent(EngineCallback cb, uint16_t code, uint16_t v, int32_t a, int32_t b, int32_t c, int32_t d) {
  EnginePlainEvent e{code, v, a, b, c, d, 0};
  return PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), cb);
}

int PostSearchEvent(EngineCallback cb, const char* text, uint32_t wholeWord, uint32_t matchCase, uint32_t up) {
  EngineSearchEvent e{};
  e.code = kEvSearch;
  // Longer text is cut to 129 bytes plus the NUL, so the field is terminated whatever the caller
  // passes.
  std::snprintf(e.text, sizeof e.text, "%s", text);
  e.wholeWord = wholeWord;
  e.matchCase = matchCase;
  e.direction = up;
  return PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), cb);
}

int PostInitEvent(EngineCallback cb, int32_t width, int32_t height) {
  EngineInitEvent e{};
  e.code = kEvInit;
  e.bitsPerPixel = 16;
  e.width = width;
  e.height = height;
  e.restoreFlags = 1;
  // Cleared before the post, so that a start-tick notice arriving during it is not overwritten.
  g_Ticking = 0;
  return PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), cb);
}

int PostOpenEvent(EngineCallback cb, const char* path, const void* memory, uint32_t length) {
  EngineOpenEvent e{};
  e.code = kEvOpen;
  std::snprintf(e.path, sizeof e.path, "%s", path);
  if (memory) {
    e.openSourceMode = 1;
    e.memoryCopy = memory;
    e.memoryLength = length;
  }
  return PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), cb);
}

void HeadlessNoteTicks(const EngineNotice* notice) {
  if (notice->kind == kNoticeStartTick) g_Ticking = 1;
  if (notice->kind == kNoticeStopTick) g_Ticking = 0;
  EngineEndSlice();
}

int PostDriverTick(EngineCallback cb) {
  // The long slice holds for this one tick; back at 0, ticks posted by other means get the
  // handset's slice.
  g_Engine.driverSlice = kDriverSlice;
  int result = PostPlainEvent(cb, kEvTick);
  g_Engine.driverSlice = 0;
  return result;
}

int HeadlessTicking() { return g_Ticking; }
