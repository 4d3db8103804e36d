#pragma once
// A canvas over a small white 16-bit bitmap for the canvas tests, and the
// legend their pictures use.
#include <gtest/gtest.h>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "support/engine_heap_scope.h"
#include "support/pixel_text.h"

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kRed = 0x001F;
constexpr uint16_t kBlue = 0xF800;

inline const PixelLegend kLegend = {{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}};

class CanvasTest : public ::testing::Test {
 protected:
  void Open(int32_t w, int32_t h) {
    ASSERT_EQ(BitmapCreate(&holder_, w, h), 1);
    ASSERT_EQ(canvas_.SelectDib(&holder_), 1);
    DibFill(holder_.dib, 0xFFFFFF, 255);
  }
  void SetUp() override { Open(16, 12); }
  void TearDown() override {
    canvas_.Dispose(0);
    BitmapFree(&holder_);
  }

  DibImage* dib() { return holder_.dib; }
  uint16_t At(int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(DibBits(holder_.dib) + y * DibRowStride(holder_.dib))[x];
  }
  void Put(int32_t x, int32_t y, uint16_t v) {
    reinterpret_cast<uint16_t*>(DibBits(holder_.dib) + y * DibRowStride(holder_.dib))[x] = v;
  }
  // Pixels that are not white.
  int32_t Painted() {
    int32_t n = 0;
    for (int32_t y = 0; y < holder_.dib->biHeight; ++y)
      for (int32_t x = 0; x < holder_.dib->biWidth; ++x) n += At(x, y) != kWhite;
    return n;
  }
  // The canvas's pen set to a solid black pen of the given width and style.
  void UsePen(int32_t style, int32_t width) {
    pen_.PenRecordRgb(style, width, 0, 0, 0);
    canvas_.SelectPen(&pen_);
  }
  void UseBrush(uint8_t r, uint8_t g, uint8_t b) {
    brush_.SetRgb(r, g, b);
    canvas_.SelectBrush(&brush_);
  }

  EngineHeapScope heap_;
  BitmapHolder holder_{nullptr};
  Canvas canvas_;
  PenRecord pen_;
  ColorValue brush_;
};
