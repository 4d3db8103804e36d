/*
 * Sets up the engine's heap environment for this test program through one macro.
 */
#include "support/heap_environment.h"

PL_ENGINE_HEAP_ENVIRONMENT();
