#pragma once
// The body handler's drawing record, shared by the drawing, canvas and VML
// files of the reader: what a drawing collects while it is read, and the
// handlers it made that a parse cut short must still free.
#include "docx/drawing/docx_drawing.h"

class DmlShapeNode;
class DocxCanvasHandler;
class DocxVmlRecord;
class DocxWpgGroup;
class DocxWpsShape;
struct OoxmlPackage;

struct DocxDrawing {
  DocxDrawingPlacement placement;
  DmlShapeNode* picture = nullptr;         // the pic:pic being read, owned
  DocxCanvasHandler* canvas = nullptr;     // the lc:lockedCanvas being read, owned
  OoxmlPackage* savedPicturePackage = nullptr;  // the picture package before the drawing's
  DocxVmlRecord* openVml = nullptr;        // VML records between their start and end, owned
  DocxWpsShape* wps = nullptr;             // the wps:wsp being read, owned
  DocxWpgGroup* group = nullptr;           // the wpg:wgp being read, owned
};

// Frames are kept within these bounds whatever a file asks for, so that
// sizes and positions stay far from 32-bit overflow in the layout.
constexpr int32_t kDocxMostFrameSide = 0x7FFF;       // twips (about 22 inches)
constexpr int32_t kDocxMostFrameOffset = 0x100000;   // twips either way

int32_t DocxClampSide(int64_t v);
int32_t DocxClampOffset(int64_t v);
// A box with clamped extents and offsets.
EngineRect DocxClampBox(int64_t left, int64_t top, int64_t right, int64_t bottom);
