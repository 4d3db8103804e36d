// A search hit far down a flowing-text page shown as one grid page (source
// kind 1), through the event interface: the page has its extent, the sheet
// view scrolls its rows to bring the hit about the middle of the view, and
// the page's records are drawn at that row's offset.
#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kLines = 200, kHitLine = 150, kLineTwips = 300;

void Callback(EngineNotice* n) { HeadlessNoteTicks(n); }

std::string WriteLongPage() {
  std::string path = ::testing::TempDir() + "/flowing_grid_search.krx";
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  doc->info.pageCount = 1;
  doc->info.sourceKind = 1;
  int32_t style = 0;
  const uint16_t face[] = {'A', 0};
  DocFindOrAddTextStyle(doc, &style, 240, 0, 0, 0, 0, 0, face, 0, 0, 100);
  PageModelPage* page = DocAppendNewPage(doc);
  page->header.width = 6000;
  page->header.height = kLines * kLineTwips + 1440;
  for (int32_t i = 0; i < kLines; i++) {
    auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    block->x = 720;
    block->y = 720 + i * kLineTwips;
    block->width = 3000;
    block->height = kLineTwips;
    TextRun* run = TextBlockAddRun(block);
    run->styleIndex = uint16_t(style);
    for (char c : std::string(i == kHitLine ? "the hidden needle" : "a line of filler")) run->chars.Append(uint16_t(c));
    run->length = uint16_t(run->chars.Count());
  }
  EXPECT_EQ(DocSaveToFile(doc, path.c_str()), 1);
  delete doc;
  return path;
}

TEST(FlowingGridSearch, AHitFarDownComesToTheMiddleOfTheView) {
  ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  PostOpenEvent(Callback, WriteLongPage().c_str());
  PumpTicks(Callback, 5000);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  ASSERT_TRUE(IsGridView(obj));
  // Rows and columns of 255 twips over the page: its extent.
  EXPECT_EQ(obj->gridRows, (kLines * kLineTwips + 1440) / 255 + 1);
  EXPECT_EQ(obj->gridPageHeight, 255 * (obj->gridRows - 1));
  PostSearchEvent(Callback, "needle");
  PumpTicks(Callback, 5000);
  const int32_t rowPx = TwipsToScreen(255, obj->dpiY, obj->zoom);
  EXPECT_GT(obj->gridRow, 0);
  EXPECT_EQ(obj->scrollY, obj->gridRow * rowPx) << "the records are drawn at the first row's offset";
  const int32_t hitY = TwipsToScreen(720 + kHitLine * kLineTwips, obj->dpiY, obj->zoom) - obj->scrollY;
  EXPECT_GT(hitY, 640 / 4);
  EXPECT_LT(hitY, 640 * 3 / 4);
  // The hit is drawn where it lies in the frame.
  EXPECT_GT(obj->hitBox[1], 640 / 4 - 30);
  EXPECT_LT(obj->hitBox[3], 640 * 3 / 4);
  PostPlainEvent(Callback, kEvEnd, 1);
}

}  // namespace
