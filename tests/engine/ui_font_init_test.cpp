// The engine's initialisation needs the UI font.
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/state/engine_state.h"
#include "support/ui_font_finder.h"

namespace {

// Starts the engine with a finder that returns null, with one that names a file that does not
// exist, and last with the tests' own finder. Both failures must give the same code, leave the
// font holder null and log one notice.
const char* NoFont() { return nullptr; }
const char* MissingFont() { return "/nonexistent/OVGD.ttf"; }

TEST(EngineUiFont, InitialisationWithoutAFontFails) {
  for (const char* (*finder)() : {NoFont, MissingFont}) {
    g_RuntimeHooks.uiFontFinder = finder;
    EXPECT_EQ(PostInit(), -256);
    EXPECT_EQ(g_FontEngineHolder, nullptr);
    auto seen = NoticeLog::Get().Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, uint32_t(kNoticeInit));
    EXPECT_EQ(seen[0].value, 0u);
  }
  // The hook is global and keeps its last value, so the working finder also stays in place after
  // this test.
  g_RuntimeHooks.uiFontFinder = TestUiFontFile;
  EXPECT_EQ(PostInit(), kEventAccepted);
  EXPECT_NE(g_FontEngineHolder, nullptr);
  EXPECT_EQ(PostEnd(), kEventAccepted);
  EXPECT_EQ(g_FontEngineHolder, nullptr);
  // Empties the shared log, so that notices of this start and end are not counted by a later test.
  NoticeLog::Get().Take();
}

}  // namespace
