// The frame of a WMF without a placeable header: its own window records,
// else the bounds of what it draws. Without them such a picture was taken
// as the 200 x 200 square of its size and everything it drew beyond that
// square was lost (a page of text lines showed the first ten of 17).
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "graphics/codecs/metafile_state.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint16_t kWmfEof = 0;
constexpr uint16_t kWmfFirstEnding = 0x1000;
constexpr int32_t kDefaultSide = 200;
constexpr int32_t kFirstSlots = 64;
// Text is not measured here (the scan has no canvas): half an em a byte, so
// that a double-byte character counts an em. The baseline sits four fifths
// of the em down.
constexpr double kEmPerByte = 0.5;
constexpr double kBaselineDrop = 0.8;

enum : uint8_t { kSlotFree = 0, kSlotFont = 1, kSlotOther = 2 };

struct Slot {
  uint8_t kind;
  int16_t escapement;  // tenths of a degree, counter-clockwise
  int32_t height;      // logical units, at least 1
};

// The object table as far as text needs it: which slot holds which font.
class FontSlots {
 public:
  FontSlots() = default;
  FontSlots(const FontSlots&) = delete;
  FontSlots& operator=(const FontSlots&) = delete;
  ~FontSlots() {
    if (slots_) MemFree(slots_);
  }
  // Takes the first free slot, as the player does.
  void Add(const Slot& s) {
    while (firstFree_ < used_ && slots_[firstFree_].kind != kSlotFree) ++firstFree_;
    if (firstFree_ == used_) {
      if (used_ == kMetafileWmfSlots || !Grow()) return;
      ++used_;
    }
    slots_[firstFree_++] = s;
  }
  void Delete(int32_t index) {
    if (index < 0 || index >= used_) return;
    slots_[index].kind = kSlotFree;
    if (index < firstFree_) firstFree_ = index;
  }
  const Slot* At(int32_t index) const { return index >= 0 && index < used_ ? &slots_[index] : nullptr; }

 private:
  bool Grow() {
    if (used_ < capacity_) return true;
    const int32_t capacity = capacity_ == 0 ? kFirstSlots : capacity_ * 2;
    auto* bigger = static_cast<Slot*>(MemAlloc(size_t(capacity) * sizeof(Slot)));
    if (!bigger) return false;
    for (int32_t i = 0; i < used_; ++i) bigger[i] = slots_[i];
    if (slots_) MemFree(slots_);
    slots_ = bigger;
    capacity_ = capacity;
    return true;
  }
  Slot* slots_ = nullptr;
  int32_t used_ = 0, capacity_ = 0, firstFree_ = 0;
};

struct FrameScan {
  int32_t mapMode = kMapAnisotropic;
  bool haveOrigin = false, haveExtent = false;
  int32_t ox = 0, oy = 0, ex = 0, ey = 0;
  // What the records draw, in logical units.
  bool drawn = false;
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t x = 0, y = 0;  // the current position
  uint32_t textAlign = 0;
  Slot font{kSlotFont, 0, 1};
  FontSlots slots;

  void Add(int64_t px, int64_t py) {
    if (!drawn) {
      left = right = px;
      top = bottom = py;
      drawn = true;
      return;
    }
    if (px < left) left = px;
    if (px > right) right = px;
    if (py < top) top = py;
    if (py > bottom) bottom = py;
  }
  void AddBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    Add(x0, y0);
    Add(x1, y1);
  }
};

struct Words {
  RecordReader r;
  uint32_t count;  // parameter words
  int16_t W(uint32_t k) const { return r.I16(6 + 2 * k); }
  uint16_t U(uint32_t k) const { return r.U16(6 + 2 * k); }
};

void AddPoints(FrameScan* scan, const Words& w, uint32_t first, uint64_t count) {
  if (first + 2 * count > w.count) return;
  for (uint32_t i = 0; i < count; ++i) scan->Add(w.W(first + 2 * i), w.W(first + 2 * i + 1));
}

