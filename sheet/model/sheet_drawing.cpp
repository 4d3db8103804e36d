#include "sheet/model/sheet_drawing.h"

#include "runtime/memory/heap.h"
#include "sheet/model/xls_reader.h"

namespace {

SheetObjectMaker g_ObjectMaker = nullptr;
SheetShapeMaker g_ShapeMaker = nullptr;

void FreeBlocks(SheetPtrList<int32_t>* list) {
  for (int32_t i = 0; i < list->Count(); i++) MemFree(list->At(i));
  list->Free();
}

}  // namespace

SheetDrawingObject::SheetDrawingObject() {
  StrEmpty(&text);
  points.Init();
  segmentKinds.Init();
  children.Init();
  line.automatic = 1;
}

SheetDrawingObject::~SheetDrawingObject() {
  StrRelease(&text);
  delete runs;
  FreeBlocks(&points);
  FreeBlocks(&segmentKinds);
  children.Free();
  delete shadow;
  MemFree(pictureData);
}

// Stand-in: the shape classes of the sheet drawings come with the drawing
// layer; until then only installed factories make objects.
SheetDrawingObject* SheetObjectCreate(int16_t objectType, XlsSheet* sheet) {
  return g_ObjectMaker ? g_ObjectMaker(objectType, sheet) : nullptr;
}

// Stand-in: as SheetObjectCreate.
SheetDrawingObject* SheetShapeFactory(int32_t shapeType) { return g_ShapeMaker ? g_ShapeMaker(shapeType) : nullptr; }

void SheetInstallFactories(SheetObjectMaker objects, SheetShapeMaker shapes) {
  g_ObjectMaker = objects;
  g_ShapeMaker = shapes;
}
