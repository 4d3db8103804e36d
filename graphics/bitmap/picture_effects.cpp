/*
 * Recolours 8-bit-or-less palettes and 16-bit pixels in place. Brightness, greyscale and
 * black-and-white each hand a per-colour function to ForEachColour, which walks either the palette
 * entries or the pixels and asks a Key which of them to leave alone. The negative runs its own
 * pixel loop, and sharpening goes through a temporary bitmap whose rows are copied back; both act
 * on 16-bit pictures only. A picture with no usable view or an unsupported depth is left as it
 * was.
 */
#include "graphics/bitmap/picture_effects.h"

#include <algorithm>

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/gauss_blur.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kPercentSteps = 192;  // 100 % of brightness or contrast
// Beyond these the table is saturated anyway; clamping first keeps the
// scaling product inside 32 bits.
constexpr int32_t kPercentLimit = 1000;
// c = 256 would divide by zero and more would turn the factor negative:
// 255 is the steepest contrast (every entry black or white).
constexpr int32_t kMaxContrastSteps = 255;
constexpr int32_t kMinContrastSteps = -256;  // flat grey
constexpr float kSharpenRadiusPerPercent = 0.04f;

// Which palette entries or pixels are the transparent colour.
struct Key {
  // At most one of these is set; with none set, nothing counts as the key.
  bool byIndex = false, byColour = false, byPixel = false;
  uint32_t index = 0;
  uint8_t r = 0, g = 0, b = 0;
  uint16_t pixel = 0;

  Key(int32_t bits, ColourKey t) {
    if (t == kNoColourKey) return;
    if (bits <= 8) {
      // Negative values name an entry by low byte: -2 gives index 254. This test must precede the
      // flag test below, since a negative value may have that bit set too.
      if (t < 0) {
        byIndex = true;
        index = uint32_t(t) & 0xFF;
        return;
      }
      byColour = true;
      if (uint32_t(t) & kColourKeyPixel) {
        // Expands the fields as PixelToBgr does, low bits zero: pixel 0x001F becomes red 248,
        // green 0, blue 0.
        const uint32_t p = uint32_t(t) & 0xFFFF;
        r = uint8_t((p & 0x1F) << 3);
        g = uint8_t(((p >> 5) & 0x3F) << 2);
        b = uint8_t(((p >> 11) & 0x1F) << 3);
      } else {
        r = uint8_t(t);
        g = uint8_t(t >> 8);
        b = uint8_t(t >> 16);
      }
      return;
    }
    byPixel = ColourKeyPixel16(t, &pixel);
  }
  bool EntryIsKey(uint32_t i, const uint8_t* e) const {
    return (byIndex && i == index) || (byColour && e[0] == b && e[1] == g && e[2] == r);
  }
  bool PixelIsKey(uint16_t p) const { return byPixel && p == pixel; }
};

// Applies f(blue, green, red) to every non-key palette entry or pixel.
template <typename F>
void ForEachColour(DibImage* picture, ColourKey transparent, F f) {
  DibView v;
  if (!DibViewOf(picture, &v)) return;
  const Key key(v.bitCount, transparent);
  if (v.bitCount <= 8) {
    uint8_t* e = DibPalette(picture);
    // A missing palette gives a count of 0, so the loop does nothing.
    const int32_t n = e ? DibPaletteCount(picture) : 0;
    for (int32_t i = 0; i < n; ++i, e += 4)
      if (!key.EntryIsKey(uint32_t(i), e)) f(&e[0], &e[1], &e[2]);
    return;
  }
  if (v.bitCount != 16) return;
  for (int32_t y = 0; y < v.height; ++y) {
    uint16_t* row = DibViewRow16(v, y);
    for (int32_t x = 0; x < v.width; ++x) {
      if (key.PixelIsKey(row[x])) continue;
      uint8_t bgr[3];
      PixelToBgr(bgr, row[x]);
      f(&bgr[0], &bgr[1], &bgr[2]);
      // Repacking drops the low bits again, so f's results are cut to 5, 6 and 5 bits.
      BgrToPixel(&row[x], bgr[0], bgr[1], bgr[2]);
    }
  }
}

