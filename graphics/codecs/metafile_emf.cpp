// EMF records: fields at byte offsets from the start of the record.
#include <cstring>

#include "graphics/codecs/metafile_state.h"
#include "runtime/base/little_endian.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kPatCopy = 0xF00021;
constexpr uint32_t kSrcCopy = 0xCC0020;
constexpr uint32_t kStockFlag = 0x80000000u;
constexpr uint32_t kLogFontOffset = 12;
constexpr uint32_t kLogFontFaceOffset = 28;  // within the LOGFONTW
constexpr uint32_t kTextRecordBytes = 40;    // one string of a multiple-text record
constexpr uint32_t kEtoAdvancePairs = 0x2000;  // text options: horizontal and vertical advances
constexpr double kHundredthsPerMillimetre = 100;
// Bounds and frame of most pictures agree to within this many pixels.
constexpr double kFrameSlack = 2;

enum : uint32_t {
  kEmrHeader = 1, kEmrPolyBezier = 2, kEmrPolygon = 3, kEmrPolyline = 4, kEmrPolyBezierTo = 5,
  kEmrPolylineTo = 6, kEmrPolyPolyline = 7, kEmrPolyPolygon = 8, kEmrSetWindowExt = 9,
  kEmrSetWindowOrg = 10, kEmrSetViewportExt = 11, kEmrSetViewportOrg = 12, kEmrEof = 14,
  kEmrSetPixel = 15, kEmrSetMapMode = 17, kEmrSetBkMode = 18, kEmrSetPolyFillMode = 19,
  kEmrSetRop2 = 20, kEmrSetTextAlign = 22, kEmrSetTextColor = 24, kEmrSetBkColor = 25,
  kEmrMoveTo = 27, kEmrIntersectClip = 30, kEmrScaleViewportExt = 31, kEmrScaleWindowExt = 32,
  kEmrSaveDc = 33, kEmrRestoreDc = 34, kEmrSetWorldTransform = 35, kEmrModifyWorldTransform = 36,
  kEmrSelectObject = 37, kEmrCreatePen = 38, kEmrCreateBrush = 39, kEmrDeleteObject = 40,
  kEmrEllipse = 42, kEmrRectangle = 43, kEmrRoundRect = 44, kEmrArc = 45, kEmrChord = 46, kEmrPie = 47,
  kEmrCreatePalette = 49, kEmrLineTo = 54, kEmrBeginPath = 59, kEmrEndPath = 60,
  kEmrCloseFigure = 61, kEmrFillPath = 62, kEmrStrokeAndFillPath = 63, kEmrStrokePath = 64, kEmrSelectClipPath = 67,
  kEmrAbortPath = 68, kEmrBitBlt = 76, kEmrStretchBlt = 77, kEmrMaskBlt = 78,
  kEmrStretchDibits = 81, kEmrCreateFont = 82, kEmrExtTextA = 83, kEmrExtTextW = 84,
  kEmrPolyBezier16 = 85, kEmrPolygon16 = 86, kEmrPolyline16 = 87, kEmrPolyBezierTo16 = 88,
  kEmrPolylineTo16 = 89, kEmrPolyPolyline16 = 90, kEmrPolyPolygon16 = 91,
  kEmrCreateMonoBrush = 93, kEmrExtCreatePen = 95, kEmrPolyTextA = 96, kEmrPolyTextW = 97,
  kEmrAlphaBlend = 114,
};

struct Emf {
  MetafilePlayback* pb;
  RecordReader r;
  MetafileState* S() const { return &pb->state; }
  EnginePoint P(uint32_t o) const { return MetafileMapPoint(S(), r.I32(o), r.I32(o + 4)); }
  EngineRect Box(uint32_t o) const { return MetafileBox(P(o), P(o + 8)); }
};

// count points at offset o (8 or 4 bytes each), mapped; null when they do
// not fit the record.
EnginePoint* MapPoints(const Emf& e, uint32_t o, uint32_t count, bool small, uint32_t room) {
  uint32_t step = small ? 4 : 8;
  if (count == 0 || !e.r.Has(o, uint64_t(count) * step)) return nullptr;
  EnginePoint* points = MetafilePoints(e.pb, room > count ? room : count);
  if (!points) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = o + i * step;
    points[i] = small ? MetafileMapPoint(e.S(), e.r.I16(at), e.r.I16(at + 2))
                      : MetafileMapPoint(e.S(), e.r.I32(at), e.r.I32(at + 4));
  }
  return points;
}

