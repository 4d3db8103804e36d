#pragma once
// Word-processing shapes (wps:wsp) of a w:drawing, read from the newer
// branch of alternate content: the shape's DrawingML properties and style
// (geometry, fill, line, rotation) on an autoshape, its text box
// (wps:txbx) read as the body's paragraphs, and its text insets and anchor
// (wps:bodyPr), placed by the drawing's extent and anchor when it ends.
#include "docx/drawing/docx_drawing.h"

class DocxBodyHandler;
class DocxWpsShape;
class DocFrame;
struct DmlXfrmValues;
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

// A record for a wps:wsp member of a group starting in c (no placement of
// its own: the group places it); null without memory.
DocxWpsShape* DocxWpsMemberStart(DocxBodyHandler* body, XmlHandlerContext* c);
// The member's transform (EMU in its group's child space), or null.
const DmlXfrmValues* DocxWpsMemberXfrm(DocxWpsShape* shape);
// The member's frame over box (twips, relative to the group's container):
// its outline (a custom geometry's path, else its preset) and its text box.
// Null when none could be made. The record keeps nothing the frame owns.
DocFrame* DocxWpsMemberFrame(DocxBodyHandler* body, DocxWpsShape* shape, const EngineRect& box);
