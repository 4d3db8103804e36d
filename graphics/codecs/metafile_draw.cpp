// Drawing helpers shared by the WMF and EMF records.
#include <cstring>
#include <initializer_list>

#include "runtime/base/little_endian.h"
#include "graphics/codecs/metafile_state.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"
#include "runtime/text/symbol_encoding.h"

namespace {

constexpr uint32_t kDibHeaderBytes = 40;
constexpr uint32_t kBitFieldMaskBytes = 12;
constexpr uint32_t kBitFieldsCompression = 3;
// Text of one record drawn from the stack below this many units.
constexpr int32_t kStackTextUnits = 256;

}  // namespace

bool MetafileHasBrush(const MetafilePlayback* pb) {
  const MetafileObject* o = pb->state.brush;
  return o && o->kind == kMetafileBrush && static_cast<const MetafileBrush*>(o)->style != kMfBrushHollow;
}

bool MetafileHasPen(const MetafilePlayback* pb) {
  const MetafileObject* o = pb->state.pen;
  return o && o->kind == kMetafilePen && static_cast<const MetafilePen*>(o)->style != kMfPenNull;
}

EnginePoint* MetafilePoints(MetafilePlayback* pb, uint32_t n) {
  // Points, then as many 32-bit counts: one block serves both.
  uint64_t bytes = uint64_t(n) * (sizeof(EnginePoint) + sizeof(uint32_t));
  if (n == 0 || bytes > INT32_MAX) return nullptr;
  if (pb->scratch.Size() < int32_t(bytes) && !pb->scratch.Resize(int32_t(bytes))) return nullptr;
  return reinterpret_cast<EnginePoint*>(pb->scratch.At(0));
}

int32_t MetafileThinPoints(EnginePoint* points, int32_t n) {
  if (n <= 0) return 0;
  int32_t kept = 1;
  for (int32_t i = 1; i < n; ++i) {
    const EnginePoint& last = points[kept - 1];
    if (points[i].x == last.x && points[i].y == last.y) continue;
    points[kept++] = points[i];
  }
  return kept;
}

EngineRect MetafileBox(EnginePoint a, EnginePoint b) {
  EngineRect r;
  r.left = a.x < b.x ? a.x : b.x;
  r.right = a.x < b.x ? b.x : a.x;
  r.top = a.y < b.y ? a.y : b.y;
  r.bottom = a.y < b.y ? b.y : a.y;
  return r;
}

void MetafileDrawPolygon(MetafilePlayback* pb, const EnginePoint* points, int32_t n) {
  if (MetafileHasBrush(pb)) pb->canvas->PolygonFill(points, n);
  if (MetafileHasPen(pb)) pb->canvas->PolygonOutline(points, n);
}

void MetafileDrawPolyPolygon(MetafilePlayback* pb, const EnginePoint* points,
                             const uint32_t* counts, int32_t polygons) {
  if (polygons <= 0) return;
  auto* narrow = static_cast<uint16_t*>(MemAlloc(size_t(polygons) * sizeof(uint16_t)));
  if (!narrow) return;
  for (int32_t i = 0; i < polygons; ++i) narrow[i] = uint16_t(counts[i]);
  pb->canvas->PolyPolygon(points, narrow, polygons);
  MemFree(narrow);
}

void MetafileDrawEllipse(MetafilePlayback* pb, EngineRect b) {
  if (MetafileHasBrush(pb)) pb->canvas->FillEllipse(b.left, b.top, b.right, b.bottom);
  if (MetafileHasPen(pb)) pb->canvas->EllipseOutline(b.left, b.top, b.right, b.bottom);
}

void MetafileDrawRect(MetafilePlayback* pb, EngineRect b) {
  if (MetafileHasBrush(pb)) pb->canvas->FillRect(b.left, b.top, b.right, b.bottom);
  if (MetafileHasPen(pb)) pb->canvas->FrameRect(b.left, b.top, b.right, b.bottom);
}

