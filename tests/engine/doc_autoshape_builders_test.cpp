// Drawn shapes of a generated .doc, one of each type whose text rectangle
// comes from the builders of ribbons, stars, waves, block arrows, wedge and
// arrow callouts, brackets, scrolls, curved arrows, clouds and the later
// flowchart symbols (types 53-108 and 176-188 but the line callouts), each
// holding its type number. A second document holds flipped and adjusted
// variants and a decorative text. Every number lies inside its shape's text
// area, the decorative text keeps its colour, bold italic and size centred
// across its frame, and the first page shows as the fixture that was looked
// at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "converted_first_page.h"
#include "pagemodel/records/text_block.h"
#include "support/doc_writer.h"
#include "support/rendered_fixture.h"

namespace {

constexpr uint16_t kPropFirstAdjust = 0x0147;
constexpr uint32_t kFlipH = 0x40, kFlipV = 0x80;
constexpr int32_t kDegrees16 = 65536;
constexpr int16_t kDecorativeText = 136;  // plain decorative text

struct Variant {
  int16_t type;
  std::vector<std::pair<int32_t, int32_t>> adjusts;  // (k, value)
  uint32_t flips = 0;
};

std::vector<Variant> EachNewBuilder() {
  std::vector<Variant> v;
  for (int16_t t = 53; t <= 108; ++t)
    if (t != 75 && t != 100) v.push_back({t, {}});
  for (int16_t t : {176, 177, 182, 183, 184, 185, 186, 187, 188}) v.push_back({t, {}});
  return v;
}

std::vector<Variant> FlippedAndAdjusted() {
  return {
      {61, {{1, -5000}, {2, 22000}}},         {63, {{1, 10800}, {2, 25000}}},
      {64, {{1, 5400}}, kFlipV},              {69, {{1, 4320}}},
      {95, {{1, 45 * kDegrees16}}},           {102, {{3, 20000}}, kFlipH},
      {107, {{1, 3000}}, kFlipV},             {184, {}, kFlipH},
      {188, {{1, 2160}}},                     {187, {{1, 0}}},
      {83, {{1, 5000}}},                      {97, {}, kFlipH},
      {182, {}, kFlipV},                      {185, {{1, 5400}}},
      {186, {}, kFlipH},                      {66, {}, kFlipH},
      {99, {{1, 45 * kDegrees16}, {2, 270 * kDegrees16}, {3, 3000}}},
      {106, {{1, 15000}, {2, 3000}}},         {103, {{1, 10000}}},
      {54, {}, kFlipV},                       {92, {{1, 5400}}},
      {kDecorativeText, {}},
  };
}

// Seven columns of shapes below a heading, in front of the text.
constexpr int32_t kLeftMargin = 1800;  // the writer's page
constexpr int32_t kColumns = 7, kCellW = 1234, kCellH = 1380, kShapeW = 1100, kShapeH = 1200, kTop = 1700;

EngineRect CellOf(size_t i) {
  EngineRect r;
  const int32_t col = int32_t(i % kColumns), row = int32_t(i / kColumns);
  RectSet(&r, col * kCellW, kTop + row * kCellH, col * kCellW + kShapeW, kTop + row * kCellH + kShapeH);
  return r;
}

std::string WriteDoc(const std::vector<Variant>& shapes, const std::string& name) {
  DocWriter w;
  std::string text = "Shapes of the builders\r";
  const uint32_t first = uint32_t(text.size());
  text += std::string(shapes.size(), '\x08') + "\r";
  w.AddText(text);
  w.AddCharRun(DocWriter::kTextStart + first, DocWriter::kTextStart + first + uint32_t(shapes.size()),
               {0x55, 0x08, 0x01});
  uint32_t storyLength = 1;  // the closing paragraph mark
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Variant& v = shapes[i];
    // No text margins: the numbers sit right in the text areas.
    std::vector<std::pair<uint16_t, uint32_t>> props = {{0x0081, 0}, {0x0082, 0}, {0x0083, 0}, {0x0084, 0}};
    for (auto [k, value] : v.adjusts) props.push_back({uint16_t(kPropFirstAdjust + k - 1), uint32_t(value)});
    props.push_back({0x0181, 0xF0E0C0});
    props.push_back({0x01C0, 0x604020});
    const EngineRect c = CellOf(i);
    if (v.type == kDecorativeText) {
      // "Art" in 14 points, centred, in dark red: its own text, no story.
      std::vector<uint8_t> text;
      for (char16_t ch : std::u16string(u"Art")) DocWriter::Add16(text, ch);
      DocWriter::Add16(text, 0);
      const std::vector<std::pair<uint16_t, uint32_t>> art = {
          {0x80C0, uint32_t(text.size())}, {0x00C2, 1}, {0x00C3, 14u << 16}, {0x0181, 0x000090}};
      w.AddDrawnShape({uint16_t(v.type), first + uint32_t(i), c.left, c.top, c.right, c.bottom, "", art, 0xA00u, text});
      continue;
    }
    const std::string label = std::to_string(v.type);
    storyLength += uint32_t(label.size() + 1);
    w.AddDrawnShape({uint16_t(v.type), first + uint32_t(i), c.left, c.top, c.right, c.bottom, label, props,
                     0xA00u | v.flips});
  }
  // The numbers in 6 points.
  const uint32_t story = DocWriter::kTextStart + uint32_t(text.size());
  w.AddCharRun(story, story + storyLength, {0x43, 0x4A, 12, 0});
  const std::string path = ::testing::TempDir() + "/" + name;
  const std::vector<uint8_t> bytes = w.Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// The text area as the reader makes it: adjusted, rebuilt, flipped, and
// never outside the frame.
EngineRect TextArea(const Variant& v, const EngineRect& box) {
  const int32_t w = box.right - box.left, h = box.bottom - box.top;
  AutoShape* a = AutoShapeFactory(v.type, 0, 0, w, h, 0, 0);
  EngineRect area = box;
  if (!a) return area;
  for (auto [k, value] : v.adjusts) {
    a->adjust[k - 1] = value;
    a->adjustSet[k - 1] = 1;
  }
  a->RebuildIfAdjusted(0, 0, w, h);
  if (v.flips & kFlipV) a->FlipV();
  if (v.flips & kFlipH) a->FlipH();
  const EngineRect in = a->MapTextRect(0, 0, w, h);
  delete a;
  RectSet(&area, box.left + std::max(0, in.left), box.top + std::max(0, in.top), box.right - std::max(0, in.right),
          box.bottom - std::max(0, in.bottom));
  return area;
}

void ExpectNumbersInTextAreas(const std::vector<Variant>& variants, const std::string& name) {
  const std::string path = WriteDoc(variants, name);
  ConvertedFirstPage page(path);
  ASSERT_TRUE(page.converted);
  const std::vector<PlacedShape>& shapes = page.shapes;
  const std::vector<const PageRecord*>& texts = page.texts;
  // Decorative text draws no outline: it has a frame but no shape record.
  std::vector<Variant> outlined;
  for (size_t i = 0; i < variants.size(); ++i) {
    if (variants[i].type != kDecorativeText) {
      outlined.push_back(variants[i]);
      continue;
    }
    // Frames lie across from the left margin, down from the page's top.
    EngineRect cell = CellOf(i);
    cell.left += kLeftMargin;
    cell.right += kLeftMargin;
    int lines = 0;
    for (const PageRecord* t : texts) {
      if (t->Tag() != kTagTextBlock || t->x < cell.left || t->x >= cell.right) continue;
      if (t->y < cell.top || t->y >= cell.bottom) continue;
      ++lines;
      auto* block = static_cast<const TextBlockRecord*>(t);
      ASSERT_GT(block->runs.Count(), 0u);
      const TextStyleRecord* style = DocTextStyleAt(page.request.document, block->runs[0]->styleIndex);
      ASSERT_NE(style, nullptr);
      EXPECT_EQ(style->colour, 0x000090u) << "its own colour, not black";
      EXPECT_TRUE(style->bold);
      EXPECT_TRUE(style->italic);
      EXPECT_EQ(style->size, 14 * 10) << "the point size times ten, as the reader scales it";
      const int32_t middle = t->x + t->width / 2, cellMiddle = (cell.left + cell.right) / 2;
      EXPECT_NEAR(middle, cellMiddle, 60) << "centred across its frame";
    }
    EXPECT_EQ(lines, 1) << "decorative text";
  }
  ASSERT_EQ(shapes.size(), outlined.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    const PlacedShape& p = shapes[i];
    const Variant& v = outlined[i];
    ASSERT_EQ(p.type, v.type) << i;
    const EngineRect area = TextArea(v, p.box);
    int inside = 0;
    for (const PageRecord* t : texts) {
      const bool inFrame = t->x >= p.box.left && t->x < p.box.right && t->y >= p.box.top && t->y < p.box.bottom;
      if (!inFrame) continue;
      ++inside;
      // A line starts inside the area; one that fits the area's width ends
      // inside it (a narrow area wraps the number, a short one lets the
      // line run past its bottom).
      EXPECT_GE(t->x, area.left) << "type " << p.type;
      EXPECT_GE(t->y, area.top) << "type " << p.type;
      EXPECT_LT(t->y, area.bottom) << "type " << p.type;
      EXPECT_LE(t->x + t->width, std::max(area.right, area.left + t->width)) << "type " << p.type;
    }
    EXPECT_GE(inside, 1) << "type " << p.type << " holds no text";
  }
}

TEST(DocAutoShapeBuilders, EachNumberLiesInItsShapesTextArea) {
  ExpectNumbersInTextAreas(EachNewBuilder(), "autoshape_builders.doc");
}

TEST(DocAutoShapeBuilders, FlippedAndAdjustedShapesKeepTheirText) {
  ExpectNumbersInTextAreas(FlippedAndAdjusted(), "autoshape_variants.doc");
}

TEST(DocAutoShapeBuilders, PageMatchesItsFixture) {
  ExpectRenderedPage(WriteDoc(EachNewBuilder(), "autoshape_builders_page.doc"), 1,
                     std::string(PL_TEST_DATA_DIR) + "/doc/autoshape-builders-480x640.png", 300);
}

}  // namespace
