// A page-model file holding a record of every preset type: binary defaults
// on square boxes, XML defaults on 2:1 boxes, edge adjust values on 1:2
// boxes with flips and rotations (the line, connector, basic, arc, block
// arrow, callout, star and flowchart families on pages 1-3; the arrow
// callouts, bent and curved arrows, ribbons, scrolls and waves, brackets,
// bevels and buttons, the XML-only presets and the vertex-list shape on
// pages 5-7), lines and connectors with every arrowhead style and size at
// both ends, wedge tips in each region, and list bullets of every style.
// Its pages as paperlantern-render shows them, against fixtures that were
// looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pagemodel/records/shape_record.h"
#include "shapes/presets/preset_families.h"
#include "shapes/core/page_shape.h"
#include "pagemodel/records/property_record.h"
#include "support/engine_heap_scope.h"
#include "support/krx_writer.h"
#include "support/rendered_fixture.h"

namespace {

constexpr int32_t kCell = 1100;  // twips, a grid of 10 columns
constexpr int32_t kLeft = 450, kTop = 400;

using Family = PageShape* (*)(int32_t);

std::vector<int16_t> TypesOf(std::initializer_list<Family> families) {
  std::vector<int16_t> out;
  for (int32_t t = 1; t <= 327; ++t)
    for (Family make : families)
      if (PageShape* s = make(t)) {
        out.push_back(int16_t(t));
        delete s;
      }
  return out;
}

std::vector<int16_t> FamilyTypes() {
  return TypesOf({NewConnectorShape, NewBasicShape, NewBlockArrowShape, NewFlowchartShape, NewStarShape,
                  NewArcFaceShape, NewCalloutShape});
}

std::vector<int16_t> LaterFamilyTypes() {
  std::vector<int16_t> out = TypesOf({NewArrowCalloutShape, NewBentArrowShape, NewRibbonShape, NewBracketShape,
                                      NewBevelShape, NewXmlPresetShape});
  out.push_back(kShapeVertexList);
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
void GridPage(PageModelPage* page, int variant, const std::vector<int16_t>& types) {
  for (size_t i = 0; i < types.size(); ++i) {
    const int32_t col = int32_t(i % 10), row = int32_t(i / 10);
    int32_t w = 800, h = 800;
    if (variant == 1) h = 400;
    if (variant == 2) w = 400;
    const int32_t x = kLeft + col * kCell + (kCell - w) / 2 - 150, y = kTop + row * 1450 + (kCell - h) / 2;
    ShapeRecord* r = Shape(page, types[i], x, y, w, h, variant == 1);
    if (types[i] == kShapeVertexList) {
      // A closed figure of straight and curved segments.
      auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(r, kPropPoints));
      for (PathPoint q : {PathPoint{0, 0}, PathPoint{100, 0}, PathPoint{100, 60}, PathPoint{60, 100},
                          PathPoint{30, 30}, PathPoint{0, 100}, PathPoint{0, 0}})
        p->points.Append(q);
      auto* k = static_cast<PropertyValueList*>(ShapeAddProperty(r, kPropValueList));
      for (uint32_t kind : {1u, 1u, 0u, 1u}) k->values.Append(kind);
    }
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

// Bullets of every style (0 draws nothing; 13 and 200 fall back to the
// disc) in three sizes and two colours, a character bullet, and bullets
// with a shadow.
void BulletPage(PageModelPage* page) {
  const int32_t sides[3] = {120, 240, 480};
  for (int style = 0; style <= 13; ++style) {
    for (int k = 0; k < 3; ++k) {
      auto* r = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
      r->shapeType = kShapeBulletMark;
      r->x = kLeft + k * 1400 + (k == 2 ? 200 : 0);
      r->y = kTop + style * 1050;
      ShapeRecordSetSize(r, sides[k], k == 1 ? sides[k] / 2 : sides[k]);
      auto* b = static_cast<PropertyBullet*>(ShapeAddProperty(r, kPropBullet));
      b->style = uint8_t(style == 13 ? (k == 2 ? 200 : 13) : style);
      b->colour = k == 1 ? 0x0000C0 : 0x000000;
      b->character = style == 12 ? uint16_t('A' + k) : 0;
      if (k == 2 && style % 2 == 1) {
        auto* sh = static_cast<PropertyShadow*>(ShapeAddProperty(r, kPropShadow));
        sh->kind = 1;
        sh->values[0] = 0x909090;
        sh->values[2] = 60;
        sh->values[3] = 60;
      }
    }
  }
}

class PresetPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One file per process: the runner may run these tests side by side.
    path_ = new std::string(::testing::TempDir() + "/preset_pages_" + std::to_string(getpid()) + ".krx");
    EngineHeapScope heap;
    std::vector<KrxPageContent> pages(8);
    std::vector<KrxRecordAdder> adders;
    for (int i = 0; i < 3; ++i) adders.push_back([i](PageModelPage* p) { GridPage(p, i, FamilyTypes()); });
    adders.push_back(ArrowPage);
    for (int i = 0; i < 3; ++i) adders.push_back([i](PageModelPage* p) { GridPage(p, i, LaterFamilyTypes()); });
    adders.push_back(BulletPage);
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

TEST_F(PresetPages, LaterFamiliesBinaryDefaults) {
  ExpectRenderedPage(*path_, 5, std::string(PL_TEST_DATA_DIR) + "/shapes/presets2-binary-480x640.png", 2000);
  ExpectRenderedPage(*path_, 5, std::string(PL_TEST_DATA_DIR) + "/shapes/presets2-binary-960x1280.png", 6000,
                     "960x1280");
}

TEST_F(PresetPages, LaterFamiliesXmlDefaultsOnWideBoxes) {
  ExpectRenderedPage(*path_, 6, std::string(PL_TEST_DATA_DIR) + "/shapes/presets2-xml-480x640.png", 2000);
  ExpectRenderedPage(*path_, 6, std::string(PL_TEST_DATA_DIR) + "/shapes/presets2-xml-960x1280.png", 6000,
                     "960x1280");
}

TEST_F(PresetPages, LaterFamiliesEdgeValuesFlipsAndRotations) {
  ExpectRenderedPage(*path_, 7, std::string(PL_TEST_DATA_DIR) + "/shapes/presets2-edges-480x640.png", 1500);
  ExpectRenderedPage(*path_, 7, std::string(PL_TEST_DATA_DIR) + "/shapes/presets2-edges-960x1280.png", 4500,
                     "960x1280");
}

TEST_F(PresetPages, BulletsOfEveryStyle) {
  ExpectRenderedPage(*path_, 8, std::string(PL_TEST_DATA_DIR) + "/shapes/bullets-480x640.png", 300);
  ExpectRenderedPage(*path_, 8, std::string(PL_TEST_DATA_DIR) + "/shapes/bullets-960x1280.png", 1200,
                     "960x1280");
}

}  // namespace