void MetafileDrawRoundRect(MetafilePlayback* pb, EngineRect b, int32_t cw, int32_t ch) {
  // A mapping that turns an axis round gives the corner a negative size;
  // the corner is the same either way (a negative one drew nothing at all).
  cw = cw < 0 ? (cw == INT32_MIN ? INT32_MAX : -cw) : cw;
  ch = ch < 0 ? (ch == INT32_MIN ? INT32_MAX : -ch) : ch;
  if (MetafileHasBrush(pb)) pb->canvas->RoundRectFill(b.left, b.top, b.right, b.bottom, cw, ch);
  if (MetafileHasPen(pb)) pb->canvas->RoundRectOutline(b.left, b.top, b.right, b.bottom, cw, ch);
}

float MetafileArcAngle(EnginePoint centre, EnginePoint point) {
  double dx = double(point.x) - centre.x;
  double dy = double(point.y) - centre.y;
  double a;
  if (dx == 0) {
    a = dy < 0 ? 270 : dy > 0 ? 90 : 0;
  } else if (dy == 0) {
    a = dx < 0 ? 180 : 0;
  } else {
    a = RadToDeg(MathAtan(dy / dx));
    if (dx < 0) a += 180;
    else if (dy < 0) a += 360;
  }
  return float(360 - a);
}

void MetafileDrawArc(MetafilePlayback* pb, int kind, EngineRect b, EnginePoint start,
                     EnginePoint end) {
  EnginePoint centre;
  RectCenter(&b, &centre);
  int32_t from = int32_t(MetafileArcAngle(centre, start));
  int32_t to = int32_t(MetafileArcAngle(centre, end));
  Canvas* c = pb->canvas;
  if (kind == kMetafileArc) {
    if (MetafileHasPen(pb)) c->Arc(b.left, b.top, b.right, b.bottom, from, to);
    return;
  }
  if (kind == kMetafileChord) {
    if (MetafileHasBrush(pb)) c->ChordFill(b.left, b.top, b.right, b.bottom, from, to);
    if (MetafileHasPen(pb)) c->TraceArc(b.left, b.top, b.right, b.bottom, float(from), float(to), 0, 1);
    return;
  }
  if (MetafileHasBrush(pb)) c->PieFill(b.left, b.top, b.right, b.bottom, from, to);
  if (MetafileHasPen(pb)) c->PieOutline(b.left, b.top, b.right, b.bottom, from, to);
}

namespace {

// Moves (x, y) by the offset (along, down) taken in the text's own axes,
// turned clockwise by the canvas's text angle, and returns the point that
// the canvas draws the run from. The canvas hangs a run's glyphs from the
// point one baseline distance above their origin, straight down the screen
// whatever the angle, so a turned run's origin is turned with the offset.
// Points the file drives to the far end of the range stay there.
EnginePoint TextOrigin(Canvas* c, int32_t x, int32_t y, int64_t along, int32_t down) {
  const int32_t angle = c->textAngle;
  if (angle == 0) return {SaturateInt32(x + along), SaturatingAdd(y, down)};
  const int32_t baseline = MetafileCanvasBaseline(c);
  const double radians = DegToRad(angle);
  const double s = MathSin(radians), co = MathCos(radians);
  const double v = double(down) + baseline;
  const double ox = double(along) * co - v * s, oy = double(along) * s + v * co;
  return {TruncDoubleToInt32(double(x) + MathFloor(ox + 0.5)),
          TruncDoubleToInt32(double(y) + MathFloor(oy + 0.5) - baseline)};
}

// The box a word covers on the screen: its cell of width by the font's size,
// from (along, down) in its own axes, turned with the text; a turned word
// gets the upright box around its turned cell.
EngineRect WordBox(Canvas* c, EnginePoint reference, int32_t along, int32_t down, int32_t width, int32_t size) {
  const int32_t angle = c->textAngle;
  const int64_t x = reference.x, y = reference.y;
  if (angle == 0)
    return {SaturateInt32(x + along), SaturateInt32(y + down), SaturateInt32(x + along + width),
            SaturateInt32(y + down + size)};
  const double radians = DegToRad(angle);
  const double s = MathSin(radians), co = MathCos(radians);
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const double a : {double(along), double(along) + width})
    for (const double v : {double(down), double(down) + size}) {
      const double px = a * co - v * s, py = a * s + v * co;
      left = px < left ? px : left;
      right = px > right ? px : right;
      top = py < top ? py : top;
      bottom = py > bottom ? py : bottom;
    }
  return {TruncDoubleToInt32(double(x) + MathFloor(left + 0.5)), TruncDoubleToInt32(double(y) + MathFloor(top + 0.5)),
          TruncDoubleToInt32(double(x) + MathFloor(right + 0.5)),
          TruncDoubleToInt32(double(y) + MathFloor(bottom + 0.5))};
}

