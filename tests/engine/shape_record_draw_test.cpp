// How the page renderer draws a shape record: the shadow pass at the page
// origin plus the shadow offset, the sum in twips and then scaled, before
// the normal pass at the origin; WordArt once, its shadow flag the shape's.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/record_draw.h"
#include "engine/view/engine_object.h"
#include "pagemodel/records/shape_record.h"
#include "runtime/base/geometry.h"
#include "support/engine_heap_scope.h"

namespace {

struct Pass {
  int32_t x, y, shadow;
};
std::vector<Pass> g_passes;

struct RecordingShape : PageShapeObject {
  void SetProperty(const PropertyRecord*) override {}
  void Bounds(EngineRect* out) override { RectSet(out, 0, 0, 10, 10); }
  int32_t HasShadow() override { return shadow; }
  void ShadowOffset(int32_t* dx, int32_t* dy) const override {
    *dx = 7;
    *dy = -7;
  }
  void Draw(PageView*, PageModelPage*, const EngineRect*, int32_t x, int32_t y, int32_t flag) override {
    g_passes.push_back({x, y, flag});
  }
  int32_t shadow = 1;
};

PageShapeObject* MakeRecording(ShapeRecord* r) {
  auto* s = new RecordingShape;
  s->type = r->shapeType;
  s->shadow = r->x;  // the record's x says whether it casts a shadow
  s->complete = 1;
  return s;
}

TEST(ShapeRecordDraw, ShadowPassAtTheScaledSumThenTheShape) {
  EngineHeapScope heap;
  ShapeFactoryHook old = ShapeFactoryGetHook();
  ShapeFactorySetHook(MakeRecording);
  EngineObject obj{};
  obj.dpiX = obj.dpiY = 96;
  obj.zoom = 100;
  struct Case {
    int16_t type;
    int32_t shadow;
    std::vector<Pass> passes;
  } cases[] = {
      // 7 twips scale to 0 pixels, 7 + 7 to 1: the sum, not the parts.
      {1, 1, {{1, 0, 1}, {0, 0, 0}}},
      {1, 0, {{0, 0, 0}}},
      {136, 1, {{0, 0, 1}}},
      {175, 0, {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    ShapeRecord r;
    r.shapeType = c.type;
    r.x = c.shadow;
    g_passes.clear();
    DrawShapeRecord(&obj, &r, nullptr, 7, 7);
    ASSERT_EQ(g_passes.size(), c.passes.size()) << c.type;
    for (size_t i = 0; i < c.passes.size(); ++i) {
      EXPECT_EQ(g_passes[i].x, c.passes[i].x) << c.type << " pass " << i;
      EXPECT_EQ(g_passes[i].y, c.passes[i].y) << c.type << " pass " << i;
      EXPECT_EQ(g_passes[i].shadow, c.passes[i].shadow) << c.type << " pass " << i;
    }
  }
  ShapeFactorySetHook(old);
}

}  // namespace
