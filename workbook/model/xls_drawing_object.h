#pragma once
// XlsDrawingObject: the Office Art properties of the shape being read, which
// the drawing layer's Office Art reader (charts/drawings/) resets and fills
// for every shape of a sheet's drawing records; the OBJ record that follows
// makes the shape, which takes its values from here.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/line_ends.h"
#include "runtime/text/engine_string.h"

class XlsReader;
class XlsPen;
class XlsBrush;
struct SheetShadow;

struct XlsDrawingObject : EngineHeapObject {
  XlsReader* reader = nullptr;
  int32_t pictureIndex = -1;
  EngineString pictureName;
  uint8_t opacity = 255;
  // Arrowhead kinds at the start and the end of the line.
  LineEnds arrows{};
  EngineString secondText;
  SheetShadow* shadow = nullptr;  // owned
  int32_t shapeType = 0;
  uint8_t shapeFlags[13] = {};
  int32_t rotation = 0;
  int32_t adjust[10] = {};
  uint8_t adjustSet[10] = {};
  int32_t box[4] = {0, 0, 0, 0};
  uint8_t group = 0, child = 0, deleted = 0;
  uint8_t flip = 0;  // 0 none, 1 horizontal, 2 both, 3 vertical
  int32_t groupBytesLeft = 0;
  int32_t savedGroupBytes = 0;
  EngineString effectText;
  int32_t effectSize = 36;
  uint8_t effectFlags[6] = {};
  int32_t* vertices = nullptr;  // owned pairs as read, in geometry box units
  int32_t vertexCount = 0;
  // The Office Art properties as read, mapped when a shape takes them.
  int32_t fillType = 0;         // -1 no fill
  uint32_t fillColour = 0xFFFFFF, fillBackColour = 0xFFFFFF;
  int32_t fillBlip = 0;         // 1-based blip list slot, 0 none
  int32_t fillAngle = 0, fillFocus = 0;
  int32_t fillTo[4] = {};       // left, top, right, bottom in 16.16
  int32_t lineDashing = 0;      // -1 no line
  uint32_t lineColourValue = 0;
  int32_t lineWidthEmu = 9525;
  uint8_t fillColourGiven = 0, lineColourGiven = 0;
  int32_t arrowWidth[2] = {1, 1}, arrowLength[2] = {1, 1};  // start, end
  int32_t* segments = nullptr;  // owned segment codes, or none
  int32_t segmentCount = 0;
  uint8_t hasSegments = 0;

  void Init(XlsReader* owner);
  void Destroy();
};