constexpr uint16_t kSymbolFaceName[] = {'s', 'y', 'm', 'b', 'o', 'l', 0};
// The Symbol face's codes as EMF text may hold them, in the private range.
constexpr uint16_t kSymbolPrivateFirst = 0xF020, kSymbolPrivateLast = 0xF0FF;

uint16_t AsciiLower(uint16_t u) { return u >= 'A' && u <= 'Z' ? uint16_t(u + ('a' - 'A')) : u; }

// Whether the selected font is the Symbol face, whose codes stand for Greek
// letters and signs rather than the letters of the code page.
bool InSymbolFace(const MetafilePlayback* pb) {
  const MetafileObject* o = pb->state.font;
  if (!o || o->kind != kMetafileFont) return false;
  const uint16_t* face = static_cast<const MetafileFont*>(o)->face;
  for (int i = 0;; ++i) {
    if (AsciiLower(face[i]) != kSymbolFaceName[i]) return false;
    if (face[i] == 0) return true;
  }
}

uint16_t SymbolUnit(uint16_t u) {
  if (u >= kSymbolPrivateFirst && u <= kSymbolPrivateLast) u = uint16_t(u & 0xFF);
  return SymbolFaceToUnicode(u);
}

void DrawMappedText(MetafilePlayback* pb, const uint16_t* units, int32_t n, int32_t x, int32_t y,
                    int32_t advance);

void DrawText(MetafilePlayback* pb, const uint16_t* units, int32_t n, int32_t x, int32_t y, int32_t advance) {
  if (!InSymbolFace(pb)) {
    DrawMappedText(pb, units, n, x, y, advance);
    return;
  }
  uint16_t stack[kStackTextUnits] = {};
  uint16_t* mapped = n <= kStackTextUnits ? stack : static_cast<uint16_t*>(MemAlloc(size_t(n) * 2));
  if (!mapped) return;
  for (int32_t i = 0; i < n; ++i) mapped[i] = SymbolUnit(units[i]);
  DrawMappedText(pb, mapped, n, x, y, advance);
  if (mapped != stack) MemFree(mapped);
}

constexpr uint16_t kSpaceUnit = 0x0020;

bool HighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool LowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

int32_t CharLength(const uint16_t* units, int32_t i, int32_t n) {
  return i + 1 < n && HighSurrogate(units[i]) && LowSurrogate(units[i + 1]) ? 2 : 1;
}

