/*
 * Builds and releases the document defaults, and supplies page setups and percentage scaling from
 * them.
 */
#include "richtext/engine/doc_defaults.h"

#include "runtime/base/numbers.h"

DocDefaults* g_DocDefaults = nullptr;

namespace {
constexpr int32_t kWholePercent = 100;
constexpr double kPercentFactor = 0.01;
}  // namespace

uint16_t ApplyPercent(int32_t value, int32_t percent) {
  // Zero percent means no scaling, not size zero. Otherwise fractions are cut off: 15 at 50
  // percent gives 7.
  if (percent == 0 || percent == kWholePercent) return uint16_t(value);
  // The product in double: sizes times percentages from a file may pass 32 bits.
  return uint16_t(TruncDoubleToInt32(double(value) * double(percent) * kPercentFactor));
}

void PageSetupFromDefaults(PageSetup* dst, const DocDefaults* defaults, int which) {
  // With either pointer null, dst stays unchanged.
  if (dst && defaults) PageSetupCopy(dst, which == 1 ? &defaults->firstPageSetup : &defaults->secondPageSetup);
}

DocDefaults::DocDefaults() {
  RectInit(&headerRect);
  PageSizeInit(&pageSize);
  DocRangeTableInit(&sections);
  PageSetupInit(&firstPageSetup);
  PageSetupInit(&secondPageSetup);
  ParaFormatInitDefault(&paraFormat);
  CharFormatInit(&charFormat);
  StrEmpty(&fontName);
}

DocDefaults::~DocDefaults() {
  // The global is cleared only if it points here, so destroying another instance leaves it alone.
  if (g_DocDefaults == this) g_DocDefaults = nullptr;
  StrRelease(&fontName);
  DocRangeTableFree(&sections);
}
