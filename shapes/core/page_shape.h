#pragma once
// The page shape: the drawable object behind one 'e' record. The factory
// (shape_factory.cpp) makes one per record, copies the record's box into it,
// applies every property record, sets the from-XML flag and has the class
// build its outline; the record then owns it, and every later draw of the
// page reuses it at whatever zoom.
//
// Geometry lives in point lists (CountedArray of EnginePoint): the builder
// writes its preset's outline in a geometry space of extentW x extentH, and
// MapOutline / AddSubpath / Rotate / Flip place it on the page in twips.
// Values from the file are stored unclamped; the geometry and the painters
// guard their own arithmetic (saturating conversions, capped sizes).
#include <cstdint>

#include "pagemodel/records/page_shape_object.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/containers/owning_ptr_array.h"

class Canvas;
struct DibImage;
struct ShapeGradientPlan;
struct BitmapHolder;
class PageModelPage;
struct PageView;

// Shape type numbers the core itself tells apart.
enum : int32_t {
  kShapeRectangle = 1,
  kShapeEllipse = 3,
  kShapeCube = 16,
  kShapeArc = 19,
  kShapeLine = 20,
  kShapeCan = 22,
  kShapeDonut = 23,
  kShapeNoSymbol = 57,
  kShapePictureFrame = 75,
  kShapeVertexList = 100,
  kShapeWordArtFirst = 136,
  kShapeWordArtLast = 175,
  kShapeTextBox = 202,
  kShapeFreeform = 206,
  kShapeBulletMark = 210,
  kShapePictureObject = 211,
  kShapeMathDivide = 310,
  kShapeFrame = 319,
  kShapeRotatedRectangle = 400,
  kShapeSlideBackground = 401,
};

// Fill kinds (fillKind).
enum : int16_t {
  kShapeFillNone = 0,
  kShapeFillSolid = 1,
  kShapeFillPattern = 2,
  kShapeFillTexture = 3,
  kShapeFillPicture = 4,
  kShapeFillGradient = 5,
};

// Sub-path kinds: 0-4 faces (plain, lighter, lighter still, darker, darker
// still), 5 a hole and 6 a separate part of the fill area.
enum : int32_t {
  kFacePlain = 0,
  kFaceLighter = 1,
  kFaceLighterStill = 2,
  kFaceDarker = 3,
  kFaceDarkerStill = 4,
  kSubpathHole = 5,
  kSubpathPart = 6,
};

// The status word's value for a failure that does not stop the document.
constexpr int32_t kShapeFailedStatus = 16;

inline bool IsWordArtType(int32_t t) { return t >= kShapeWordArtFirst && t <= kShapeWordArtLast; }

// A picture block: the fill picture of every shape and the frame picture of
// the picture-frame class.
struct ShapePicture {
  int32_t pictureWord = 0;
  int16_t imageIndex = -1;  // into the page's image list
  int16_t imageType = 0;    // 0: found from the data
  int32_t pictureWord2 = 0;
  int32_t transparentColor = -1;
  int32_t pictureParams[4] = {0, 0, 0, 0};
  int16_t effects[4] = {0, 0, 0, 0};
  int32_t pictureWord3 = 0;
  int8_t pictureBytes[4] = {0, 0, 0, 0};  // colour mode, a byte, tiling flag, second colour mode
  int8_t pictureFlag = 0;
};

// Point lists of the shapes. Construction is two-step as everywhere in the
// engine: Init makes the list usable, Destroy releases it.
using PointList = CountedArray;

inline int32_t PointCount(const DynArray* list) { return list->Size() / int32_t(sizeof(EnginePoint)); }
inline EnginePoint* PointAt(const DynArray* list, int32_t i) {
  return reinterpret_cast<EnginePoint*>(list->At(i * int32_t(sizeof(EnginePoint))));
}
// Sizes the list to n points (new points zero); false when memory ran out.
bool PointListResize(DynArray* list, int32_t n);
// Replaces the list's points with the source's.
bool PointListCopy(DynArray* list, const DynArray* source);
// Inserts a point at the index (the point count appends).
void PointListInsert(DynArray* list, int32_t index, const EnginePoint* p);
// The four control points of one S-shaped wave across the rectangle,
// flattened; a new heap list owned by the caller (PointListFree).
PointList* BuildWaveCurve(const EngineRect* r);
PointList* PointListNew();
void PointListFree(PointList* list);