// The run in the canvas's font, spread or squeezed evenly between its
// characters so that it spans the advance the picture gives it, its last
// character ending there. The picture's advances of each character belong
// to its own font: glyphs of another face set at them stand unevenly
// ("B ehaviour"). A squeeze comes out of the gaps after letters while they
// keep at least half their width, so that spaces still part the words
// ("Iamasampledocument" once). Characters that the spreading moves alike
// (a surrogate pair always) are drawn together, so that a run which nearly
// fits is drawn in a piece or two; underline and strike-out reach on to
// the next piece.
void DrawSpreadText(Canvas* c, const uint16_t* units, int32_t n, int32_t x, int32_t y, int32_t along,
                    int32_t down, int32_t advance) {
  // Each character's width, at its first unit.
  int32_t stack[kStackTextUnits];
  int32_t* widths = n <= kStackTextUnits ? stack : static_cast<int32_t*>(MemAlloc(size_t(n) * sizeof(int32_t)));
  if (!widths) return;
  int64_t natural = 0, spaces = 0;
  int32_t characters = 0, lastStart = 0, gapsAfterSpaces = 0;
  for (int32_t i = 0; i < n; i += CharLength(units, i, n)) {
    widths[i] = MetafileCanvasTextWidth(c, units + i, CharLength(units, i, n));
    natural += widths[i];
    ++characters;
    lastStart = i;
    if (units[i] == kSpaceUnit) {
      spaces += widths[i];
      ++gapsAfterSpaces;
    }
  }
  if (units[lastStart] == kSpaceUnit) --gapsAfterSpaces;  // the last character has no gap after it
  const int64_t spare = characters > 1 ? advance - natural : 0;
  // The gaps that take the change: after every character, or after the
  // letters alone for a squeeze they can bear.
  const bool lettersOnly = spare < 0 && gapsAfterSpaces > 0 && natural - spaces > -2 * spare &&
                           characters - 1 - gapsAfterSpaces > 0;
  const int64_t gaps = characters - 1 - (lettersOnly ? gapsAfterSpaces : 0);
  const bool lines = c->underline || c->strikeOut;
  int32_t first = 0;               // the piece's first unit
  int64_t pieceAt = 0, shift = 0;  // where it starts, and by how much the spreading moves it
  int64_t pen = 0;                 // the natural position of the next character
  auto draw = [&](int32_t end, int64_t nextAt) {
    const EnginePoint origin = TextOrigin(c, x, y, int64_t(along) + pieceAt, down);
    MetafileCanvasDrawText(c, units + first, end - first, origin.x, origin.y,
                           lines ? SaturateInt32(nextAt - pieceAt - (pen - (pieceAt - shift))) : 0);
  };
  int64_t taken = 0;  // gaps passed that take the change
  for (int32_t i = 0; i < n;) {
    const int32_t length = CharLength(units, i, n);
    const int64_t moved = gaps > 0 ? spare * taken / gaps : 0;
    if (i > 0 && moved != shift) {
      draw(i, pen + moved);
      first = i;
      pieceAt = pen + moved;
      shift = moved;
    }
    if (!(lettersOnly && units[i] == kSpaceUnit)) ++taken;
    pen += widths[i];
    i += length;
  }
  draw(n, pen + shift);
  if (widths != stack) MemFree(widths);
}

void DrawMappedText(MetafilePlayback* pb, const uint16_t* units, int32_t n, int32_t x, int32_t y,
                    int32_t advance) {
  Canvas* c = pb->canvas;
  // The mapping may have turned round since the font was selected.
  if (pb->state.font && pb->state.font->kind == kMetafileFont) {
    const auto angle = uint16_t(MetafileScreenAngle(&pb->state, static_cast<const MetafileFont*>(pb->state.font)->angle));
    if (c->textAngle != angle) c->SetTextAngle(angle);
  }
  // The alignment moves the text along its own axes, which turn with it.
  uint32_t align = pb->state.textAlign;
  int32_t down = 0;
  if ((align & kAlignVerticalMask) == kAlignBottom) down = -c->GetFontSize();
  else if ((align & kAlignVerticalMask) == kAlignBaseline) down = -MetafileCanvasBaseline(c);
  const uint32_t horizontal = align & kAlignHorizontalMask;
  const MetafileTextSink* sink = pb->player ? pb->player->textSink : nullptr;
  // A run the picture gives an advance spans it, whatever the canvas's font
  // measures: the text stays inside the box drawn for it.
  const bool spread = advance >= 0;
  const bool measure = spread || horizontal == kAlignRight || horizontal == kAlignCentre;
  const int32_t width = spread ? advance : measure ? MetafileCanvasTextWidth(c, units, n) : 0;
  int32_t along = 0;
  if (horizontal == kAlignRight) along = -width;
  else if (horizontal == kAlignCentre) along = -(width / 2);
  const EnginePoint reference{x, y};
  if (spread) {
    DrawSpreadText(c, units, n, x, y, along, down, width);
  } else {
    const EnginePoint origin = TextOrigin(c, x, y, along, down);
    MetafileCanvasDrawText(c, units, n, origin.x, origin.y);
  }
  if (sink && sink->take) {
    const int32_t size = c->GetFontSize();
    const EngineRect box = WordBox(c, reference, along, down, measure ? width : MetafileCanvasTextWidth(c, units, n), size);
    const MetafileText text{units, n, SaturatingSub(box.left, pb->target.left), SaturatingSub(box.top, pb->target.top),
                            SaturatingSub(box.right, box.left), SaturatingSub(box.bottom, box.top), size,
                            pb->targetWidth, pb->targetHeight, c->bold, c->italic};
    sink->take(sink->context, text);
  }
}

}  // namespace

