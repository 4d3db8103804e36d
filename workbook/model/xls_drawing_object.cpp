/*
 * Starts a shape's property record with empty strings and no shadow or vertices, and later
 * releases the strings, arrays and shadow it owns.
 */
#include "workbook/model/xls_drawing_object.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_pen.h"
#include "workbook/input/xls_reader.h"

void XlsDrawingObject::Init(XlsReader* owner) {
  reader = owner;
  pictureIndex = -1;
  StrEmpty(&pictureName);
  StrEmpty(&secondText);
  StrEmpty(&effectText);
  opacity = 255;
  shadow = nullptr;
  groupBytesLeft = savedGroupBytes = 0;
  effectSize = 36;
  std::memset(effectFlags, 0, sizeof effectFlags);
  vertices = nullptr;
  vertexCount = 0;
}

// Pointers and counts are cleared too, so a repeated call frees no array or shadow twice.
void XlsDrawingObject::Destroy() {
  StrRelease(&pictureName);
  StrRelease(&secondText);
  StrRelease(&effectText);
  MemFree(vertices);
  vertices = nullptr;
  vertexCount = 0;
  MemFree(segments);
  segments = nullptr;
  segmentCount = 0;
  delete shadow;
  shadow = nullptr;
}

