// A page-model file holding a record of every preset of the line,
// connector, basic, arc, block arrow, callout, star and flowchart families:
// binary defaults on square boxes, XML defaults on 2:1 boxes, edge adjust
// values on 1:2 boxes with flips and rotations, and lines and connectors
// with every arrowhead style and size at both ends, plus wedge tips in each
// region. Its pages as paperlantern-render shows them, against fixtures
// that were looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pagemodel/records/shape_record.h"
#include "shapes/presets/preset_families.h"
#include "shapes/core/page_shape.h"
#include "support/engine_heap_scope.h"
#include "support/krx_writer.h"
#include "support/rendered_fixture.h"

namespace {

constexpr int32_t kCell = 1100;  // twips, a grid of 10 columns
constexpr int32_t kLeft = 450, kTop = 400;

std::vector<int16_t> FamilyTypes() {
  std::vector<int16_t> out;
  for (int32_t t = 1; t <= 327; ++t)
    for (auto make : {NewConnectorShape, NewBasicShape, NewBlockArrowShape, NewFlowchartShape, NewStarShape,
                      NewArcFaceShape, NewCalloutShape})
      if (PageShape* s = make(t)) {
        out.push_back(int16_t(t));
        delete s;
      }
  return out;
}

void Value(ShapeRecord* r, uint32_t type, int32_t v) { static_cast<PropertyValue*>(ShapeAddProperty(r, type))->value = v; }

void Adjust(ShapeRecord* r, uint8_t index, int32_t v) {
  auto* a = static_cast<PropertyAdjust*>(ShapeAddProperty(r, kPropAdjust));
  a->index = index;
  a->value = v;
}

void Arrow(ShapeRecord* r, uint32_t end, uint8_t kind, uint8_t size) {
  auto* a = static_cast<PropertyArrow*>(ShapeAddProperty(r, end));
  a->kind = kind;
  a->size = size;
}

ShapeRecord* Shape(PageModelPage* page, int16_t type, int32_t x, int32_t y, int32_t w, int32_t h, bool xml) {
  auto* r = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
  r->shapeType = type;
  r->x = x;
  r->y = y;
  ShapeRecordSetSize(r, w, h);
  r->fromXml = xml ? 1 : 0;
  Value(r, kPropFillKind, 1);
  Value(r, kPropFillColour, 0xFFCC99);  // light blue
  Value(r, kPropByte11, 1);
  Value(r, kPropByte12, 1);
  Value(r, kPropValue13, 0);
  Value(r, kPropLineWidth, 15);
  return r;
}

// Every type once on a page: square, 2:1 or 1:2 boxes; variant 2 adds edge
// adjust values, flips and rotations.
void GridPage(PageModelPage* page, int variant) {
  const std::vector<int16_t> types = FamilyTypes();
  for (size_t i = 0; i < types.size(); ++i) {
    const int32_t col = int32_t(i % 10), row = int32_t(i / 10);
    int32_t w = 800, h = 800;
    if (variant == 1) h = 400;
    if (variant == 2) w = 400;
    const int32_t x = kLeft + col * kCell + (kCell - w) / 2 - 150, y = kTop + row * 1450 + (kCell - h) / 2;
    ShapeRecord* r = Shape(page, types[i], x, y, w, h, variant == 1);
    if (variant == 2) {
      static const int32_t kEdges[4] = {0, -5400, 30000, 21600};
      for (uint8_t k = 0; k < 4; ++k) Adjust(r, k, kEdges[(i + k) % 4]);
      Value(r, kPropFlips, int32_t(i % 4));
      if (i % 3 == 1) Value(r, kPropRotation, 30);
      if (i % 3 == 2) Value(r, kPropRotation, 90);
    }
  }
}

// Lines with every arrowhead style (1-5) and size class (1-9) at both ends,
// connectors with heads, and the wedge callouts with tips in each region.
void ArrowPage(PageModelPage* page) {
  for (int style = 1; style <= 5; ++style) {
    for (int size = 1; size <= 9; ++size) {
      const int32_t x = kLeft + (size - 1) * 1200, y = kTop + (style - 1) * 1100;
      ShapeRecord* r = Shape(page, 20, x, y, 800, 500, false);
      Arrow(r, kPropArrowStart, uint8_t(style), uint8_t(size));
      Arrow(r, kPropArrowEnd, uint8_t(style), uint8_t(size));
    }
  }
  const int16_t connectors[] = {32, 33, 34, 35, 36, 37, 38, 39, 40};
  for (int i = 0; i < 9; ++i) {
    ShapeRecord* r = Shape(page, connectors[i], kLeft + i * 1200, kTop + 5600, 900, 700, i % 2 == 1);
    Value(r, kPropFillKind, 0);
    Arrow(r, kPropArrowEnd, uint8_t(1 + i % 5), 5);
    if (i % 3 == 2) Value(r, kPropFlips, 2);
  }
  // Tips in the eight regions round the box, for each wedge type.
  const std::pair<int32_t, int32_t> tips[8] = {{-5000, -8000}, {26600, -5000}, {32000, 5000}, {32000, 15000},
                                               {25000, 30000}, {-3000, 30000}, {-8000, 15000}, {-8000, 5000}};
  const int16_t wedges[4] = {61, 62, 17, 63};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 8; ++i) {
      ShapeRecord* r = Shape(page, wedges[k], kLeft + 400 + i * 1350, kTop + 7300 + k * 1600, 700, 700, false);
      Adjust(r, 0, tips[i].first);
      Adjust(r, 1, tips[i].second);
    }
  }
  for (int i = 0; i < 4; ++i) {
    ShapeRecord* r = Shape(page, 106, kLeft + 400 + i * 2700, kTop + 13800, 1200, 900, i % 2 == 1);
    Adjust(r, 0, tips[2 * i].first);
    Adjust(r, 1, tips[2 * i].second);
  }
}

class PresetPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One file per process: the runner may run these tests side by side.
    path_ = new std::string(::testing::TempDir() + "/preset_pages_" + std::to_string(getpid()) + ".krx");
    EngineHeapScope heap;
    std::vector<KrxPageContent> pages(4);
    std::vector<KrxRecordAdder> adders;
    for (int i = 0; i < 3; ++i) adders.push_back([i](PageModelPage* p) { GridPage(p, i); });
    adders.push_back(ArrowPage);
    ASSERT_TRUE(WriteKrx(*path_, pages, adders));
  }
  static void TearDownTestSuite() {
    std::remove(path_->c_str());
    delete path_;
  }
  static std::string* path_;
};

std::string* PresetPages::path_ = nullptr;

TEST_F(PresetPages, BinaryDefaultsOnSquareBoxes) {
  ExpectRenderedPage(*path_, 1, std::string(PL_TEST_DATA_DIR) + "/shapes/presets-binary-480x640.png", 2000);
}

TEST_F(PresetPages, XmlDefaultsOnWideBoxes) {
  ExpectRenderedPage(*path_, 2, std::string(PL_TEST_DATA_DIR) + "/shapes/presets-xml-480x640.png", 2000);
}

TEST_F(PresetPages, EdgeValuesFlipsAndRotationsOnTallBoxes) {
  ExpectRenderedPage(*path_, 3, std::string(PL_TEST_DATA_DIR) + "/shapes/presets-edges-480x640.png", 1500);
}

TEST_F(PresetPages, ArrowheadsConnectorsAndTips) {
  ExpectRenderedPage(*path_, 4, std::string(PL_TEST_DATA_DIR) + "/shapes/presets-arrows-480x640.png", 1500);
}

}  // namespace
