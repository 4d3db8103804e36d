// While the open builds the engine object and the document, small requests
// are served from the heap's reserve pool first; once the open has ended,
// finished or ended by an error, they go round the small pools again, also
// for the pages converted later.
#include <gtest/gtest.h>

#include "engine/convert/reader_services.h"
#include "fake_readers.h"
#include "road_harness.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr size_t kSmallRequest = 64;

// What a reader call saw of the heap: the small-request source and where a
// small block of its own came from.
struct HeapSeen {
  int calls = 0;
  uint8_t source = 0xFF;
  bool fromReserve = false;
};

struct ProbeLog {
  HeapSeen open, firstPage, laterPage;
  bool runOutInOpen = false;
};
ProbeLog g_Probe;

void Look(HeapSeen* seen) {
  ++seen->calls;
  seen->source = g_EngineHeap->smallSource;
  void* p = MemAlloc(kSmallRequest);
  seen->fromReserve = p && MemPoolFind(p) == MemPoolGet(-1);
  MemFree(p);
}

// A workbook of three plain sheets that looks at the heap as it is read.
class ProbingWorkbook final : public WorkbookReader {
 public:
  int32_t Open(const char*, int32_t*) override {
    Look(&g_Probe.open);
    // The heap runs out: the error unwinds to the open's frame.
    if (g_Probe.runOutInOpen) TnTerminate();
    return 1;
  }
  int32_t OpenPackage(const char* path, int32_t* status) override { return Open(path, status); }
  int32_t ReadWorkbook(int32_t*) override { return 1; }
  int32_t LoadSheet(int32_t index, int32_t*) override { return index < 3 ? 1 : 0; }
  int32_t BuildSheetPage(int32_t index, ConvertRequest* request) override {
    Look(index == 0 ? &g_Probe.firstPage : &g_Probe.laterPage);
    return FakeBuildPage(index + 1, request);
  }
};

WorkbookReader* MakeProbingWorkbook() { return new ProbingWorkbook; }
constexpr ReaderFactories kProbingReaders = {MakeProbingWorkbook, MakeProbingWorkbook, MakeFakeDeck,
                                             MakeFakePackage};

class OpenReservePool : public EngineRoad {
 protected:
  void SetUp() override {
    EngineRoad::SetUp();
    g_Probe = ProbeLog{};
    g_FakeReaders = FakeReaderLog{};
    g_FakeReaders.pages = 3;
    InstallReaderFactories(&kProbingReaders);
  }
  void TearDown() override {
    InstallReaderFactories(nullptr);
    EngineRoad::TearDown();
  }
};

TEST_F(OpenReservePool, TheOpenTakesTheReserveFirstAndLaterConversionsDoNot) {
  Open("/nonexistent/book.xls");
  ASSERT_EQ(OpenOutcome(), 0);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(MemPoolFind(obj->canvas), MemPoolGet(-1)) << "the engine object's canvas";
  for (const HeapSeen* seen : {&g_Probe.open, &g_Probe.firstPage}) {
    ASSERT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->source, kSmallSourceReserve);
    EXPECT_TRUE(seen->fromReserve);
  }
  // The prefetch after the first frame converted page 2 ahead.
  ASSERT_GE(g_Probe.laterPage.calls, 1);
  EXPECT_EQ(g_Probe.laterPage.source, kSmallSourceRoundRobin);
  EXPECT_FALSE(g_Probe.laterPage.fromReserve);

  // Outside that work the small pools take their turns again.
  EXPECT_EQ(g_EngineHeap->smallSource, kSmallSourceRoundRobin);
  void* p = MemAlloc(kSmallRequest);
  const MemPool* pool = MemPoolFind(p);
  EXPECT_NE(pool, MemPoolGet(-1));
  EXPECT_NE(pool, MemPoolGet(0));
  EXPECT_NE(pool, MemPoolGet(7));
  MemFree(p);
}

TEST_F(OpenReservePool, AnOpenThatRunsTheHeapOutPutsTheRoundRobinBack) {
  g_Probe.runOutInOpen = true;
  Open("/nonexistent/book.xls");
  bool outOfMemory = false, opened = false;
  for (const SeenNotice& n : NoticeLog::Get().Take()) {
    outOfMemory = outOfMemory || n.kind == kNoticeOutOfMemory;
    opened = opened || n.kind == kNoticeOpened;
  }
  EXPECT_TRUE(outOfMemory);
  EXPECT_FALSE(opened);
  EXPECT_EQ(GetEngineObject(), nullptr) << "the tick closed what the open had made";
  ASSERT_EQ(g_Probe.open.calls, 1);
  EXPECT_EQ(g_Probe.open.source, kSmallSourceReserve);
  EXPECT_EQ(g_Probe.firstPage.calls, 0) << "the error ended the open";
  EXPECT_EQ(g_EngineHeap->smallSource, kSmallSourceRoundRobin);
  // The next open starts from the round-robin and switches again.
  g_Probe = ProbeLog{};
  Open("/nonexistent/other.xls");
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(g_Probe.open.source, kSmallSourceReserve);
  EXPECT_EQ(g_EngineHeap->smallSource, kSmallSourceRoundRobin);
}

}  // namespace
