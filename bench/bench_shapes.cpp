// Page shapes drawn through the drawing pass beside bare canvas fills of
// the same boxes, in the same run: a generated page of 1,000 rectangles
// (solid, pattern and gradient fills in turn) and 1,000 free polygons with
// solid fills, at 96 dpi and 100 % on a 480 x 640 screen. The ratio of a
// shapes benchmark to its canvas twin is the cost of the shape layer (work
// bitmaps, screen mapping, outline dispatch). Objects are built once, as
// the page renderer keeps them; BM_BuildShapes times the factory itself.
// Below: every preset family's outlines beside plain rectangles, and list
// bullets of each style beside bare filled circles.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/shape_record.h"
#include "runtime/base/numbers.h"
#include "shapes/core/shape_factory.h"
#include "shapes/presets/preset_families.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int32_t kW = 480, kH = 640, kShapes = 1000;
constexpr int16_t kDpi = 96;
constexpr int32_t kTwips = 15;  // per pixel at 96 dpi

struct Box {
  int32_t x, y, w, h;
};

std::vector<Box> Boxes(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Box> out;
  for (int i = 0; i < kShapes; ++i) {
    int32_t w = 8 + int32_t(rng() % 80), h = 8 + int32_t(rng() % 80);
    out.push_back({int32_t(rng() % uint32_t(kW - w)), int32_t(rng() % uint32_t(kH - h)), w, h});
  }
  return out;
}

void Value(ShapeRecord* r, uint32_t type, int32_t v) { static_cast<PropertyValue*>(ShapeAddProperty(r, type))->value = v; }

class Screen {
 public:
  Screen() {
    BitmapCreate(&holder_, kW, kH);
    canvas_.SelectDib(&holder_);
    view_ = PageView{kDpi, kDpi, 100, &canvas_};
    ShapesInstallFactory();
  }
  ~Screen() {
    for (ShapeRecord* r : records_) delete r;
    canvas_.Dispose(0);
    BitmapFree(&holder_);
  }
  ShapeRecord* Add(int16_t type, const Box& b) {
    ShapeRecord* r = ShapeRecordInit();
    r->shapeType = type;
    r->x = b.x * kTwips;
    r->y = b.y * kTwips;
    ShapeRecordSetSize(r, b.w * kTwips, b.h * kTwips);
    records_.push_back(r);
    return r;
  }
  void DrawAll() {
    for (ShapeRecord* r : records_) {
      PageShapeObject* s = ShapeFactory(r);
      if (!s) continue;
      EngineRect bounds;
      s->Bounds(&bounds);
      s->Draw(&view_, &page_, &bounds, 0, 0, 0);
    }
  }
  Canvas& canvas() { return canvas_; }
  std::vector<ShapeRecord*>& records() { return records_; }

 private:
  EngineHeapScope heap_;
  BitmapHolder holder_{nullptr};
  Canvas canvas_;
  PageView view_{};
  PageModelPage page_;
  std::vector<ShapeRecord*> records_;
};

// kind -1: solid, pattern and gradient fills in turn; 0, 1, 2: one of them.
void AddRectangles(Screen& s, const std::vector<Box>& boxes, int kind = -1) {
  for (int i = 0; i < kShapes; ++i) {
    ShapeRecord* r = s.Add(1, boxes[size_t(i)]);
    Value(r, kPropFillColour, int32_t(0x2040C0 + i));
    Value(r, kPropBackColour, 0xF0E0D0);
    switch (kind < 0 ? i % 3 : kind) {
      case 0: Value(r, kPropFillKind, 1); break;
      case 1:
        Value(r, kPropFillKind, 2);
        Value(r, kPropPattern, 1 + i % 54);
        break;
      default: {
        Value(r, kPropFillKind, 5);
        auto* g = static_cast<PropertyGradient*>(ShapeAddProperty(r, kPropGradient));
        g->kind = uint8_t(1 + i % 6);
        g->variant = uint8_t(1 + i % 4);
        break;
      }
    }
  }
}

