// The engine lends the current page's bitmap to the layers beneath it only
// while a view exists, is not on TV-out and the state word is 0x4000 or 0x4004.
#include "engine/view/engine_page_bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/engine_globals.h"
#include "engine/view/engine_object.h"
#include "engine/worker/worker_loop.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/page_bitmap.h"
#include "graphics/canvas/canvas.h"
#include "graphics/graphics_hooks.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"
#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"
#include "support/png_rgb.h"

namespace {

TEST(PageBitmap, LentOnlyWhileTheViewStateAllows) {
  GraphicsHooks savedGraphics = g_GraphicsHooks;
  RuntimeHooks savedRuntime = g_RuntimeHooks;
  WorkerLoopInstall();
  EXPECT_EQ(CurrentPageBitmap(), nullptr);  // no view
  EXPECT_EQ(GraphicsViewOpen(), 0);

  auto obj = std::make_unique<EngineObject>();
  SetEngineObject(obj.get());
  EXPECT_EQ(GraphicsViewOpen(), 1);
  int32_t state = g_EngineState;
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
  SetEngineObject(nullptr);
  g_GraphicsHooks = savedGraphics;
  g_RuntimeHooks = savedRuntime;
  EXPECT_EQ(CurrentPageBitmap(), nullptr) << "without the engine's hook nothing is lent";
}

// While the view's canvas draws into the page bitmap it holds the page: a
// scaled copy into another bitmap (a metafile picture decoded for the page)
// must not borrow it.
TEST(PageBitmap, NotLentWhileTheViewCanvasDrawsIntoIt) {
  EngineHeapScope heap;
  GraphicsHooks savedGraphics = g_GraphicsHooks;
  RuntimeHooks savedRuntime = g_RuntimeHooks;
  WorkerLoopInstall();
  auto obj = std::make_unique<EngineObject>();
  SetEngineObject(obj.get());
  const int32_t state = g_EngineState;
  g_EngineState = 0x4000;
  ASSERT_EQ(BitmapCreate(&obj->pageBitmap, 40, 30), 1);
  EXPECT_EQ(CurrentPageBitmap(), &obj->pageBitmap);
  Canvas canvas;
  obj->canvas = &canvas;
  EXPECT_EQ(CurrentPageBitmap(), &obj->pageBitmap) << "the canvas draws elsewhere";
  ASSERT_EQ(canvas.SelectDib(&obj->pageBitmap), 1);
  EXPECT_EQ(CurrentPageBitmap(), nullptr);
  obj->canvas = nullptr;
  canvas.Dispose(0);
  BitmapFree(&obj->pageBitmap);
  g_EngineState = state;
  SetEngineObject(nullptr);
  g_GraphicsHooks = savedGraphics;
  g_RuntimeHooks = savedRuntime;
}

// A document page with an icon metafile (an embedded package's picture): the
// page's first rows stay paper. The metafile's scaled bitmap copies once
// borrowed the page bitmap being drawn and left a strip of icon rows across
// the top of the page.
TEST(PageBitmap, MetafilePictureLeavesThePageTopAlone) {
  PL_CORPUS_FILE_OR_SKIP(file, "docx/poi__document__drawing.docx");
  const std::string out = ::testing::TempDir() + "/page_top_strip";
  const std::string cmd = "rm -rf '" + out + "' && mkdir -p '" + out + "' && TMPDIR='" + ::testing::TempDir() +
                          "' '" + BinaryDir() + "/paperlantern-render' --pages 1 --size 960x1280 --out '" + out +
                          "' '" + file + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(out + "/page-001.png", &w, &h, &rgb));
  ASSERT_EQ(w, 960u);
  // The page stands from x 29 and y 4; its top margin is blank.
  size_t inked = 0;
  for (uint32_t y = 6; y < 40; ++y)
    for (uint32_t x = 60; x < 880; ++x) {
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      inked += p[0] < 200 || p[1] < 200 || p[2] < 200;
    }
  EXPECT_EQ(inked, 0u);
  EXPECT_EQ(std::system(("rm -rf '" + out + "'").c_str()), 0);
}

TEST(PageBitmap, PrintJobFlagReachesTheRuntimeThroughItsHook) {
  RuntimeHooks saved = g_RuntimeHooks;
  WorkerLoopInstall();
  EXPECT_EQ(EnginePrintJobFlag(), 0);  // no view
  auto obj = std::make_unique<EngineObject>();
  SetEngineObject(obj.get());
  EXPECT_EQ(EnginePrintJobFlag(), 0);
  obj->printJob = 1;
  EXPECT_EQ(EnginePrintJobFlag(), 1);
  SetEngineObject(nullptr);
  g_RuntimeHooks = saved;
}

}  // namespace
