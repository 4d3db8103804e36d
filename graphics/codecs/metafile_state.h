#pragma once
// The playback of one metafile: its state with the coordinate mapping, the
// object table, the save stack and the drawing helpers that the WMF and EMF
// record handlers share.
#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/codecs/metafile_player.h"
#include "runtime/containers/byte_buffer.h"

enum : int32_t {
  kMetafilePlaceholder = 0,
  kMetafileFont = 1,
  kMetafilePen = 2,
  kMetafileBrush = 3,
};

// Pen styles of the records.
enum : int32_t {
  kMfPenNull = 0,
  kMfPenSolid = 1,
  kMfPenDash = 2,
  kMfPenDot = 3,
  kMfPenDashDot = 4,
  kMfPenDashDotDot = 5,
};

// Brush styles: hollow, solid, then the hatches vertical, forward diagonal,
// backward diagonal, cross and diagonal cross.
enum : int32_t {
  kMfBrushHollow = 0,
  kMfBrushSolid = 1,
  kMfBrushFirstHatch = 2,
  kMfBrushLastHatch = 6,
};

// Map modes with their own scale (1 text .. 8 anisotropic).
enum : int32_t {
  kMapText = 1,
  kMapIsotropic = 7,
  kMapAnisotropic = 8,
};

constexpr int kMetafileFaceUnits = 32;

struct MetafileObject {
  int32_t kind;
};
struct MetafileFont : MetafileObject {
  int32_t height;  // pixels, at least 1
  int32_t angle;   // whole degrees 0-359, counter-clockwise
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint16_t face[kMetafileFaceUnits];  // zero-terminated when shorter
};
struct MetafilePen : MetafileObject {
  uint32_t colour;
  int32_t width;
  int32_t style;
};
struct MetafileBrush : MetafileObject {
  uint32_t colour;
  int32_t style;
  void* pattern;  // always null; freed with the record
};

struct MetafileXform {
  float scaleX, shearA, shearB, scaleY, offsetX, offsetY;  // shears unused
};
constexpr MetafileXform kMetafileIdentity = {1, 0, 0, 1, 0, 0};

// Text alignment bits.
enum : uint32_t {
  kAlignHorizontalMask = 6,
  kAlignRight = 2,
  kAlignCentre = 6,
  kAlignVerticalMask = 24,
  kAlignBottom = 8,
  kAlignBaseline = 24,
};

// Copied whole by save and restore.
struct MetafileState {
  uint32_t textAlign;
  int32_t backgroundMode;
  uint8_t winding;
  uint32_t textColour;
  uint32_t backgroundColour;
  MetafileObject* pen;
  MetafileObject* brush;
  MetafileObject* font;
  uint8_t clipPathInUse;
  EngineRect clip;
  int32_t rasterOp;
  int32_t mapMode;
  int32_t fixedViewportX, fixedViewportY, fixedWindowX, fixedWindowY;
  MetafileXform header;
  MetafileXform inner;  // window to viewport
  MetafileXform world;  // EMF world transform, before the window's mapping
  // Mode 8: target pixel = (offset + scale * unit) / divisor, the divisor a
  // thousand, or a million under a world transform (fineMapping).
  int64_t scaleX, scaleY, offsetX, offsetY;
  uint8_t fineMapping;
  int32_t windowOriginX, windowOriginY, windowExtentX, windowExtentY;
  int32_t viewportOriginX, viewportOriginY, viewportExtentX, viewportExtentY;
};

// The figures of an EMF path in the target's pixels, recorded between its
// begin and end records and used up by the record that fills, strokes or
// clips with it. Shapes other than lines and curves go into the canvas's
// clip mask, as all of a path did before paths had figures.
struct MetafileFigure {
  int32_t first;   // index of its first point
  int32_t count;   // at most kMetafileFigurePoints
  uint8_t closed;  // stroked back to its first point
};
struct MetafilePath {
  uint8_t open;        // between begin and end path
  uint8_t extending;   // the last figure takes the next line or curve
  uint8_t masking;     // another shape came, and the clip mask records it
  DynArray points;     // EnginePoint, the figures one after another
  DynArray figures;    // MetafileFigure
};
// The canvas counts a polygon's points in 16 bits; a path keeps at most
// this many points in all (further ones are dropped).
constexpr int32_t kMetafileFigurePoints = 0xFFFF;
constexpr int32_t kMetafilePathPoints = 1 << 18;

