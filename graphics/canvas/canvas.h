#pragma once
// The software drawing device: pens, brushes, alpha, raster operation, clip
// rectangle and clip masks over one 16-bit 5-6-5 target bitmap.
//
// The virtual operations keep one fixed slot order, which later drawing code
// relies on. Coordinates are pixels of the target; canvas rectangles exclude
// their right and bottom edges (FillDibRect alone includes them).
//
// Lifetime: the constructor allocates the default pen and brush from the
// engine heap; Dispose (the deleting destructor) or the C++ destructor
// releases them. Releasing twice is harmless, so a canvas on the stack may be
// disposed explicitly as well.
#include <cstdint>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/clip_mask.h"
#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/base/geometry.h"

class PtrArray;
struct TextRunBoxes;
class ByteBuffer;
struct EngineString;

// Raster operation code that XORs; every other code copies.
constexpr int32_t kRasterXor = 7;
constexpr int32_t kRasterCopy = 13;

// Clip-mask flags of the canvas.
enum : uint8_t {
  kClipMaskUse = 1,     // blits and span fills consult the mask
  kClipMaskOwned = 2,   // the canvas frees the record
  kClipMaskRecord = 4,  // drawing marks the top layer instead of painting
};

// Fill modes of polygons, paths and clips: alternate is the even-odd rule
// (a ring has a hole), winding the non-zero rule. Metafile records and the
// even-odd flag of page paths set them.
enum : uint8_t {
  kFillAlternate = 0,
  kFillWinding = 1,
};

class CanvasBase {
 public:
  CanvasBase();
  CanvasBase(const CanvasBase&) = delete;
  CanvasBase& operator=(const CanvasBase&) = delete;

  // ---- virtual operations, in slot order ----
  // Deleting destructor: frees the object when bit 0 of flags is set.
  virtual void Dispose(int32_t flags);
  virtual int SelectDib(BitmapHolder* holder) = 0;
  virtual int32_t SetRasterOp(int32_t code);
  virtual PenRecord* SelectPen(PenRecord* pen) = 0;
  virtual PenRecord* SelectPenAlt(PenRecord* pen) = 0;  // the same operation
  virtual ColorValue* SelectBrush(ColorValue* brush) = 0;
  virtual int ClipPixel(int32_t x, int32_t y);  // forwards to ClipMaskPixel
  virtual int ClipMaskPixel(int32_t x, int32_t y) = 0;
  virtual void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void SetClipRectFrom(const EngineRect* rect);
  virtual int BeginMaskRecording(int clear) = 0;
  virtual void EndMaskRecording() = 0;
  virtual void FreeClipMask() = 0;
  virtual int FillThroughMask() = 0;
  virtual int FrameThroughMask() = 0;
  virtual int UseClipMask() = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void FillRectRgb(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t r,
                           uint8_t g, uint8_t b) = 0;
  virtual void FillRectPacked(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              uint32_t packed) = 0;
  virtual void RoundRectOutline(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                int32_t cornerWidth, int32_t cornerHeight) = 0;
  virtual void RoundRectFill(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int32_t cornerWidth, int32_t cornerHeight) = 0;
  virtual void NoOperation() = 0;
  virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void EllipseOutline(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void FillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int Polyline(const EnginePoint* points, int32_t count) = 0;
  virtual int PolylineAlt(const EnginePoint* points, int32_t count) = 0;
  virtual int PolylineTo(const EnginePoint* points, int32_t count) = 0;
  virtual int Polygon(const EnginePoint* points, int32_t count) = 0;
  virtual int PolygonFill(const EnginePoint* points, int32_t count) = 0;
  virtual int PolygonOutline(const EnginePoint* points, int32_t count) = 0;
  virtual int PolyPolygon(const EnginePoint* points, const uint16_t* counts, int32_t polygons) = 0;
  virtual int PolyPolygonFill(const EnginePoint* points, const uint16_t* counts,
                              int32_t polygons) = 0;
  virtual int PolyPolygonOutline(const EnginePoint* points, const uint16_t* counts,
                                 int32_t polygons) = 0;
  virtual int BezierFigure(const EnginePoint* points, int32_t count) = 0;
  virtual int PolyBezierFill(const EnginePoint* points, int32_t count) = 0;
  virtual int PolyBezierOutline(const EnginePoint* points, int32_t count) = 0;
  virtual int BezierTo(const EnginePoint* points, int32_t count) = 0;
  virtual void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                   int32_t end) = 0;
  virtual void ChordFill(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t start, int32_t end) = 0;
  virtual void ArcAlt(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                      int32_t end) = 0;
  virtual void ArcTo(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                     int32_t end) = 0;
  virtual void PieOutline(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t start, int32_t end) = 0;
  virtual void PieFill(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                       int32_t end) = 0;
  virtual void PieOutlineAlt(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int32_t start, int32_t end) = 0;
  // Bitmap copies and pictures.
  virtual int BlitDib(int32_t dx, int32_t dy, const DibImage* source, int32_t sx, int32_t sy,
                      int32_t width, int32_t height, int32_t transparent, uint32_t rasterCode) = 0;
  virtual int DrawImage(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const DibImage* source,
                        int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t transparent,
                        uint32_t rasterCode) = 0;
  virtual void TileDib(const DibImage* source, const EngineRect* rect, int32_t percent) = 0;
  virtual int DrawDibMasked(const DibImage* source, int32_t x, int32_t y, int32_t width,
                            int32_t height, const DibImage* mask) = 0;