void MetafileDrawAnsiText(MetafilePlayback* pb, const uint8_t* bytes, int32_t n, int32_t x,
                          int32_t y, int32_t advance) {
  if (n <= 0) return;
  char textStack[kStackTextUnits + 1];
  uint16_t unitStack[kStackTextUnits];
  bool small = n <= kStackTextUnits;
  char* text = small ? textStack : static_cast<char*>(MemAlloc(size_t(n) + 1));
  uint16_t* units = small ? unitStack : static_cast<uint16_t*>(MemAlloc(size_t(n) * 2));
  if (text && units) {
    std::memcpy(text, bytes, size_t(n));
    text[n] = 0;
    // Symbol-face bytes are the face's own codes, one a character.
    int32_t count = InSymbolFace(pb) ? 0 : AcpToWide(text, n, units);
    if (count <= 0) {  // nothing converted: one unit per byte
      for (int32_t i = 0; i < n; ++i) units[i] = bytes[i];
      count = n;
    }
    DrawText(pb, units, count, x, y, advance);
  }
  if (!small) {
    if (text) MemFree(text);
    if (units) MemFree(units);
  }
}

void MetafileDrawWideText(MetafilePlayback* pb, const uint16_t* units, int32_t n, int32_t x,
                          int32_t y, int32_t advance) {
  if (n > 0) DrawText(pb, units, n, x, y, advance);
}

uint64_t MetafileDibHeaderBytes(const uint8_t* h) {
  uint32_t bits = LoadLe16(h + 14);
  uint32_t compression = LoadLe32(h + 16);
  uint64_t colours = LoadLe32(h + 32);
  if (colours == 0 && bits <= 8) colours = uint64_t(1) << bits;
  return kDibHeaderBytes + (compression == kBitFieldsCompression ? kBitFieldMaskBytes : 0) +
         4 * colours;
}

uint64_t MetafileDibSize(const uint8_t* h, uint32_t available) {
  if (available < kDibHeaderBytes) return 0;
  int64_t width = int32_t(LoadLe32(h + 4));
  int64_t height = int32_t(LoadLe32(h + 8));
  uint32_t bits = LoadLe16(h + 14);
  if (width < 0) width = -width;
  if (height < 0) height = -height;
  uint64_t row = (uint64_t(bits) * uint64_t(width) + 31) / 32;
  return MetafileDibHeaderBytes(h) + 4 * uint64_t(height) * row;
}

void MetafileDrawDib(MetafilePlayback* pb, const uint8_t* dib, uint32_t size, int32_t x,
                     int32_t y, int32_t width, int32_t height, uint32_t rasterOp) {
  MetafileDrawDibPart(pb, dib, size, x, y, width, height, nullptr, rasterOp);
}
