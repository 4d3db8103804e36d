#include "graphics/text/glyph_image_draw.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "graphics/canvas/clip_mask.h"
#include "runtime/memory/heap.h"

using namespace canvas_detail;

namespace {

constexpr uint32_t kInkEntry = 0;
constexpr uint32_t kPaperEntry = 1;
// A source pixel's share of a frame pixel along one axis, in 1/256.
constexpr int32_t kWholeShare = 256;
constexpr int64_t kWholeArea = int64_t(kWholeShare) * kWholeShare;
constexpr int32_t kOpaque = 255;
// The least share the darkest pixel of a glyph with less than a pixel's
// worth of ink shows: a quarter, so that a full stop far under a pixel
// still reads as one, while the stems of a tiny l or i keep the light grey
// their ink gives them (made any darker, a line of small text turns into
// dark specks).
constexpr int32_t kLeastMark = 64;
// Boxes beyond this many pixels from the frame's corner are not drawn (the
// products that place them would lose their fraction).
constexpr double kFarthest = 1e7;
// Tables up to these sizes live on the stack; a glyph needs far fewer.
constexpr int32_t kStackTaps = 384;
constexpr int32_t kStackColumns = 384;

// Scratch of n elements, on the stack when it fits.
template <typename T, int32_t kStack>
class Scratch {
 public:
  explicit Scratch(int64_t n) {
    if (n <= kStack)
      data_ = stack_;
    else
      data_ = heap_ = static_cast<T*>(MemAlloc(sizeof(T) * size_t(n)));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    if (heap_) MemFree(heap_);
  }
  T* Data() const { return data_; }

 private:
  T* data_ = nullptr;
  T* heap_ = nullptr;
  T stack_[kStack];
};

struct Tap {
  int32_t source;
  int32_t share;
};

// One axis: for every visible frame pixel, the source pixels it overlaps and
// the share of the pixel each covers.
class AxisTaps {
 public:
  // The frame pixels [from, to) showing `sources` source pixels laid over
  // [start, start + length). Each pixel's taps are at most the sources it
  // overlaps; over all pixels, every source once plus one per boundary.
  AxisTaps(double start, double length, int32_t sources, int32_t from, int32_t to)
      : first_(from), count_(to - from), taps_(int64_t(sources) + 2 * int64_t(count_) + 2),
        starts_(int64_t(count_) + 1) {
    Tap* taps = taps_.Data();
    int32_t* starts = starts_.Data();
    if (!taps || !starts) return;
    const int64_t most = int64_t(sources) + 2 * int64_t(count_) + 2;
    const double step = length / sources;
    // The walk goes along both axes at once: each pixel starts at the last
    // source of the one before (a source may straddle their boundary).
    int64_t a = std::clamp<int64_t>(int64_t(std::floor((double(from) - start) / step)), 0, sources - 1);
    int32_t used = 0;
    for (int32_t p = 0; p < count_; ++p) {
      starts[p] = used;
      const double lo = double(from + p), hi = lo + 1;
      // Shares rounded as a running sum, so that a pixel's shares add up to
      // its covered part however many sources it takes; any overlap counts
      // for a pixel's first source, so that ink far under a pixel keeps a tap.
      double covered = 0;
      int32_t given = 0;
      int64_t b = a;
      for (; b < sources && used < most; ++b) {
        const double edge = start + double(b) * step;
        if (edge >= hi) break;
        const double part = std::min(hi, edge + step) - std::max(lo, edge);
        if (!(part > 0)) continue;
        covered += part;
        int32_t share = int32_t(covered * kWholeShare + 0.5) - given;
        if (share <= 0 && given == 0) share = 1;
        if (share <= 0) continue;
        given += share;
        taps[used++] = {int32_t(b), share};
      }
      a = std::max<int64_t>(a, b - 1);
    }
    starts[count_] = used;
    ok_ = true;
  }

  bool Ok() const { return ok_; }
  int32_t First() const { return first_; }
  int32_t Count() const { return count_; }
  const Tap* Begin(int32_t p) const { return taps_.Data() + starts_.Data()[p]; }
  const Tap* End(int32_t p) const { return taps_.Data() + starts_.Data()[p + 1]; }
  // The sources the visible pixels reach: [FirstSource, EndSource).
  int32_t FirstSource() const { return count_ > 0 && Begin(0) != End(count_ - 1) ? Begin(0)->source : 0; }
  int32_t EndSource() const { return count_ > 0 && Begin(0) != End(count_ - 1) ? (End(count_ - 1) - 1)->source + 1 : 0; }