// The weights add up to 100, so white gives 25500 / 100 = 255 and the result always fits a byte.
inline uint8_t Luminance(uint8_t b, uint8_t g, uint8_t r) {
  return uint8_t((30 * uint32_t(r) + 59 * uint32_t(g) + 11 * uint32_t(b)) / 100);
}

}  // namespace

void PictureBrightnessContrast(DibImage* picture, int32_t contrast, int32_t brightness,
                               ColourKey transparent) {
  if (!picture) return;
  contrast = std::clamp(contrast, -kPercentLimit, kPercentLimit);
  brightness = std::clamp(brightness, -kPercentLimit, kPercentLimit);
  const int32_t c = std::clamp(MulDivRoundF(contrast, kPercentSteps, 100), kMinContrastSteps,
                               kMaxContrastSteps);
  const int32_t b = MulDivRoundF(brightness, kPercentSteps, 100);
  const float f = c >= 0 ? 256.0f / float(256 - c) : float(c + 256) * (1.0f / 256.0f);
  // Keeps 128 fixed while f scales around it. Contrast 50 gives c = 96, f = 256 / 160 = 1.6 and d
  // = -76.8, so 128 stays 128 and 28 falls to -32, clamped to 0. At c = -256, f is 0 and every
  // entry is 128 before brightness is added.
  const float d = (256.0f - f * 256.0f) * 0.5f;
  uint8_t table[256];
  for (int32_t i = 0; i < 256; ++i)
    table[i] = uint8_t(std::clamp<int64_t>(int64_t(b) + int64_t(float(i) * f + d), 0, 255));
  ForEachColour(picture, transparent, [&](uint8_t* bl, uint8_t* gr, uint8_t* rd) {
    *bl = table[*bl];
    *gr = table[*gr];
    *rd = table[*rd];
  });
}

void PictureGreyscale(DibImage* picture, ColourKey transparent) {
  ForEachColour(picture, transparent, [](uint8_t* b, uint8_t* g, uint8_t* r) {
    *b = *g = *r = Luminance(*b, *g, *r);
  });
}

void PictureBlackWhite(DibImage* picture, ColourKey transparent) {
  ForEachColour(picture, transparent, [](uint8_t* b, uint8_t* g, uint8_t* r) {
    *b = *g = *r = (Luminance(*b, *g, *r) & 0x80) ? 255 : 0;
  });
}

void PictureNegative(DibImage* picture, ColourKey transparent) {
  DibView v;
  if (!DibViewOf(picture, &v) || v.bitCount != 16) return;
  uint16_t key = 0;
  const bool keyed = ColourKeyPixel16(transparent, &key);
  for (int32_t y = 0; y < v.height; ++y) {
    uint16_t* row = DibViewRow16(v, y);
    for (int32_t x = 0; x < v.width; ++x)
      if (!keyed || row[x] != key) row[x] = uint16_t(~row[x]);
  }
}

void PictureSharpen(DibImage* picture, int32_t percent, ColourKey transparent) {
  DibView v;
  if (!DibViewOf(picture, &v) || v.bitCount != 16) return;
  percent = percent < 0 ? 0 : (percent > 99 ? 100 : percent);
  GaussKernel kernel;
  GaussKernelInit(&kernel);
  // Percent 50 gives sigma 2.0 and 11 weights; 100 gives 21, well inside the kernel's maximum. At
  // 0 to 2 percent the kernel has a single weight, which BlurPass refuses, so the result is null
  // and the picture stays unchanged.
  DibImage* sharp = UnsharpMask(&kernel, picture, float(percent) * kSharpenRadiusPerPercent, 1.0f,
                                transparent);
  if (sharp) {
    // Row by row into the picture's own pixels (they may live outside its block).
    DibView s;
    DibViewOf(sharp, &s);
    for (int32_t y = 0; y < v.height; ++y)
      std::copy_n(DibViewRow16(s, y), v.width, DibViewRow16(v, y));
    MemFree(sharp);
  }
  // Needed on the null path too, because the weights may have been allocated before the blur gave
  // up.
  GaussKernelFree(&kernel);
}