// The sub-paths of a shape: heap-made point lists, each deleted once, by
// this array.
class SubpathArray : public OwningPtrArray {
 public:
  void DeleteItem(void* item) override;
  void Dispose(int32_t flags) override;
};

class PageShape : public PageShapeObject {
 public:
  PageShape();
  ~PageShape() override;
  PageShape(const PageShape&) = delete;
  PageShape& operator=(const PageShape&) = delete;

  // ---- the class's operations ----
  // Computes the outline in the geometry space and places it on the page.
  virtual void BuildOutline() = 0;
  void SetProperty(const PropertyRecord* prop) override;
  void Bounds(EngineRect* out) override;
  int32_t HasShadow() override;
  void ShadowOffset(int32_t* dx, int32_t* dy) const override {
    *dx = shadowOffsetX;
    *dy = shadowOffsetY;
  }
  void Draw(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t x, int32_t y,
            int32_t shadow) override;
  // The frame picture of the picture-frame class; null for every other class.
  virtual ShapePicture* FramePicture() { return nullptr; }

  // ---- queries ----
  bool StrokesExtraOutlines() const;
  bool PaintsSubpaths() const;
  bool HasShadedFaces() const;

  // ---- geometry core ----
  double AdjustValue(int32_t n, bool fraction, double scale) const;
  double AdjustOrQuarter();
  double AdjustOrSixth();
  double AdjustOrHalf();
  void CalloutLeader(double* o1, double* o2, double* o3, double* o4, double* o5 = nullptr, double* o6 = nullptr,
                     double* o7 = nullptr, double* o8 = nullptr);
  static void RotatePoint(const EnginePoint* centre, EnginePoint* p, int32_t degrees);
  static void RotatePoints(const EnginePoint* centre, DynArray* list, int32_t degrees);
  void MapOutline(const DynArray* outline);
  void MapExtraOutlines(const DynArray* a, const DynArray* b = nullptr, const DynArray* c = nullptr,
                        const DynArray* d = nullptr);
  void AddSubpath(const DynArray* list, int32_t kind);
  void Rotate();
  void Flip(int32_t horizontal);
  // MapOutline, Rotate, Flip(1), Flip(0): the tail of every builder.
  void OutlineTail(const DynArray* outline);
  // The box as a four-point outline (builders without geometry of their own).
  void BoxOutline();

  // ---- painters (shape_fills.cpp, shape_outline.cpp, shape_gradient.cpp,
  // shape_picture.cpp) ----
  void ToScreenPoints(const PageView* view, const DynArray* source, DynArray* dest, int32_t dx, int32_t dy) const;
  void PaintSolid(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y, bool shadow);
  void FillMainOutline(PageView* view, Canvas* canvas, const DynArray* screen);
  // painted (optional) tells whether any pixel of the bitmap was written.
  bool PaintFillBitmap(PageView* view, PageModelPage* page, Canvas* work, BitmapHolder* bitmap, bool shadow,
                       bool* painted = nullptr);
  bool PaintRectFill(PageView* view, PageModelPage* page, Canvas* canvas, const EngineRect* rect);
  void CopyFillThroughOutline(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y,
                              BitmapHolder* bitmap, bool shadow);
  void DrawSubpaths(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y, bool shadow,
                    bool fill);
  uint32_t FaceColor(int32_t kind) const;
  static uint32_t LightenColor(uint32_t colour, int32_t percent);
  static uint32_t DarkenColor(uint32_t colour, int32_t percent);
  void PaintWordArt(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y, bool shadow);
  void DrawWordArtText(PageView* view, Canvas* canvas, const DynArray* points);
  void PaintWordArtFill(PageView* view, BitmapHolder* fill, int32_t width, int32_t height, const EngineRect* bounds,
                        int32_t x, int32_t y, bool shadow);