// The box a text of n bytes at (x, y) covers in the selected font, placed by
// the alignment and turned by the font's escapement.
void AddText(FrameScan* scan, int32_t x, int32_t y, uint32_t n) {
  const double em = scan->font.height;
  const double width = em * kEmPerByte * n;
  double along0 = 0, down0 = 0;
  const uint32_t horizontal = scan->textAlign & kAlignHorizontalMask;
  if (horizontal == kAlignRight) along0 = -width;
  else if (horizontal == kAlignCentre) along0 = -width / 2;
  const uint32_t vertical = scan->textAlign & kAlignVerticalMask;
  if (vertical == kAlignBottom) down0 = -em;
  else if (vertical == kAlignBaseline) down0 = -em * kBaselineDrop;
  const double radians = DegToRad(scan->font.escapement / 10.0);
  const double s = MathSin(radians), c = MathCos(radians);
  for (const double along : {along0, along0 + width})
    for (const double down : {down0, down0 + em}) {
      // Counter-clockwise on a page whose y grows downwards.
      const double px = x + along * c + down * s, py = y - along * s + down * c;
      scan->Add(int64_t(MathFloor(px + 0.5)), int64_t(MathFloor(py + 0.5)));
    }
}

int ScanRecord(void* context, const uint8_t* record, uint32_t size) {
  auto* scan = static_cast<FrameScan*>(context);
  const Words w{{record, size}, (size - 6) / 2};
  const uint16_t function = w.r.U16(4);
  if (function == kWmfEof || function >= kWmfFirstEnding) return 0;
  switch (function) {
    case 0x0103: scan->mapMode = w.W(0); break;
    case 0x020B:
      if (!scan->haveOrigin) {
        scan->oy = w.W(0);
        scan->ox = w.W(1);
        scan->haveOrigin = true;
      }
      break;
    case 0x020C:
      // An extent of nothing is no window.
      if (!scan->haveExtent && w.W(0) != 0 && w.W(1) != 0) {
        scan->ey = w.W(0);
        scan->ex = w.W(1);
        scan->haveExtent = true;
      }
      break;
    case 0x012E: scan->textAlign = w.U(0); break;
    case 0x02FB: {
      const int32_t height = std::abs(int32_t(w.W(0)));
      scan->slots.Add(Slot{kSlotFont, w.W(2), height > 0 ? height : 1});
      break;
    }
    case 0x02FA:
    case 0x02FC:
    case 0x00F7:
    case 0x0142:
    case 0x01F9:
    case 0x06FF: scan->slots.Add(Slot{kSlotOther, 0, 0}); break;
    case 0x012D:
      if (const Slot* s = scan->slots.At(w.U(0)); s && s->kind == kSlotFont) scan->font = *s;
      break;
    case 0x01F0: scan->slots.Delete(w.U(0)); break;
    case 0x0214:
      scan->y = w.W(0);
      scan->x = w.W(1);
      break;
    case 0x0213:
      scan->Add(scan->x, scan->y);
      scan->y = w.W(0);
      scan->x = w.W(1);
      scan->Add(scan->x, scan->y);
      break;
    case 0x0324:
    case 0x0325: AddPoints(scan, w, 1, w.U(0)); break;
    case 0x0538: {
      const uint32_t polygons = w.U(0);
      if (1 + uint64_t(polygons) > w.count) break;
      uint64_t total = 0;
      for (uint32_t i = 0; i < polygons; ++i) total += w.U(1 + i);
      AddPoints(scan, w, 1 + polygons, total);
      break;
    }
    case 0x0418:
    case 0x041B: scan->AddBox(w.W(3), w.W(2), w.W(1), w.W(0)); break;
    case 0x061C: scan->AddBox(w.W(5), w.W(4), w.W(3), w.W(2)); break;
    case 0x0817:
    case 0x081A:
    case 0x0830: scan->AddBox(w.W(7), w.W(6), w.W(5), w.W(4)); break;
    case 0x041F: scan->Add(w.W(3), w.W(2)); break;
    case 0x061D: scan->AddBox(w.U(5), w.U(4), int64_t(w.U(5)) + w.U(3), int64_t(w.U(4)) + w.U(2)); break;
    case 0x0521: {
      const uint32_t n = w.U(0), padded = (n + 1) / 2;
      if (n != 0 && 1 + uint64_t(padded) + 2 <= w.count) AddText(scan, w.W(2 + padded), w.W(1 + padded), n);
      break;
    }
    case 0x0A32:
      if (w.count >= 4 && w.U(2) != 0) AddText(scan, w.W(1), w.W(0), w.U(2));
      break;
    default: {
      // Bitmap records: the destination's x, y, width and height.
      // A block copy without its bitmap has a reserved word before them.
      const uint32_t noBitmap = w.count <= uint32_t(function >> 8) ? 1 : 0;
      uint32_t k = 0;
      if (function == 0x0B41) k = 6 + noBitmap;
      else if (function == 0x0F43) k = 7;
      else if (function == 0x0940) k = 4 + noBitmap;
      else if (function == 0x0D33) k = 5;
      if (k != 0 && k + 3 < w.count) {
        const int64_t x = w.W(k + 3), y = w.W(k + 2);
        scan->AddBox(x, y, x + w.W(k + 1), y + w.W(k));
      }
      break;
    }
  }
  // A window needs nothing more once both its records are read.
  return !(scan->haveOrigin && scan->haveExtent);
}

