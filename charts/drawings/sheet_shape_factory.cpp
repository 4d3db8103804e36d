/*
 * Turns a shape type or a BIFF object type into a new drawing object. Object types are mapped to
 * shape types and go through SheetShapeFactory, except charts, which are built directly. The shape
 * factory rejects unknown types first, then tests the types with a class of their own, then those
 * with arrowhead anchors, and makes a plain preset shape of what is left. Both return null for a
 * type they do not make.
 */
#include "charts/drawings/sheet_shape_factory.h"

#include "charts/drawings/sheet_shape_classes.h"
#include "charts/model/chart_shape.h"
#include "workbook/model/xls_document.h"

namespace {

enum : int16_t {
  kObjLine = 1,
  kObjRectangle = 2,
  kObjOval = 3,
  kObjArc = 4,
  kObjTextBox = 6,
  kObjPicture = 8,
  kObjPolygon = 9,
};

bool Known(int32_t t) {
  return t == -1 || (t >= 1 && t <= 13) || t == 15 || t == 16 || (t >= 19 && t <= 23) || (t >= 32 && t <= 99) ||
         (t >= 101 && t <= 128) || (t >= 130 && t <= 188) || t == 202 || t == 206 || t == 209;
}

bool CurrentIsXlsx() { return g_CurrentXlsDocument && g_CurrentXlsDocument->xlsxFlag; }

// The arrowhead anchors of callouts, arcs and brackets; connectors 33-40 have none set.
bool CalloutAnchors(int32_t t, LineEndAnchors* a) {
  int32_t end = -1;
  switch (t) {
    case 19: end = 0; break;
    case 41: case 44: case 47: case 50: case 178: case 179: case 180: case 181: end = 1; break;
    case 42: case 45: case 48: case 51: end = 2; break;
    case 43: case 46: case 49: case 52: case 85: case 86: end = 3; break;
    case 87: case 88: end = 9; break;
    default: break;
  }
  // Both arrowheads sit on path item 1, the start at segment 0: type 42 gets segments 0 and 2.
  if (end >= 0) *a = LineEndAnchors{1, 1, 0, end};
  // Connectors also return true but leave the anchors at their zero defaults, so they still become
  // callout shapes.
  return end >= 0 || (t >= 33 && t <= 40);
}

}  // namespace

SheetShape* SheetShapeFactory(int32_t t) {
  if (!Known(t) || (t == -1 && CurrentIsXlsx())) return nullptr;
  if (t == -1) {
    auto* s = new SheetShape;
    if (!s) return nullptr;
    s->type = -1;
    s->line.style = 1;
    s->line.width = 0;
    s->line.automatic = 0;
    return s;
  }
  // Either type gives an object whose type is 32, set by the constructor.
  if (t == 20 || t == 32) return new SheetLineShape;
  // Made as type 1, which has no text rectangle rule, so SetRect leaves its text rectangle as it
  // was.
  if (t == 202) return new SheetPresetShape(1);
  if (t == 206) return new SheetFreeformShape;
  if (t == 75) return new SheetPictureFrame;
  if (t >= 136 && t <= 175) return new SheetTextEffectShape(t);
  LineEndAnchors a;
  if (CalloutAnchors(t, &a)) return new SheetCalloutShape(t, a);
  return new SheetPresetShape(t);
}

SheetDrawingObject* SheetObjectCreate(int16_t objectType, XlsSheet* sheet) {
  switch (objectType) {
    case kObjLine: return SheetShapeFactory(32);
    case kObjRectangle:
    case kObjTextBox: return SheetShapeFactory(1);
    case kObjOval: return SheetShapeFactory(3);
    // The arc object is the arc shape with its arrowhead anchors.
    case kObjArc: return SheetShapeFactory(19);
    case kObjPicture: return SheetShapeFactory(75);
    case kObjPolygon: return SheetShapeFactory(206);
    case kXlsObjectChart: {
      auto* chart = new ChartShape(sheet);
      if (chart) chart->CreateModel();
      return chart;
    }
    default: return nullptr;
  }
}
