// WMF records: parameters are 16-bit words after the 6-byte record head; a
// 32-bit parameter takes two words, low word first.
#include "graphics/codecs/metafile_state.h"
#include "graphics/text/cp949.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint32_t kHead = 6;
constexpr uint32_t kPatCopy = 0xF00021;
constexpr uint32_t kSrcCopy = 0xCC0020;
constexpr uint32_t kBlackness = 0x000042;
constexpr uint32_t kWhiteness = 0xFF0062;
constexpr int kFaceBytes = 32;
// Nine parameter words, so HasWords(9) in CreateFont covers the fixed fields that come before the
// face.
constexpr uint32_t kFontFaceOffset = 18;  // bytes into the parameters

// One record during its handling. W, U and L take a word number counted from the first parameter,
// so k = 3 reads from byte 12 of the record, as signed 16, unsigned 16 or 32 bits.
struct Wmf {
  MetafilePlayback* pb;
  RecordReader r;
  uint32_t words;  // parameter words in the record

  int16_t W(uint32_t k) const { return r.I16(kHead + 2 * k); }
  uint16_t U(uint32_t k) const { return r.U16(kHead + 2 * k); }
  uint32_t L(uint32_t k) const { return r.U32(kHead + 2 * k); }
  // Takes 64 bits so that the sums the handlers build from counts in the file cannot wrap before
  // the comparison.
  bool HasWords(uint64_t n) const { return n <= words; }
  const uint8_t* Bytes(uint32_t k) const { return r.p + kHead + 2 * k; }
  MetafileState* S() const { return &pb->state; }
  int32_t X(int32_t v) const { return MetafileMapX(S(), v); }
  int32_t Y(int32_t v) const { return MetafileMapY(S(), v); }
  EnginePoint P(int32_t x, int32_t y) const { return MetafileMapPoint(S(), x, y); }
  // Box of the words bottom, right, top, left from word k.
  EngineRect Box(uint32_t k) const { return MetafileBox(P(W(k + 3), W(k + 2)), P(W(k + 1), W(k))); }
};

// count points from word k, mapped; null when they do not fit the record.
EnginePoint* MapPoints(const Wmf& w, uint32_t k, uint32_t count) {
  // A point is two words, x then y: three points from word 1 need 7 words.
  if (!w.HasWords(uint64_t(k) + 2 * uint64_t(count))) return nullptr;
  EnginePoint* points = MetafilePoints(w.pb, count);
  if (!points) return nullptr;
  for (uint32_t i = 0; i < count; ++i) points[i] = w.P(w.W(k + 2 * i), w.W(k + 2 * i + 1));
  return points;
}

// After thinning, a polygon left with one or two points is drawn as a polyline instead.
void Poly(const Wmf& w, bool polygon) {
  uint32_t count = w.U(0);
  EnginePoint* points = MapPoints(w, 1, count);
  if (!points) return;
  int32_t n = MetafileThinPoints(points, int32_t(count));
  if (polygon && n > 2) MetafileDrawPolygon(w.pb, points, n);
  else if (n > 0) w.pb->canvas->PolylineAlt(points, n);
}

// Word 0 is the number of polygons, then comes one point count for each, then all the points in a
// row. Two polygons of 3 and 4 points put the first point at word 3 and need 3 + 2 * 7 = 17 words.
void PolyPolygon(const Wmf& w) {
  uint32_t polygons = w.U(0);
  if (polygons == 0 || !w.HasWords(1 + uint64_t(polygons))) return;
  uint64_t total = 0;
  for (uint32_t i = 0; i < polygons; ++i) total += w.U(1 + i);
  uint32_t first = 1 + polygons;
  if (total == 0 || !w.HasWords(first + 2 * total)) return;
  // The same buffer also yields the counts array, so it must hold the larger of the two numbers.
  // Empty polygons can make the counts outnumber the points: 3, 0, 0, 0, 0 gives 3 points but 5
  // counts.
  uint32_t room = uint32_t(total > polygons ? total : polygons);
  EnginePoint* points = MetafilePoints(w.pb, room);
  if (!points) return;
  for (uint32_t i = 0; i < total; ++i) points[i] = w.P(w.W(first + 2 * i), w.W(first + 2 * i + 1));
  uint32_t* counts = MetafileCounts(points, room);
  for (uint32_t i = 0; i < polygons; ++i) counts[i] = w.U(1 + i);
  MetafileDrawPolyPolygon(w.pb, points, counts, int32_t(polygons));
}

