#pragma once
// The drawing part of an .xlsx worksheet ("wsDr"): one anchor per drawing
// with its cell markers and the DrawingML shape node of its shape, picture,
// connector, group or graphic frame. After the sheet is read the anchors
// become the same drawing objects the .xls reader makes (with fill, line,
// flips, rotation, preset or freeform geometry, text and picture), placed
// by the sheet page builder like any other drawing.
#include <cstdint>

#include "ooxml/dml/dml_shape_tree.h"
#include "charts/drawings/dml_lines_fills.h"
#include "ooxml/xml/xml_handler.h"
#include "runtime/containers/typed_ptr_list.h"

class DmlTheme;
class SheetDrawingObject;
class ThemeColourScheme;
class XlsBrush;
class XlsPalette;
class XlsPen;
class XlsSheet;
class XlsxDocument;
struct OoxmlPackage;

// State B of an anchor's children inside "from" and "to".
enum : uint32_t {
  kXlsxAnchorFrom = 12,
  kXlsxAnchorTo = 13,
};

// Anchors kept per sheet; later ones are passed over.
constexpr int32_t kXlsxMaxAnchors = 65536;

// A cell marker: column and row, offsets in twips. The offsets stay 32-bit
// until the object is built, when whole columns and rows are carried out of
// them so that they fit the 16 bits of an object's anchor.
struct XlsxMarker {
  int32_t column = 0;
  int32_t columnOffset = 0;
  int32_t row = 0;
  int32_t rowOffset = 0;
};

class XlsxAnchorHandler : public XmlElementHandler {
 public:
  explicit XlsxAnchorHandler(OoxmlPackage* package) : XmlElementHandler(package), package(package) {}
  ~XlsxAnchorHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  // The texts of the markers' children.
  int EndElement(XmlHandlerContext* c) override;
  // Anchors and shapes that use the 2010 drawing extensions (hidden
  // fills, compatibility ids, form controls written with an empty
  // fallback) read as the 2006 drawings they are.
  bool UnderstandsNamespace(XmlNamespace ns) const override { return ns == XmlNamespace::kDrawing2010; }

  OoxmlPackage* package;
  DmlShapeNode* node = nullptr;          // owned, the last shape element seen
  DmlShapeProps* groupProps = nullptr;  // owned, a "grpSpPr" at the anchor level
  XlsxMarker from, to;
};

class XlsxDrawingHandler : public XmlElementHandler {
 public:
  explicit XlsxDrawingHandler(OoxmlPackage* package) : XmlElementHandler(package), package(package) {}
  ~XlsxDrawingHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  bool UnderstandsNamespace(XmlNamespace ns) const override { return ns == XmlNamespace::kDrawing2010; }

  OoxmlPackage* package;
  TypedPtrList<XlsxAnchorHandler> anchors;  // owned, in document order
};

// The drawing object of one shape node (appended to the sheet's drawing
// list, or, for a group, kept by the sheet), or null.
SheetDrawingObject* XlsxBuildSheetShape(XlsxDrawingHandler* drawings, XlsSheet* sheet, DmlShapeNode* node);
// Objects for every anchor, anchored at its markers (a chart sheet's at
// columns 1-8 and rows 1-14).
void XlsxBuildSheetShapes(XlsxDrawingHandler* drawings, XlsSheet* sheet);