  // ---- clip rectangle ----
  void GetClipRect(EngineRect* out) const;
  // 1 without a clip rectangle (right or bottom 0), else left <= x < right
  // and top <= y < bottom.
  int IsInsideClipRect(int32_t x, int32_t y) const;
  bool HasClipRect() const { return clipRight != 0 && clipBottom != 0; }

  // ---- state (callers write alpha and fillMode directly) ----
  ColorValue* brush = nullptr;
  ColorValue* defaultBrush = nullptr;
  PenRecord* pen = nullptr;
  PenRecord* defaultPen = nullptr;
  DibImage* target = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  double curX = 0;
  double curY = 0;
  uint8_t alpha = 255;
  int32_t rasterOp = kRasterCopy;
  uint8_t fillMode = kFillAlternate;
  // Text state, written only by the text operations.
  uint16_t textScale = 1000;
  int32_t fontSize = 0;
  uint8_t italic = 0;
  uint8_t bold = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint16_t textAngle = 0;
  uint32_t textColor = 0;
  // Clip rectangle, right and bottom exclusive; all zero means none.
  int32_t clipLeft = 0;
  int32_t clipTop = 0;
  int32_t clipRight = 0;
  int32_t clipBottom = 0;

 protected:
  ~CanvasBase() = default;
};

class Canvas : public CanvasBase {
 public:
  Canvas();
  ~Canvas();

