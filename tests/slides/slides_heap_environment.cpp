// Every test of this suite runs with an engine heap in place and the CP949
// code page registered, as the engine has them after its initialisation.
#include "support/acp_codec_environment.h"
#include "support/heap_environment.h"

PL_ENGINE_HEAP_ENVIRONMENT();
PL_CP949_ACP_ENVIRONMENT();