void Poly(const Emf& e, uint32_t type) {
  bool small = type >= kEmrPolyBezier16;
  uint32_t count = e.r.U32(24);
  EnginePoint* points = MapPoints(e, 28, count, small, 0);
  if (!points) return;
  Canvas* c = e.pb->canvas;
  int32_t n = int32_t(count);
  switch (type) {
    case kEmrPolyBezier:
      if (n >= 2) c->PolyBezierOutline(points, n);
      break;
    case kEmrPolyBezierTo:
      if (n >= 2) c->BezierTo(points, n);
      break;
    case kEmrPolygon:
      n = MetafileThinPoints(points, n);
      if (n >= 3) MetafileDrawPolygon(e.pb, points, n);
      break;
    case kEmrPolyline:
      n = MetafileThinPoints(points, n);
      if (n >= 2) c->PolylineAlt(points, n);
      break;
    case kEmrPolylineTo:
      n = MetafileThinPoints(points, n);
      if (n >= 2) c->PolylineTo(points, n);
      break;
    case kEmrPolyBezier16: c->PolyBezierOutline(points, n); break;
    case kEmrPolygon16: MetafileDrawPolygon(e.pb, points, n); break;
    case kEmrPolyline16: c->PolylineAlt(points, n); break;
    case kEmrPolyBezierTo16: c->BezierTo(points, n); break;
    case kEmrPolylineTo16: c->PolylineTo(points, n); break;
    default: break;
  }
}

// The counts of a poly-polygon or poly-polyline record (polygons of them at
// 32, total points after them): false when they do not fit the record, one
// passes limit, or they add up past the points.
bool PolyPolyCounts(const Emf& e, uint32_t limit, uint32_t* polygons, uint32_t* total) {
  *polygons = e.r.U32(24);
  *total = e.r.U32(28);
  if (*polygons == 0 || !e.r.Has(32, uint64_t(*polygons) * 4)) return false;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < *polygons; ++i) {
    const uint32_t n = e.r.U32(32 + 4 * i);
    if (n > limit) return false;
    sum += n;
  }
  return sum <= *total;
}

void PolyPoly(const Emf& e, uint32_t type) {
  bool small = type == kEmrPolyPolyline16 || type == kEmrPolyPolygon16;
  bool polygon = type == kEmrPolyPolygon || type == kEmrPolyPolygon16;
  uint32_t polygons, total;
  if (!PolyPolyCounts(e, 0xFFFF, &polygons, &total)) return;  // the canvas counts in 16 bits
  uint32_t room = polygons > total ? polygons : total;
  EnginePoint* points = MapPoints(e, 32 + 4 * polygons, total, small, room);
  if (!points) return;
  uint32_t* counts = MetafileCounts(points, room);
  for (uint32_t i = 0; i < polygons; ++i) counts[i] = e.r.U32(32 + 4 * i);
  if (polygon) {
    MetafileDrawPolyPolygon(e.pb, points, counts, int32_t(polygons));
    return;
  }
  const EnginePoint* p = points;
  for (uint32_t i = 0; i < polygons; ++i) {
    e.pb->canvas->PolylineAlt(p, int32_t(counts[i]));
    p += counts[i];
  }
}

