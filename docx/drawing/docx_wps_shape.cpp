// Word-processing shapes: a wps:wsp's properties, text box and body
// properties into one text-capable frame with its autoshape.
#include "docx/drawing/docx_wps_shape.h"

#include <cstdlib>
#include <cstring>

#include "autoshapes/auto_shape.h"
#include "docx/drawing/docx_custom_geometry.h"
#include "docx/drawing/docx_dml_shapes.h"
#include "docx/drawing/docx_drawing_record.h"
#include "docx/drawing/docx_vml.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/props/docx_attributes.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/xml/xml_handler.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

namespace {

// The state of a shape's own children.
constexpr uint32_t kStateWpsShape = 62;
// Text insets of a shape's body when it gives none: 0.1 inch left and
// right, 0.05 inch above and below.
constexpr int32_t kDefaultInsetX = 144;  // twips
constexpr int32_t kDefaultInsetY = 72;
constexpr int32_t kAnchorTop = 0, kAnchorMiddle = 1, kAnchorBottom = 2;

int32_t InsetOf(XmlHandlerContext* c, const char* name, int32_t fallback) {
  const char* v = DocxAttribute(c, name);
  if (!v) return fallback;
  const int32_t t = DocxEmuToTwips(std::strtoll(v, nullptr, 10));
  return t < 0 ? 0 : DocxClampSide(t);
}

}  // namespace

class DocxWpsShape : public XmlElementHandler {
 public:
  explicit DocxWpsShape(DocxBodyHandler* body)
      : XmlElementHandler(body), body(body), node(body ? body->package : nullptr), textBox(body) {}
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  DocxBodyHandler* body;
  DocxDrawingPlacement placement;
  DmlSpNode node;       // the shape's properties and style
  VmlStyle textBox;     // reads wps:txbx; holds its paragraphs and insets
  uint8_t bodyRead = 0;
};

int DocxWpsShape::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (c->stateB != kStateWpsShape) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
  const char* n = XmlLocalName(c->element.name);
  if (std::strcmp(n, "spPr") == 0 || std::strcmp(n, "style") == 0) {
    node.StartElement(c);
  } else if (std::strcmp(n, "txbx") == 0) {
    DocxVmlReadTextBox(&textBox, c);
  } else if (std::strcmp(n, "bodyPr") == 0 && !bodyRead) {
    bodyRead = 1;
    VmlTextBoxInfo* t = textBox.TextBoxInfo();
    t->insetLeft = InsetOf(c, "lIns", kDefaultInsetX);
    t->insetTop = InsetOf(c, "tIns", kDefaultInsetY);
    t->insetRight = InsetOf(c, "rIns", kDefaultInsetX);
    t->insetBottom = InsetOf(c, "bIns", kDefaultInsetY);
    const char* a = DocxAttribute(c, "anchor");
    t->anchor = XmlIs(a, "ctr") ? kAnchorMiddle : XmlIs(a, "b") ? kAnchorBottom : kAnchorTop;
    c->flags |= XmlFlagSkip;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DocxWpsShape::EndElement(XmlHandlerContext* c) {
  (void)c;
  return 1;
}

DocxWpsShape* DocxWpsShapeStart(DocxBodyHandler* body, XmlHandlerContext* c) {
  const DocxDrawingPlacement* p = DocxPlacementOf(body);
  if (!p) return nullptr;
  auto* shape = new DocxWpsShape(body);
  shape->placement = *p;
  c->handler = shape;
  c->stateB = kStateWpsShape;
  c->flags |= XmlFlagWantEnd;
  return shape;
}

XmlElementHandler* DocxWpsAsHandler(DocxWpsShape* shape) { return shape; }

void DocxWpsShapeDelete(DocxWpsShape* shape) { delete shape; }

namespace {

// The shape's frame of its preset geometry over box with its text box (or
// its insets).
DocFrame* ShapeTextFrame(DocxBodyHandler* b, DocxWpsShape* shape, const EngineRect& box, int inlineFlag) {
  DocFrame* f = DocxDmlShapeFrame(b, &shape->node, box, inlineFlag);
  if (!f) return nullptr;
  if (shape->textBox.textBox) DocxVmlTakeTextBox(&shape->textBox, f);
  else if (const VmlTextBoxInfo* t = shape->textBox.textBoxInfo)
    f->insets = EngineRect{t->insetLeft, t->insetTop, t->insetRight, t->insetBottom};
  return f;
}

}  // namespace

void DocxWpsShapeEnd(DocxBodyHandler* b, DocxWpsShape* shape) {
  DocxDrawingPlacement* place = DocxPlacementOf(b);
  if (!shape || !place) {
    delete shape;
    return;
  }
  // Drawings in the text box's paragraphs had placements of their own.
  *place = shape->placement;
  const EngineRect box = DocxClampBox(0, 0, place->extentWidth, place->extentHeight);
  const int inlineFlag = place->anchored ? 0 : 1;
  // A custom geometry draws its own outline; a shape that also holds text
  // keeps its text frame, without an outline, in the outline's place when
  // it floats (in the line the two would stand side by side).
  const bool text = shape->textBox.textBox != nullptr;
  DocFrame* outline = place->anchored || !text ? DocxCustomGeometryFrame(b, &shape->node, box, inlineFlag) : nullptr;
  if (outline) DocxPlaceDrawingFrame(b, outline, box);
  if (!outline || text) {
    DocFrame* f = ShapeTextFrame(b, shape, box, inlineFlag);
    if (f && outline && f->outline) {
      f->outline->attr.fillState = kFillNone;
      f->outline->line.color = kNoLine;
    }
    if (f) DocxPlaceDrawingFrame(b, f, box);
  }
  delete shape;
}

DocxWpsShape* DocxWpsMemberStart(DocxBodyHandler* body, XmlHandlerContext* c) {
  if (!body) return nullptr;
  auto* shape = new DocxWpsShape(body);
  c->handler = shape;
  c->stateB = kStateWpsShape;
  c->flags |= XmlFlagWantEnd;
  return shape;
}

const DmlXfrmValues* DocxWpsMemberXfrm(DocxWpsShape* shape) {
  DmlShapeProps* p = shape ? shape->node.GetShapeProps() : nullptr;
  return p ? &p->x : nullptr;
}

DocFrame* DocxWpsMemberFrame(DocxBodyHandler* b, DocxWpsShape* shape, const EngineRect& box) {
  if (!b || !shape) return nullptr;
  if (!shape->textBox.textBox)
    if (DocFrame* outline = DocxCustomGeometryFrame(b, &shape->node, box, 0)) return outline;
  return ShapeTextFrame(b, shape, box, 0);
}