// Vertices of a star-like polygon inside the box, relative to it.
std::vector<PathPoint> PolygonIn(const Box& b, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<PathPoint> pts;
  int n = 5 + int(rng() % 4);
  for (int k = 0; k < n; ++k) pts.push_back({int32_t(rng() % uint32_t(b.w * kTwips)), int32_t(rng() % uint32_t(b.h * kTwips))});
  pts[0] = {0, 0};
  pts[1] = {b.w * kTwips, b.h * kTwips};
  return pts;
}

void AddPolygons(Screen& s, const std::vector<Box>& boxes) {
  for (int i = 0; i < kShapes; ++i) {
    ShapeRecord* r = s.Add(206, boxes[size_t(i)]);
    Value(r, kPropFillKind, 1);
    Value(r, kPropFillColour, int32_t(0x40A020 + i));
    auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(r, kPropPoints));
    for (const PathPoint& q : PolygonIn(boxes[size_t(i)], uint32_t(i))) p->points.Append(q);
  }
}

void BM_ShapeRectangles(benchmark::State& state) {
  Screen s;
  AddRectangles(s, Boxes(1), int(state.range(0)));
  s.DrawAll();  // builds the objects
  for (auto _ : state) s.DrawAll();
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_CanvasRectangles(benchmark::State& state) {
  Screen s;
  std::vector<Box> boxes = Boxes(1);
  ColorValue brush(0x2040C0);
  ColorValue* previous = s.canvas().SelectBrush(&brush);
  for (auto _ : state)
    for (const Box& b : boxes) s.canvas().FillRect(b.x, b.y, b.x + b.w, b.y + b.h);
  s.canvas().SelectBrush(previous);
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_ShapePolygons(benchmark::State& state) {
  Screen s;
  AddPolygons(s, Boxes(2));
  s.DrawAll();
  for (auto _ : state) s.DrawAll();
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_CanvasPolygons(benchmark::State& state) {
  Screen s;
  std::vector<Box> boxes = Boxes(2);
  std::vector<std::vector<EnginePoint>> polys;
  for (int i = 0; i < kShapes; ++i) {
    const Box& b = boxes[size_t(i)];
    std::vector<EnginePoint> pts;
    for (const PathPoint& q : PolygonIn(b, uint32_t(i)))
      pts.push_back({b.x + q.x / kTwips, b.y + q.y / kTwips});
    polys.push_back(pts);
  }
  ColorValue brush(0x40A020);
  ColorValue* previous = s.canvas().SelectBrush(&brush);
  for (auto _ : state)
    for (const auto& p : polys) s.canvas().PolygonFill(p.data(), int32_t(p.size()));
  s.canvas().SelectBrush(previous);
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_BuildShapes(benchmark::State& state) {
  Screen s;
  AddRectangles(s, Boxes(1));
  AddPolygons(s, Boxes(2));
  for (auto _ : state) {
    for (ShapeRecord* r : s.records()) {
      delete r->shape;
      r->shape = nullptr;
      benchmark::DoNotOptimize(ShapeFactory(r));
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(s.records().size()));
}

// ---- outlines of the preset families ----
// Every type of a family built on three boxes (a small square, 2:1 and
// 1:2) from binary and XML records, beside the plain rectangle built the
// same number of times in the same run: the ratio is what a family's
// geometry costs over the simplest outline.

using FamilyMaker = PageShape* (*)(int32_t);
constexpr FamilyMaker kFamilies[13] = {NewConnectorShape,    NewBasicShape,     NewBlockArrowShape, NewFlowchartShape,
                                       NewStarShape,         NewArcFaceShape,   NewCalloutShape,    NewArrowCalloutShape,
                                       NewBentArrowShape,    NewRibbonShape,    NewBracketShape,    NewBevelShape,
                                       NewXmlPresetShape};
constexpr Box kOutlineBoxes[3] = {{0, 0, 96, 96}, {0, 0, 192, 96}, {0, 0, 96, 192}};

std::vector<int32_t> FamilyTypes(int family) {
  std::vector<int32_t> out;
  for (int32_t t = 1; t <= 327; ++t)
    if (PageShape* p = kFamilies[family](t)) {
      out.push_back(t);
      delete p;
    }
  return out;
}

void AddOutlineRecords(Screen& s, const std::vector<int32_t>& types, int16_t asType) {
  for (int32_t t : types)
    for (const Box& b : kOutlineBoxes)
      for (int xml = 0; xml < 2; ++xml) s.Add(asType ? asType : int16_t(t), b)->fromXml = uint8_t(xml);
}

void RebuildAll(Screen& s) {
  for (ShapeRecord* r : s.records()) {
    delete r->shape;
    r->shape = nullptr;
    benchmark::DoNotOptimize(ShapeFactory(r));
  }
}

// Arg: the family (0 lines and connectors, 1 basic shapes, 2 block arrows,
// 3 flowchart, 4 stars, 5 arcs and faces, 6 callouts, 7 arrow callouts,
// 8 bent and curved arrows, 9 ribbons, scrolls and waves, 10 brackets,
// 11 bevel and buttons, 12 the XML-only presets).
void BM_PresetOutlines(benchmark::State& state) {
  Screen s;
  AddOutlineRecords(s, FamilyTypes(int(state.range(0))), 0);
  for (auto _ : state) RebuildAll(s);
  state.SetItemsProcessed(state.iterations() * int64_t(s.records().size()));
}

// The same number of plain rectangles as the family's records.
void BM_RectangleOutlines(benchmark::State& state) {
  Screen s;
  AddOutlineRecords(s, FamilyTypes(int(state.range(0))), 1);
  for (auto _ : state) RebuildAll(s);
  state.SetItemsProcessed(state.iterations() * int64_t(s.records().size()));
}

BENCHMARK(BM_PresetOutlines)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleOutlines)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

// ---- list bullets ----
// 1,000 bullets of one style (Arg) on boxes of 4 to 20 pixels, beside the
// same boxes' filled circles drawn straight on the canvas.

std::vector<Box> BulletBoxes() {
  std::mt19937 rng(4);
  std::vector<Box> out;
  for (int i = 0; i < kShapes; ++i) {
    const int32_t side = 4 + int32_t(rng() % 17);
    out.push_back({int32_t(rng() % uint32_t(kW - side)), int32_t(rng() % uint32_t(kH - side)), side, side});
  }
  return out;
}

void BM_Bullets(benchmark::State& state) {
  Screen s;
  for (const Box& b : BulletBoxes()) {
    ShapeRecord* r = s.Add(210, b);
    auto* bullet = static_cast<PropertyBullet*>(ShapeAddProperty(r, kPropBullet));
    bullet->style = uint8_t(state.range(0));
    bullet->colour = 0x202020;
    bullet->character = 'o';
  }
  s.DrawAll();
  for (auto _ : state) s.DrawAll();
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_CanvasDiscs(benchmark::State& state) {
  Screen s;
  const std::vector<Box> boxes = BulletBoxes();
  ColorValue brush(0x202020);
  ColorValue* previous = s.canvas().SelectBrush(&brush);
  for (auto _ : state)
    for (const Box& b : boxes) s.canvas().FillEllipse(b.x, b.y, b.x + b.w, b.y + b.w);
  s.canvas().SelectBrush(previous);
  state.SetItemsProcessed(state.iterations() * kShapes);
}

BENCHMARK(BM_Bullets)->DenseRange(1, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasDiscs)->Unit(benchmark::kMicrosecond);

// -1 the mixed page; 0 solid, 1 pattern, 2 gradient fills alone.
BENCHMARK(BM_ShapeRectangles)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapePolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildShapes)->Unit(benchmark::kMillisecond);

}  // namespace
