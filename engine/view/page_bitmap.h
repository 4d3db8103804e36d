#pragma once
// When the engine lends the current page's bitmap to the layers beneath it
// (installed as g_GraphicsHooks.pageBitmap).
struct BitmapHolder;

// The engine object's page bitmap while a view exists, is not on TV-out and
// the engine state is 0x4000 or 0x4004; otherwise null.
BitmapHolder* EnginePageBitmap();
