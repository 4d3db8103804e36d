// Text inside drawn shapes of a generated .doc: a rounded rectangle, an
// ellipse, a cube and a line callout, each holding a word, anchored in
// front of the text. Each word is laid out inside its shape's text area,
// and the page shows as the fixture that was looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "converted_first_page.h"
#include "support/doc_writer.h"
#include "support/rendered_fixture.h"

namespace {

// flipped: the cube flipped horizontally, its text area on the right. Tests
// run side by side (and other checkouts' runs) share the scratch folder, so
// each test's file carries its own name and the process id: a file written
// over while another test read it had failed the fixture now and then.
std::string WriteShapesDoc(const std::string& name, bool flipped = false) {
  DocWriter w;
  w.AddText("Shapes with text\r\x08\x08\x08\x08\r");
  w.AddCharRun(DocWriter::kTextStart + 17, DocWriter::kTextStart + 21, {0x55, 0x08, 0x01});
  const std::vector<std::pair<uint16_t, uint32_t>> fill = {{0x0181, 0xF0D0A0}, {0x01C0, 0x000000}};
  w.AddDrawnShape({2, 17, 0, 2400, 3600, 4800, "Rounded", fill});
  w.AddDrawnShape({3, 18, 4200, 2400, 7800, 4800, "Ellipse", fill});
  w.AddDrawnShape({16, 19, 0, 5600, 3600, 8600, "Cube", fill, flipped ? 0xA40u : 0xA00u});
  w.AddDrawnShape({41, 20, 5000, 5600, 7800, 7600, "Callout", fill});
  const std::string path = ::testing::TempDir() + "/autoshape_" + std::to_string(getpid()) + "_" + name;
  const std::vector<uint8_t> bytes = w.Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

void ExpectTextsInTextAreas(const std::string& name, bool flipped) {
  const std::string path = WriteShapesDoc(name, flipped);
  ConvertedFirstPage page(path);
  ASSERT_TRUE(page.converted);
  const std::vector<PlacedShape>& shapes = page.shapes;
  const std::vector<const PageRecord*>& texts = page.texts;
  ASSERT_EQ(shapes.size(), 4u);
  for (const PlacedShape& p : shapes) {
    const int32_t w = p.box.right - p.box.left, h = p.box.bottom - p.box.top;
    AutoShape* a = AutoShapeFactory(p.type, 0, 0, w, h, 0, flipped && p.type == 16);
    ASSERT_NE(a, nullptr);
    const EngineRect in = a->MapTextRect(0, 0, w, h);
    delete a;
    const EngineRect area = {p.box.left + in.left, p.box.top + in.top, p.box.right - in.right, p.box.bottom - in.bottom};
    int inside = 0;
    for (const PageRecord* t : texts) {
      const bool inFrame = t->x >= p.box.left && t->x < p.box.right && t->y >= p.box.top && t->y < p.box.bottom;
      if (!inFrame) continue;
      ++inside;
      EXPECT_GE(t->x, area.left) << "type " << p.type;
      EXPECT_GE(t->y, area.top) << "type " << p.type;
      EXPECT_LE(t->x + t->width, area.right) << "type " << p.type;
      EXPECT_LE(t->y + t->height, area.bottom) << "type " << p.type;
    }
    EXPECT_GE(inside, 1) << "type " << p.type << " holds no text";
  }
}

TEST(DocAutoShapeText, EachTextLiesInItsShapesTextArea) { ExpectTextsInTextAreas("text_areas.doc", false); }

// The flipped cube's text area starts right of the side face (750 twips in).
TEST(DocAutoShapeText, AFlippedShapesTextFollowsItsArea) { ExpectTextsInTextAreas("text_flipped.doc", true); }

TEST(DocAutoShapeText, PageMatchesItsFixture) {
  ExpectRenderedPage(WriteShapesDoc("text_page.doc"), 1, std::string(PL_TEST_DATA_DIR) + "/doc/autoshape-text-480x640.png", 300);
}

}  // namespace