// Lines and curves while a path is open go into its figures instead of
// being drawn; false for the records that do not.
bool PathRecord(const Emf& e, uint32_t type) {
  MetafilePlayback* pb = e.pb;
  switch (type) {
    case kEmrMoveTo: MetafilePathMoveTo(pb, e.P(8)); return true;
    case kEmrLineTo: {
      const EnginePoint p = e.P(8);
      MetafilePathLinesTo(pb, &p, 1);
      return true;
    }
    case kEmrCloseFigure: MetafilePathCloseFigure(pb); return true;
    case kEmrPolyBezier:
    case kEmrPolygon:
    case kEmrPolyline:
    case kEmrPolyBezierTo:
    case kEmrPolylineTo:
    case kEmrPolyBezier16:
    case kEmrPolygon16:
    case kEmrPolyline16:
    case kEmrPolyBezierTo16:
    case kEmrPolylineTo16: {
      const uint32_t count = e.r.U32(24);
      EnginePoint* points = MapPoints(e, 28, count, type >= kEmrPolyBezier16, 0);
      if (!points) return true;
      const int32_t n = int32_t(count);
      switch (type) {
        case kEmrPolyBezier:
        case kEmrPolyBezier16: MetafilePathAddCurves(pb, points, n); break;
        case kEmrPolygon:
        case kEmrPolygon16: MetafilePathAddFigure(pb, points, n, true); break;
        case kEmrPolyline:
        case kEmrPolyline16: MetafilePathAddFigure(pb, points, n, false); break;
        case kEmrPolyBezierTo:
        case kEmrPolyBezierTo16: MetafilePathCurvesTo(pb, points, n); break;
        default: MetafilePathLinesTo(pb, points, n); break;
      }
      return true;
    }
    case kEmrPolyPolyline:
    case kEmrPolyPolygon:
    case kEmrPolyPolyline16:
    case kEmrPolyPolygon16: {
      const bool small = type == kEmrPolyPolyline16 || type == kEmrPolyPolygon16;
      const bool closed = type == kEmrPolyPolygon || type == kEmrPolyPolygon16;
      uint32_t polygons, total;
      // A figure keeps at most the points the canvas counts; the path drops the rest.
      if (!PolyPolyCounts(e, UINT32_MAX, &polygons, &total)) return true;
      const EnginePoint* points = MapPoints(e, 32 + 4 * polygons, total, small, 0);
      if (!points) return true;
      for (uint32_t i = 0; i < polygons; ++i) {
        const uint32_t n = e.r.U32(32 + 4 * i);
        MetafilePathAddFigure(pb, points, int32_t(n), closed);
        points += n;
      }
      return true;
    }
    // Shapes that mark the clip mask: the path records them there.
    case kEmrSetPixel:
    case kEmrEllipse:
    case kEmrRectangle:
    case kEmrRoundRect:
    case kEmrArc:
    case kEmrChord:
    case kEmrPie:
    case kEmrBitBlt:
    case kEmrStretchBlt:
    case kEmrMaskBlt:
    case kEmrStretchDibits:
    case kEmrExtTextA:
    case kEmrExtTextW:
    case kEmrPolyTextA:
    case kEmrPolyTextW:
      MetafilePathMaskShapes(pb);
      return false;
    default: return false;
  }
}

void Header(const Emf& e) {
  MetafilePlayback* pb = e.pb;
  MetafileState* s = e.S();
  int32_t l = e.r.I32(8), t = e.r.I32(12), r = e.r.I32(16), b = e.r.I32(20);
  int32_t fl = e.r.I32(24), ft = e.r.I32(28), fr = e.r.I32(32), fb = e.r.I32(36);
  s->fixedWindowX = int32_t(int64_t(fr) - fl);
  s->fixedWindowY = int32_t(int64_t(fb) - ft);
  bool frameAtOrigin = fl == 0 && ft == 0;
  if (l >= 1 && t >= 1 && frameAtOrigin) {
    r = int32_t(int64_t(l) + r);
    b = int32_t(int64_t(t) + b);
    l = t = 0;
  }
  float bw = float(int64_t(r) - l + 1);
  float bh = float(int64_t(b) - t + 1);
  float bl = float(l), bt = float(t);
  if ((l >= 1 || t >= 1) && frameAtOrigin) bl = bt = 0;
  // The frame is the picture's box, which its bounds (the box of what it
  // draws) may fall short of: in the reference device's pixels it maps onto
  // the target, as the picture was laid out, where the two differ by more
  // than rounding. From the bounds alone an icon whose label ends above the
  // frame's bottom was stretched to fill it, and its text came out too
  // large for its width.
  const int32_t deviceX = e.r.I32(72), deviceY = e.r.I32(76), mmX = e.r.I32(80), mmY = e.r.I32(84);
  if (deviceX > 0 && deviceY > 0 && mmX > 0 && mmY > 0 && fr > fl && fb > ft) {
    const double perX = double(deviceX) / (double(mmX) * kHundredthsPerMillimetre);
    const double perY = double(deviceY) / (double(mmY) * kHundredthsPerMillimetre);
    // Inclusive at both ends, as the bounds are.
    const double fw = (double(fr) - fl) * perX + 1, fh = (double(fb) - ft) * perY + 1;
    const double fx = fl * perX, fy = ft * perY;
    auto apart = [](double a, double b) { return a - b > kFrameSlack || b - a > kFrameSlack; };
    if (apart(fw, bw) || apart(fh, bh) || apart(fx, bl) || apart(fy, bt)) {
      bl = float(fx);
      bt = float(fy);
      bw = float(fw);
      bh = float(fh);
    }
  }
  // Empty bounds would divide by zero: they count as one pixel.
  if (!(bw > 0) && !(bw < 0)) bw = 1;
  if (!(bh > 0) && !(bh < 0)) bh = 1;
  s->header.scaleX = float(pb->targetWidth) / bw;
  s->header.scaleY = float(pb->targetHeight) / bh;
  s->header.offsetX = float(pb->target.left) - bl * s->header.scaleX;
  s->header.offsetY = float(pb->target.top) - bt * s->header.scaleY;
  MetafileUpdateMapping(s);
  MetafileResizeObjects(pb, int32_t(e.r.U16(56)) + 1);
}

