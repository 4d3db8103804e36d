// Page files written by the tests, shown through the event interface: the
// resident master pages the engine keeps, records that name styles the
// document does not have, and text blocks turned by their rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/view/view_controller.h"
#include "graphics/bitmap/pixel.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"
#include "road_harness.h"

namespace {

constexpr uint32_t kPageWidth = 11906, kPageHeight = 16838;  // A4 in twips
constexpr uint16_t kPastEveryTable = 5000;

class PageFileRoad : public EngineRoad {
 protected:
  // A document of one A4 page; the caller adds records and saves it.
  static PageModelDocument* NewDocument(PageModelPage** page) {
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    doc->info.pageCount = 1;
    doc->info.dpi = 96;
    *page = DocAppendNewPage(doc);
    (*page)->header.width = kPageWidth;
    (*page)->header.height = kPageHeight;
    return doc;
  }
  static int32_t AddTextStyle(PageModelDocument* doc) {
    int32_t style = 0;
    const uint16_t font[32] = {'A', 0};
    DocFindOrAddTextStyle(doc, &style, 400, 1, 0, 0, 0, 0, font, 0x000000, 0xFFFFFFFF, 100);
    return style;
  }
  static TextBlockRecord* AddText(PageModelPage* page, int32_t style, const char* text, int32_t x, int32_t y,
                                  uint16_t width, uint16_t rotation) {
    auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    block->x = x;
    block->y = y;
    block->width = width;
    block->height = 500;
    block->rotation = rotation;
    TextRun* run = TextBlockAddRun(block);
    run->styleIndex = uint16_t(style);
    for (const char* c = text; *c; ++c) run->chars.Append(uint16_t(*c));
    run->length = uint16_t(run->chars.Count());
    return block;
  }
  std::string Save(PageModelDocument* doc, const std::string& name) {
    std::string path = Scratch(name);
    EXPECT_EQ(DocSaveToFile(doc, path.c_str()), 1);
    delete doc;
    return path;
  }
  // The last frame after opening path; fails the test when none came.
  SeenFrame OpenFrame(const std::string& path) {
    g_RoadLog.frames.clear();
    PostOpenEvent(RoadCallback, path.c_str());
    Pump();
    EXPECT_EQ(OpenOutcome(), 0) << path;
    EXPECT_FALSE(g_RoadLog.frames.empty()) << path;
    return g_RoadLog.frames.empty() ? SeenFrame{} : g_RoadLog.frames.back();
  }
};

struct Box {
  int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int32_t Width() const { return right - left + 1; }
  int32_t Height() const { return bottom - top + 1; }
};

// Where the frame's dark pixels lie.
Box DarkBox(const SeenFrame& f) {
  Box b;
  for (int32_t y = 0; y < f.height; ++y)
    for (int32_t x = 0; x < f.width; ++x) {
      uint16_t p = f.At(x, y);
      if (PixelRed8(p) + PixelGreen8(p) + PixelBlue8(p) >= 3 * 96) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

TEST_F(PageFileRoad, ResidentPagesPastTheMasterSlotsAreLeftOut) {
  PageModelPage* page = nullptr;
  PageModelDocument* doc = NewDocument(&page);
  constexpr int kResident = kMasterPageSlots + 8;
  for (int i = 0; i < kResident; ++i) {
    auto* master = new PageModelPage;
    master->header.width = kPageWidth;
    master->header.height = kPageHeight;
    master->header.masterId = i;
    ASSERT_TRUE(doc->residentPages.Append(master));
  }
  page->header.masterId = kResident - 1;
  OpenFrame(Save(doc, "masters.krx"));
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->masterCount, kMasterPageSlots);
  for (int i = 0; i < kMasterPageSlots; ++i) EXPECT_EQ(obj->masterPages[i]->header.masterId, i);
  // The pages still turn and draw with their master left out.
  EXPECT_EQ(Plain(kEvZoomIn), kEventAccepted);
  EXPECT_NE(GetEngineObject(), nullptr);
}

// Records whose style index lies past the document's tables draw as having
// no style: no line, no fill, no clip, and text in the plain style.
TEST_F(PageFileRoad, StyleIndexesPastTheTablesDrawWithoutThem) {
  PageModelPage* page = nullptr;
  PageModelDocument* doc = NewDocument(&page);
  AddTextStyle(doc);
  int32_t line = 0;
  DocFindOrAddLineStyle(doc, &line, 20, 1, 1, 0x000000, 0x000000, 0x0FFF);

  auto addBox = [&](int32_t left, int32_t top, uint16_t style) {
    auto* box = static_cast<BoxRecord*>(PageAddRecord(page, kTagBox));
    box->x = left;
    box->y = top;
    box->kind = kBoxRectangle;
    box->extentX = 4000;
    box->extentY = 3000;
    box->lineStyleIndex = style;
  };
  addBox(1000, 1000, kPastEveryTable);
  auto addPath = [&](uint8_t kind, int32_t left, int32_t top) {
    auto* path = static_cast<GraphicsRecord*>(PageAddRecord(page, kTagGraphics));
    path->x = left;
    path->y = top;
    path->width = 4000;
    path->height = 3000;
    path->kind = kind;
    path->lineStyleIndex = kPastEveryTable;
    path->pointCounts.Append(4);
    for (PathPoint pt : {PathPoint{left, top}, PathPoint{left + 4000, top}, PathPoint{left + 4000, top + 3000},
                         PathPoint{left, top + 3000}})
      path->points.Append(pt);
  };
  addPath(kPathFill, 6000, 1000);
  addPath(kPathClip, 1000, 9000);  // a clip without its style is not taken
  AddText(page, kPastEveryTable, "plain words", 1000, 8000, 4000, 0);
  // Drawn after the clip: it would vanish if the clip had been taken.
  addBox(6000, 12000, uint16_t(line));

  const SeenFrame f = OpenFrame(Save(doc, "styles.krx"));
  ASSERT_GT(f.width, 0);
  int32_t rect[8];
  EngineGetPageRect(rect);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  const double scale = double(rect[2] - rect[0]) / kPageWidth;
  auto at = [&](int32_t tx, int32_t ty) {
    return f.At(rect[0] + int32_t(tx * scale), rect[1] + int32_t(ty * scale));
  };
  const uint16_t white = PixelFromPacked(0xFFFFFF);
  EXPECT_EQ(at(3000, 2500), white) << "box without a style filled";
  EXPECT_EQ(at(8000, 2500), white) << "path without a style filled";
  EXPECT_EQ(at(8000, 13500), PixelFromPacked(0x000000)) << "a box after the refused clip is drawn";
  // The text of the unknown style is drawn in the plain style.
  int dark = 0;
  for (int32_t ty = 7500; ty < 8000; ty += 20)
    for (int32_t tx = 1000; tx < 5000; tx += 20) dark += at(tx, ty) != white;
  EXPECT_GT(dark, 0);
}

// A path's even-odd flag decides its inside across all its polygons: a
// ring of two squares drawn the same way round keeps its hole under the
// even-odd rule and fills solid under the non-zero one; a clip of that ring
// lets drawing through the band only.
TEST_F(PageFileRoad, PathsAndClipsFollowTheirEvenOddFlag) {
  PageModelPage* page = nullptr;
  PageModelDocument* doc = NewDocument(&page);
  int32_t fill = 0, clipStyle = 0;
  DocFindOrAddLineStyle(doc, &fill, 0, 0, 0, 0xFFFFFFFFu, 0x000000, 0x0FFF);
  DocFindOrAddLineStyle(doc, &clipStyle, 20, 1, 1, 0x000000, 0x000000, 0x0FFF);
  auto addRing = [&](uint8_t kind, uint8_t evenOdd, int32_t left, int32_t top, uint16_t style) {
    auto* path = static_cast<GraphicsRecord*>(PageAddRecord(page, kTagGraphics));
    path->x = left;
    path->y = top;
    path->width = 6000;
    path->height = 6000;
    path->kind = kind;
    path->evenOdd = evenOdd;
    path->lineStyleIndex = style;
    for (int32_t inset : {0, 2000}) {
      const int32_t l = left + inset, t = top + inset, r = left + 6000 - inset, b = top + 6000 - inset;
      path->pointCounts.Append(4);
      for (PathPoint pt : {PathPoint{l, t}, PathPoint{r, t}, PathPoint{r, b}, PathPoint{l, b}})
        path->points.Append(pt);
    }
  };
  addRing(kPathFill, 1, 1000, 1000, uint16_t(fill));
  addRing(kPathFill, 0, 8000, 1000, uint16_t(fill));
  addRing(kPathClip, 1, 1000, 9000, uint16_t(clipStyle));
  auto* box = static_cast<BoxRecord*>(PageAddRecord(page, kTagBox));
  box->x = 1000;
  box->y = 9000;
  box->kind = kBoxRectangle;
  box->extentX = 6000;
  box->extentY = 6000;
  box->lineStyleIndex = uint16_t(clipStyle);

  const SeenFrame f = OpenFrame(Save(doc, "even_odd.krx"));
  ASSERT_GT(f.width, 0);
  int32_t rect[8];
  EngineGetPageRect(rect);
  const double scale = double(rect[2] - rect[0]) / kPageWidth;
  auto at = [&](int32_t tx, int32_t ty) {
    return f.At(rect[0] + int32_t(tx * scale), rect[1] + int32_t(ty * scale));
  };
  const uint16_t white = PixelFromPacked(0xFFFFFF), black = PixelFromPacked(0x000000);
  EXPECT_EQ(at(2000, 4000), black) << "even-odd ring: the band";
  EXPECT_EQ(at(4000, 4000), white) << "even-odd ring: the hole";
  EXPECT_EQ(at(9000, 4000), black) << "non-zero ring: the band";
  EXPECT_EQ(at(11000, 4000), black) << "non-zero ring: no hole";
  EXPECT_EQ(at(2000, 12000), black) << "clipped box: the band";
  EXPECT_EQ(at(4000, 12000), white) << "clipped box: the hole";
}

// A text block with a rotation is drawn turned about its centre: the line
// of letters runs down the page at 90 degrees, and 450 is the same turn.
TEST_F(PageFileRoad, RotatedTextBlockRunsAlongItsAngle) {
  auto frameAt = [&](uint16_t rotation) {
    PageModelPage* page = nullptr;
    PageModelDocument* doc = NewDocument(&page);
    int32_t style = AddTextStyle(doc);
    AddText(page, style, "HHHHHHHHHHHH", 3000, 8000, 6000, rotation);
    return OpenFrame(Save(doc, "turned_" + std::to_string(rotation) + ".krx"));
  };
  const SeenFrame upright = frameAt(0), turned = frameAt(90), again = frameAt(450), half = frameAt(180);
  const Box a = DarkBox(upright), b = DarkBox(turned);
  ASSERT_GT(a.right, 0);
  ASSERT_GT(b.right, 0);
  EXPECT_GT(a.Width(), 3 * a.Height());
  EXPECT_GT(b.Height(), 3 * b.Width());
  // Turned about the block's centre: the line keeps its length and middle.
  EXPECT_NEAR(b.Height(), a.Width(), a.Width() / 10);
  EXPECT_NEAR((b.left + b.right) / 2, (a.left + a.right) / 2, a.Height());
  EXPECT_NEAR((b.top + b.bottom) / 2, (a.top + a.bottom) / 2, a.Height());
  EXPECT_EQ(again.pixels, turned.pixels);
  // Half a turn keeps the line's place and shape but not its letters' look.
  const Box c = DarkBox(half);
  EXPECT_NEAR(c.Width(), a.Width(), a.Width() / 10);
  EXPECT_NEAR(c.Height(), a.Height(), a.Height() / 2 + 2);
  EXPECT_NE(half.pixels, upright.pixels);
}

}  // namespace