// A WMF names its objects by 16-bit indices.
constexpr int32_t kMetafileWmfSlots = 1 << 16;

// Deepest save stack kept; further saves are ignored.
constexpr int32_t kMetafileMaxSaveDepth = 256;

struct MetafilePlayback {
  MetafilePlayer* player;
  Canvas* canvas;
  EngineRect target;
  int32_t targetWidth;
  int32_t targetHeight;
  MetafileState state;
  MetafilePen defaultPen;      // outside the table
  MetafileBrush defaultBrush;  // outside the table
  PenRecord canvasPen;         // what the records set on the canvas
  ColorValue canvasBrush;
  DynArray objects;            // MetafileObject* slots, null when empty
  int32_t firstFreeSlot;       // no empty slot lies below
  DynArray retired;            // deleted records still named by a state
  DynArray saved;              // MetafileState copies
  int32_t depth;
  DynArray scratch;            // mapped points and counts of the current record
  MetafilePath path;
};

// ---- life of a playback ----
void MetafilePlaybackBegin(MetafilePlayback* pb, MetafilePlayer* player, Canvas* canvas,
                           const EngineRect* rect, int emf);
void MetafilePlaybackEnd(MetafilePlayback* pb);

// ---- records ----
// The record loop over the stream's remaining bytes: handle gets each whole
// record (at least the head) and answers 0 to stop. WMF sizes are in 16-bit
// words, EMF sizes in bytes.
using MetafileRecordHandler = int (*)(void* context, const uint8_t* record, uint32_t size);
void MetafileWalkRecords(MetafilePlayer* player, InputStream* stream, int emf,
                         MetafileRecordHandler handle, void* context);
int32_t MetafileReadWmfHeader(InputStream* stream);  // position after it, or -1
int MetafileIsEmf(InputStream* stream);
// The frame of a WMF without a placeable header, in its logical units: its
// window (the first window extent, from the first window origin or 0, 0;
// an extent of 0 is none), else the bounds of what its records draw.
struct MetafileWmfFrame {
  bool found;
  int32_t mapMode;  // the map mode set before the window, else 8
  EngineRect window;
};
MetafileWmfFrame MetafileScanWmfFrame(MetafilePlayer* player, InputStream* stream);
// The frame's size in pixels: through the map mode's units, or for map
// modes 7 and 8 with its larger side made 200; without a frame the square
// of 200.
EngineRect MetafileWmfBounds(MetafilePlayer* player, InputStream* stream);
void MetafilePlayWmf(MetafilePlayback* pb, InputStream* stream);
void MetafilePlayEmf(MetafilePlayback* pb, InputStream* stream);

// Little-endian fields of a record; fields past its end read as 0.
struct RecordReader {
  const uint8_t* p;
  uint32_t size;
  bool Has(uint64_t offset, uint64_t n) const { return offset + n <= size; }
  uint32_t U32(uint32_t o) const;
  int32_t I32(uint32_t o) const { return int32_t(U32(o)); }
  uint16_t U16(uint32_t o) const;
  int16_t I16(uint32_t o) const { return int16_t(U16(o)); }
  uint8_t U8(uint32_t o) const { return o < size ? p[o] : 0; }
  float F32(uint32_t o) const;
};

