/*
 * Sets the pen once for a list and then draws its segments in order, so they share one style.
 */
#include "charts/view/chart_line_list.h"

#include "charts/drawings/chart_draw_context.h"

void ChartSelectPen(ChartDrawContext* dc, const XlsPen& pen) { dc->pen.Set(pen.style, pen.colour, pen.width, 0); }

void ChartLineList::Draw(ChartDrawContext* dc) const {
  if (!dc || !pen || pen->style == kXlsPenNone) return;
  ChartSelectPen(dc, *pen);
  for (const ChartSegment& s : lines) dc->Line(s.x1, s.y1, s.x2, s.y2);
}
