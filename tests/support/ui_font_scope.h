#pragma once
// Opens the program-wide font engine holder with the UI font beside the
// tests for one test's lifetime; ok() is false when the font is missing.
#include <cstdio>

#include "graphics/text/font_engine_holder.h"
#include "runtime/state/engine_state.h"
#include "support/ui_font_finder.h"

class UiFontScope {
 public:
  UiFontScope() {
    g_RuntimeHooks.uiFontFinder = TestUiFontFile;
    if (FILE* f = std::fopen(TestUiFontFile(), "rb")) {
      std::fclose(f);
      g_FontEngineHolder = FontEngineGet();
    }
  }
  ~UiFontScope() {
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
    g_RuntimeHooks.uiFontFinder = nullptr;
  }
  UiFontScope(const UiFontScope&) = delete;
  UiFontScope& operator=(const UiFontScope&) = delete;
  bool ok() const { return g_FontEngineHolder != nullptr; }
};
