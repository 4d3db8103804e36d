// The heap's layout follows the document: start-up takes nothing from the
// main heap, every close drops it whole, and each open lays it out again in
// the memory mode of its own format, while the UI font (opened at start-up)
// keeps drawing across the closes.
#include <gtest/gtest.h>

#include <string>

#include "engine/event/headless_driver.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"
#include "engine_test_support.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/mem_pool.h"
#include "support/corpus_file.h"

namespace {

bool g_OpenEnded = false;

void Callback(EngineNotice* n) {
  NoticeLog::Get().Record(n);
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeOpened || n->kind == kNoticeOpenFailed) g_OpenEnded = true;
}

// 0 when the open succeeded, else the status of its failure notice.
int32_t OpenOutcome() {
  for (const SeenNotice& s : NoticeLog::Get().Take()) {
    if (s.kind == kNoticeOpened) return 0;
    if (s.kind == kNoticeOpenFailed) return s.words[0];
  }
  return 999;
}


// The pool sizes of the default budget at 480 x 640, by mode.
constexpr uint32_t kPool7Mode0 = 5316500;
constexpr uint32_t kPool7Mode1 = 8495100;
constexpr uint32_t kPool7Mode2 = 8124900;
constexpr uint32_t kSmallPoolMode1 = 33200;

class HeapMode : public ::testing::Test {
 protected:
  void SetUp() override {
    NoticeLog::Get().Take();
    ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  }
  void TearDown() override {
    PostPlainEvent(Callback, kEvEnd, 1);
    NoticeLog::Get().Take();
  }
  // Ticks until the engine stops asking for them or, for an animation, which
  // keeps asking, until the open has ended.
  static void Open(const std::string& path) {
    g_OpenEnded = false;
    PostOpenEvent(Callback, path.c_str());
    PumpTicks(Callback, 20000, [] { return g_ViewSettings.animationPending && g_OpenEnded; });
  }
  static void Close() {
    PostPlainEvent(Callback, kEvClose);
    NoticeLog::Get().Take();
  }
};

TEST_F(HeapMode, StartUpTakesNothingFromTheMainHeap) {
  ASSERT_NE(g_FontEngineHolder, nullptr) << "the UI font is open";
  ASSERT_NE(g_EngineHeap, nullptr);
  EXPECT_EQ(g_EngineHeap->mainBlock, nullptr) << "the first open chooses the layout";
  EXPECT_EQ(g_EngineHeap->reservePool, nullptr);
  EXPECT_EQ(MemPoolGet(7), nullptr);
  // Measuring text reads the font file; still nothing from the main heap.
  EXPECT_GT(FontEngineCodeWidth(g_FontEngineHolder, 'W'), 0);
  EXPECT_EQ(g_EngineHeap->mainBlock, nullptr);
}

TEST_F(HeapMode, APictureFirstGetsThePictureLayout) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  Open(CorpusPath("img/pillow__images__hopper.jpg"));
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(g_MemLayout.mode, 1);
  ASSERT_NE(MemPoolGet(7), nullptr);
  EXPECT_EQ(MemPoolGet(7)->size, kPool7Mode1);
  EXPECT_EQ(MemPoolGet(3)->size, kSmallPoolMode1);
  EXPECT_EQ(MemLargeRequestRoom(), int64_t(MemPoolGet(7)->end) - MemPoolGet(7)->first);
}

// One engine run: each open after a close lays the heap out for its own
// format; the close leaves no main block behind, and the font opened at
// start-up still measures and draws after every close.
TEST_F(HeapMode, EachOpenLaysTheHeapOutForItsFormat) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  struct Case {
    const char* path;
    int32_t mode;
    uint32_t pool7;
  };
  const Case cases[] = {
      {"doc/poi__document__simple-table.doc", 0, kPool7Mode0},
      {"img/pillow__images__hopper.jpg", 1, kPool7Mode1},
      {"pdf/pypdfsamples__021-pdfa__crazyones-pdfa.pdf", 0, kPool7Mode0},
      {"ppt/poi__slideshow__SampleShow.ppt", 2, kPool7Mode2},
      {"xls/sheetjs__merge_cells.xls", 0, kPool7Mode0},
      {"img/pillow__images__hopper.jpg", 1, kPool7Mode1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Open(CorpusPath(c.path));
    ASSERT_EQ(OpenOutcome(), 0);
    EXPECT_EQ(g_MemLayout.mode, c.mode);
    ASSERT_NE(MemPoolGet(7), nullptr);
    EXPECT_EQ(MemPoolGet(7)->size, c.pool7);
    Close();
    EXPECT_EQ(g_EngineHeap->mainBlock, nullptr) << "the close drops the document's heap";
    EXPECT_EQ(g_EngineHeap->reservePool, nullptr);
    EXPECT_GT(FontEngineCodeWidth(g_FontEngineHolder, 'W'), 0);
  }
}

// An open over an open: the second open's close of the first drops its heap
// too, and the second document gets a layout of its own.
TEST_F(HeapMode, AnOpenOverAnOpenDocumentTakesItsOwnLayout) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  Open(CorpusPath("doc/poi__document__simple-table.doc"));
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(MemPoolGet(7)->size, kPool7Mode0);
  Open(CorpusPath("img/pillow__images__hopper.jpg"));
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(g_MemLayout.mode, 1);
  EXPECT_EQ(MemPoolGet(7)->size, kPool7Mode1);
}

// The corpus animation's 49 frames take 5.38 MB of rows from the pool of
// large requests: more than mode 0's 5.32 MB, well within the picture mode's.
TEST_F(HeapMode, TheCorpusAnimationKeepsItsFramesInThePictureLayout) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  Open(CorpusPath("img/commonsimaging__1__animated.gif"));
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(g_MemLayout.mode, 1);
  EXPECT_EQ(g_ViewSettings.animationPending, 1);
  EngineObject* obj = GetEngineObject();
  ASSERT_TRUE(obj && obj->page);
  const ImageRecord* picture = nullptr;
  for (PageRecord* r : obj->page->records)
    if (r && r->Tag() == kTagImage) picture = static_cast<const ImageRecord*>(r);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->firstFrame, 0);
  EXPECT_GE(picture->lastFrame, 1) << "more than the first frame is kept";
}

}  // namespace
