/*
 * Moves the shared load-progress counters and settles the global status word when a conversion
 * ends. The start call has to come first, since it sets the total that the later steps are
 * measured against.
 */
#include "engine/convert/front_end_common.h"

#include "engine/worker/jobs.h"
#include "runtime/state/engine_state.h"

namespace {
constexpr int32_t kProgressTotal = 100;
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusCapped = 32;
constexpr int32_t kStatusPartial = 16;
}  // namespace

// g_LoadProgress.done holds the total and .shown the done counter, as the
// progress screen reads them.
void FrontEndProgressStart() {
  g_LoadProgress.done = kProgressTotal;
  if (g_LoadProgress.shown < 0 || g_LoadProgress.shown > kProgressTotal) g_LoadProgress.shown = 0;
}

void FrontEndProgressStep() {
  if (g_LoadProgress.shown < g_LoadProgress.done) ++g_LoadProgress.shown;
}

void FrontEndProgressReach(int32_t remaining) {
  // With a total of 100 and 80 remaining the floor is 20: a counter at 1 jumps to 20, one at 35
  // stays, so progress never runs backwards.
  int32_t floor = g_LoadProgress.done - remaining;
  if (g_LoadProgress.shown < floor) g_LoadProgress.shown = floor;
}

void FrontEndYield() { EngineYieldOnce(); }

void FrontEndSucceeded() {
  if (g_EngineStatus != kStatusOk && g_EngineStatus != kStatusCapped) g_EngineStatus = kStatusPartial;
}

void FrontEndFailed() {
  if (g_EngineStatus == kStatusOk) g_EngineStatus = 0;
}