// ---- mapping ----
// Recomputes the combined coefficients: world transform, then the window's
// mapping onto the viewport, then the header's onto the target.
void MetafileUpdateMapping(MetafileState* s);
MetafileXform MetafileXformMultiply(const MetafileXform& a, const MetafileXform& b);
int32_t MetafileMapX(const MetafileState* s, int32_t x);
int32_t MetafileMapY(const MetafileState* s, int32_t y);
EnginePoint MetafileMapPoint(const MetafileState* s, int32_t x, int32_t y);
void MetafileMapSize(const MetafileState* s, int32_t w, int32_t h, int32_t* outW, int32_t* outH);
int32_t MetafileMapLength(const MetafileState* s, int32_t v);
// Widths (pens, fonts, DIBs) with the horizontal factor.
int32_t MetafileMapWidth(const MetafileState* s, int32_t v);
// A font's angle (degrees counter-clockwise) as the canvas's text angle,
// which turns clockwise on the target: a mapping that mirrors an axis
// mirrors the direction text runs in (a chart's axis title at 270 degrees
// under a y axis pointing up runs up the page).
int32_t MetafileScreenAngle(const MetafileState* s, int32_t angle);
// a * b / c rounded, 0 for c = 0.
int32_t MetafileMulDiv(int32_t a, int32_t b, int32_t c);

// ---- objects ----
MetafilePen* MetafileNewPen(int32_t style, int32_t width, uint32_t colour);
MetafileBrush* MetafileNewBrush(int32_t style, uint32_t colour);
MetafileFont* MetafileNewFont(int32_t height, int32_t escapement, int32_t weight, uint8_t italic,
                              uint8_t underline, uint8_t strikeOut);
MetafileObject* MetafileNewPlaceholder();
int32_t MetafilePenStyle(uint32_t recordStyle);
int32_t MetafileBrushStyle(uint32_t recordStyle, uint32_t hatch);
void MetafileFreeObject(MetafileObject* o);
void MetafileAddObject(MetafilePlayback* pb, MetafileObject* o);
void MetafileSetObject(MetafilePlayback* pb, int32_t index, MetafileObject* o);
void MetafileDeleteObject(MetafilePlayback* pb, int32_t index);
MetafileObject* MetafileObjectAt(const MetafilePlayback* pb, int32_t index);
void MetafileSelectObject(MetafilePlayback* pb, MetafileObject* o);
void MetafileSelectStockObject(MetafilePlayback* pb, uint32_t stock);
// Sizes the EMF table to n empty slots.
void MetafileResizeObjects(MetafilePlayback* pb, int32_t n);
// save 1: save; 0: restore (only when something was saved).
void MetafileSaveRestoreState(MetafilePlayback* pb, int save);
void MetafileSetFillMode(MetafilePlayback* pb, uint32_t mode);
void MetafileSetTextColour(MetafilePlayback* pb, uint32_t colour);
void MetafileIntersectClip(MetafilePlayback* pb, EnginePoint a, EnginePoint b);

// ---- drawing helpers ----
bool MetafileHasBrush(const MetafilePlayback* pb);
bool MetafileHasPen(const MetafilePlayback* pb);
// Room for n points (and n counts) of the current record; null when refused.
EnginePoint* MetafilePoints(MetafilePlayback* pb, uint32_t n);
inline uint32_t* MetafileCounts(EnginePoint* points, uint32_t n) {
  return reinterpret_cast<uint32_t*>(points + n);
}
// Drops each point equal to the last one kept; returns the count left.
int32_t MetafileThinPoints(EnginePoint* points, int32_t n);
void MetafileDrawPolygon(MetafilePlayback* pb, const EnginePoint* points, int32_t n);
void MetafileDrawPolyPolygon(MetafilePlayback* pb, const EnginePoint* points,
                             const uint32_t* counts, int32_t polygons);
void MetafileDrawEllipse(MetafilePlayback* pb, EngineRect box);
void MetafileDrawRect(MetafilePlayback* pb, EngineRect box);
void MetafileDrawRoundRect(MetafilePlayback* pb, EngineRect box, int32_t cw, int32_t ch);
enum : int { kMetafileArc = 0, kMetafilePie = 1, kMetafileChord = 2 };
void MetafileDrawArc(MetafilePlayback* pb, int kind, EngineRect box, EnginePoint start,
                     EnginePoint end);
float MetafileArcAngle(EnginePoint centre, EnginePoint point);
EngineRect MetafileBox(EnginePoint a, EnginePoint b);  // normalised
// Text at (x, y) by the state's alignment. A run given its advance (its
// width in the target's pixels, at least 0) is spread or squeezed to span
// it; with -1 it is laid out in the canvas's font.
void MetafileDrawAnsiText(MetafilePlayback* pb, const uint8_t* bytes, int32_t n, int32_t x,
                          int32_t y, int32_t advance = -1);
