#pragma once
// DrawingML shapes in a document: the drawing canvas (lc:lockedCanvas) read
// into shape nodes and turned into frames with autoshapes when it ends, and
// the shape properties (geometry, adjust values, line and fill through the
// theme, rotation, flips) that style the autoshape of a canvas shape or of
// a picture.
#include <cstdint>

#include "runtime/base/geometry.h"

class AutoShape;
class DmlShapeNode;
class DocFrame;
class DocxBodyHandler;
class DocxCanvasHandler;
class DmlRunProps;
class XmlElementHandler;
struct CharFormat;

DocxCanvasHandler* DocxCanvasHandlerInit(DocxBodyHandler* body);
// The canvas as the handler of its element's children.
XmlElementHandler* DocxCanvasAsHandler(DocxCanvasHandler* canvas);
// Destroys the handler with its nodes (null is ignored).
void DocxCanvasHandlerDelete(DocxCanvasHandler* canvas);
// The canvas's frames anchored in the current paragraph: 1, 0 for no canvas.
int DocxBuildCanvas(DocxBodyHandler* body, DocxCanvasHandler* canvas);
// Places a drawing's frame of box (twips) by the drawing's placement
// (anchored, or in the line, counted in the page estimate) and anchors it
// in the current paragraph.
void DocxPlaceDrawingFrame(DocxBodyHandler* body, DocFrame* frame, const EngineRect& box);
// The container frame of a drawing's shapes over box (twips), placed by the
// drawing's placement (anchored, or in the line) and anchored in the
// current paragraph; null when no frame could be made.
DocFrame* DocxOpenDrawingContainer(DocxBodyHandler* body, const EngineRect& box);

// A text-capable frame over box (in the line when inlineFlag is 1) whose
// autoshape is node's preset geometry (a rectangle for none or a custom
// one), styled, turned and flipped by its properties; null without memory.
DocFrame* DocxDmlShapeFrame(DocxBodyHandler* body, DmlShapeNode* node, const EngineRect& box, int inlineFlag);

// The styling of node applied to shape: 1, or 0 without properties.
int DocxApplyDmlShapeProps(DocxBodyHandler* body, DmlShapeNode* node, AutoShape* shape);

// Maps r from the canvas box into the drawing's extent box; a canvas is
// never enlarged.
void DocxScaleRectToExtent(const EngineRect& extent, const EngineRect& canvas, EngineRect* r);
// The character format of DrawingML run properties (null: none given).
void DocxCharFormatFromDmlRun(DocxBodyHandler* body, CharFormat* cf, const DmlRunProps* props);
