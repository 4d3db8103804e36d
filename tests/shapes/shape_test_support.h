/*
 * Helpers that take a shape from record to pixels, so tests can check what was painted. A test
 * fills a record, adds properties to it, has the factory build an object from it and draws that
 * through a canvas into an in-memory bitmap. The fixture holds the bitmap, canvas, view and page
 * that its drawing shares, and its pixel readers look at that same bitmap. Open must have run
 * before drawing or reading; SetUp does this with a 40 by 30 screen.
 */
#pragma once
// Shape records built in the test, their objects made by the factory, and a
// small screen to draw them on at 144 dpi and 100 % (ten twips a pixel).
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/shape_record.h"
#include "runtime/base/numbers.h"
#include "runtime/state/engine_state.h"
#include "shapes/core/shape_classes.h"
#include "shapes/core/shape_factory.h"

constexpr int16_t kTestDpi = 144;
constexpr int32_t kTwipsPerPixel = 10;

// The cast is unchecked, so type must be one whose property is stored as a PropertyValue.
inline void AddValue(ShapeRecord* r, uint32_t type, int32_t value) {
  static_cast<PropertyValue*>(ShapeAddProperty(r, type))->value = value;
}

inline void AddAdjust(ShapeRecord* r, uint8_t index, int32_t value) {
  auto* a = static_cast<PropertyAdjust*>(ShapeAddProperty(r, kPropAdjust));
  a->index = index;
  a->value = value;
}

inline void AddPoints(ShapeRecord* r, std::initializer_list<PathPoint> points, uint8_t curve = 0) {
  auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(r, kPropPoints));
  p->flag = curve;
  for (const PathPoint& q : points) p->points.Append(q);
}

// A record of the type with the box in twips.
inline ShapeRecord* NewRecord(int16_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
  ShapeRecord* r = ShapeRecordInit();
  r->shapeType = type;
  r->x = x;
  r->y = y;
  ShapeRecordSetSize(r, w, h);
  return r;
}

inline PageShape* Built(ShapeRecord* r) { return static_cast<PageShape*>(ShapesCreate(r)); }

// Copies the points out, so a test can compare the whole list with an expected vector in one
// assertion.
inline std::vector<EnginePoint> Points(const DynArray* list) {
  std::vector<EnginePoint> out;
  for (int32_t i = 0; i < PointCount(list); ++i) out.push_back(*PointAt(list, i));
  return out;
}

// EXPECT_EQ on points, or on vectors of them, needs this operator; the stream operator below makes
// its failure messages readable.
inline bool operator==(const EnginePoint& a, const EnginePoint& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& o, const EnginePoint& p) { return o << "(" << p.x << ", " << p.y << ")"; }

class ShapeScreen : public ::testing::Test {
 protected:
  void SetUp() override { Open(40, 30); }
  // A test may call this again for another size: the old bitmap is freed and the new one starts
  // out white.
  void Open(int32_t w, int32_t h) {
    BitmapFree(&screen_);
    ASSERT_EQ(BitmapCreate(&screen_, w, h), 1);
    ASSERT_EQ(canvas_.SelectDib(&screen_), 1);
    DibFill(screen_.dib, 0xFFFFFF, 255);
    view_.dpiX = view_.dpiY = kTestDpi;
    view_.zoom = 100;
    view_.canvas = &canvas_;
  }
  void TearDown() override {
    for (ShapeRecord* r : records_) delete r;
    canvas_.Dispose(0);
    BitmapFree(&screen_);
  }
  // A record in pixels of the screen; freed with the test.
  ShapeRecord* Record(int16_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
    // A box at (4, 3) of 10 by 8 pixels is stored as 40, 30, 100, 80 twips.
    ShapeRecord* r = NewRecord(type, x * kTwipsPerPixel, y * kTwipsPerPixel, w * kTwipsPerPixel, h * kTwipsPerPixel);
    records_.push_back(r);
    return r;
  }
  // Both passes as the page renderer runs them, the page origin at (ox, oy).
  PageShape* Draw(ShapeRecord* r, int32_t ox = 0, int32_t oy = 0) {
    // ox and oy are twips, unlike the pixels Record takes: an origin of 50 moves the shape 5
    // pixels. The result is null when the factory makes no object.
    PageShape* s = Built(r);
    if (!s) return nullptr;
    EngineRect bounds;
    s->Bounds(&bounds);
    // The shadow pass goes first so that the shape paints over it.
    if (s->HasShadow())
      s->Draw(&view_, &page_, &bounds, TwipsToScreen(ox + s->shadowOffsetX, kTestDpi, 100),
              TwipsToScreen(oy + s->shadowOffsetY, kTestDpi, 100), 1);
    s->Draw(&view_, &page_, &bounds, TwipsToScreen(ox, kTestDpi, 100), TwipsToScreen(oy, kTestDpi, 100), 0);
    return s;
  }
  uint16_t At(int32_t x, int32_t y) const {
    return reinterpret_cast<const uint16_t*>(DibBits(screen_.dib) + y * DibRowStride(screen_.dib))[x];
  }
  int32_t CountOf(uint16_t pixel) const {
    int32_t n = 0;
    for (int32_t y = 0; y < screen_.dib->biHeight; ++y)
      for (int32_t x = 0; x < screen_.dib->biWidth; ++x) n += At(x, y) == pixel;
    return n;
  }
  // Counts pixels that are no longer white, so white paint on the white screen does not show up
  // here.
  int32_t Changed() const {
    return screen_.dib->biWidth * screen_.dib->biHeight - CountOf(0xFFFF);
  }

  BitmapHolder screen_{nullptr};
  Canvas canvas_;
  PageView view_{};
  PageModelPage page_;
  std::vector<ShapeRecord*> records_;
};

inline uint16_t Px(uint32_t packed) { return PixelFromPacked(packed); }
