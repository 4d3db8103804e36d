#pragma once
// The gradient of any number of stops that a shape's property 23 carries:
// its stops in order along the gradient and its geometry, as the shape
// keeps them between draws.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/records/property_record.h"

// Stops a shape draws; a record's further stops are left out.
constexpr int32_t kShapeMostGradientStops = 256;

struct ShapeGradientPlan : EngineHeapObject {
  uint8_t geometry = kGradientLinear;
  uint8_t scaled = 0;
  int32_t angle = 0;       // 60000ths of a degree
  int32_t focus[4] = {};   // insets, thousandths of a percent, each within 0-100 %
  int32_t count = 0;
  GradientStopEntry stops[kShapeMostGradientStops];  // positions within 0-100000, ascending
};

// The plan of a property record: stops sorted by position (equal ones in
// record order) and held to the gradient's length; null without stops.
ShapeGradientPlan* ShapeGradientPlanFrom(const PropertyGradientStops* record);
