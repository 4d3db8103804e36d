// Every test of the graphics suite runs with an engine heap in place; tests
// that need a heap of their own open an EngineHeapScope on top of it.
#include <gtest/gtest.h>

#include <optional>

#include "support/engine_heap_scope.h"

namespace {
class HeapEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { scope_.emplace(); }
  void TearDown() override { scope_.reset(); }

 private:
  std::optional<EngineHeapScope> scope_;
};

[[maybe_unused]] ::testing::Environment* const g_heapEnvironment =
    ::testing::AddGlobalTestEnvironment(new HeapEnvironment);
}  // namespace
