#pragma once
// The forwarding operation every chart shape offers through its data-source
// interface: the value a model hands through comes back from the data
// source unchanged (the copy of data-label settings relies on it). The
// .xlsx chart frame inherits it like every other chart shape.
#include <cstdint>

#include "charts/model/chart_shape.h"

// a through the shape's data source (a itself without a shape); b is the
// interface's second argument, which the forward does not use.
inline int32_t ChartShapeForwardOp(ChartShape* shape, int32_t a, int32_t b) {
  (void)b;
  return shape ? static_cast<ChartDataSource*>(shape)->Forward8(a) : a;
}
