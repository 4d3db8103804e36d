#pragma once
// The text layouts: the current page reflowed into one column as wide as
// the screen (view flags 2, or 6 without pictures), switched on and off
// with the page layout's view saved and put back.
#include <cstdint>

struct EngineObject;

// Page layout <-> text layout (with pictures, or without).
void ToggleTextLayout(EngineObject* obj);
void ToggleTextLayoutNoPictures(EngineObject* obj);
// Reflows a page just loaded when a text layout shows it (not in the play
// mode).
void ReflowForTextLayout(EngineObject* obj);
// The current page loaded again at the view's new zoom, width or rotation,
// its search hits marked again, the selection renewed and redrawn.
int ReloadTextLayoutPage(EngineObject* obj, int first);