void CreateFont(const Wmf& w) {
  if (!w.HasWords(9)) return;
  // In a Windows font a negative height means character height rather than cell height; only the
  // magnitude is kept, so both kinds end up the same size.
  int32_t height = MetafileMapLength(w.S(), w.W(0));
  // The words are the escapement and the weight; the bytes at 10, 11 and 12 are the italic,
  // underline and strikeout flags.
  auto* f = MetafileNewFont(height < 0 ? -height : height, w.W(2), w.W(4), w.r.U8(kHead + 10),
                            w.r.U8(kHead + 11), w.r.U8(kHead + 12));
  uint32_t faceStart = kHead + kFontFaceOffset;
  int32_t n = 0;
  // At most 31 bytes, so that the units and their terminator fit the face.
  while (n < kFaceBytes - 1 && w.r.Has(faceStart + n, 1) && w.r.p[faceStart + n]) ++n;
  // With an empty name the face stays as MetafileNewFont left it.
  if (n > 0) {
    int32_t units = Cp949ToUnicodeBuffer(w.r.p + faceStart, n, f->face, kMetafileFaceUnits - 1);
    f->face[units] = 0;
  }
  MetafileAddObject(w.pb, f);
}

// The width is a point of which only x, word 1, is used; the colour therefore starts at word 3.
void CreatePen(const Wmf& w) {
  if (!w.HasWords(5)) return;
  MetafileAddObject(w.pb, MetafileNewPen(MetafilePenStyle(w.U(0)), MetafileMapWidth(w.S(), w.W(1)),
                                         w.L(3)));
}

// The colour takes words 1 and 2, which puts the hatch at word 3, after it.
void CreateBrush(const Wmf& w) {
  if (!w.HasWords(4)) return;
  MetafileAddObject(w.pb, MetafileNewBrush(MetafileBrushStyle(w.U(0), w.U(3)), w.L(1)));
}

// The string is padded to whole words and the position follows it, y first. Five characters fill
// words 1 to 3, leaving y in word 4 and x in word 5, so 6 words are needed.
void Text(const Wmf& w) {
  uint32_t n = w.U(0);
  uint32_t padded = (n + 1) / 2;
  if (n == 0 || !w.HasWords(1 + uint64_t(padded) + 2)) return;
  int32_t y = w.W(1 + padded), x = w.W(2 + padded);
  MetafileDrawAnsiText(w.pb, w.Bytes(1), int32_t(n), w.X(x), w.Y(y));
}

// Here y and x come before the count. A nonzero options word means four rectangle words stand
// before the string, moving its start from word 4 to word 8; the rectangle itself is not used.
void ExtText(const Wmf& w) {
  if (!w.HasWords(4)) return;
  uint32_t n = w.U(2);
  uint32_t start = w.U(3) != 0 ? 8 : 4;
  if (n == 0 || !w.HasWords(start + (uint64_t(n) + 1) / 2)) return;
  MetafileDrawAnsiText(w.pb, w.Bytes(start), int32_t(n), w.X(w.W(1)), w.Y(w.W(0)));
}

// Where a bitmap record keeps its fields, as word numbers: the destination's
// and the source's x, y, width and height, and the DIB. A device-independent
// copy counts its source rows from the bottom of a bottom-up bitmap.
struct DibWords {
  uint32_t destX, destY, destWidth, destHeight;
  uint32_t srcX, srcY, srcWidth, srcHeight;
  uint32_t dib;
  bool independent;
};
// Words 0 and 1 hold the raster operation; the fields then run backwards from the source height to
// the destination x.
constexpr DibWords kDibStretchBlt{9, 8, 7, 6, 5, 4, 3, 2, 10, false};
// One more word follows the raster operation here, so each field lies one word later than in
// kDibStretchBlt.
constexpr DibWords kStretchDib{10, 9, 8, 7, 6, 5, 4, 3, 11, true};
// The copy without stretching takes as many pixels as it draws.
constexpr DibWords kDibBitBlt{7, 6, 5, 4, 3, 2, 5, 4, 8, false};
// Source and destination share the size in words 6 and 5. The record has no raster operation, so
// Record passes kSrcCopy.
constexpr DibWords kSetDibToDevice{8, 7, 6, 5, 4, 3, 6, 5, 9, true};

