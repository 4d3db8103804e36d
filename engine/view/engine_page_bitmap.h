#pragma once
// When the engine lends the current page's bitmap to the layers beneath it
// (installed as g_GraphicsHooks.pageBitmap).
struct BitmapHolder;

// The engine object's page bitmap while a view exists, is not on TV-out, the
// engine state is 0x4000 or 0x4004 and the view's canvas does not draw into
// it (then it holds the page); otherwise null.
BitmapHolder* EnginePageBitmap();
