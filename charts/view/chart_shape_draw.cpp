// A chart shape draws through the chart view: the drawing entry of the
// model's shape lives here, so that the model never names the view.
#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_shape.h"
#include "charts/view/chart_view.h"

// The view is made on the first draw and sized to the frame.
int32_t ChartShape::Draw(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SheetShape::Draw(canvas, left, top, right, bottom);
  if (!model || !canvas) return 0;
  ChartDrawContext dc(canvas, Document());
  return ChartDrawModel(model, &view, &dc, right - left, bottom - top);
}
