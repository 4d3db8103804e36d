#pragma once
// ChartBox: a rectangle of chart geometry in view pixels (x, y, width,
// height, y downwards), and the insets every chart part keeps from the
// edges, converted from twips at the view's zoom and resolution.
#include <cstdint>

struct ChartBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t Right() const { return x + width; }
  int32_t Bottom() const { return y + height; }
  int32_t CentreX() const { return x + width / 2; }
  int32_t CentreY() const { return y + height / 2; }
};

// 1/4000 of the chart area: the unit of stored part rectangles.
constexpr int32_t kChartPartUnits = 4000;

// Insets in twips: the margin round the chart and its parts, the gap
// between a part and its neighbour, the small gap beside tick labels.
constexpr int32_t kChartMarginTwips = 144;
constexpr int32_t kChartGapTwips = 72;
constexpr int32_t kChartSmallGapTwips = 36;

struct ChartInsets {
  int32_t hMargin = 0, vMargin = 0;  // 10 pixels at 100 percent and 96 dpi
  int32_t hGap = 0, vGap = 0;        // 5 pixels
  int32_t smallGap = 0;              // 2 pixels
};

ChartInsets ChartInsetsAt(int32_t zoomPercent, int32_t dpi);

// A value saturated into the 32-bit range.
int32_t ChartClamp32(int64_t v);
// A double truncated toward zero, saturated; NaN gives 0.
int32_t ChartTrunc(double v);
