/*
 * Gives one millimetre in twips, with or without layout metrics.
 */
#include "richtext/page/page_units.h"

#include "richtext/engine/layout_metrics.h"

int32_t LayoutMillimetreTwips() { return g_LayoutMetrics ? g_LayoutMetrics->twipsPerMm : MmToTwips(1); }