void Select(const Emf& e) {
  uint32_t index = e.r.U32(8);
  if (index & kStockFlag) MetafileSelectStockObject(e.pb, index & ~kStockFlag);
  else MetafileSelectObject(e.pb, MetafileObjectAt(e.pb, int32_t(index)));
}

MetafileXform ReadXform(const Emf& e) {
  return {e.r.F32(8), e.r.F32(12), e.r.F32(16), e.r.F32(20), e.r.F32(24), e.r.F32(28)};
}

void CreateFont(const Emf& e) {
  const uint32_t lf = kLogFontOffset;
  if (!e.r.Has(lf, 28)) return;
  int32_t height = MetafileMapLength(e.S(), e.r.I32(lf));
  auto* f = MetafileNewFont(height < 0 ? -height : height, e.r.I32(lf + 8), e.r.I32(lf + 16),
                            e.r.U8(lf + 20), e.r.U8(lf + 21), e.r.U8(lf + 22));
  for (int i = 0; i < kMetafileFaceUnits - 1; ++i) {
    uint32_t at = lf + kLogFontFaceOffset + 2 * uint32_t(i);
    if (!e.r.Has(at, 2) || e.r.U16(at) == 0) break;
    f->face[i] = e.r.U16(at);
  }
  MetafileSetObject(e.pb, e.r.I32(8), f);
}

