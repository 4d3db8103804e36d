#pragma once
// SheetDrawingObject: a drawing object of a sheet (shape, text box, line,
// picture, chart, group) as the readers fill it and the page builder places
// it. The shape classes of the drawing layer derive from it and give the
// virtual operations their meaning (reading their records, drawing into a
// bitmap, their text rectangle); the base reads nothing and draws nothing.
#include <cstdint>

#include "runtime/text/engine_string.h"
#include "workbook/model/range_run.h"
#include "runtime/containers/typed_ptr_list.h"
#include "workbook/model/xls_object.h"
#include "workbook/model/xls_pen.h"

class Canvas;
class XlsDocument;
class XlsReader;
class XlsSheet;
struct XlsRunBuffer;

// Shape types with a meaning of their own here.
enum : int32_t {
  kSheetShapeConnector = 32,
  kSheetShapePicture = 75,
  kSheetShapeTextEffectFirst = 136,
  kSheetShapeTextEffectLast = 175,
  kSheetShapeChart = 201,
  kSheetShapeTextBox = 202,
  kSheetShapeFreeform = 206,
  kSheetShapeGroup = 209,
};

// BIFF object types of an OBJ record.
enum : int16_t {
  kXlsObjectChart = 5,
  kXlsObjectTextBox = 6,
};

struct SheetShadow : EngineHeapObject {
  int32_t kind = 0;  // 0 offset, 1 double, 2 perspective, 3 shape, 4 drawing, 5 emboss
  uint16_t flags = 0;
  uint8_t colour[3] = {0, 0, 0};
  uint8_t highlight[3] = {0, 0, 0};
  int32_t opacity = 0;
  int32_t offsetX = 0, offsetY = 0;
  int32_t secondOffsetX = 0, secondOffsetY = 0;
  int32_t scaleXToX = 0, scaleYToX = 0, scaleXToY = 0, scaleYToY = 0;
  int32_t perspectiveX = 0, perspectiveY = 0;
  int32_t weight = 0;
  int32_t originX = 0, originY = 0;
  uint16_t finalWord = 0;
};

// One picture of the workbook's BLIP store (the entries of the document's
// picture list, made by the drawing group's reader, which owns them).
struct XlsBlip {
  int32_t instance = 0;  // the BLIP's instance value: its picture kind
  const uint8_t* data = nullptr;
  uint32_t length = 0;
};

class SheetDrawingObject : public xlsObj {
 public:
  SheetDrawingObject();
  ~SheetDrawingObject() override;

  virtual int32_t ShapeType() const { return type; }
  // Reads the object's own records through the reader; negative on failure.
  virtual int32_t Read(XlsReader*) { return 0; }
  virtual int32_t ReadCoordinates(XlsReader*, int32_t) { return 0; }
  // The picture data of an IMDATA record; 0 on failure.
  virtual int32_t ReadPicture(XlsReader*) { return 0; }
  // Draws into the canvas rectangle; 1 on success.
  virtual int32_t Draw(Canvas*, int32_t, int32_t, int32_t, int32_t) { return 0; }
  // Computes the text rectangle fractions for the placed rectangle.
  virtual void SetRect(int32_t, int32_t, int32_t, int32_t) {}
  // The text alignment from the low byte of a TXO option word.
  virtual void SetTextAlign(uint8_t alignment) { textAlign = alignment; }

  int32_t type = 0;
  XlsBrush fill;
  XlsPen line;
  uint8_t hasText = 0;
  EngineString text;
  XlsRunBuffer* runs = nullptr;  // {font index, first character}, owned
  int32_t textRotation = 0;
  uint16_t textAlign = 0;        // bits 0-3 horizontal, 4-7 vertical
  uint8_t textWraps = 1;         // 0: lines end only at line feeds
  uint8_t textFitsShape = 0;     // the shape grows with its text: none is cut
  SheetCellAnchor anchor{};
  uint8_t offsetsInTwips = 0;
  XlsDocument* document = nullptr;
  int32_t textRect[4] = {0, 0, 0, 0};
  double textFractions[4] = {0, 0, 1000, 1000};
  int32_t adjust[10] = {};
  uint8_t adjustSet[10] = {};
  int32_t width = 0, height = 0;
  int32_t rotation = 0;
  uint8_t transparency = 255;
  TypedPtrList<int32_t> points;  // owned pairs x, y (MemAlloc'd blocks of 2)
  uint8_t flipH = 0, flipV = 0;
  TypedPtrList<int32_t> segmentKinds;
  int32_t childRect[4] = {0, 0, 0, 0};
  int32_t placedRect[4] = {0, 0, 0, 0};
  TypedPtrList<SheetDrawingObject> children;  // not owned: the sheet's drawing list owns them
  uint8_t group = 0;
  uint8_t child = 0;
  SheetDrawingObject* parent = nullptr;
  int32_t savedGroupCount = 0;
  int32_t textEffectSize = 36;
  uint8_t textEffectFlags[5] = {};
  SheetShadow* shadow = nullptr;  // owned
  uint8_t* pictureData = nullptr; // owned (MemAlloc)
  uint32_t pictureLength = 0;
  int32_t pictureType = 0;
  int32_t pictureParameter1 = 0;
  int32_t pictureParameter2 = 0;
  int32_t blipIndex = -1;
};

// The drawing layer (charts/drawings/) makes the objects. Tests of the
// record loops may install factories of their own in its place; null puts
// back the drawing layer's.
using SheetObjectMaker = SheetDrawingObject* (*)(int16_t objectType, XlsSheet* sheet);
using SheetShapeMaker = SheetDrawingObject* (*)(int32_t shapeType);
void SheetInstallFactories(SheetObjectMaker objects, SheetShapeMaker shapes);
SheetObjectMaker SheetInstalledObjectMaker();
SheetShapeMaker SheetInstalledShapeMaker();
