// The one list of events: every code has its name, and the names follow the
// codes the shell posts.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/event/engine_event.h"

namespace {

TEST(EventList, NamesFollowTheCodes) {
  const struct {
    uint16_t code;
    const char* name;
  } cases[] = {{0, "Init"},      {2, "Open"},          {11, "GoToPage"}, {24, "ScrollRight"},
               {27, "Drag"},     {29, "TextLayoutNoPictures"},           {40, "Print"},
               {46, "Tick"},     {55, "NoOperation"}};
  for (const auto& c : cases) {
    ASSERT_NE(EngineEventName(c.code), nullptr) << c.code;
    EXPECT_STREQ(EngineEventName(c.code), c.name) << c.code;
  }
  EXPECT_EQ(kEvGoToPage, 11);
  EXPECT_EQ(kEvScrollUp + 3, kEvScrollRight);
  // Codes 25 and 26 are no events, nor is anything from the count on.
  const uint16_t none[] = {25, 26, kEventCodeCount, 0xFFFF};
  for (uint16_t code : none) EXPECT_EQ(EngineEventName(code), nullptr) << code;
  int named = 0;
  for (uint16_t code = 0; code < kEventCodeCount; ++code) named += EngineEventName(code) != nullptr;
  EXPECT_EQ(named, kEventCodeCount - 2);
}

}  // namespace
