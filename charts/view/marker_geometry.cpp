/*
 * Sizes a marker in pixels around its point and, for the diamond and triangle kinds, lists the
 * corners of its outline.
 */
#include "charts/view/marker_geometry.h"

#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kDpi = 96;
constexpr int32_t kFullZoom = 100;
// A marker larger than this many pixels is drawn at this size.
constexpr int32_t kLargestMarker = 1000;
constexpr int32_t kBarHeightPercent = 20;

}  // namespace

ChartBox MarkerBox(int32_t kind, int32_t sizeTwips, int32_t x, int32_t y, std::vector<EnginePoint>* outline) {
  outline->clear();
  ChartBox b{x, y, 0, 0};
  // No marker still returns a box, of zero size at the point, with the outline emptied.
  if (kind == kMarkerNone) return b;
  int32_t r = TwipsToScreen(sizeTwips, kDpi, kFullZoom);
  if (r < 0) r = 0;
  if (r > kLargestMarker) r = kLargestMarker;
  // Diamonds and circles get an even size, which splits equally about the centre, and other kinds
  // an odd one: 7 pixels become 6 or stay 7.
  int32_t f = (kind == kMarkerDiamond || kind == kMarkerCircle) ? (r & ~1) : (r | 1);
  if (kind == kMarkerShortBar || kind == kMarkerLongBar) {
    int32_t h = f * kBarHeightPercent / 100;
    b = ChartBox{x - f / 2, y - h / 2, f, h};
  } else {
    b = ChartBox{x - f / 2, y - f / 2, f, f};
  }
  int32_t cx = b.CentreX(), cy = b.CentreY(), l = b.x, t = b.y, rr = b.Right(), bb = b.Bottom();
  if (kind == kMarkerDiamond) {
    *outline = {{cx, t}, {l, cy}, {cx, bb}, {rr, cy}};
  } else if (kind == kMarkerTriangle) {
    *outline = {{cx, t}, {l, bb}, {rr, bb}};
  } else if (kind == kMarkerInvertedTriangle) {
    *outline = {{cx, bb}, {l, t}, {rr, t}};
  }
  return b;
}
