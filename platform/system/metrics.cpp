#include "platform/system/metrics.h"

#include <algorithm>
#include <atomic>

#include "platform/gdi/surface.h"

namespace plat {

namespace {

constexpr int32_t kBaseSide = 240;
constexpr int32_t kCaptionAtBase = 24;
constexpr int32_t kDialogFrameAtBase = 2;
constexpr int32_t kMenuBarAtBase = 26;
constexpr int32_t kVScrollAtBase = 13;
constexpr int32_t kDpiAtBase = 96;
constexpr uint32_t kHighlight = 0x00A05000;  // 0x00BBGGRR: a dark blue
constexpr uint32_t kScrollBar = 0x00C8C8C8;  // a light grey

std::atomic<int32_t> g_width{kDefaultScreenWidth};
std::atomic<int32_t> g_height{kDefaultScreenHeight};

int32_t Scale() { return std::max<int32_t>(1, std::min(g_width.load(), g_height.load()) / kBaseSide); }

}  // namespace

void SetScreenSize(int32_t width, int32_t height) {
  g_width = std::clamp<int32_t>(width, 1, kMaxSurfaceSide);
  g_height = std::clamp<int32_t>(height, 1, kMaxSurfaceSide);
}

int32_t GetSystemMetric(Metric m) {
  switch (m) {
    case kMetricScreenWidth: return g_width;
    case kMetricScreenHeight: return g_height;
    case kMetricVScrollWidth: return kVScrollAtBase * Scale();
    case kMetricCaptionHeight: return kCaptionAtBase * Scale();
    case kMetricDialogFrameHeight: return kDialogFrameAtBase * Scale();
    case kMetricMenuBarHeight: return kMenuBarAtBase * Scale();
    case kMetricLogPixelsY: return kDpiAtBase * Scale();
  }
  return 0;
}

uint32_t GetSystemColour(SystemColour c) {
  switch (c) {
    case kColourHighlight: return kHighlight;
    case kColourScrollBar: return kScrollBar;
  }
  return 0;
}

int32_t WorkAreaTop() {
  return GetSystemMetric(kMetricCaptionHeight) + GetSystemMetric(kMetricDialogFrameHeight);
}

}  // namespace plat
