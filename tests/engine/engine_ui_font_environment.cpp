// The engine's initialisation opens the UI font: every test of this suite
// finds the one beside the test programs.
#include "support/ui_font_finder.h"

PL_TEST_UI_FONT_ENVIRONMENT();
