// WMF records: parameters are 16-bit words after the 6-byte record head; a
// 32-bit parameter takes two words, low word first.
#include "graphics/codecs/metafile_state.h"
#include "graphics/text/cp949.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint32_t kHead = 6;
constexpr uint32_t kPatCopy = 0xF00021;
constexpr int kFaceBytes = 32;
constexpr uint32_t kFontFaceOffset = 18;  // bytes into the parameters

struct Wmf {
  MetafilePlayback* pb;
  RecordReader r;
  uint32_t words;  // parameter words in the record

  int16_t W(uint32_t k) const { return r.I16(kHead + 2 * k); }
  uint16_t U(uint32_t k) const { return r.U16(kHead + 2 * k); }
  uint32_t L(uint32_t k) const { return r.U32(kHead + 2 * k); }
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
  if (!w.HasWords(uint64_t(k) + 2 * uint64_t(count))) return nullptr;
  EnginePoint* points = MetafilePoints(w.pb, count);
  if (!points) return nullptr;
  for (uint32_t i = 0; i < count; ++i) points[i] = w.P(w.W(k + 2 * i), w.W(k + 2 * i + 1));
  return points;
}

void Poly(const Wmf& w, bool polygon) {
  uint32_t count = w.U(0);
  EnginePoint* points = MapPoints(w, 1, count);
  if (!points) return;
  int32_t n = MetafileThinPoints(points, int32_t(count));
  if (polygon && n > 2) MetafileDrawPolygon(w.pb, points, n);
  else if (n > 0) w.pb->canvas->PolylineAlt(points, n);
}

void PolyPolygon(const Wmf& w) {
  uint32_t polygons = w.U(0);
  if (polygons == 0 || !w.HasWords(1 + uint64_t(polygons))) return;
  uint64_t total = 0;
  for (uint32_t i = 0; i < polygons; ++i) total += w.U(1 + i);
  uint32_t first = 1 + polygons;
  if (total == 0 || !w.HasWords(first + 2 * total)) return;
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
  int32_t height = MetafileMapLength(w.S(), w.W(0));
  auto* f = MetafileNewFont(height < 0 ? -height : height, w.W(2), w.W(4), w.r.U8(kHead + 10),
                            w.r.U8(kHead + 11), w.r.U8(kHead + 12));
  uint32_t faceStart = kHead + kFontFaceOffset;
  int32_t n = 0;
  // At most 31 bytes, so that the units and their terminator fit the face.
  while (n < kFaceBytes - 1 && w.r.Has(faceStart + n, 1) && w.r.p[faceStart + n]) ++n;
  if (n > 0) {
    int32_t units = Cp949ToUnicodeBuffer(w.r.p + faceStart, n, f->face, kMetafileFaceUnits - 1);
    f->face[units] = 0;
  }
  MetafileAddObject(w.pb, f);
}

void CreatePen(const Wmf& w) {
  if (!w.HasWords(5)) return;
  MetafileAddObject(w.pb, MetafileNewPen(MetafilePenStyle(w.U(0)), MetafileMapWidth(w.S(), w.W(1)),
                                         w.L(3)));
}

void CreateBrush(const Wmf& w) {
  if (!w.HasWords(4)) return;
  MetafileAddObject(w.pb, MetafileNewBrush(MetafileBrushStyle(w.U(0), w.U(3)), w.L(1)));
}

void Text(const Wmf& w) {
  uint32_t n = w.U(0);
  uint32_t padded = (n + 1) / 2;
  if (n == 0 || !w.HasWords(1 + uint64_t(padded) + 2)) return;
  int32_t y = w.W(1 + padded), x = w.W(2 + padded);
  MetafileDrawAnsiText(w.pb, w.Bytes(1), int32_t(n), w.X(x), w.Y(y));
}

void ExtText(const Wmf& w) {
  if (!w.HasWords(4)) return;
  uint32_t n = w.U(2);
  uint32_t start = w.U(3) != 0 ? 8 : 4;
  if (n == 0 || !w.HasWords(start + (uint64_t(n) + 1) / 2)) return;
  MetafileDrawAnsiText(w.pb, w.Bytes(start), int32_t(n), w.X(w.W(1)), w.Y(w.W(0)));
}

// Destination x, y, width, height at words k+3, k+2, k+1, k, the source's
// at k-1, k-2, k-3, k-4; the DIB from word dib. A device-independent copy
// counts its source rows from the bottom of a bottom-up bitmap.
void StretchDib(const Wmf& w, uint32_t k, uint32_t dibWord, bool independent) {
  if (!w.HasWords(dibWord)) return;
  uint32_t offset = kHead + 2 * dibWord;
  uint32_t available = w.r.size - offset;
  uint64_t size = MetafileDibSize(w.r.p + offset, available);
  if (size == 0 || size > available) return;
  int32_t width = MetafileMapWidth(w.S(), w.W(k + 1));
  const MetafileDibPart part{w.W(k - 1), w.W(k - 2), w.W(k - 3), w.W(k - 4), independent};
  MetafileDrawDibPart(w.pb, w.r.p + offset, uint32_t(size), w.X(w.W(k + 3)), w.Y(w.W(k + 2)), width,
                      MetafileMapLength(w.S(), w.W(k)), &part, w.L(0));
}

// Answers 0 to end the playback.
int Record(void* context, const uint8_t* record, uint32_t size) {
  Wmf w{static_cast<MetafilePlayback*>(context), {record, size}, (size - kHead) / 2};
  MetafilePlayback* pb = w.pb;
  MetafileState* s = &pb->state;
  Canvas* c = pb->canvas;
  uint16_t function = w.r.U16(4);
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
    case 0x061C: {
      int32_t cw, ch;
      MetafileMapSize(s, w.W(1), w.W(0), &cw, &ch);
      MetafileDrawRoundRect(pb, w.Box(2), cw, ch);
      break;
    }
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
    case 0x0B41: StretchDib(w, 6, 10, false); break;
    case 0x0F43: StretchDib(w, 7, 11, true); break;
    default: break;
  }
  return 1;
}

}  // namespace

void MetafilePlayWmf(MetafilePlayback* pb, InputStream* stream) {
  MetafileWalkRecords(pb->player, stream, 0, Record, pb);
}
