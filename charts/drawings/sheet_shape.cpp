/*
 * Builds a worksheet shape from its drawing record. Read takes the common part, fill and line
 * first, then follows one of two paths: a BIFF text block parsed from the record, or geometry,
 * line ends, rotation and flips taken from the reader's Office Art state, whose segment list it
 * empties. Clone makes a partial copy through the shape factory, and a free function computes
 * points on an ellipse.
 */
#include "charts/drawings/sheet_shape.h"

#include "runtime/base/engine_math.h"
#include <cstring>

#include "charts/drawings/line_ends_office_art.h"
#include "charts/drawings/office_art_reader.h"
#include "charts/drawings/sheet_object_parts.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "charts/drawings/sheet_shape_paint.h"
#include "runtime/memory/heap.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/input/xls_reader.h"

namespace {

constexpr int32_t kBiffTextSkip = 12;
constexpr int32_t kTextRecordFixed = 71;
constexpr int32_t kTextTrailer = 45;
constexpr int32_t kNamedHeader = 28;
constexpr int32_t kPlainHeader = 26;
constexpr int32_t kRunBytes = 8;

int32_t* NewPair(int32_t x, int32_t y) {
  auto* xy = static_cast<int32_t*>(MemAlloc(2 * sizeof(int32_t)));
  if (xy) xy[0] = x, xy[1] = y;
  return xy;
}

}  // namespace

SheetShape::SheetShape() {
  textFractions[0] = textFractions[1] = 0;
  textFractions[2] = textFractions[3] = 1000;
  pathItems_.Init();
}

SheetShape::~SheetShape() {
  for (int32_t i = 0; i < pathItems_.Count(); i++) delete pathItems_.At(i);
  pathItems_.Free();
}

void SheetShape::SetTextRect(double left, double top, double right, double bottom) {
  textFractions[0] = left;
  textFractions[1] = top;
  textFractions[2] = right;
  textFractions[3] = bottom;
}

void SheetShape::SetTextAlign(uint8_t options) { textAlign = SheetTextAlignFromOptions(options); }

int32_t SheetShape::ReadCoordinates(XlsReader* r, int32_t) {
  SheetReadPolygonPoints(this, r);
  return 1;
}

int32_t SheetShape::Read(XlsReader* r) {
  int32_t result = SheetReadCommon(this, r);
  SheetReadFill(r, &fill);
  SheetReadLine(r, &line);
  XlsDrawingObject* st = r->drawing;
  // This depends on the state existing, not on Office Art mode, so a shape that goes on to
  // ReadBiffText can get a shadow too.
  if (st) {
    if (!shadow) shadow = new SheetShadow;
    if (shadow) {
      if (st->shadow)
        *shadow = *st->shadow;
      else
        SheetShadowSetDefaults(shadow);
    }
  }
  if (!SheetOfficeArtMode(r)) {
    ReadBiffText(r);
    return result;
  }
  std::memcpy(adjust, st->adjust, sizeof adjust);
  std::memcpy(adjustSet, st->adjustSet, sizeof adjustSet);
  // The line ends already held are released before the pointer is replaced; this follows
  // SheetReadLine, which sets up the rest of the pen.
  line.ReleaseLineEnds();
  line.lineEnds = LineEndsFromOfficeArt(st);
  rotation = st->rotation;
  int32_t count = 0;
  // Has to run before the segments are cleared below, since the two frame points are added only
  // while the state has segments. The returned block belongs to this method.
  if (int32_t* xy = OfficeArtFreeformPoints(st, &count)) {
    for (int32_t i = 0; i < count; i++)
      if (int32_t* p = NewPair(xy[2 * i], xy[2 * i + 1]); !p || !points.Append(p)) MemFree(p);
    MemFree(xy);
  }
  // The segment list moves from the state to the shape.
  for (int32_t i = 0; i < st->segmentCount; i++) {
    auto* v = static_cast<int32_t*>(MemAlloc(sizeof(int32_t)));
    if (!v) break;
    *v = st->segments[i];
    if (!segmentKinds.Append(v)) MemFree(v);
  }
  // Pointer and count are cleared together, so the next shape read from this state does not see
  // these segments or free them again.
  MemFree(st->segments);
  st->segments = nullptr;
  st->segmentCount = 0;
  flipH = st->shapeFlags[6];
  flipV = st->shapeFlags[7];
  transparency = st->opacity;
  return result;
}

