// The suite's ANSI code page is CP949.
#include "support/acp_codec_environment.h"

PL_CP949_ACP_ENVIRONMENT();
