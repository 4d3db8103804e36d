#pragma once
// XlsPen and XlsBrush: the outline and the interior of spreadsheet drawing
// objects and chart parts, small value records with an automatic flag, the
// set-if-changed operations of the readers, and the painters that turn them
// into canvas pens and brushes: solid fills, the canvas's patterns, the
// gradient styles drawn as colour bands, and the shaded variants of a fill.
// Colours are packed with red in the low byte when painted; readers keep
// palette indexes in them while they build objects.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/line_ends.h"

class Canvas;

// The pen style that draws no line.
constexpr int16_t kXlsPenNone = 255;
// 1440 twips per inch over 96 dots per inch: one pixel.
constexpr int32_t kXlsPenAutomaticWidth = 15;

// Brush kinds.
enum : int32_t {
  kXlsBrushNone = 0,
  kXlsBrushSolid = 1,
  kXlsBrushFirstPattern = 2,
  kXlsBrushLastPattern = 60,
  kXlsBrushFirstGradient = 62,
  kXlsBrushLastGradient = 75,
};

// Stroke kinds and fill modes of a path item.
enum : uint8_t {
  kXlsStrokeLightGrey = 11,
  kXlsStrokeNone = 12,
  kXlsFillOwn = 0,
  kXlsFillOwnToo = 1,
  kXlsFillNothing = 2,
  kXlsFillLighter = 3,
  kXlsFillLightest = 4,
  kXlsFillDarker = 5,
  kXlsFillDarkest = 6,
  kXlsFillWhole = 7,
};

// One path of a drawing object as the painters see it.
struct SheetPathItem {
  uint8_t strokeKind = 0;
  uint8_t fillMode = 0;
};

// What the painters need of a drawing object: its path items, the path
// painter and the arrowhead painter of the drawing layer.
class SheetPathObject {
 public:
  virtual ~SheetPathObject() = default;
  virtual int32_t PathItemCount() const = 0;
  virtual const SheetPathItem* PathItemAt(int32_t i) const = 0;
  // Draws one item scaled into the rectangle with the canvas's pen and brush.
  virtual void DrawPath(Canvas* canvas, const SheetPathItem* item, int32_t left, int32_t top, int32_t right,
                        int32_t bottom) = 0;
  // Draws the arrowheads with a solid pen and brush of the 0x00BBGGRR colour.
  virtual int32_t DrawLineEnds(const LineEnds* ends, Canvas* canvas, int32_t widthPx, int32_t left, int32_t top,
                               int32_t right, int32_t bottom, uint32_t colour) = 0;
};

class XlsPen {
 public:
  XlsPen() = default;
  XlsPen(const XlsPen&) = delete;
  XlsPen& operator=(const XlsPen&) = delete;
  ~XlsPen() { ReleaseLineEnds(); }

  // Stores all four when any differs; 1 when something changed.
  int32_t Set(int16_t newStyle, int32_t newColour, int32_t newWidth, uint8_t newAutomatic);
  void SetDefault(uint8_t flag);
  void SetStyle(int16_t newStyle);
  void SetColour(int32_t newColour);
  void SetWidth(int32_t twips);
  void Copy(const XlsPen& other);
  void ReleaseLineEnds();

  // Strokes every path item of the object (nothing for style 255).
  void StrokeItems(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   SheetPathObject* object);
  // 0 without line ends; else the arrowhead painter's result.
  int32_t DrawLineEnds(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       SheetPathObject* object);

  int32_t colour = 0;
  int16_t style = 1;
  int32_t width = kXlsPenAutomaticWidth;
  uint8_t automatic = 1;
  LineEnds* lineEnds = nullptr;  // owned
};

class XlsBrush {
 public:
  int32_t Set(int32_t newKind, int32_t newFore, int32_t newBack, uint8_t newAutomatic);
  void SetDefault(uint8_t flag);
  void SetKind(int32_t newKind);
  void SetForeColour(int32_t c);
  void SetBackColour(int32_t c);
  // Exchanges the colours of a pattern brush (kinds 2 to 60).
  void SwapPatternColours();
  void Copy(const XlsBrush& other);

  // Fills the rectangle by kind and fill mode (0/1 the brush's own fill,
  // 3-6 shaded solid fills).
  void FillRect(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, SheetPathObject* object,
                int32_t fillMode);
  // Fills a drawing object item by item.
  void FillItems(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, SheetPathObject* object);

  int32_t foreColour = 1;
  int32_t backColour = 0;
  int32_t kind = kXlsBrushSolid;
  uint8_t automatic = 1;
  int32_t gradientStyle = 0;
  int32_t gradientVariant = 0;
};

// Strokes the outline of a drawing object.
void XlsPaintDrawingItem(XlsPen* pen, Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         SheetPathObject* object);
// Keeps 0 to 4 and 255; every other value becomes 0.
int32_t XlsLineStyleNormalize(int32_t value);

// Colour arithmetic on packed colours (red in the low byte).
void XlsRgbToHsv(uint32_t colour, int32_t* hue, int32_t* saturation, int32_t* value);
uint32_t XlsHsvToRgb(int32_t hue, int32_t saturation, int32_t value);
uint32_t XlsColourScaleBrightness(uint32_t colour, int32_t percent);
uint32_t XlsColourDarken(uint32_t colour, int32_t percent);
