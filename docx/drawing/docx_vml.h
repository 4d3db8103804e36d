#pragma once
// Legacy VML drawings inside w:pict and w:object: one record per shape
// element (v:shape, v:rect, v:roundrect, v:oval, v:line, v:polyline,
// v:group) that is also the handler of the shape's children, holding the
// attributes, the CSS style, fill, stroke, text box and picture until the
// element ends, when the frame builders turn it into a frame.
#include <cstdint>
#include <vector>

#include "docx/drawing/docx_vml_fill.h"
#include "runtime/base/geometry.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/core/oox_text.h"
#include "ooxml/xml/xml_handler.h"

class DocFrame;
class DocNodeList;
class VmlGroup;
struct DocxDrawing;

// Fixed text fields hold 19 bytes and the terminator.
constexpr uint32_t kVmlTextField = 20;
// Bounds on what a file may ask for.
constexpr int32_t kVmlMostPathSegments = 65536;
constexpr int32_t kVmlMostPoints = 65536;
constexpr int32_t kVmlMostAdjusts = 10;
constexpr int32_t kVmlMostGroupDepth = 32;

struct VmlTextBoxInfo {
  int32_t anchor = 0;  // 0 top, 1 middle, 2 bottom
  int32_t insetLeft = 141, insetTop = 73, insetRight = 141, insetBottom = 73;  // twips
  int32_t wrapLeft = 0, wrapTop = 181, wrapRight = 0, wrapBottom = 181;
};

class VmlStyle : public XmlElementHandler {
 public:
  explicit VmlStyle(DocxBodyHandler* body) : XmlElementHandler(body), body(body) {}
  ~VmlStyle() override;
  // The children of v:textbox and of its w:txbxContent.
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  VmlTextBoxInfo* TextBoxInfo();

  DocxBodyHandler* body;
  uint8_t position = 0;  // 0 static, 1 absolute, 2 relative
  int32_t marginLeft = 0, marginTop = 0, left = 0, top = 0, width = 0, height = 0;
  int32_t zIndex = 0;
  int32_t horzAlign = 0;      // 0 absolute, 1 left, 3 right, 5 center, 6 inside, 7 outside
  int32_t horzRelative = 2;   // 0 margin, 1 page, 2 text, 3 char, 5 left margin area, 6 right margin area
  int32_t vertAlign = 0;      // 0 absolute, 2 top, 4 bottom, 5 center, 6 inside, 7 outside
  int32_t vertRelative = 2;   // 0 margin, 1 page, 2 text, 4 line, 7 top margin area, 8 bottom margin area
  int32_t rotation = 0;       // degrees
  uint8_t flipV = 0, flipH = 0;
  VmlTextBoxInfo* textBoxInfo = nullptr;  // owned, made on demand
  DocNodeList* textBox = nullptr;         // owned until a frame takes it
  // The anchor paragraph's state while the text box's paragraphs are read.
  DocxParagraphState saved = {};
  uint8_t reading = 0;
};

struct VmlArrows {
  char start[30] = {};
  char end[30] = {};
};

struct VmlStroke {
  char color[10] = "black";
  char dashStyle[kVmlTextField] = "solid";
  char lineStyle[kVmlTextField] = "single";
  int32_t weight = 5;  // twips
  VmlArrows* arrows = nullptr;
  ~VmlStroke() { delete arrows; }
};

struct VmlPathSegment {
  uint8_t command;  // 0 when the segment continues the previous command
  int32_t x, y;
};

// Element kinds of the records.
enum : uint8_t {
  kVmlShapeElement = 1,
  kVmlRectElement = 2,   // v:rect and v:roundrect
  kVmlOvalElement = 3,
  kVmlLineElement = 4,
  kVmlPolylineElement = 5,
  kVmlGroupElement = 6,
};

class DocxVmlRecord : public XmlElementHandler {
 public:
  DocxVmlRecord(DocxBodyHandler* body, uint8_t element);
  ~DocxVmlRecord() override;
  // The children of a shape (fill, stroke, wrap, lock, picture, text box).
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // The attributes of the element itself.
  virtual void ReadAttributes(XmlHandlerContext* c);
  VmlStroke* Stroke();

  DocxBodyHandler* body;
  uint8_t element;
  char id[kVmlTextField] = {};
  char fillColor[kVmlTextField] = {};
  uint8_t filled = 1, stroked = 1, anchorLock = 0, inGroup = 0;
  uint8_t wrap = 0;  // 0 none, 1 around, 2 top and bottom
  VmlStyle* style = nullptr;     // owned
  VmlStroke* stroke = nullptr;   // owned
  DocxVmlFill* fill = nullptr;   // owned
  DocxVmlOFill* ofill = nullptr; // owned
  DocxVmlRecord* nextOpen = nullptr;
  VmlGroup* group = nullptr;     // the group it belongs to
  int32_t depth = 0;             // groups around it
  // Where the top-level frame stands beyond its placement (a line or
  // polyline whose box starts at its first corner).
  int32_t shiftX = 0, shiftY = 0;
};

class VmlShape : public DocxVmlRecord {
 public:
  explicit VmlShape(DocxBodyHandler* body) : DocxVmlRecord(body, kVmlShapeElement) {}
  void ReadAttributes(XmlHandlerContext* c) override;
  char type[kVmlTextField] = {};
  int32_t coordWidth = 0, coordHeight = 0;
  std::vector<VmlPathSegment> path;
  std::vector<int32_t> adjust;
  uint8_t hasImage = 0;
  OoxText imageId, imageTitle;
};

