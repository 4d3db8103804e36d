#pragma once
// The handset screen and its system metrics. The status strip and the menu
// bar grow with the screen: their heights are given for a 240-pixel side and
// scaled by the shorter side over 240.
#include <cstdint>

namespace plat {

enum Metric : int32_t {
  kMetricScreenWidth = 0,
  kMetricScreenHeight = 1,
  kMetricVScrollWidth = 2,
  kMetricCaptionHeight = 4,
  kMetricDialogFrameHeight = 8,
  kMetricMenuBarHeight = 100,  // the soft-key bar (the handset's own metric)
  kMetricLogPixelsY = 101,     // vertical dots per inch of the screen
};

// System colours.
enum SystemColour : int32_t { kColourScrollBar = 0, kColourHighlight = 13 };
uint32_t GetSystemColour(SystemColour c);

constexpr int32_t kDefaultScreenWidth = 480;
constexpr int32_t kDefaultScreenHeight = 640;

// Sets the screen size (clamped to 1..8192 per side).
void SetScreenSize(int32_t width, int32_t height);
int32_t GetSystemMetric(Metric m);
// Top of the work area: below the status strip.
int32_t WorkAreaTop();

}  // namespace plat
