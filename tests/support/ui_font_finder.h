#pragma once
// A UI font finder for suites that start the engine: the OVGD.ttf that the
// build places beside the programs. Register it with
// PL_TEST_UI_FONT_ENVIRONMENT() once per suite.
#include <gtest/gtest.h>

#include "runtime/state/runtime_hooks.h"

inline const char* TestUiFontFile() { return PL_UI_FONT_PATH; }

class TestUiFontEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { g_RuntimeHooks.uiFontFinder = TestUiFontFile; }
  void TearDown() override { g_RuntimeHooks.uiFontFinder = nullptr; }
};

#define PL_TEST_UI_FONT_ENVIRONMENT()                                        \
  [[maybe_unused]] static ::testing::Environment* const g_uiFontEnvironment = \
      ::testing::AddGlobalTestEnvironment(new TestUiFontEnvironment)
