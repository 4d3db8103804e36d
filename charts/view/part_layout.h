#pragma once
// The arithmetic between a chart part's stored rectangle, in 1/4000 of the
// chart area, and its place in the view in pixels; and the rule that keeps
// a part off the view's edges. Products are formed in 64 bits and the
// results saturated, so a hostile stored rectangle cannot wrap.
#include "charts/view/chart_box.h"

// A stored rectangle of a part other than the title, in pixels.
ChartBox ChartPartToView(const ChartBox& stored, int32_t viewWidth, int32_t viewHeight);
// The title keeps its measured size; its stored x and y are offsets from
// its automatic place, added to the box.
void ChartTitleOffsetToView(ChartBox* title, const ChartBox& stored, int32_t viewWidth, int32_t viewHeight);
// The pixel rectangle of a part (other than the title) in 1/4000 units.
ChartBox ChartPartToModel(const ChartBox& box, int32_t viewWidth, int32_t viewHeight);
// The title's offsets from its automatic place (centred, vMargin from the
// top) and its size, in 1/4000 units.
ChartBox ChartTitleToModel(const ChartBox& box, int32_t viewWidth, int32_t viewHeight, int32_t vMargin);
// Moves the part (never resizes it) to keep the gap from every view edge;
// the top and left edges win when the part is larger than the room.
void ChartFitPart(ChartBox* part, int32_t viewWidth, int32_t viewHeight, int32_t hGap, int32_t vGap);