int64_t Clamp16(int64_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

}  // namespace

MetafileWmfFrame MetafileScanWmfFrame(MetafilePlayer* player, InputStream* stream) {
  FrameScan scan;
  MetafileWalkRecords(player, stream, 0, ScanRecord, &scan);
  MetafileWmfFrame frame{};
  frame.mapMode = scan.mapMode;
  if (scan.haveExtent) {
    // A window without an origin record starts at 0, 0.
    frame.found = true;
    frame.window = {scan.ox, scan.oy, int32_t(int64_t(scan.ox) + scan.ex), int32_t(int64_t(scan.oy) + scan.ey)};
  } else if (scan.drawn && scan.right > scan.left && scan.bottom > scan.top) {
    frame.found = true;
    frame.window = {int32_t(Clamp16(scan.left)), int32_t(Clamp16(scan.top)), int32_t(Clamp16(scan.right)),
                    int32_t(Clamp16(scan.bottom))};
  }
  return frame;
}

EngineRect MetafileWmfBounds(MetafilePlayer* player, InputStream* stream) {
  const MetafileWmfFrame frame = MetafileScanWmfFrame(player, stream);
  EngineRect r{0, 0, kDefaultSide, kDefaultSide};
  if (!frame.found) return r;
  int32_t ox = frame.window.left, oy = frame.window.top;
  int32_t ex = frame.window.right - frame.window.left, ey = frame.window.bottom - frame.window.top;
  int32_t b = 1, c = 1;
  switch (frame.mapMode) {
    case 2: b = 96, c = 254; break;
    case 3: b = 96, c = 2540; break;
    case 4: b = 96, c = 100; break;
    case 5: b = 96, c = 1000; break;
    case 6: b = 96, c = 1440; break;
    case kMapIsotropic:
    case kMapAnisotropic: {
      int32_t ax = ex < 0 ? -ex : ex;
      int32_t ay = ey < 0 ? -ey : ey;
      int32_t larger = ax > ay ? ax : ay;
      if (larger == 0) return r;  // no extent: the default square
      ox = MulDivRoundF(ox, kDefaultSide, larger);
      oy = MulDivRoundF(oy, kDefaultSide, larger);
      ex = MulDivRoundF(ex, kDefaultSide, larger);
      ey = MulDivRoundF(ey, kDefaultSide, larger);
      break;
    }
    default: break;
  }
  r.left = MulDivRoundF(ox, b, c);
  r.top = MulDivRoundF(oy, b, c);
  r.right = r.left + MulDivRoundF(ex, b, c);
  r.bottom = r.top + MulDivRoundF(ey, b, c);
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}
