#include "fonts/outline/outline_decode.h"

int LoadGlyphLevel(GlyphEngine*, int32_t) { return 0; }
