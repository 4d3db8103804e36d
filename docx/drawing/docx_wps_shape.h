#pragma once
// Word-processing shapes (wps:wsp) of a w:drawing, read from the newer
// branch of alternate content: the shape's DrawingML properties and style
// (geometry, fill, line, rotation) on an autoshape, its text box
// (wps:txbx) read as the body's paragraphs, and its text insets and anchor
// (wps:bodyPr), placed by the drawing's extent and anchor when it ends.
#include "docx/drawing/docx_drawing.h"

class DocxBodyHandler;
class DocxWpsShape;
class XmlElementHandler;
struct XmlHandlerContext;

// A record for the wps:wsp element starting in c, made its children's
// handler; it keeps the drawing's placement as it stands, since paragraphs
// of its text box may hold drawings of their own. Null without memory.
DocxWpsShape* DocxWpsShapeStart(DocxBodyHandler* body, XmlHandlerContext* c);
XmlElementHandler* DocxWpsAsHandler(DocxWpsShape* shape);
// The shape's frame, anchored in the current paragraph, from the placement
// kept at its start; the record is deleted.
void DocxWpsShapeEnd(DocxBodyHandler* body, DocxWpsShape* shape);
// Deletes a record whose element never ended (null is ignored).
void DocxWpsShapeDelete(DocxWpsShape* shape);
