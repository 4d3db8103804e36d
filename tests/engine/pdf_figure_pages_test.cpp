// Figure pages of the corpus as the front end draws them at the handset's
// 480 x 640: drawings of many thousand operators are drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/corpus_file.h"
#include "support/written_frame.h"

namespace {

enum class Hue { None, Red, Orange, Blue };

// The hue of a clearly coloured pixel (saturation of at least 0.4, neither
// near white nor near black), else None.
Hue HueOf(const uint8_t* p) {
  const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
  const int sum = mx + mn, range = mx - mn;
  if (range == 0 || sum > 2 * 237 || sum < 2 * 26) return Hue::None;
  const double saturation = double(range) / (sum <= 255 ? sum : 510 - sum);
  if (saturation < 0.4) return Hue::None;
  double degrees;
  if (mx == p[0])
    degrees = 60.0 * (p[1] - p[2]) / range;
  else if (mx == p[1])
    degrees = 120.0 + 60.0 * (p[2] - p[0]) / range;
  else
    degrees = 240.0 + 60.0 * (p[0] - p[1]) / range;
  if (degrees < 0) degrees += 360;
  if (degrees < 12 || degrees > 345) return Hue::Red;
  if (degrees >= 20 && degrees <= 45) return Hue::Orange;
  if (degrees >= 215 && degrees <= 260) return Hue::Blue;
  return Hue::None;
}

// Page 31 of the book (printed 28) holds a 3-D surface and a plot of three
// parabolas of some 16,000 drawing operators together. The page used to be
// cut short by the operator budget: the parabolas and axes were missing,
// their labels strayed over the page, and the page ended with status 16.
TEST(PdfFigurePages, GeoTopoPlotDrawsItsCurvesWhereTheReferenceDoes) {
  PL_CORPUS_FILE_OR_SKIP(input, "pdf/pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf");
  WrittenFrame frame;
  ASSERT_TRUE(WriteFrame(input, 31, "480x640", &frame)) << frame.said;
  EXPECT_NE(frame.said.find("status: 1 (ok)"), std::string::npos) << frame.said;
  const int32_t px = frame.pageX, py = frame.pageY, pw = frame.pageWidth, ph = frame.pageHeight;
  const uint32_t w = frame.width, h = frame.height;
  const std::vector<uint8_t>& rgb = frame.rgb;

  // Pixels of each curve in mutool's picture of the page (mutool draw -w 480
  // -h 640, 453 x 640), ten along each curve from its top to its bottom
  // end, the legend left out.
  constexpr int32_t kReferenceWidth = 453, kReferenceHeight = 640;
  struct Mark {
    Hue hue;
    int32_t x, y;
  };
  const Mark marks[] = {
      {Hue::Red, 370, 377},    {Hue::Red, 352, 391},    {Hue::Red, 335, 404},    {Hue::Red, 315, 416},
      {Hue::Red, 297, 426},    {Hue::Red, 272, 434},    {Hue::Red, 281, 439},    {Hue::Red, 302, 448},
      {Hue::Red, 321, 459},    {Hue::Red, 371, 494},    {Hue::Orange, 315, 377}, {Hue::Orange, 304, 395},
      {Hue::Orange, 294, 409}, {Hue::Orange, 286, 419}, {Hue::Orange, 271, 432}, {Hue::Orange, 276, 443},
      {Hue::Orange, 287, 454}, {Hue::Orange, 295, 463}, {Hue::Orange, 305, 478}, {Hue::Orange, 315, 494},
      {Hue::Blue, 296, 378},   {Hue::Blue, 292, 388},   {Hue::Blue, 287, 400},   {Hue::Blue, 282, 412},
      {Hue::Blue, 273, 427},   {Hue::Blue, 269, 439},   {Hue::Blue, 278, 452},   {Hue::Blue, 286, 468},
      {Hue::Blue, 291, 480},   {Hue::Blue, 296, 493},
  };
  // Each within 3 pixels of a pixel of its hue in our frame.
  constexpr int32_t kNear = 3;
  for (const Mark& m : marks) {
    const int32_t cx = px + m.x * pw / kReferenceWidth, cy = py + m.y * ph / kReferenceHeight;
    bool found = false;
    for (int32_t y = cy - kNear; y <= cy + kNear && !found; ++y)
      for (int32_t x = cx - kNear; x <= cx + kNear && !found; ++x)
        found = x >= 0 && y >= 0 && x < int32_t(w) && y < int32_t(h) &&
                HueOf(&rgb[(size_t(y) * w + size_t(x)) * 3]) == m.hue;
    EXPECT_TRUE(found) << "no pixel of hue " << int(m.hue) << " near " << cx << "," << cy;
  }
}

}  // namespace
