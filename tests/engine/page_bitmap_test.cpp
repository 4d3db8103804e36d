// The engine lends the current page's bitmap to the layers beneath it only
// while a view exists, is not on TV-out and the state word is 0x4000 or 0x4004.
#include "engine/view/page_bitmap.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/event/engine_state.h"
#include "engine/view/engine_object.h"
#include "engine/worker/worker_loop.h"
#include "graphics/bitmap/page_bitmap.h"
#include "graphics/graphics_hooks.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"

namespace {

TEST(PageBitmap, LentOnlyWhileTheViewStateAllows) {
  // WorkerLoopInstall writes into the process-wide hook tables, so both are copied first and put
  // back at the end; otherwise later tests in this binary would run with the engine's hooks.
  GraphicsHooks savedGraphics = g_GraphicsHooks;
  RuntimeHooks savedRuntime = g_RuntimeHooks;
  WorkerLoopInstall();
  EXPECT_EQ(CurrentPageBitmap(), nullptr);  // no view
  EXPECT_EQ(GraphicsViewOpen(), 0);

  auto obj = std::make_unique<EngineObject>();
  SetEngineObject(obj.get());
  EXPECT_EQ(GraphicsViewOpen(), 1);
  int32_t state = g_EngineState;
  // The last two rows each break one condition alone: 0x4001 with TV-out off fails on the state
  // word, and 0x4000 with TV-out 1 fails although the state would allow lending.
  struct Case {
    int32_t state;
    uint16_t tvOut;
    bool lent;
  } cases[] = {{0x4000, 0, true}, {0x4004, 0, true}, {0x4001, 0, false}, {0x4000, 1, false}};
  for (const Case& c : cases) {
    g_EngineState = c.state;
    g_TvOutMode = c.tvOut;
    EXPECT_EQ(CurrentPageBitmap(), c.lent ? &obj->pageBitmap : nullptr)
        << std::hex << c.state << " " << c.tvOut;
  }
  g_EngineState = state;
  g_TvOutMode = 0;
  // The global pointer does not own the object, so it is cleared before the unique_ptr frees it at
  // the end of the scope.
  SetEngineObject(nullptr);
  g_GraphicsHooks = savedGraphics;
  g_RuntimeHooks = savedRuntime;
  EXPECT_EQ(CurrentPageBitmap(), nullptr) << "without the engine's hook nothing is lent";
}

TEST(PageBitmap, PrintJobFlagReachesTheRuntimeThroughItsHook) {
  RuntimeHooks saved = g_RuntimeHooks;
  WorkerLoopInstall();
  EXPECT_EQ(EnginePrintJobFlag(), 0);  // no view
  auto obj = std::make_unique<EngineObject>();
  SetEngineObject(obj.get());
  // A fresh object reads 0 just as no view does; only the field set below makes it 1.
  EXPECT_EQ(EnginePrintJobFlag(), 0);
  obj->printJob = 1;
  EXPECT_EQ(EnginePrintJobFlag(), 1);
  SetEngineObject(nullptr);
  g_RuntimeHooks = saved;
}

}  // namespace
