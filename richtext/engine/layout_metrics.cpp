/*
 * Sets the starting values of a layout metrics record, leaving its spans, page, note limit and
 * scratch arrays as they are.
 */
#include "richtext/engine/layout_metrics.h"

#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kTwipsPerInch = 1440;
// 14400 / 254 is 56.69, rounded to 57.
constexpr int32_t kTenthMmPerInch = 254;

}  // namespace

LayoutMetrics* g_LayoutMetrics = nullptr;

void LayoutMetricsInit(LayoutMetrics* metrics) {
  for (EngineRect& r : metrics->obstacles) RectInit(&r);
  metrics->inNotePlacement = 0;
  metrics->spareByte = 0;
  metrics->resolutionX = kLayoutResolution;
  metrics->resolutionY = kLayoutResolution;
  // One millimetre: 1440 twips per 25.4 mm.
  metrics->twipsPerMm = MulDivRoundF(1, kTwipsPerInch * 10, kTenthMmPerInch);
}