void MetafileDrawWideText(MetafilePlayback* pb, const uint16_t* units, int32_t n, int32_t x,
                          int32_t y, int32_t advance = -1);

// ---- paths (EMF) ----
void MetafilePathBegin(MetafilePlayback* pb);
void MetafilePathEnd(MetafilePlayback* pb);
// A shape other than lines and curves goes into the open path through the
// clip mask, which starts recording at the first one.
void MetafilePathMaskShapes(MetafilePlayback* pb);
// Starts a figure at p (the canvas's current point moves there).
void MetafilePathMoveTo(MetafilePlayback* pb, EnginePoint p);
// Lines from the current point through the points, and cubic Bezier curves
// from it (three points a curve); the current point ends at the last one.
void MetafilePathLinesTo(MetafilePlayback* pb, const EnginePoint* points, int32_t n);
void MetafilePathCurvesTo(MetafilePlayback* pb, const EnginePoint* points, int32_t n);
// A figure of its own: a polygon (closed), a polyline or a poly-Bezier.
void MetafilePathAddFigure(MetafilePlayback* pb, const EnginePoint* points, int32_t n, bool closed);
void MetafilePathAddCurves(MetafilePlayback* pb, const EnginePoint* points, int32_t n);
// Closes the last figure; the current point goes back to its start.
void MetafilePathCloseFigure(MetafilePlayback* pb);
// Fills (brush, fill mode) and strokes (pen) the path, then forgets it.
void MetafilePathDraw(MetafilePlayback* pb, bool fill, bool stroke);
// Makes the path the clip, then forgets it.
void MetafilePathClip(MetafilePlayback* pb);
void MetafilePathAbort(MetafilePlayback* pb);
// 40-byte header first; 0 when the header is unreadable.
uint64_t MetafileDibSize(const uint8_t* header, uint32_t available);
uint64_t MetafileDibHeaderBytes(const uint8_t* header);  // header, masks and palette
void MetafileDrawDib(MetafilePlayback* pb, const uint8_t* dib, uint32_t size, int32_t x,
                     int32_t y, int32_t width, int32_t height, uint32_t rasterOp);
// The part of a bitmap a record copies, in its pixels: rows counted from the
// top of the picture as it shows, or, for the device-independent copies
// (fromBottom), from the bottom of a bottom-up bitmap.
struct MetafileDibPart {
  int32_t x, y, width, height;
  bool fromBottom;
};
// MetafileDrawDib of that part (the whole bitmap when part is null or names
// nothing inside it). The AND, OR and XOR raster operations combine each
// pixel with what is drawn (an icon's mask, then its colours).
void MetafileDrawDibPart(MetafilePlayback* pb, const uint8_t* dib, uint32_t size, int32_t x, int32_t y,
                         int32_t width, int32_t height, const MetafileDibPart* part, uint32_t rasterOp);
// A 32-bit bitmap blended over what is drawn with the alpha-blend record's
// function word (constant alpha in bits 16-23, per-pixel alpha flag in bit
// 24). 0 when the bitmap is not 32-bit or does not fit its room (the caller
// may copy it instead), 1 once handled.
int MetafileDrawAlphaDib(MetafilePlayback* pb, const uint8_t* header, uint32_t headerRoom, const uint8_t* bits,
                         uint32_t bitsRoom, int32_t x, int32_t y, int32_t width, int32_t height,
                         const MetafileDibPart* part, uint32_t blend);

// ---- canvas text (font engine holder) ----
void MetafileCanvasSelectFont(Canvas* canvas, const MetafileFont* font, int32_t angle);
void MetafileCanvasTextColour(Canvas* canvas, uint32_t packed);
int32_t MetafileCanvasTextWidth(Canvas* canvas, const uint16_t* units, int32_t n);
int32_t MetafileCanvasBaseline(Canvas* canvas);
// extraWidth lengthens underline and strike-out beyond the text.
void MetafileCanvasDrawText(Canvas* canvas, const uint16_t* units, int32_t n, int32_t x,
                            int32_t y, int32_t extraWidth = 0);
