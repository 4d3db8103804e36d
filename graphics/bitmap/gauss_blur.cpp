#include "graphics/bitmap/gauss_blur.h"

#include <algorithm>

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

// Weights for sigmas just above 0.1 come out astronomically large (the
// centre is exp(1 / (2 sigma^2))); beyond this the kernel is the identity
// in all but name, and the sums must stay within their integers.
constexpr double kMaxWeight = 1 << 20;
constexpr int32_t kAmountUnit = 10000;

int32_t WeightOf(float v) {
  const double r = MathFloor(double(v) + 0.5);
  if (!(r == r) || r < 0) return 0;
  return r >= kMaxWeight ? int32_t(kMaxWeight) : int32_t(r);
}

}  // namespace

void GaussKernelInit(GaussKernel* k) {
  k->maxSize = kGaussMaxSize;
  k->weights = nullptr;
  k->sum = 0;
  k->size = 0;
}

void GaussKernelFree(GaussKernel* k) {
  if (!k) return;
  MemFree(k->weights);
  k->weights = nullptr;
}

int GaussKernelBuild(GaussKernel* k, float sigma) {
  GaussKernelFree(k);
  k->size = 0;
  k->sum = 0;
  const double n = MathFloor(double(sigma) * 5.0 + 1.5);
  // Negative n, read unsigned, is beyond any maximum as well.
  if (!(n == n) || n < 0 || n > double(uint32_t(k->maxSize))) return 0;
  const int32_t size = int32_t(n) | 1, half = size >> 1;
  k->weights = static_cast<int32_t*>(MemAlloc(size_t(size) * 4));
  k->size = size;
  if (half == 0) {
    // sigma below 0.1 (also 0): one weight, no exponential of 0 / 0.
    k->weights[0] = 1;
    k->sum = 1;
    return 1;
  }
  const float d = float(1.0 / (double(sigma * sigma) * 2.0));
  const float g = float(MathExp(double(float(half * half) * d)));
  int32_t sum = k->weights[half] = WeightOf(g);
  for (int32_t j = 1; j <= half; ++j) {
    const float e = float(MathExp(double(-float(j * j) * d)));
    const int32_t v = WeightOf(e * g);
    k->weights[half - j] = k->weights[half + j] = v;
    sum += 2 * v;
  }
  k->sum = sum;
  return 1;
}

int BlurPass(const GaussKernel* k, DibImage* dst, const DibImage* src, ColourKey key,
             bool horizontal) {
  DibView d, s;
  if (!k || !k->weights || k->size <= 1) return 0;
  if (!DibViewOf(dst, &d) || !DibViewOf(src, &s) || d.bitCount != 16 || s.bitCount != 16) return 0;
  if (d.width != s.width || d.height != s.height) return 0;
  uint16_t keyPixel = 0;
  const bool keyed = ColourKeyPixel16(key, &keyPixel);
  const int32_t u = horizontal ? d.width : d.height;
  const int32_t lines = horizontal ? d.height : d.width;
  // A line shorter than the kernel uses its centre part only.
  const int32_t centre = k->size >> 1;
  const int32_t n = std::min(centre, u >> 1);
  const int32_t* w = k->weights;
  // Positions of a line whose source pixel was the key, restored after it.
  uint8_t* wasKey = keyed ? static_cast<uint8_t*>(MemAlloc(size_t(u))) : nullptr;
  if (keyed && !wasKey) return 0;
  auto at = [&](const DibView& v, int32_t line, int32_t p) -> uint16_t& {
    return horizontal ? DibViewRow16(v, line)[p] : DibViewRow16(v, p)[line];
  };
  for (int32_t line = 0; line < lines; ++line) {
    if (keyed)
      for (int32_t p = 0; p < u; ++p) wasKey[p] = at(s, line, p) == keyPixel;
    for (int32_t p = 0; p < u; ++p) {
      // Samples first..last, sample q weighted by w[centre + q - p]. Near the
      // start the window stops one short of p + n; near the ends the means
      // divide by the weights used.
      const int32_t first = std::max(p - n, 0);
      const int32_t last = p < n ? std::min(p + n, u) - 1 : std::min(p + n, u - 1);
      int64_t sb = 0, sg = 0, sr = 0, used = 0;
      for (int32_t q = first; q <= last; ++q) {
        const int64_t wt = w[centre + q - p];
        uint8_t bgr[3];
        PixelToBgr(bgr, at(s, line, q));
        sb += bgr[0] * wt;
        sg += bgr[1] * wt;
        sr += bgr[2] * wt;
        used += wt;
      }
      int64_t divisor = used != 0 ? used : k->sum;
      if (divisor == 0) divisor = 1;
      uint16_t out;
      BgrToPixel(&out, uint8_t(sb / divisor), uint8_t(sg / divisor), uint8_t(sr / divisor));
      at(d, line, p) = out;
    }
    if (keyed)
      for (int32_t p = 0; p < u; ++p)
        if (wasKey[p]) at(d, line, p) = keyPixel;
  }
  MemFree(wasKey);
  return 1;
}

DibImage* GaussianBlur(GaussKernel* k, DibImage* picture, float sigma, bool newBitmap, ColourKey key) {
  DibView s;
  if (!picture || !DibViewOf(picture, &s) || !GaussKernelBuild(k, sigma)) return nullptr;
  DibImage* result = newBitmap ? DibCreate(s.width, s.height, 16) : picture;
  if (!result) return nullptr;
  if (!BlurPass(k, result, picture, key, true) || !BlurPass(k, result, result, key, false)) {
    if (newBitmap) MemFree(result);
    return nullptr;
  }
  return result;
}

DibImage* UnsharpMask(GaussKernel* k, DibImage* picture, float sigma, float amount, ColourKey key) {
  DibImage* blurred = GaussianBlur(k, picture, sigma, true, key);
  if (!blurred) return nullptr;
  DibView p, b;
  DibViewOf(picture, &p);
  DibViewOf(blurred, &b);
  double fd = MathFloor(double(amount * float(kAmountUnit) + 0.5f));
  // Amounts from documents: keep f and a inside their integers.
  fd = !(fd == fd) ? 0 : std::clamp(fd, -1e9, 1e9);
  const int64_t f = int64_t(fd), a = f + kAmountUnit;
  uint16_t keyPixel = 0;
  const bool keyed = ColourKeyPixel16(key, &keyPixel);
  for (int32_t y = 0; y < p.height; ++y) {
    const uint16_t* pr = DibViewRow16(p, y);
    uint16_t* br = DibViewRow16(b, y);
    for (int32_t x = 0; x < p.width; ++x) {
      if (keyed && pr[x] == keyPixel) continue;
      uint8_t u[3], v[3], t[3];
      PixelToBgr(u, pr[x]);
      PixelToBgr(v, br[x]);
      for (int c = 0; c < 3; ++c)
        t[c] = uint8_t(std::clamp<int64_t>((a * u[c] - f * v[c]) / kAmountUnit, 0, 255));
      BgrToPixel(&br[x], t[0], t[1], t[2]);
    }
  }
  return blurred;
}