 private:
  int32_t first_, count_;
  Scratch<Tap, kStackTaps> taps_;
  Scratch<int32_t, kStackTaps> starts_;
  bool ok_ = false;
};

// For every byte, which of its eight pixels (leftmost first) are set: all
// ones or zero, so that a share is added to eight sums at once.
struct ByteMasks {
  int32_t of[256][8];
};
constexpr ByteMasks MakeByteMasks() {
  ByteMasks m{};
  for (int32_t b = 0; b < 256; ++b)
    for (int32_t k = 0; k < 8; ++k) m.of[b][k] = ((b >> (7 - k)) & 1) ? -1 : 0;
  return m;
}
constexpr ByteMasks kByteMasks = MakeByteMasks();

// Adds share to sums[a - 8 * firstByte] for every ink pixel a of the bytes
// [firstByte, endByte) of the row; sums covers whole bytes.
void AddInk(const uint8_t* row, int32_t firstByte, int32_t endByte, int32_t share, int32_t* sums) {
  for (int32_t byte = firstByte; byte < endByte; ++byte) {
    // Ink is palette entry 0: a clear bit.
    const uint8_t ink = uint8_t(~row[byte]);
    if (ink == 0) continue;
    int32_t* at = sums + 8 * (byte - firstByte);
    const int32_t* set = kByteMasks.of[ink];
#if defined(__SSE2__)
    // Two steps of four lanes (the compiler leaves the eight adds scalar).
    const __m128i s = _mm_set1_epi32(share);
    for (int32_t k = 0; k < 8; k += 4) {
      const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
      const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(set + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + k), _mm_add_epi32(lanes, _mm_and_si128(mask, s)));
    }
#else
    for (int32_t k = 0; k < 8; ++k) at[k] += share & set[k];
#endif
  }
}

// A pixel's covered area in 1/kWholeArea as an alpha.
int32_t ShareOf(int64_t area) { return int32_t(std::min<int64_t>(kOpaque, (area * kOpaque + kWholeArea / 2) / kWholeArea)); }

bool Usable(const GlyphImageBox& b) {
  const double v[4] = {b.left, b.top, b.width, b.height};
  for (double x : v)
    if (!std::isfinite(x) || std::fabs(x) > kFarthest) return false;
  return b.width > 0 && b.height > 0;
}

}  // namespace

int32_t g_GlyphImagesDrawnAsPictures = 0;

bool IsGlyphImage(const DibImage* image, ColourKey transparent) {
  uint32_t key;
  return image && image->biBitCount == 1 && ColourKeyIndex(transparent, 1, &key) && key == kPaperEntry;
}

int DrawGlyphImage(Canvas* canvas, const DibImage* image, const GlyphImageBox& box) {
  DibView s;
  PixelTarget t;
  if (!canvas || !Usable(box) || !DibViewOf(image, &s) || s.bitCount != 1 || !t.Open(canvas->target)) return 0;
  const Area area = DrawableArea(*canvas, t);
  const int32_t left = int32_t(std::max<double>(area.left, std::floor(box.left)));
  const int32_t top = int32_t(std::max<double>(area.top, std::floor(box.top)));
  const int32_t right = int32_t(std::min<double>(area.right, std::ceil(box.left + box.width)));
  const int32_t bottom = int32_t(std::min<double>(area.bottom, std::ceil(box.top + box.height)));
  if (left >= right || top >= bottom) return 0;
  const AxisTaps across(box.left, box.width, s.width, left, right);
  const AxisTaps down(box.top, box.height, s.height, top, bottom);
  if (!across.Ok() || !down.Ok()) return 0;
  // Per frame row, the source columns' ink weighted down the row's taps, in
  // whole bytes of the rows (sources past the width are never tapped).
  if (across.EndSource() <= across.FirstSource()) return 1;
  const int32_t firstByte = across.FirstSource() >> 3, endByte = ((across.EndSource() - 1) >> 3) + 1;
  const int32_t from = firstByte * 8, span = (endByte - firstByte) * 8;
  Scratch<int32_t, kStackColumns> columns(span);
  int32_t* column = columns.Data();
  if (!column) return 0;

  const uint16_t ink = PaletteEntryPixel(image, kInkEntry);
  const int32_t alpha = canvas->alpha;
  const bool masked = canvas->clipMask != nullptr && (canvas->clipFlags & kClipMaskUse);
  auto allowed = [&](int32_t x, int32_t y) {
    return !masked || ClipMask::Allows(canvas->clipMask, MaskPos(*canvas, x, y));
  };
  auto blend = [&](int32_t x, int32_t y, int32_t share) {
    uint16_t* p = t.Row(y) + x;
    *p = PixelMixed(*p, ink, uint32_t(share * alpha / kOpaque));
  };
  // The pixel holding the most ink, which keeps the glyph's mark, and all
  // the ink the glyph puts down.
  int64_t most = 0, total = 0;
  int32_t mostX = 0, mostY = 0;
  for (int32_t j = 0; j < down.Count(); ++j) {
    const int32_t y = down.First() + j;
    std::fill_n(column, span, 0);
    for (const Tap* v = down.Begin(j); v != down.End(j); ++v)
      AddInk(DibViewRow(s, v->source), firstByte, endByte, v->share, column);
    for (int32_t i = 0; i < across.Count(); ++i) {
      int64_t sum = 0;
      for (const Tap* u = across.Begin(i); u != across.End(i); ++u) sum += int64_t(column[u->source - from]) * u->share;
      const int32_t x = across.First() + i;
      if (sum == 0 || !allowed(x, y)) continue;
      total += sum;
      if (sum > most) {
        most = sum;
        mostX = x;
        mostY = y;
      }
      const int32_t share = ShareOf(sum);
      if (share > 0) blend(x, y, share);
    }
  }
  // Only a mark under a pixel's worth of ink is brought up: a faint glyph of
  // thin strokes over several pixels keeps its own light grey.
  const int32_t darkest = ShareOf(most);
  if (most > 0 && darkest < kLeastMark && total < kWholeArea) {
    // Blended over what the pixel already shows, the rest brings it to the
    // least mark.
    blend(mostX, mostY, (kLeastMark - darkest) * kOpaque / (kOpaque - darkest));
  }
  return 1;
}