class VmlRect : public DocxVmlRecord {
 public:
  VmlRect(DocxBodyHandler* body, uint8_t element) : DocxVmlRecord(body, element) {}
  void ReadAttributes(XmlHandlerContext* c) override;
  int32_t arcSize = 0;
  uint8_t rule = 0;  // a horizontal rule (o:hr) as wide as the column when no width is given
};

class VmlLine : public DocxVmlRecord {
 public:
  explicit VmlLine(DocxBodyHandler* body) : DocxVmlRecord(body, kVmlLineElement) {}
  void ReadAttributes(XmlHandlerContext* c) override;
  int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
};

class VmlPolyline : public DocxVmlRecord {
 public:
  explicit VmlPolyline(DocxBodyHandler* body) : DocxVmlRecord(body, kVmlPolylineElement) {}
  void ReadAttributes(XmlHandlerContext* c) override;
  int StartElement(XmlHandlerContext* c) override;
  std::vector<int32_t> points;  // x and y alternating
  int32_t coordWidth = 0, coordHeight = 0;
};

class VmlGroup : public DocxVmlRecord {
 public:
  explicit VmlGroup(DocxBodyHandler* body) : DocxVmlRecord(body, kVmlGroupElement) {}
  ~VmlGroup() override;
  void ReadAttributes(XmlHandlerContext* c) override;
  // Child shapes (records in group) and the group's own wrap and lock.
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // A box of the group's coordinates in twips from the top group's corner.
  EngineRect Map(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
  EnginePoint MapPoint(int64_t x, int64_t y) const;
  char type[kVmlTextField] = {};
  int32_t coordWidth = 0, coordHeight = 0, coordX = 0, coordY = 0;
  DocFrame* frame = nullptr;  // the container, owned until filed
  double scaleX = 1, scaleY = 1, originX = 0, originY = 0;
};

// A start element below w:pict or w:object: 1.
int DocxVmlElement(DocxBodyHandler* body, XmlHandlerContext* c);
// The end of a top-level VML shape element (the body handler's end call).
void DocxVmlEnd(DocxBodyHandler* body, XmlHandlerContext* c);
// Frees the records a parse cut short left open.
void DocxVmlFreeOpen(DocxDrawing* drawing);
// A text box element (v:textbox, or a word-processing shape's wps:txbx)
// read by style: its w:txbxContent paragraphs go into style's text box list
// while the anchor paragraph waits.
void DocxVmlReadTextBox(VmlStyle* style, XmlHandlerContext* c);
// The text box's paragraphs become the frame's content, with its insets
// and anchor (an empty text box still holds one paragraph).
void DocxVmlTakeTextBox(VmlStyle* style, DocFrame* frame);

// A VML length in twips: points ("pt", also "px" as 3/4 of a point),
// inches, centimetres, millimetres and picas; a plain number stays as it
// is (group coordinates).
int32_t VmlLength(const char* text);
// What a pen weight without a unit counts in: the shape's "strokeweight"
// in points, v:stroke's "weight" in EMU as VML reads it (a "weight" of 720
// is a hairline, not half an inch).
enum class VmlUnitless : uint8_t { kPoints, kEmu };
// A pen weight in twips, held to a frame's side; -1 (the weight not given)
// for a negative value, no number or a unit VML lengths do not have.
int32_t VmlStrokeWeight(const char* text, VmlUnitless unitless);
// A VML boolean: "f", "false", "0", "off" and "no" are false.
int VmlBool(const char* text);
void VmlParseStyle(VmlStyle* style, const char* text);
// Path segments of a v:shape path.
void VmlParsePath(const char* text, std::vector<VmlPathSegment>* out);
// The shape type number of a type reference ("#_x0000_t202" gives 202), 0
// when it names none.
int32_t VmlTypeNumber(const char* type);
int32_t VmlPtToTwips(double points);
int32_t VmlMmToTwips(double millimetres);

// The frame builders (docx_vml_frames.cpp).
DocFrame* DocxBuildVmlShape(DocxBodyHandler* body, VmlShape* shape, const char* partName, int inGroup);
DocFrame* DocxBuildVmlRect(DocxBodyHandler* body, VmlRect* rect, const char* partName, int inGroup);
DocFrame* DocxBuildVmlLine(DocxBodyHandler* body, VmlLine* line, int inGroup);
DocFrame* DocxBuildVmlPolyline(DocxBodyHandler* body, VmlPolyline* polyline);
DocFrame* DocxBuildVmlPicture(DocxBodyHandler* body, const EngineRect& box, const char* partName, VmlShape* shape,
                              int inlineFlag, int32_t type);
DocFrame* DocxNewVmlGroupFrame(DocxBodyHandler* body, VmlGroup* group);
void DocxPlaceVmlFrame(DocxBodyHandler* body, DocFrame* frame, const VmlStyle* style, int offsetsGiven, int32_t x,
                       int32_t y, uint32_t wrapClass);
void DocxVmlPosition(DocxBodyHandler* body, int32_t x, int32_t y, int32_t vertRelative, int32_t horzRelative,
                     uint8_t* reference, int32_t* outX, int32_t* outY);
// A framed paragraph's frame placed by its w:framePr as a VML shape is.
struct DocxFrameProps;
void DocxPlaceFramedParagraph(DocxBodyHandler* body, DocFrame* frame, const DocxFrameProps* props);
// A framed paragraph's border on its frame: the line of its first side that
// draws one (the box has one line for all sides), and the text kept inside
// the border by each side's space and width.
void DocxApplyParaBorder(const DocxParaBorders* borders, DocFrame* frame, AutoShape* shape);
// The frame of a finished record (placed, or inline when locked); null when
// it makes none. The caller files it.
DocFrame* DocxVmlRecordFrame(DocxBodyHandler* body, DocxVmlRecord* record, const char* partName);
