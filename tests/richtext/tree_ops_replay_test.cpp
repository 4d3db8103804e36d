// Random operation sequences on the tree, checked after every step; the
// same operations the fuzz harness replays, here under both sanitizers.
#include <gtest/gtest.h>

#include "support/doc_tree_ops.h"

namespace {

TEST(TreeOps, RandomSequencesKeepRingsAndTablesConsistent) {
  uint32_t x = 20261228;
  std::vector<uint8_t> bytes(768);
  for (int run = 0; run < 1500; run++) {
    for (uint8_t& v : bytes) {
      x = x * 1103515245u + 12345u;
      v = uint8_t(x >> 16);
    }
    doctreeops::Harness h;
    doctreeops::Input in = {bytes.data(), bytes.size()};
    int steps = 0;
    while (in.More()) {
      h.Step(in);
      h.CheckAll();
      steps++;
    }
    ASSERT_GT(steps, 0);
  }
}

}  // namespace
