#pragma once
// The graphics library's one registration point for calling up. Graphics sits
// beneath the page model and the engine, so what it must learn from the
// engine's view state it asks through these fields; each is null until the
// engine installs it (WorkerLoopInstall, at the start of the engine's
// initialisation event), and a null field answers as if no view were open.
// Tests install what they exercise and put back null afterwards.
#include <cstdint>

struct BitmapHolder;

struct GraphicsHooks {
  // The bitmap holding the view's current page while the engine lends it as
  // scratch memory, else null (CurrentPageBitmap).
  BitmapHolder* (*pageBitmap)();
  // 1 while the engine has an open view (its engine object exists), else 0
  // (GraphicsViewOpen).
  uint8_t (*viewOpen)();
};

extern GraphicsHooks g_GraphicsHooks;

// 1 while the engine has an open view; 0 without the hook.
uint8_t GraphicsViewOpen();
