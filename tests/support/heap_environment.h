#pragma once
// Keeps one engine heap in place for a whole test suite; tests that need a
// fresh heap open their own EngineHeapScope on top of it. A suite registers it
// once with PL_ENGINE_HEAP_ENVIRONMENT() in one of its files.
#include <gtest/gtest.h>

#include <optional>

#include "support/engine_heap_scope.h"

class EngineHeapEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { scope_.emplace(); }
  void TearDown() override { scope_.reset(); }

 private:
  std::optional<EngineHeapScope> scope_;
};

#define PL_ENGINE_HEAP_ENVIRONMENT()                                      \
  [[maybe_unused]] static ::testing::Environment* const g_heapEnvironment = \
      ::testing::AddGlobalTestEnvironment(new EngineHeapEnvironment)
