// Making page files in the tests starts the engine, which opens the UI font.
#include "support/ui_font_finder.h"

PL_TEST_UI_FONT_ENVIRONMENT();
