// The page cache: converted pages stored serialised and read back on a
// revisit, and the trim that keeps every page of the window around the
// current page and small pages everywhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/view/page_cache.h"
#include "engine/view/view_controller.h"
#include "engine_test_support.h"
#include "pagemodel/records/text_block.h"
#include "support/pdf_writer.h"

namespace {

class PageCache : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PostInitEvent(NoticeLog::Callback, 480, 640), kEventAccepted); }
  void TearDown() override { PostPlainEvent(NoticeLog::Callback, kEvEnd, 1); }
};

// A page whose serialised form is over the size that stays cached anywhere.
PageModelPage* LargePage() {
  // The caller owns the page and deletes it.
  auto* page = new PageModelPage;
  auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
  TextRun* run = TextBlockAddRun(block);
  // Characters that do not compress.
  uint32_t seed = 12345;
  for (int i = 0; i < 4000; ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same text on every run.
    // The first step gives 3554416254; its upper half 54236 modulo 0x5000 is 0x33DC, so the first
    // character is 0x81DC. All stay within 0x4E00 to 0x9DFF.
    seed = seed * 1103515245u + 12345u;
    run->chars.Append(uint16_t(0x4E00 + (seed >> 16) % 0x5000));
  }
  // The run's length is a field apart from its characters and is set once all 4000 are in.
  run->length = uint16_t(run->chars.Count());
  return page;
}

TEST_F(PageCache, TrimKeepsTheWindowAndSmallPages) {
  FakeDocument doc;
  auto* table = static_cast<PageCacheEntry*>(MemAlloc(sizeof(PageCacheEntry) * kPageTableEntries));
  ASSERT_NE(table, nullptr);
  std::memset(table, 0, sizeof(PageCacheEntry) * kPageTableEntries);
  doc->pageCache = table;
  PageModelPage* large = LargePage();
  PageModelPage small;
  // One page object serves for 29 numbers, since the store keeps a serialised form; that is also
  // why it can be deleted before the trim.
  for (uint32_t n = 1; n <= 30; ++n) ASSERT_EQ(PageCacheStore(doc.get(), n == 20 ? &small : large, n, nullptr), 1);
  for (uint32_t n : {1995u, 1999u}) ASSERT_EQ(PageCacheStore(doc.get(), large, n, nullptr), 1);
  delete large;

  uint32_t half = PageCacheWindow() / 2;
  TrimPageCache(doc.get(), 10);
  for (uint32_t n = 1; n <= 30; ++n) {
    // Written as n + half >= 10 because 10 - half would wrap round in unsigned arithmetic if half
    // were above 10. With half 3, for example, pages 7 to 13 are kept, and 20 for its size.
    bool kept = (n + half >= 10 && n <= 10 + half) || n == 20;
    EXPECT_EQ(PageTableHolds(doc.get(), n), kept ? 1 : 0) << "page " << n;
  }
  EXPECT_EQ(PageTableHolds(doc.get(), 1995), 0);

  // Near the end of the page table nothing is trimmed.
  ASSERT_EQ(PageCacheStore(doc.get(), &small, 1, nullptr), 1);
  large = LargePage();
  ASSERT_EQ(PageCacheStore(doc.get(), large, 1999, nullptr), 1);
  delete large;
  TrimPageCache(doc.get(), 1998);
  EXPECT_EQ(PageTableHolds(doc.get(), 1999), 1);
  // Page 10 is large and far from 1998, so neither its size nor the window explains why it stays.
  EXPECT_EQ(PageTableHolds(doc.get(), 10), 1);
}

struct Frames {
  std::vector<std::vector<uint16_t>> pixels;
};
Frames g_Frames;

void FrameCallback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  // Frames sent by a tick are left out, so the list holds only those that answer an open or a page
  // change.
  if (n->kind != kNoticeFrame || n->code == kEvTick) return;
  auto* f = static_cast<EngineFrame*>(n->data);
  // The pixels are copied, so the comparison does not depend on the engine's buffer after the
  // callback returns.
  if (f->pixels) g_Frames.pixels.emplace_back(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
}

TEST_F(PageCache, RevisitedPdfPageComesFromTheCache) {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  const char* colours[] = {"1 0 0", "0 1 0", "0 0 1"};
  for (int i = 0; i < 3; ++i) {
    // Objects 3 to 5 are the pages and 6 to 8 their contents: i = 1 makes page object 4 with
    // stream 7, a green rectangle. A colour of its own for each page makes a mix-up visible in the
    // pixels.
    f.Add(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents " + std::to_string(6 + i) +
                     " 0 R >>");
    f.AddStream(6 + i, std::string(colours[i]) + " rg 50 50 200 300 re f");
  }
  f.Finish();
  std::string path = ::testing::TempDir() + "/pl_page_cache_" + std::to_string(getpid()) + ".pdf";
  std::ofstream(path, std::ios::binary) << f.Bytes();
  g_Frames = Frames{};
  PostOpenEvent(FrameCallback, path.c_str());
  PumpTicks(FrameCallback, 5000);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(g_ViewSettings.pageCount, 3u);
  EXPECT_EQ(PageTableHolds(obj, 1), 1);
  // Ending on page 1 makes the first and last recorded frames show the same page, once converted
  // and once revisited.
  for (int32_t page : {2, 3, 1}) {
    PostPlainEvent(FrameCallback, kEvGoToPage, 0, page);
    PumpTicks(FrameCallback, 5000);
  }
  EXPECT_EQ(obj->currentPage, 1u);
  for (uint32_t n = 1; n <= 3; ++n) EXPECT_EQ(PageTableHolds(obj, n), 1) << n;
  // The opening and three page changes give at least four frames; stopping here also keeps front()
  // and back() off an empty list.
  ASSERT_GE(g_Frames.pixels.size(), 4u);
  EXPECT_EQ(g_Frames.pixels.front(), g_Frames.pixels.back()) << "the cached page draws as the converted one";
  std::remove(path.c_str());
}

}  // namespace