void SheetShape::ReadBiffText(XlsReader* r) {
  r->ReadUInt16();
  if (!hasText) return;
  int32_t characters = r->ReadUInt16();
  // An empty text clears hasText and leaves the rest of the block unread.
  if (characters == 0) {
    hasText = 0;
    return;
  }
  r->ReadUInt16();
  int32_t runBytes = r->ReadUInt16();
  r->ReadUInt16();
  r->ReadUInt16();
  SetTextAlign(uint8_t(r->ReadUInt16()));
  r->ReadUInt16();
  r->Skip(kBiffTextSkip);
  int32_t header = kPlainHeader;
  // 71 is the plain header of 26 plus the trailer of 45, so a longer record must carry an extra
  // counted block: a count byte n and n + 1 more bytes, hence n + 28. With 10 characters and 16
  // run bytes, a length of 97 is plain and 98 is not.
  if (r->recordLength > characters + runBytes + kTextRecordFixed) {
    int32_t n = r->ReadUInt8();
    r->Skip(n + 1);
    header = n + kNamedHeader;
  }
  XlsReadRecordString(r, &text, characters);
  if (r->recordLength == characters + runBytes + header + kTextTrailer) r->Skip(1);
  int32_t runs = runBytes / kRunBytes;
  // The count comes from the record, so it is capped by the whole 8-byte runs still left before
  // memory is sized from it.
  if (runs > r->BytesLeft() / kRunBytes) runs = r->BytesLeft() / kRunBytes;
  if (runs <= 0) return;
  auto* buffer = new XlsRunBuffer;
  if (!buffer) return;
  buffer->data = static_cast<uint8_t*>(MemAlloc(size_t(runs) * 4));
  if (!buffer->data) {
    delete buffer;
    return;
  }
  // Eight bytes shrink to four, with the order turned round: font first, then position, both low
  // byte first.
  for (int32_t i = 0; i < runs; i++) {
    uint16_t position = r->ReadUInt16(), font = r->ReadUInt16();
    r->Skip(4);
    uint8_t* e = buffer->data + 4 * i;
    e[0] = uint8_t(font), e[1] = uint8_t(font >> 8), e[2] = uint8_t(position), e[3] = uint8_t(position >> 8);
  }
  buffer->count = runs;
  // The old runs go only once the new buffer is complete; the early returns above leave them in
  // place. The local count hides the member, hence this->.
  delete this->runs;
  this->runs = buffer;
}

// Text, runs, points, segments, shadow, rotation and flips are not carried over; the copy keeps
// what the factory gave it. Null when the factory makes no shape.
SheetShape* SheetShape::Clone() const {
  SheetShape* c = SheetShapeFactory(int16_t(type));
  if (!c) return nullptr;
  SheetAnchorCopy(&c->anchor, &anchor);
  c->fill.foreColour = fill.foreColour;
  c->fill.backColour = fill.backColour;
  c->fill.kind = fill.kind;
  c->fill.automatic = fill.automatic;
  c->line.Copy(line);
  c->document = document;
  std::memcpy(c->adjust, adjust, sizeof adjust);
  std::memcpy(c->adjustSet, adjustSet, sizeof adjustSet);
  return c;
}

// Angles are in degrees, turned into radians by 1/360 and 2π. The sine is subtracted because y
// grows downward, so angles run anticlockwise from the right. For a box at 0, 0 of 200 by 100,
// angle 0 gives (200, 50). Results are truncated to integers; out2 may be null, out1 may not.
int32_t SheetEllipsePoints(double left, double top, double width, double height, int32_t angle1, int32_t* out1,
                           int32_t angle2, int32_t* out2) {
  double cx = width * 0.5 + left, cy = height * 0.5 + top;
  auto at = [&](int32_t a, int32_t* out) {
    double theta = double(float(a) * 0.0027777778f * 6.283184f);
    out[0] = int32_t(MathCos(theta) * width * 0.5 + cx);
    out[1] = int32_t(cy - MathSin(theta) * height * 0.5);
  };
  at(angle1, out1);
  if (out2) at(angle2, out2);
  return 1;
}
