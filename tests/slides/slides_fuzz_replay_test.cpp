// The slide-model fuzz harness replayed over generated operation streams:
// shapes with every Office Art property range, paragraphs, bullets, groups
// with rotations and flips, custom geometry and backgrounds are drawn into a
// page, and every record must keep its lists in bounds (the harness aborts
// when one does not; AddressSanitizer and the leak check watch the rest).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/text/font_engine_holder.h"
#include "runtime/state/runtime_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The harness finds the UI font as the shell does; here it is the one the
// build places beside the tests.
const char* FindUiFontFile() { return PL_UI_FONT_PATH; }

namespace {

// The harness installs the font finder and opens the font engine once for
// the process; the replay gives them back, so the suite's other tests find
// them as they left them.
class SlidesFuzzReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    holder_ = g_FontEngineHolder;
    finder_ = g_RuntimeHooks.uiFontFinder;
  }
  void TearDown() override {
    if (g_FontEngineHolder != holder_) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = holder_;
    g_RuntimeHooks.uiFontFinder = finder_;
  }
  static void Replay(const std::vector<uint8_t>& input) {
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }

 private:
  FontEngineHolder* holder_ = nullptr;
  decltype(g_RuntimeHooks.uiFontFinder) finder_ = nullptr;
};

TEST_F(SlidesFuzzReplay, GeneratedOperationStreamsDrawCleanly) {
  std::mt19937 rng(12);
  for (int i = 0; i < 1200; ++i) {
    std::vector<uint8_t> input(16 + rng() % 1500);
    for (uint8_t& b : input) b = uint8_t(rng());
    // Most streams start by making a shape, so that the operations after it
    // have one to act on.
    if (i % 3 != 2) input[4] = 0;
    SCOPED_TRACE(i);
    Replay(input);
  }
}

TEST_F(SlidesFuzzReplay, ExtremeValuesInEveryOperation) {
  // Each operation byte (0..14) followed by bytes of all ones or all zeros,
  // after a first shape: 32-bit extremes for every property and size.
  for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80), uint8_t(0x7F)}) {
    for (uint8_t op = 0; op < 15; ++op) {
      std::vector<uint8_t> input(4, 0);
      input.push_back(0);  // a shape
      input.insert(input.end(), 12, fill);
      for (int k = 0; k < 8; ++k) {
        input.push_back(op);
        input.insert(input.end(), 24, fill);
      }
      SCOPED_TRACE(int(op));
      Replay(input);
    }
  }
}

}  // namespace
