// Every test of this suite runs with an engine heap in place.
#include "support/heap_environment.h"

PL_ENGINE_HEAP_ENVIRONMENT();
