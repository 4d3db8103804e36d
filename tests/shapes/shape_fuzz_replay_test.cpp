// The fuzz harness's body over a few thousand generated inputs: records of
// every kind of type, box and property built and drawn at three zooms,
// boxes of page size as well as of any 32-bit size, must end cleanly.
#include <gtest/gtest.h>

#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(ShapeFuzzReplay, GeneratedRecordsBuildAndDrawCleanly) {
  std::mt19937 rng(41);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> b(rng() % 600);
    for (uint8_t& c : b) c = uint8_t(rng());
    if (b.size() > 20) {
      // Most inputs: a type with an outline builder and a box of up to
      // 65535 twips a side.
      static const uint8_t kBuilt[] = {1, 16, 22, 23, 75, 109, 136, 202, 206, 211};
      if (i % 4 != 3) b[0] = kBuilt[rng() % sizeof kBuilt], b[1] = 0;
      if (i % 4 != 3) {
        b[4] = b[5] = b[8] = b[9] = b[12] = b[13] = b[16] = b[17] = 0;
        b[19] = uint8_t(b[19] % 12);
      }
    }
    ASSERT_EQ(LLVMFuzzerTestOneInput(b.data(), b.size()), 0);
  }
}

}  // namespace