// The run's advance: the sum of its n characters' advances at offset o
// (in pairs with vertical ones when the options say so), in the target's
// pixels, read forwards also under a mapping that mirrors x; -1 when the
// record gives none or they do not fit it.
int32_t RunAdvance(const Emf& e, uint32_t n, uint32_t o, uint32_t options) {
  const uint32_t step = (options & kEtoAdvancePairs) ? 8 : 4;
  if (o == 0 || n == 0 || !e.r.Has(o, uint64_t(n) * step)) return -1;
  int64_t sum = 0;
  for (uint32_t i = 0; i < n; ++i) sum += e.r.I32(o + i * step);
  const int32_t logical = int32_t(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
  const int32_t mapped = MetafileMapWidth(e.S(), logical);
  return mapped < 0 ? (mapped == INT32_MIN ? INT32_MAX : -mapped) : mapped;
}

// A string of n units (wide) or bytes at offset o, drawn at (x, y), as wide
// as the advances at offset dx make it when there are any.
void TextAt(const Emf& e, bool wide, uint32_t n, uint32_t o, EnginePoint at, uint32_t dx, uint32_t options) {
  if (n == 0 || !e.r.Has(o, uint64_t(n) * (wide ? 2 : 1))) return;
  const int32_t advance = RunAdvance(e, n, dx, options);
  if (!wide) {
    MetafileDrawAnsiText(e.pb, e.r.p + o, int32_t(n), at.x, at.y, advance);
    return;
  }
  // The units may sit unaligned in the record; they are little-endian.
  auto* units = static_cast<uint16_t*>(MemAlloc(size_t(n) * 2));
  if (!units) return;
  LoadLe16Units(units, e.r.p + o, n);
  MetafileDrawWideText(e.pb, units, int32_t(n), at.x, at.y, advance);
  MemFree(units);
}

void ExtText(const Emf& e, bool wide) {
  // The reference point also for right and centre alignment: the text then
  // ends at, or is centred on, the point the record names.
  TextAt(e, wide, e.r.U32(44), e.r.U32(48), e.P(36), e.r.U32(72), e.r.U32(52));
}

void PolyText(const Emf& e, bool wide) {
  uint32_t strings = e.r.U32(36);
  if (!e.r.Has(40, uint64_t(strings) * kTextRecordBytes)) return;
  for (uint32_t i = 0; i < strings; ++i) {
    uint32_t at = 40 + i * kTextRecordBytes;
    TextAt(e, wide, e.r.U32(at + 8), e.r.U32(at + 12), e.P(at), e.r.U32(at + 36), e.r.U32(at + 16));
  }
}

void Blit(const Emf& e, uint32_t type) {
  MetafilePlayback* pb = e.pb;
  EnginePoint at = e.P(24);
  int32_t cx, cy;
  MetafileMapSize(e.S(), e.r.I32(32), e.r.I32(36), &cx, &cy);
  uint32_t rop = e.r.U32(40);
  uint32_t header = e.r.U32(84);
  if (header != 0 && header < e.r.size) {
    uint32_t available = e.r.size - header;
    uint64_t size = MetafileDibSize(e.r.p + header, available);
    // The source's corner, and its size: a stretched copy names it, the
    // others copy as many pixels as the destination is large.
    const bool stretched = type == kEmrStretchBlt;
    const MetafileDibPart part{e.r.I32(44), e.r.I32(48), e.r.I32(stretched ? 100 : 32),
                               e.r.I32(stretched ? 104 : 36), false};
    if (size != 0 && size <= available)
      MetafileDrawDibPart(pb, e.r.p + header, uint32_t(size), at.x, at.y, cx, cy, &part, rop);
    return;
  }
  if (type != kEmrBitBlt || rop == kPatCopy)
    pb->canvas->FillRect(at.x, at.y, SaturatingAdd(at.x, cx), SaturatingAdd(at.y, cy));
}

void StretchDibits(const Emf& e) {
  MetafilePlayback* pb = e.pb;
  EnginePoint at = e.P(24);
  int32_t cx, cy;
  MetafileMapSize(e.S(), e.r.I32(72), e.r.I32(76), &cx, &cy);
  uint32_t header = e.r.U32(48), headerSize = e.r.U32(52), bits = e.r.U32(56);
  uint32_t rop = e.r.U32(68);
  if (header == 0) {
    pb->canvas->FillRect(at.x, at.y, SaturatingAdd(at.x, cx), SaturatingAdd(at.y, cy));
    return;
  }
  if (!e.r.Has(header, 40)) return;
  const uint8_t* dib = e.r.p + header;
  uint64_t h = MetafileDibHeaderBytes(dib);
  uint64_t t = MetafileDibSize(dib, e.r.size - header);
  if (t < h) return;
  const MetafileDibPart part{e.r.I32(32), e.r.I32(36), e.r.I32(40), e.r.I32(44), true};
  if (h >= headerSize) {
    if (e.r.Has(header, t)) MetafileDrawDibPart(pb, dib, uint32_t(t), at.x, at.y, cx, cy, &part, rop);
    return;
  }
  // Header and bits apart: join them.
  if (!e.r.Has(header, h) || !e.r.Has(bits, t - h) || t > INT32_MAX) return;
  auto* joined = static_cast<uint8_t*>(MemAlloc(size_t(t)));
  if (!joined) return;
  std::memcpy(joined, dib, size_t(h));
  std::memcpy(joined + h, e.r.p + bits, size_t(t - h));
  MetafileDrawDibPart(pb, joined, uint32_t(t), at.x, at.y, cx, cy, &part, rop);
  MemFree(joined);
}

// A bitmap blended over the picture by its alpha: the icons of embedded
// files are drawn so. A bitmap without an alpha channel is copied.
void AlphaBlend(const Emf& e) {
  MetafilePlayback* pb = e.pb;
  EnginePoint at = e.P(24);
  int32_t cx, cy;
  MetafileMapSize(e.S(), e.r.I32(32), e.r.I32(36), &cx, &cy);
  const uint32_t header = e.r.U32(84), headerSize = e.r.U32(88);
  const uint32_t bits = e.r.U32(92), bitsSize = e.r.U32(96);
  if (header == 0 || !e.r.Has(header, headerSize) || !e.r.Has(bits, bitsSize)) return;
  const MetafileDibPart part{e.r.I32(44), e.r.I32(48), e.r.I32(100), e.r.I32(104), false};
  if (MetafileDrawAlphaDib(pb, e.r.p + header, headerSize, e.r.p + bits, bitsSize, at.x, at.y, cx, cy, &part,
                           e.r.U32(40)))
    return;
  // Header and bits next to each other: the copy reads them as one.
  if (uint64_t(header) + headerSize != bits || headerSize < 40) return;
  const uint64_t size = MetafileDibSize(e.r.p + header, e.r.size - header);
  if (size != 0 && e.r.Has(header, size))
    MetafileDrawDibPart(pb, e.r.p + header, uint32_t(size), at.x, at.y, cx, cy, &part, kSrcCopy);
}

int Record(void* context, const uint8_t* record, uint32_t size) {
  Emf e{static_cast<MetafilePlayback*>(context), {record, size}};
  MetafilePlayback* pb = e.pb;
  MetafileState* s = &pb->state;
  Canvas* c = pb->canvas;
  uint32_t type = e.r.U32(0);
  if (pb->path.open && PathRecord(e, type)) return 1;
  switch (type) {
    case kEmrHeader: Header(e); break;
    case kEmrPolyBezier:
    case kEmrPolygon:
    case kEmrPolyline:
    case kEmrPolyBezierTo:
    case kEmrPolylineTo:
    case kEmrPolyBezier16:
    case kEmrPolygon16:
    case kEmrPolyline16:
    case kEmrPolyBezierTo16:
    case kEmrPolylineTo16: Poly(e, type); break;
    case kEmrPolyPolyline:
    case kEmrPolyPolygon:
    case kEmrPolyPolyline16:
    case kEmrPolyPolygon16: PolyPoly(e, type); break;
    case kEmrSetWindowExt:
      s->windowExtentX = e.r.I32(8);
      s->windowExtentY = e.r.I32(12);
      MetafileUpdateMapping(s);
      break;
    case kEmrSetWindowOrg:
      s->windowOriginX = e.r.I32(8);
      s->windowOriginY = e.r.I32(12);
      MetafileUpdateMapping(s);
      break;
    case kEmrSetViewportExt:
      s->viewportExtentX = e.r.I32(8);
      s->viewportExtentY = e.r.I32(12);
      MetafileUpdateMapping(s);
      break;
    case kEmrSetViewportOrg:
      s->viewportOriginX = e.r.I32(8);
      s->viewportOriginY = e.r.I32(12);
      MetafileUpdateMapping(s);
      break;
    case kEmrEof: return 0;
    case kEmrSetPixel: {
      EnginePoint p = e.P(8);
      c->SetPixel(p.x, p.y, e.r.U32(16) & 0xFFFFFF);
      break;
    }
    case kEmrSetMapMode: s->mapMode = e.r.I32(8); break;
    case kEmrSetBkMode: s->backgroundMode = e.r.I32(8); break;
    case kEmrSetPolyFillMode: MetafileSetFillMode(pb, e.r.U32(8)); break;
    case kEmrSetRop2:
      s->rasterOp = e.r.I32(8);
      c->SetRasterOp(s->rasterOp);
      break;
    case kEmrSetTextAlign: s->textAlign = e.r.U32(8); break;
    case kEmrSetTextColor: MetafileSetTextColour(pb, e.r.U32(8)); break;
    case kEmrSetBkColor: s->backgroundColour = e.r.U32(8) & 0xFFFFFF; break;
    case kEmrMoveTo: {
      EnginePoint p = e.P(8);
      c->MoveTo(p.x, p.y);
      break;
    }
    case kEmrIntersectClip: MetafileIntersectClip(pb, e.P(8), e.P(16)); break;
    case kEmrScaleViewportExt:
    case kEmrScaleWindowExt: MetafileUpdateMapping(s); break;
    case kEmrSaveDc: MetafileSaveRestoreState(pb, 1); break;
    case kEmrRestoreDc: MetafileSaveRestoreState(pb, 0); break;
    case kEmrSetWorldTransform:
      s->world = ReadXform(e);
      MetafileUpdateMapping(s);
      break;
    case kEmrModifyWorldTransform: {
      MetafileXform x = ReadXform(e);
      uint32_t mode = e.r.U32(32);
      if (mode == 1) s->world = kMetafileIdentity;
      else if (mode == 2) s->world = MetafileXformMultiply(x, s->world);
      else if (mode == 3) s->world = MetafileXformMultiply(s->world, x);
      MetafileUpdateMapping(s);
      break;
    }
    case kEmrSelectObject: Select(e); break;
    case kEmrCreatePen:
      MetafileSetObject(pb, e.r.I32(8),
                        MetafileNewPen(MetafilePenStyle(e.r.U32(12)), MetafileMapWidth(s, e.r.I32(16)),
                                       e.r.U32(24)));
      break;
    case kEmrExtCreatePen:
      MetafileSetObject(pb, e.r.I32(8),
                        MetafileNewPen(MetafilePenStyle(e.r.U32(28)), MetafileMapWidth(s, e.r.I32(32)),
                                       e.r.U32(40)));
      break;
    case kEmrCreateBrush:
      MetafileSetObject(pb, e.r.I32(8),
                        MetafileNewBrush(MetafileBrushStyle(e.r.U32(12), e.r.U32(20)), e.r.U32(16)));
      break;
    case kEmrDeleteObject: MetafileDeleteObject(pb, e.r.I32(8)); break;
    case kEmrEllipse: MetafileDrawEllipse(pb, e.Box(8)); break;
    case kEmrRectangle: MetafileDrawRect(pb, e.Box(8)); break;
    case kEmrRoundRect: {
      int32_t cw, ch;
      MetafileMapSize(s, e.r.I32(24), e.r.I32(28), &cw, &ch);
      MetafileDrawRoundRect(pb, e.Box(8), cw, ch);
      break;
    }
    case kEmrArc:
    case kEmrChord:
    case kEmrPie:
      MetafileDrawArc(pb, type == kEmrArc ? kMetafileArc : type == kEmrPie ? kMetafilePie : kMetafileChord,
                      e.Box(8), e.P(24), e.P(32));
      break;
    case kEmrCreatePalette:
    case kEmrCreateMonoBrush: MetafileSetObject(pb, e.r.I32(8), MetafileNewPlaceholder()); break;
    case kEmrLineTo:
      if (MetafileHasPen(pb)) {
        EnginePoint p = e.P(8);
        c->LineTo(p.x, p.y);
      }
      break;
    case kEmrBeginPath: MetafilePathBegin(pb); break;
    case kEmrEndPath: MetafilePathEnd(pb); break;
    case kEmrFillPath: MetafilePathDraw(pb, true, false); break;
    case kEmrStrokeAndFillPath: MetafilePathDraw(pb, true, true); break;
    case kEmrStrokePath: MetafilePathDraw(pb, false, true); break;
    case kEmrSelectClipPath: MetafilePathClip(pb); break;
    case kEmrAbortPath: MetafilePathAbort(pb); break;
    case kEmrBitBlt:
    case kEmrStretchBlt:
    case kEmrMaskBlt: Blit(e, type); break;
    case kEmrStretchDibits: StretchDibits(e); break;
    case kEmrAlphaBlend: AlphaBlend(e); break;
    case kEmrCreateFont: CreateFont(e); break;
    case kEmrExtTextA: ExtText(e, false); break;
    case kEmrExtTextW: ExtText(e, true); break;
    case kEmrPolyTextA: PolyText(e, false); break;
    case kEmrPolyTextW: PolyText(e, true); break;
    default: break;
  }
  return 1;
}

}  // namespace

void MetafilePlayEmf(MetafilePlayback* pb, InputStream* stream) {
  MetafileCanvasTextColour(pb->canvas, 0);
  MetafileWalkRecords(pb->player, stream, 1, Record, pb);
}