  void PaintOutline(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y, bool shadow);
  void StrokeMainOutline(PageView* view, Canvas* canvas, const DynArray* screen);
  void DrawExtraOutlines(PageView* view, Canvas* canvas, int32_t x, int32_t y);
  void DrawArrowhead(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y, bool atStart,
                     bool shadow);
  EnginePoint ArrowDirection(const PageView* view, const DynArray* screen, bool atStart) const;
  static void ArrowheadSize(const PageView* view, int32_t style, int32_t sizeClass, int32_t lineWidthPx,
                            int32_t* length, int32_t* halfWidth);
  static int32_t ArrowheadPolygon(int32_t style, const EnginePoint* direction, const EnginePoint* tip,
                                  int32_t length, int32_t halfWidth, EnginePoint* out);
  void FillArrowhead(PageView* view, Canvas* canvas, int32_t style, const EnginePoint* head, int32_t n,
                     bool shadow);

  void PaintGradient(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The gradient of the stops of property 23 (shape_gradient_stops.cpp).
  void PaintStopGradient(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void GradientBands(Canvas* canvas, bool horizontal, uint32_t a, uint32_t b, const EngineRect* r);
  void GradientDiagonal(Canvas* canvas, bool fromLeft, uint32_t a, uint32_t b, const EngineRect* r, bool mirrored);
  void GradientFromCorner(Canvas* canvas, const EngineRect* r, uint32_t edge, uint32_t corner);
  void GradientFromCentre(Canvas* canvas, const EngineRect* r, uint32_t centre, uint32_t edge);

  // True when a picture was drawn.
  bool DrawPicture(PageView* view, PageModelPage* page, Canvas* canvas, const EngineRect* rect, bool tiled,
                   bool fromFill);
  DibImage* LoadPicture(PageView* view, PageModelPage* page, Canvas* canvas, const EngineRect* rect, bool fromFill,
                        bool* owned, int32_t* transparent, bool* missing);

  // ---- fields (type is the base's) ----
  int8_t flipH = 0;
  int8_t flipV = 0;
  int16_t rotation = 0;
  int32_t left = 0, top = 0;
  int32_t centerX = 0, centerY = 0;
  int32_t width = 0, height = 0;
  int32_t extentW = 1440, extentH = 1440;
  EngineRect box = {0, 0, 0, 0};
  int32_t adjust[10] = {};
  int8_t adjustSet[10] = {};
  int16_t fillKind = kShapeFillNone;
  int32_t fillColor = -1;
  int32_t backColor = -1;
  int32_t fillPattern = -1;
  int8_t gradientStyle = 0, gradientVariant = 0;
  ShapeGradientPlan* gradientPlan = nullptr;  // owned; from property 23, drawn instead of the two colours
  uint8_t fillOpacity = 255;
  int32_t fillMode = 0;
  ShapePicture fillPicture;
  int8_t shadowKind = 0;
  int8_t shadowType = 0;
  int32_t shadowColor = 0;
  int32_t shadowColor2 = 48631;
  int32_t shadowOffsetX = 0, shadowOffsetY = 0;
  int32_t shadowParams[10] = {};
  int16_t shadowWord = 0;
  uint8_t shadowOpacity = 255;
  int8_t lineStyle = 0;
  int8_t lineDash = 0;
  int16_t lineSchemeColor = -1;
  int32_t lineColor = -1;
  int32_t lineBackColor = -1;
  uint16_t lineWidth = 0;
  int8_t startArrowStyle = 0, startArrowSize = 0;
  int8_t endArrowStyle = 0, endArrowSize = 0;
  DynArray text;  // UTF-16 units
  uint16_t textAlign = 0;
  uint16_t fontName[32] = {};
  int16_t fontSize = 0;
  int8_t textStyle[4] = {0, 0, 0, 0};  // italic, bold, underline, strike-out
  int32_t textColor = -1;
  int8_t textByte = 0;
  int8_t fromXml = 0;
  PointList vertices;
  SubpathArray subpaths;
  PointList extraOutlines[4];
  DynArray subpathKinds;  // int32 per sub-path

 protected:
  // Picture fields from a property-5 record.
  static void TakePicture(ShapePicture* into, const PropertyRecord* prop, bool withFlag);
};

// Pixels of a page length at the view's zoom (horizontal resolution for
// both directions).
int32_t ShapeScaled(const PageView* view, int64_t twips);
// A double made a coordinate: truncated toward zero, saturating, NaN 0.
int32_t ShapeCoord(double v);
int32_t ShapeClamp(int64_t v);
