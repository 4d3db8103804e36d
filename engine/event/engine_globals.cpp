/*
 * Keeps the engine's shared state in one record and answers, from it and the current engine
 * object, whether a document can be acted on.
 */
#include "engine/event/engine_globals.h"

#include <cstring>

#include "engine/view/engine_object.h"
#include "runtime/state/engine_state.h"

EngineGlobals g_Engine;
int32_t g_EngineState = 0;

void EngineGlobalsReset() {
  std::memset(&g_Engine, 0, sizeof g_Engine);
  // These start values must follow the memset, which would wipe them.
  g_Engine.prefetchWindow = 3;
  g_Engine.searchState = kSearchIdle;
  g_Engine.printState = kPrintIdle;
  g_OpenPhase = kOpIdle;
  g_EngineState = kFourthState;
}

int DocumentReady() {
  if (g_Engine.paused) return 0;
  EngineObject* obj = GetEngineObject();
  return obj && obj->document && obj->page ? 1 : 0;
}

int SearchRunning() {
  return g_Engine.searchState != kSearchIdle && g_Engine.searchState != kSearchEnded;
}
