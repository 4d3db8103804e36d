// The loading animation shown over the resize placeholder: 14 frames, each
// a complete 8-bit BMP file of 100 x 14 pixels, one after another. A row of
// seven dots in which the lit dot runs to the right end and back.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/view/engine_object.h"
#include "engine/view/view_controller.h"
#include "graphics/codecs/bmp_decoder.h"

namespace {

constexpr int32_t kWidth = kLoadingFrameWidth;
constexpr int32_t kHeight = kLoadingFrameHeight;
constexpr int32_t kDots = 7;
constexpr int32_t kDotPitch = 14;
constexpr int32_t kDotLeft = 8;        // centre of the first dot
constexpr int32_t kDotRadius = 4;
constexpr size_t kFileHeader = 14, kInfoHeader = 40, kPaletteEntries = 256;
constexpr size_t kPixelOffset = kFileHeader + kInfoHeader + 4 * kPaletteEntries;
constexpr size_t kRowBytes = (size_t(kWidth) + 3) / 4 * 4;

// Palette indices: the white ground (the transparent colour), an unlit dot,
// the lit dot and the dots beside it.
enum : uint8_t { kGround = 0, kUnlit = 1, kLit = 2, kBeside = 3 };
// Blue, green, red.
constexpr uint8_t kPalette[][3] = {{0xFF, 0xFF, 0xFF}, {0xBE, 0xBE, 0xBE}, {0xD7, 0x78, 0x00}, {0xEB, 0xB4, 0x78}};

static_assert(kPixelOffset + kRowBytes * kHeight == kLoadingFrameBytes, "a frame is one whole BMP file");

constexpr void Put16(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}
constexpr void Put32(uint8_t* at, uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}

// The dot lit in frame n: 0 to 6, then 6 back to 0.
constexpr int32_t LitDot(int32_t n) { return n < kDots ? n : 2 * kDots - 1 - n; }

constexpr uint8_t PixelOf(int32_t frame, int32_t x, int32_t y) {
  // Centres lie on pixel corners: twice the distance from a pixel's middle.
  const int32_t dy = 2 * y + 1 - 2 * (kHeight / 2);
  for (int32_t d = 0; d < kDots; d++) {
    const int32_t dx = 2 * x + 1 - 2 * (kDotLeft + d * kDotPitch);
    if (dx * dx + dy * dy > 4 * kDotRadius * kDotRadius) continue;
    const int32_t away = d > LitDot(frame) ? d - LitDot(frame) : LitDot(frame) - d;
    return away == 0 ? kLit : away == 1 ? kBeside : kUnlit;
  }
  return kGround;
}

using Frames = std::array<uint8_t, kLoadingFrameBytes * kLoadingFrameCount>;

constexpr Frames MakeFrames() {
  Frames all{};
  for (int32_t f = 0; f < kLoadingFrameCount; f++) {
    uint8_t* b = all.data() + size_t(f) * kLoadingFrameBytes;
    b[0] = 'B';
    b[1] = 'M';
    Put32(b + 2, uint32_t(kLoadingFrameBytes));
    Put32(b + 10, uint32_t(kPixelOffset));
    uint8_t* info = b + kFileHeader;
    Put32(info, uint32_t(kInfoHeader));
    Put32(info + 4, uint32_t(kWidth));
    Put32(info + 8, uint32_t(kHeight));  // bottom-up rows
    Put16(info + 12, 1);
    Put16(info + 14, 8);
    Put32(info + 20, uint32_t(kRowBytes * kHeight));
    Put32(info + 32, uint32_t(kPaletteEntries));
    uint8_t* palette = info + kInfoHeader;
    for (size_t i = 0; i < sizeof kPalette / sizeof kPalette[0]; i++)
      for (size_t c = 0; c < 3; c++) palette[4 * i + c] = kPalette[i][c];
    uint8_t* pixels = b + kPixelOffset;
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++)
        pixels[size_t(kHeight - 1 - y) * kRowBytes + size_t(x)] = PixelOf(f, x, y);
  }
  return all;
}

constexpr Frames kFrames = MakeFrames();

}  // namespace

const uint8_t* LoadingFrameFile(int32_t n) {
  if (n < 0 || n >= kLoadingFrameCount) return nullptr;
  return kFrames.data() + size_t(n) * kLoadingFrameBytes;
}

DibImage* NextLoadingFrame(EngineObject* obj, int32_t* width, int32_t* height, uint32_t* transparent) {
  if (!obj) return nullptr;
  // An index left past the last frame starts the round again.
  const int32_t n = obj->loadingFrame % kLoadingFrameCount;
  obj->loadingFrame = uint8_t((n + 1) % kLoadingFrameCount);
  DibImage* dib = BmpDecodeMemory(LoadingFrameFile(n), int32_t(kLoadingFrameBytes), 0, kWidth, kHeight, nullptr,
                                  100, 0);
  if (!dib) return nullptr;
  if (width) *width = dib->biWidth;
  if (height) *height = dib->biHeight;
  if (transparent) *transparent = kLoadingFrameTransparent;
  return dib;
}
