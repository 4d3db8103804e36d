// The fuzz harness's body over generated inputs: shapes of every type and
// alias code with adjust values and bounds of any 32-bit size must be made,
// rebuilt, flipped, cloned and mapped cleanly.
#include <gtest/gtest.h>

#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(AutoShapeFuzzReplay, GeneratedShapesEndCleanly) {
  std::mt19937 rng(48);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> b(rng() % 800);
    for (uint8_t& c : b) c = uint8_t(rng());
    ASSERT_EQ(LLVMFuzzerTestOneInput(b.data(), b.size()), 0);
  }
}

}  // namespace