void DrawDibRecord(const Wmf& w, const DibWords& at, uint32_t rasterOp) {
  if (!w.HasWords(at.dib)) return;
  uint32_t offset = kHead + 2 * at.dib;
  // Cannot wrap: HasWords has shown that the bitmap's first word lies no further than the record's
  // end.
  uint32_t available = w.r.size - offset;
  uint64_t size = MetafileDibSize(w.r.p + offset, available);
  if (size == 0 || size > available) return;
  int32_t width = MetafileMapWidth(w.S(), w.W(at.destWidth));
  // The source part stays in the bitmap's own pixels; only the destination goes through the
  // mapping.
  const MetafileDibPart part{w.W(at.srcX), w.W(at.srcY), w.W(at.srcWidth), w.W(at.srcHeight), at.independent};
  MetafileDrawDibPart(w.pb, w.r.p + offset, uint32_t(size), w.X(w.W(at.destX)), w.Y(w.W(at.destY)), width,
                      MetafileMapLength(w.S(), w.W(at.destHeight)), &part, rasterOp);
}

// A block copy whose record holds no bitmap paints its destination with the
// brush, black or white, as its raster operation says; the others leave it.
// Its destination's height, width, y and x follow a reserved word.
void BlitWithoutBitmap(const Wmf& w, uint32_t heightWord) {
  const uint32_t rop = w.L(0);
  if (rop != kPatCopy && rop != kBlackness && rop != kWhiteness) return;
  const int32_t h = w.W(heightWord), width = w.W(heightWord + 1);
  const int32_t y = w.W(heightWord + 2), x = w.W(heightWord + 3);
  // Maps both corners, so the far edge lands where a neighbouring shape starting there would
  // begin.
  const EngineRect box = MetafileBox(w.P(x, y), w.P(x + width, y + h));
  Canvas* c = w.pb->canvas;
  if (rop == kPatCopy) c->FillRect(box.left, box.top, box.right, box.bottom);
  else c->FillRectPacked(box.left, box.top, box.right, box.bottom, rop == kBlackness ? 0 : 0xFFFFFF);
}

// A bitmap record without its bitmap is no longer than its fixed words
// (the function number's high byte counts them).
bool HoldsNoBitmap(const Wmf& w, uint16_t function) { return w.words <= uint32_t(function >> 8); }