  void Dispose(int32_t flags) override;
  int SelectDib(BitmapHolder* holder) override;
  PenRecord* SelectPen(PenRecord* pen) override;
  PenRecord* SelectPenAlt(PenRecord* pen) override { return SelectPen(pen); }
  ColorValue* SelectBrush(ColorValue* brush) override;
  int ClipMaskPixel(int32_t x, int32_t y) override;
  int BeginMaskRecording(int clear) override;
  void EndMaskRecording() override;
  void FreeClipMask() override;
  int FillThroughMask() override;
  int FrameThroughMask() override;
  int UseClipMask() override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FillRectRgb(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t r, uint8_t g,
                   uint8_t b) override;
  void FillRectPacked(int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint32_t packed) override;
  void RoundRectOutline(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t cornerWidth, int32_t cornerHeight) override;
  void RoundRectFill(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                     int32_t cornerHeight) override;
  void NoOperation() override {}
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void EllipseOutline(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int Polyline(const EnginePoint* points, int32_t count) override;
  int PolylineAlt(const EnginePoint* points, int32_t count) override { return Polyline(points, count); }
  int PolylineTo(const EnginePoint* points, int32_t count) override;
  int Polygon(const EnginePoint* points, int32_t count) override;
  int PolygonFill(const EnginePoint* points, int32_t count) override;
  int PolygonOutline(const EnginePoint* points, int32_t count) override;
  int PolyPolygon(const EnginePoint* points, const uint16_t* counts, int32_t polygons) override;
  int PolyPolygonFill(const EnginePoint* points, const uint16_t* counts, int32_t polygons) override;
  int PolyPolygonOutline(const EnginePoint* points, const uint16_t* counts,
                         int32_t polygons) override;
  int BezierFigure(const EnginePoint* points, int32_t count) override;
  int PolyBezierFill(const EnginePoint* points, int32_t count) override;
  int PolyBezierOutline(const EnginePoint* points, int32_t count) override;
  int BezierTo(const EnginePoint* points, int32_t count) override;
  void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
           int32_t end) override;
  void ChordFill(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                 int32_t end) override;
  void ArcAlt(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
              int32_t end) override {
    Arc(left, top, right, bottom, start, end);
  }
  void ArcTo(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
             int32_t end) override;
  void PieOutline(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                  int32_t end) override;
  void PieFill(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
               int32_t end) override;
  void PieOutlineAlt(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                     int32_t end) override {
    PieOutline(left, top, right, bottom, start, end);
  }
  // Bitmap copies and pictures (canvas_pictures.cpp and its neighbours).
  // Copies the source rectangle to (dx, dy), clipped to the target, the clip
  // rectangle and the source; a negative width or height mirrors. The
  // transparent colour (ColourKey) is skipped; the clip mask applies when
  // its use flag is set; alpha blends. 0 without a 16-bit target or when the
  // clip leaves nothing, else 1. The raster code does not change the copy.
  int BlitDib(int32_t dx, int32_t dy, const DibImage* source, int32_t sx, int32_t sy,
              int32_t width, int32_t height, int32_t transparent, uint32_t rasterCode) override;
  int DrawImage(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const DibImage* source, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, int32_t transparent,
                uint32_t rasterCode) override;
  void TileDib(const DibImage* source, const EngineRect* rect, int32_t percent) override;
  int DrawDibMasked(const DibImage* source, int32_t x, int32_t y, int32_t width, int32_t height,
                    const DibImage* mask) override;
  // The whole source into (x, y, width, height): unscaled through DibBlit
  // when the sizes match, else resampled (only the part inside the target)
  // and copied with BlitDib. The four unused values are kept for callers.
  int DrawDibScaled(int32_t x, int32_t y, int32_t width, int32_t height, const DibImage* source,
                    int32_t unused1, int32_t unused2, int32_t unused3, int32_t unused4,
                    int32_t transparent);
  // DrawDibScaled with a 16-bit mask bitmap of the source's size that is
  // scaled alongside and decides each pixel as DibBlitMasked does.
  int DrawDibScaledEx(int32_t x, int32_t y, int32_t width, int32_t height, const DibImage* source,
                      int32_t unused1, int32_t unused2, int32_t unused3, int32_t unused4,
                      int32_t transparent, const DibImage* mask);
  // Tiling under the name the shape drawing code uses: copies of the source
  // scaled by the percentage, repeated over the rectangle from its corner.
  void DrawDibPercent(const DibImage* source, const EngineRect* rect, int32_t percent) {
    TileDib(source, rect, percent);
  }
  // The memory-saving path of DrawDibMasked: crops the part of the source
  // (and mask) under the visible rectangle before stretching, and draws a
  // smaller top-left part when even that crop cannot be had.
  int DrawDibMaskedSmall(const DibImage* source, int32_t x, int32_t y, int32_t width,
                         int32_t height, const DibImage* mask);

  // ---- fills and pixels ----
  // DibFill of the whole target with r | g<<8 | b<<16, opaque.
  void ClearRgb(uint8_t r, uint8_t g, uint8_t b);
  // Right and bottom exclusive; bitmap null means the target.
  void FillRectColor(DibImage* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     uint8_t r, uint8_t g, uint8_t b);
  // Right and bottom inclusive, opaque, ignoring clip rectangle, mask and alpha.
  void FillDibRect(DibImage* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint8_t r, uint8_t g, uint8_t b);
  void SetPixel(int32_t x, int32_t y, uint32_t packed);
  // The current pen's colour packed, -1 without a pen.
  int64_t GetPenColor() const;
  int64_t SetPenColor(uint32_t packed);
  int IsBlending() const { return alpha != 255; }
  void BlendPixelRgb(uint16_t* pixel, uint8_t r, uint8_t g, uint8_t b) const;
  void BlendSourcePixel(uint16_t* pixel, uint16_t source) const;
  void SetDashPattern(int32_t penWidth, int32_t style);

  // ---- clip masks ----
  // Pushes a zeroed layer of the target's size (creating an owned record
  // first when there is none); 0 when memory is short.
  int BeginClipMask();
  // Frees the current record when owned, installs the given one as owned.
  void SetClipMask(ClipMask* mask);
  void SetClipMaskOwned(int flag);
  void EnableClipMask(int flag);
  void ResumeMaskRecording();
  bool IsRecordingMask() const { return clipMask != nullptr && (clipFlags & kClipMaskRecord); }

