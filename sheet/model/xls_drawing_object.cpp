/*
 * Sets up and tears down a record of shape properties, and lets the reader pass those properties
 * on to pens, brushes and its callers. With no drawing, the accessors return a neutral value,
 * empty the string, or leave the output untouched. Plain values are copied, line ends and vertices
 * come back as separate heap blocks, and the extra fill is moved out of the record.
 */
#include "sheet/model/xls_drawing_object.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "sheet/model/sheet_drawing.h"
#include "sheet/model/xls_pen.h"
#include "sheet/model/xls_reader.h"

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
  extraFill = nullptr;
}

// Pointers are nulled and counts zeroed along with the frees, so a later vertex query finds
// nothing instead of a freed block.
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
  // Stand-in: the extra fill object is the drawing layer's; nothing makes
  // one before its Office Art reader, so there is none to free.
  extraFill = nullptr;
}

// The getters read the properties the Office Art reader left; they are the
// drawing layer's getters over the same fields.
void XlsReader::ApplyShapeLineFill(XlsPen* pen) {
  if (!drawing || !pen) return;
  // A line the shape sets itself passes 0 as the last argument; otherwise the pen's own automatic
  // value is handed back to it unchanged.
  pen->Set(drawing->lineStyle, drawing->lineColour, drawing->lineWidth, uint8_t(drawing->lineSet ? 0 : pen->automatic));
}

void XlsReader::ReadShapeTextBox(XlsBrush* brush) {
  if (!drawing || !brush) return;
  brush->Set(drawing->fillKind, drawing->fillFore, drawing->fillBack, 0);
}

// Both outputs need room for the record's whole arrays, as the sizes come from the fields and not
// from the caller.
void XlsReader::GetShapeAnchor(int32_t* adjust, uint8_t* set) {
  if (!drawing) return;
  std::memcpy(adjust, drawing->adjust, sizeof drawing->adjust);
  std::memcpy(set, drawing->adjustSet, sizeof drawing->adjustSet);
}

// Gives the line ends as a separate copy, so deleting the result leaves the record's arrows
// intact; null stands for no arrows.
LineEnds* XlsReader::MakeShapeGradient() {
  if (!drawing || drawing->arrows.IsNone()) return nullptr;
  auto* ends = new LineEnds;
  if (ends) *ends = drawing->arrows;
  return ends;
}

// A vertex is two int32 values, so 3 vertices copy 24 bytes. The count is set only once the copy
// exists, which keeps a null result paired with 0.
int32_t* XlsReader::GetShapeVertices(int32_t* count) {
  *count = 0;
  if (!drawing || !drawing->vertices || drawing->vertexCount <= 0) return nullptr;
  auto* copy = static_cast<int32_t*>(MemAlloc(size_t(drawing->vertexCount) * 2 * sizeof(int32_t)));
  if (!copy) return nullptr;
  std::memcpy(copy, drawing->vertices, size_t(drawing->vertexCount) * 2 * sizeof(int32_t));
  *count = drawing->vertexCount;
  return copy;
}

int32_t XlsReader::GetShapeFlip() { return drawing ? drawing->flip : 0; }
int32_t XlsReader::GetShapeKind() { return drawing ? drawing->pictureIndex : -1; }

void XlsReader::GetShapeText(EngineString* out) {
  if (drawing)
    StrAssign(out, &drawing->effectText);
  else
    StrEmpty(out);
}

int32_t XlsReader::GetShapeRotation() { return drawing ? drawing->rotation : 0; }

void XlsReader::GetShapeFlags(uint8_t* out) {
  if (drawing) std::memcpy(out, drawing->shapeFlags, sizeof drawing->shapeFlags);
}

// Clearing the field hands the pointer over once: a second call returns null.
void* XlsReader::TakeShapeFill() {
  if (!drawing) return nullptr;
  void* f = drawing->extraFill;
  drawing->extraFill = nullptr;
  return f;
}

uint8_t XlsReader::GetShapeOpacity() { return drawing ? drawing->opacity : 255; }
