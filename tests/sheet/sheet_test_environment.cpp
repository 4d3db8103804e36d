// Every test of this suite runs with an engine heap and the CP949 tables.
#include "support/acp_codec_environment.h"
#include "support/heap_environment.h"

PL_ENGINE_HEAP_ENVIRONMENT();
PL_CP949_ACP_ENVIRONMENT();
