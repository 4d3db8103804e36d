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
  for (int i = 0; i < 6000; ++i) {
    std::vector<uint8_t> b(rng() % 600);
    for (uint8_t& c : b) c = uint8_t(rng());
    if (b.size() > 20) {
      // Most inputs: a type with an outline builder and a box of up to
      // 65535 twips a side.
      static const uint16_t kBuilt[] = {
          1,   16,  22,  23,  75,  109, 136, 202, 206, 211, 2,   3,   4,   5,   6,   7,   8,   9,   10,  11,
          12,  13,  15,  17,  19,  20,  21,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,
          45,  46,  47,  48,  49,  50,  51,  52,  55,  56,  57,  58,  59,  60,  61,  62,  63,  65,  66,  67,
          68,  69,  70,  71,  72,  73,  74,  76,  92,  93,  94,  95,  96,  106, 110, 111, 112, 113, 114, 115,
          116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 130, 131, 132, 133, 134, 135, 176,
          177, 178, 179, 180, 181, 182, 183, 184, 187, 324, 325, 326, 327, 53,  54,  64,  77,  78,  79,  80,
          81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  97,  98,  99,  100, 101, 102, 103, 104, 105,
          107, 108, 185, 186, 188, 189, 193, 200, 210, 210, 210, 300, 301, 302, 303, 304, 305, 306, 307, 308,
          309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323};
      if (i % 4 != 3) {
        const uint16_t t = kBuilt[rng() % (sizeof kBuilt / sizeof kBuilt[0])];
        b[0] = uint8_t(t);
        b[1] = uint8_t(t >> 8);
      }
      if (i % 4 != 3) {
        b[4] = b[5] = b[8] = b[9] = b[12] = b[13] = b[16] = b[17] = 0;
        b[19] = uint8_t(b[19] % 12);
      }
    }
    ASSERT_EQ(LLVMFuzzerTestOneInput(b.data(), b.size()), 0);
  }
}

}  // namespace