  // ---- lines and curves ----
  // Walks an arc of the box's ellipse (angles in whole degrees, floats).
  void TraceArc(int32_t left, int32_t top, int32_t right, int32_t bottom, float start, float end,
                int lineFirst, int close);
  void DrawLineSolid(int32_t x, int32_t y);
  void DrawLineDashed(int32_t x, int32_t y);

  // ---- span fills ----
  // Paints a polygon (and its closed sub-paths of kind 5 or 6) with the
  // pixels of source, which covers bounds; the canvas's fill mode and alpha.
  void FillPolygonShaded(const EnginePoint* points, int32_t count, const PtrArray* subPaths,
                         const DynArray* kinds, const EngineRect* bounds, BitmapHolder* source);
  void FillSpans(const EngineRect* bounds, const DynArray* rows, const DynArray* crossings,
                 uint32_t packed, int mode);
  void MarkSpansInMask(const EngineRect* bounds, const DynArray* rows, const DynArray* crossings,
                       int mode);
  void CopySpansFrom(DibImage* into, const EngineRect* bounds, const DynArray* rows,
                     const DynArray* crossings, const DibImage* source, int mode, uint8_t alpha);
  void FillEllipseSpans(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The inside of the chord, or of the pie (the arc and both radii), as
  // one polygon in the brush colour.
  void FillChordSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                      int32_t end);
  void FillPieSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                    int32_t end);

  // ---- text (through the program-wide font engine holder) ----
  // Sets size (scaled by the text scale), weight, slant and angle on the
  // engine and records all six.
  void SelectFont(int32_t size, uint8_t bold, uint8_t underline, uint8_t strikeOut, uint8_t italic,
                  uint16_t angle);
  // The previous recorded angle (0 and nothing done when both are 0).
  int32_t SetTextAngle(uint16_t angle);
  // The previous size.
  int32_t SetFontSize(int32_t size, uint16_t scale);
  int32_t GetFontSize() const { return fontSize & 0xFFFF; }
  int32_t GetTextAscent();
  int32_t GetTextDescent();
  // The baseline's distance below the y that text is drawn at (unturned).
  int32_t GetTextBaseline();
  // The font size for codes with bit 7 set, else the engine width.
  int32_t GetCodeWidth(uint16_t code);
  // The font size for units at or above U+8000, else the engine width.
  int32_t GetCharWidth(const uint16_t* unit);
  int32_t GetCharWidthExact(const uint16_t* unit);
  int32_t GetTextWidth(const EngineString* text);
  int32_t GetTextWidthExact(const EngineString* text);
  // The same over n units, without a string made of them.
  int32_t GetUnitsWidthExact(const uint16_t* units, int32_t n);
  int32_t GetRangeWidth(const ByteBuffer* units, int32_t first, int32_t count);
  // Both return the previous engine colour packed 0x00BBGGRR.
  uint32_t SetTextColorRgb(uint8_t r, uint8_t g, uint8_t b);
  uint32_t SetTextColor(uint32_t packed);
  // Draws the string with the top of its em box at y, then its underline
  // and strike-out lines, extraWidth longer than the text.
  void DrawTextSimple(const EngineString* text, int32_t x, int32_t y, int32_t extraWidth);
  // The same over n units, without a string made of them.
  void DrawUnitsSimple(const uint16_t* units, int32_t n, int32_t x, int32_t y, int32_t extraWidth);
  // Text runs in a rectangle (graphics/text/text_runs.h): the lines the
  // string needs, and the string drawn character by character, wrapped,
  // aligned and highlighted, with its character boxes when asked.
  int16_t CountWrappedLines(const EngineRect* rect, uint32_t flags, const EngineString* text);
  void DrawTextRun(const EngineRect* rect, uint32_t flags, const EngineString* text,
                   int16_t lineHeight, uint32_t colour, const ByteBuffer* firstHighlights,
                   const ByteBuffer* secondHighlights, TextRunBoxes* boxes);

  // Dash state, built from the pen when it is selected.
  int32_t dashIndex = 0;
  int32_t dashCount = 0;
  int32_t dashRemaining = 0;
  int32_t* dashPattern = nullptr;
  // Clip mask.
  uint8_t clipFlags = 0;
  ClipMask* clipMask = nullptr;

 private:
  void Release();
  bool RefuseOutline() const { return pen == nullptr || pen->style == kPenNone; }
  bool BrushPaints() const { return brush != nullptr && brush->kind != kColorNone; }
};
