/*
 * Sets up and releases what a drawing object owns, and keeps the pair of factory pointers that is
 * shared by the whole program.
 */
#include "workbook/model/sheet_drawing.h"

#include "runtime/memory/heap.h"
#include "workbook/input/xls_reader.h"

namespace {

SheetObjectMaker g_ObjectMaker = nullptr;
SheetShapeMaker g_ShapeMaker = nullptr;

// Frees the elements before the list, since the list holds the only pointers to them.
void FreeBlocks(TypedPtrList<int32_t>* list) {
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
  // Only the list goes; the child objects belong to the sheet's drawing list.
  children.Free();
  delete shadow;
  MemFree(pictureData);
}

SheetObjectMaker SheetInstalledObjectMaker() { return g_ObjectMaker; }
SheetShapeMaker SheetInstalledShapeMaker() { return g_ShapeMaker; }

void SheetInstallFactories(SheetObjectMaker objects, SheetShapeMaker shapes) {
  g_ObjectMaker = objects;
  g_ShapeMaker = shapes;
}
