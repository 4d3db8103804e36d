#pragma once
// The slide model: one slide of a presentation as both presentation readers
// fill it and the slide drawer turns it into one page-model page. Shapes use
// the Office drawing vocabulary (shape types, shape flags, fill, line,
// shadow, arrowheads, adjust values, custom geometry, WordArt, text frame).
// Every coordinate is an integer in twips in the slide's own space, origin
// at its top-left corner.
//
// Objects live on the engine heap (EngineHeapObject); containers of the model
// are OwningPtrArrays with the owns flag clear: each holder deletes its items
// through their own virtual destructors.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/base/numbers.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/containers/owning_ptr_array.h"
#include "runtime/text/engine_string.h"

struct QbTextFrame;

struct QbRgb {
  uint8_t r;
  uint8_t g;
  uint8_t b;
};

// Packed R | G << 8 | B << 16, as page records hold colours.
inline uint32_t QbPackRgb(QbRgb c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

// Fill kinds of QbFill.
enum : int32_t {
  kQbFillNone = 4095,
  kQbFillGradient = 1,
  kQbFillPattern = 2,
  kQbFillTexture = 3,
  kQbFillPicture = 4,
  kQbFillSolid = 5,
};

// Shape types the model and the drawer name.
enum : int32_t {
  kQbShapeRectangle = 1,
  kQbShapeEllipse = 3,
  kQbShapeLine = 20,
  kQbShapePictureFrame = 75,
  kQbShapeFreeform = 100,
  kQbShapeWordArtFirst = 136,
  kQbShapeWordArtLast = 175,
  kQbShapeTextBox = 202,
  kQbShapeFreeform2 = 206,
  kQbShapeBulletMark = 210,
  kQbShapeBackground = 401,
};

// One colour stop of a gradient: its place along the gradient in
// thousandths of a percent (0-100000) and its colour.
struct QbGradientStop {
  int32_t position;
  QbRgb colour;
  uint8_t alpha;
};
// The stops a gradient keeps; a file's further stops are dropped.
constexpr int32_t kQbMostGradientStops = 64;
// Gradient geometries, as DrawingML names its paths.
enum : uint8_t { kQbGradientLinear = 0, kQbGradientCircle = 1, kQbGradientRect = 2, kQbGradientShape = 3 };

struct QbGradientColours : EngineHeapObject {
  int32_t style = 1;
  int32_t variant = 2;
  QbRgb first = {0, 0, 0};
  QbRgb second = {255, 255, 255};
  // Every stop and the geometry of a DrawingML gradient (the binary reader
  // gives none: its two colours and the style and variant say it all).
  int32_t stopCount = 0;
  QbGradientStop stops[kQbMostGradientStops] = {};
  uint8_t geometry = kQbGradientLinear;
  uint8_t scaled = 0;      // the angle is taken in the box's own proportions
  int32_t angle = 0;       // linear: 60000ths of a degree, clockwise from the right
  int32_t focus[4] = {};   // paths: insets of the focus from the box, thousandths of a percent
};

struct QbPatternRecord : EngineHeapObject {
  int32_t patternIndex = 4095;  // 4095: none
  QbRgb fore = {0, 0, 0};
  QbRgb back = {255, 255, 255};
};

// The detail of a gradient, pattern, texture or picture fill.
struct QbFillDetail : EngineHeapObject {
  QbFillDetail() = default;
  QbFillDetail(const QbFillDetail&) = delete;
  QbFillDetail& operator=(const QbFillDetail&) = delete;
  // Frees the gradient colours, the cached bitmaps, the pattern record and
  // the picture bytes still owned.
  ~QbFillDetail();

  QbGradientColours* gradient = nullptr;
  void* bitmaps[2] = {nullptr, nullptr};  // cached decoded bitmaps (heap blocks)
  int32_t pictureParam = 0;
  QbPatternRecord* pattern = nullptr;
  int32_t detailKind = 0;     // 1 gradient, 2 pattern, 3 texture, 4 picture
  int32_t pictureType = -1;   // -1 none; blip signature or canvas image type
  int32_t reserved1 = 0;
  int32_t pictureLength = 0;
  int32_t afterLength = -1;   // copied into the picture property after the length
  uint8_t* pictureData = nullptr;  // owned until handed to a page
  int32_t pageImageIndex = -1;     // index in the page's image list once stored
  uint8_t flags[2] = {0, 1};
  const void* imagePage = nullptr; // the page whose image list holds the bytes
};

struct QbFill : EngineHeapObject {
  QbFill() = default;
  QbFill(const QbFill&) = delete;
  QbFill& operator=(const QbFill&) = delete;
  virtual ~QbFill();  // frees the detail

  int32_t kind = kQbFillNone;
  QbRgb backColor = {255, 255, 255};
  QbRgb foreColor = {0, 255, 0};
  uint8_t opacity = 255;
  QbFillDetail* detail = nullptr;
  int32_t gradientStyle = 1;
  int32_t gradientVariant = 2;
};

// Replaces the fill's detail, freeing the old one with all it holds.
void QbFillSetDetail(QbFill* fill, QbFillDetail* detail);

struct QbLinePattern : EngineHeapObject {
  int32_t patternIndex = 4095;
  QbRgb fore = {0, 0, 0};
  QbRgb back = {255, 255, 255};
};

// The line of a shape (embedded in QbShape).
struct QbLineStyle {
  int32_t capStyle = 0;       // 0 round, 1 square, 2 flat
  int32_t lineFillKind = 0;   // 0 solid, 1 pattern, 2 texture, 3 picture
  QbRgb color = {0, 0, 0};
  QbRgb backColor = {255, 255, 255};
  QbLinePattern* linePattern = nullptr;  // freed with the shape
  int32_t compoundStyle = 4095;  // 1 simple .. 5 triple once set
  int32_t dashKind = 0;          // 1..8 once set
  int32_t reserved1 = 0;
  double widthPoints = 0.75;
  int32_t miterLimit = 0;
  int32_t joinStyle = 4095;      // 1 bevel, 2 miter, 3 round once set
  uint8_t reserved2 = 0;
  uint8_t compoundSet = 0;
  uint8_t dashSet = 0;
  int32_t dashClass = 0;
};

struct QbShadow : EngineHeapObject {
  int32_t shadowType = 0;     // 0..5
  int32_t shadowKind = 4095;  // 1..21 once derived
  QbRgb color = {0, 0, 0};
  QbRgb highlight = {190, 190, 190};
  int32_t reserved1 = 0;
  int32_t offsets[4] = {0, 0, 0, 0};  // x, y, second x, second y
  int32_t scales[4] = {0, 0, 0, 0};   // x to x, y to x, x to y, y to y
  int32_t perspective[2] = {0, 0};    // x, y
  int32_t weight = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  uint8_t opacity = 255;
};

struct QbLineEnds : EngineHeapObject {
  int32_t startStyle = 1;  // 1: no arrowhead
  int32_t startSize = 5;   // medium width and length
  int32_t endStyle = 1;
  int32_t endSize = 5;
};

struct QbPicture : EngineHeapObject {
  QbPicture() = default;
  QbPicture(const QbPicture&) = delete;
  QbPicture& operator=(const QbPicture&) = delete;
  ~QbPicture();  // frees the picture bytes still owned and the cached bitmap

  double crop[4] = {0, 0, 0, 0};
  int32_t pictureMode = 1;  // 1 normal .. 4 washout
  int32_t reserved1 = 0;
  double brightness = 0;
  double contrast = 0;
  void* bitmap = nullptr;   // cached decoded bitmap (heap block)
  int32_t pictureParam = -1;
  int32_t pictureType = -1;
  int32_t reserved2 = 0;
  int32_t pictureLength = 0;
  int32_t afterLength = -1;
  uint8_t* imageData = nullptr;  // encoded bytes, handed to the page when drawn
};

struct QbWordArtFont {
  EngineString name;
  int32_t size = 36;  // points
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strike = 0;
  uint8_t extra[4] = {0, 0, 0, 0};
  int32_t reserved1 = 0;
  uint8_t reserved2 = 0;
  QbRgb color = {0, 0, 0};
};

class QbShape : public EngineHeapObject {
 public:
  QbShape();
  QbShape(const QbShape&) = delete;
  QbShape& operator=(const QbShape&) = delete;
  virtual ~QbShape();
  virtual void Reserved() {}
  // Reflects leaf shapes of a flipped group; shapes have nothing to do.
  virtual void ApplyGroupFlips() {}
  virtual void AfterGroupLoad() {}
  // Releases the name and answers whether this shape is of that class.
  virtual bool IsKindOf(EngineString* name);
  // Places the children of a group into its box; shapes have none.
  virtual void MapChildren() {}

  // Keeps centerX and centerY equal to the box's middle (held at the int32
  // range for a box at the far edge).
  void Recenter() {
    centerX = SaturatingAdd(x, width / 2);
    centerY = SaturatingAdd(y, height / 2);
  }

  QbFill* fill = nullptr;
  QbLineEnds* lineEnds = nullptr;
  QbPicture* picture = nullptr;
  QbTextFrame* textFrame = nullptr;
  QbShadow* shadow = nullptr;
  ByteBuffer vertices;  // 8-byte points (two int32) of a custom geometry
  DynArray segments;    // 32-bit segment codes that go with the vertices
  int32_t vertexCount = 0;  // 0: the buffer length / 8
  int32_t shapeType = 0;
  uint8_t isGroup = 0;
  uint8_t isChild = 0;
  uint8_t isPatriarch = 0;
  uint8_t isDeleted = 0;
  uint8_t isOleShape = 0;
  uint8_t hasMaster = 0;
  uint8_t flipH = 0;
  uint8_t flipV = 0;
  uint8_t isConnector = 0;
  uint8_t hasAnchor = 0;
  uint8_t isBackground = 0;
  uint8_t hasShapeType = 0;
  QbLineStyle line;
  int32_t shapeId = 0;
  int32_t width = 1440;
  int32_t height = 1440;
  int32_t rotation = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t centerX = 720;
  int32_t centerY = 720;
  int32_t adjust[10] = {};
  uint8_t adjustSet[10] = {};
  uint8_t textStarted = 0;
  uint8_t shadowCreated = 0;
  uint8_t fillCreated = 0;
  uint8_t lineEndsCreated = 0;
  uint8_t visible = 1;
  uint8_t gradientPending = 0;
  uint8_t useSlideBackground = 0;
  OwningPtrArray lines;     // laid-out line objects to draw
  OwningPtrArray allLines;  // every line object of the layout (freed after drawing)
  EngineString wordArtText;
  QbWordArtFont wordArtFont;
  int32_t wordArtAlign = 1;
  int32_t fieldKind = 0;    // 0 none, 1 date, 2 footer, 3 slide number
  uint8_t fromDrawingML = 0;
  int32_t verticalTextMode = 0;
};

// A shape with children, placed into its box by MapChildren. The children
// array holds pointers (not owned): leaf shapes belong to the slide's list,
// nested groups to the group that holds them.
class QbGroup : public QbShape {
 public:
  explicit QbGroup(uint8_t absolute = 0);
  // Deletes every nested group below (not the leaf shapes), without
  // recursing however deep the groups nest.
  ~QbGroup() override;
  void ApplyGroupFlips() override;
  bool IsKindOf(EngineString* name) override;
  void MapChildren() override;

  int32_t ChildCount() const { return children.Size() / int32_t(sizeof(QbShape*)); }
  QbShape* Child(int32_t i) const { return children.Item<QbShape*>(i); }
  // Appends a child; false when the array could not grow or the child is
  // the group itself.
  bool AddChild(QbShape* child);
  // Depth first: nested groups are descended into, other children appended.
  void CollectLeaves(OwningPtrArray* list);

  DynArray children;
  uint8_t absolute = 0;
  int32_t nestedRotation = 0;
  int32_t visitMark = 0;  // traversal stamp: a group met twice is walked once
};

// True when the shape is a QbGroup (asked the way every kind test asks).
bool QbIsGroup(QbShape* shape);

class QbSlide : public EngineHeapObject {
 public:
  QbSlide();
  QbSlide(const QbSlide&) = delete;
  QbSlide& operator=(const QbSlide&) = delete;
  virtual ~QbSlide();
  // Type 0 clears currentShape and makes nothing; otherwise a new shape of
  // the type appended to list and made current.
  virtual void NewShape(OwningPtrArray* list, int32_t type);

  void SetBackground(QbFill* fill);
  void ClearShapes();
  int32_t ShapeCount() const { return shapes.Size(); }
  QbShape* ShapeAt(int32_t i) const { return static_cast<QbShape*>(shapes.Get(i)); }
  // Appends a shape made elsewhere (a group); false when the list could not grow.
  bool AddShape(QbShape* shape);

  OwningPtrArray shapes;  // drawing order, first drawn first
  int32_t number = 1;
  QbFill* background = nullptr;
  int32_t width = 14400;
  int32_t height = 10800;
  QbShape* currentShape = nullptr;
  uint16_t layoutFlags = 7;
  int32_t masterId = 0;  // the master's id (a master: its own slide id)
  uint8_t isMaster = 0;
  uint8_t showDate = 0;
  uint8_t showFooter = 0;
  uint8_t showSlideNumber = 0;
};

// Rotates (x, y) about (cx, cy) by degrees (clockwise on the page, y down),
// in doubles, truncated.
void QbRotatePoint(int32_t cx, int32_t cy, int32_t degrees, int32_t* x, int32_t* y);