// Answers 0 to end the playback.
int Record(void* context, const uint8_t* record, uint32_t size) {
  // size must be at least the 6 bytes of the head, as the subtraction is unsigned. An odd last
  // byte is not counted as a word.
  Wmf w{static_cast<MetafilePlayback*>(context), {record, size}, (size - kHead) / 2};
  MetafilePlayback* pb = w.pb;
  MetafileState* s = &pb->state;
  Canvas* c = pb->canvas;
  uint16_t function = w.r.U16(4);
  // Function 0 is the end record. Unknown functions below 0x1000 are skipped by the default case
  // and playback goes on.
  if (function == 0 || function >= 0x1000) return 0;
  switch (function) {
    case 0x001E: MetafileSaveRestoreState(pb, 1); break;
    case 0x0127: MetafileSaveRestoreState(pb, 0); break;
    case 0x0102: s->backgroundMode = w.W(0); break;
    case 0x0103: s->mapMode = w.W(0); break;
    case 0x0104:
      s->rasterOp = w.W(0);
      c->SetRasterOp(s->rasterOp);
      break;
    case 0x0106: MetafileSetFillMode(pb, w.U(0)); break;
    case 0x012E: s->textAlign = w.U(0); break;
    case 0x0201: s->backgroundColour = w.L(0) & 0xFFFFFF; break;
    case 0x0209: MetafileSetTextColour(pb, w.L(0)); break;
    case 0x020B:
      s->windowOriginX = w.W(1);
      s->windowOriginY = w.W(0);
      MetafileUpdateMapping(s);
      break;
    case 0x020C:
      s->windowExtentX = w.W(1);
      s->windowExtentY = w.W(0);
      MetafileUpdateMapping(s);
      break;
    // Scales the target size, not the current extent, so a second such record replaces the first
    // instead of adding to it. Each denominator comes before its numerator, y before x.
    case 0x0412:
      s->viewportExtentX = MetafileMulDiv(pb->targetWidth, w.U(3), w.U(2));
      s->viewportExtentY = MetafileMulDiv(pb->targetHeight, w.U(1), w.U(0));
      MetafileUpdateMapping(s);
      break;
    case 0x0416: MetafileIntersectClip(pb, w.P(w.W(3), w.W(2)), w.P(w.W(1), w.W(0))); break;
    case 0x0213:
      if (MetafileHasPen(pb)) c->LineTo(w.X(w.W(1)), w.Y(w.W(0)));
      break;
    case 0x0214: c->MoveTo(w.X(w.W(1)), w.Y(w.W(0))); break;
    case 0x02FA: CreatePen(w); break;
    case 0x02FB: CreateFont(w); break;
    case 0x02FC: CreateBrush(w); break;
    // Palettes, pattern brushes and regions are not drawn with, but they must still take a place
    // in the object table, because later records select and delete objects by number.
    case 0x00F7:
    case 0x0142:
    case 0x01F9:
    case 0x06FF: MetafileAddObject(pb, MetafileNewPlaceholder()); break;
    case 0x012D: MetafileSelectObject(pb, MetafileObjectAt(pb, w.U(0))); break;
    case 0x01F0: MetafileDeleteObject(pb, w.U(0)); break;
    case 0x0324: Poly(w, true); break;
    case 0x0325: Poly(w, false); break;
    case 0x0538: PolyPolygon(w); break;
    case 0x0418: MetafileDrawEllipse(pb, w.Box(0)); break;
    case 0x041B: MetafileDrawRect(pb, w.Box(0)); break;
    // The corner's height and width come first, so the box starts at word 2.
    case 0x061C: {
      int32_t cw, ch;
      MetafileMapSize(s, w.W(1), w.W(0), &cw, &ch);
      MetafileDrawRoundRect(pb, w.Box(2), cw, ch);
      break;
    }
    // Words 0 to 3 hold the end point and then the start point, each y first; the start is passed
    // first.
    case 0x0817:
    case 0x081A:
    case 0x0830:
      MetafileDrawArc(pb, function == 0x0817 ? kMetafileArc : function == 0x081A ? kMetafilePie : kMetafileChord,
                      w.Box(4),
                      w.P(w.W(3), w.W(2)), w.P(w.W(1), w.W(0)));
      break;
    case 0x041F: c->SetPixel(w.X(w.W(3)), w.Y(w.W(2)), w.L(0) & 0xFFFFFF); break;
    case 0x061D:
      if (w.L(0) == kPatCopy) {
        int32_t x = w.U(5), y = w.U(4), width = w.U(3), height = w.U(2);
        c->FillRect(w.X(x), w.Y(y), w.X(x + width), w.Y(y + height));
      }
      break;
    case 0x0521: Text(w); break;
    case 0x0A32: ExtText(w); break;
    // The high byte gives 11 fixed words here and 9 for 0x0940, just enough to reach x three words
    // after the height at word 7 or 5.
    case 0x0B41:
      if (HoldsNoBitmap(w, function)) BlitWithoutBitmap(w, 7);
      else DrawDibRecord(w, kDibStretchBlt, w.L(0));
      break;
    case 0x0940:
      if (HoldsNoBitmap(w, function)) BlitWithoutBitmap(w, 5);
      else DrawDibRecord(w, kDibBitBlt, w.L(0));
      break;
    case 0x0F43: DrawDibRecord(w, kStretchDib, w.L(0)); break;
    case 0x0D33: DrawDibRecord(w, kSetDibToDevice, kSrcCopy); break;
    default: break;
  }
  return 1;
}

}  // namespace

// pb travels through the walk as the context pointer that Record casts back.
void MetafilePlayWmf(MetafilePlayback* pb, InputStream* stream) {
  MetafileWalkRecords(pb->player, stream, 0, Record, pb);
}
