// The request queue: order, capacity, removal rules, and requests the system
// pool cannot hold.
#include "engine/queue/request_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_test_support.h"
#include "support/engine_heap_scope.h"

namespace {

// The queue outlives a single test, so it is emptied after each one. TearDown runs before the
// members are destroyed, so the requests are released while the heap scope still stands.
class RequestQueueTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearQueue(); }

  // The record lives on the stack and is gone on return, which works because the queue keeps a
  // copy. Returns 1 when queued, 0 when refused.
  static int Queue(uint16_t kind, uint16_t code = 0) {
    EngineRequest r;
    RequestHeaderInit(&r, kind, code, nullptr);
    return QueueRequest(&r);
  }
  // Reads the queue from its head up to the first null without taking anything out.
  static std::vector<uint16_t> Kinds() {
    std::vector<uint16_t> k;
    for (int i = 0; QueuedRequestAt(i); ++i) k.push_back(QueuedRequestAt(i)->kind);
    return k;
  }
  EngineHeapScope heap_;
};

TEST_F(RequestQueueTest, KeepsArrivalOrderAndHoldsThirtyTwo) {
  for (int i = 0; i < kRequestQueueSlots; ++i) ASSERT_EQ(Queue(kReqRedraw, uint16_t(i)), 1);
  EXPECT_EQ(Queue(kReqRedraw, 99), 0) << "the 33rd request is refused";
  EngineRequest* first = TakeRequest();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->code, 0);
  // A taken request belongs to the caller, who must free it.
  RequestFree(first);
  EXPECT_EQ(Queue(kReqRedraw, 32), 1) << "room again after one is taken";
  // Code 0 has left and 32 joined at the end, so 1 to 32 must come out in that order.
  for (int i = 1; i <= 32; ++i) {
    EngineRequest* r = TakeRequest();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, i);
    RequestFree(r);
  }
  EXPECT_EQ(TakeRequest(), nullptr);
}

TEST_F(RequestQueueTest, CopiesTheWholeRecord) {
  SearchRequest s{};
  RequestHeaderInit(&s, kReqSearch, 45, nullptr);
  std::strcpy(s.text, "lantern");
  s.matchCase = 1;
  // Only the header is passed, yet the fields behind it must arrive too; the length in the header
  // covers the full record.
  ASSERT_EQ(QueueRequest(&s.head), 1);
  // Changing the source after queueing shows that the queue does not point back at it.
  std::strcpy(s.text, "changed");
  auto* q = reinterpret_cast<const SearchRequest*>(QueuedRequestAt(0));
  EXPECT_EQ(q->head.length, sizeof(SearchRequest));
  EXPECT_STREQ(q->text, "lantern");
  EXPECT_EQ(q->matchCase, 1);
}

TEST_F(RequestQueueTest, RemovalRules) {
  struct Case {
    std::vector<uint16_t> queued;
    int op;  // 0: RemoveRequests(first, last); 1: RemoveDuplicateKind(first)
    uint16_t first, last;
    int removed;
    std::vector<uint16_t> left;
  };
  // The result is a flag, not a count: removing 3 from {3, 5, 3} drops two entries and returns 1.
  // Both ends of a range are included, so 0 to 17 takes out 0, 4, 12, 17 and 16 and leaves 18.
  // Removing duplicates keeps the earliest entry of the kind.
  const Case cases[] = {
      {{3, 5, 3}, 0, 3, 3, 1, {5}},
      {{23, 5, 23, 23}, 1, 23, 0, 1, {23, 5}},
      {{0, 4, 12, 17, 18, 16}, 0, 0, 17, 1, {18}},
      {{5, 6}, 0, 3, 3, 0, {5, 6}},
      {{23, 5}, 1, 23, 0, 0, {23, 5}},
      {{}, 0, 0, 23, 0, {}},
  };
  for (const Case& c : cases) {
    ClearQueue();
    for (uint16_t k : c.queued) ASSERT_EQ(Queue(k), 1);
    int removed = c.op == 0 ? RemoveRequests(c.first, c.last) : RemoveDuplicateKind(c.first);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(Kinds(), c.left);
  }
}

TEST_F(RequestQueueTest, HasQueuedKindAndClear) {
  Queue(kReqZoom);
  Queue(kReqSetPage);
  EXPECT_TRUE(HasQueuedKind(kReqSetPage));
  EXPECT_FALSE(HasQueuedKind(kReqScroll));
  // Counted with both requests still queued, each holding one block.
  int before = SysPoolUsedBlocks();
  ClearQueue();
  EXPECT_EQ(QueuedRequestCount(), 0);
  EXPECT_EQ(SysPoolUsedBlocks(), before - 2) << "cleared requests go back to the pool";
}

// Open and print requests are over a kilobyte each: the system pool runs out
// before the queue's slots do. Such a request is refused, never reported as
// queued and then lost.
TEST_F(RequestQueueTest, RequestThePoolCannotHoldIsRefused) {
  OpenRequest r{};
  RequestHeaderInit(&r, kReqOpen, kEvOpen, nullptr);
  int accepted = 0;
  while (accepted < kRequestQueueSlots) {
    // Numbers each request, so the check below can tell a lost or reordered one.
    r.startPage = uint32_t(accepted);
    if (!QueueRequest(&r.head)) break;
    ++accepted;
  }
  ASSERT_LT(accepted, kRequestQueueSlots) << "the pool should run out first";
  EXPECT_EQ(QueuedRequestCount(), accepted);
  for (int i = 0; i < accepted; ++i)
    EXPECT_EQ(reinterpret_cast<const OpenRequest*>(QueuedRequestAt(i))->startPage, uint32_t(i));
  // The refusal came from the pool, not the slots, so a smaller block can still be found.
  EngineRequest small;
  RequestHeaderInit(&small, kReqRedraw, 50, nullptr);
  EXPECT_EQ(QueueRequest(&small), 1) << "a small request still fits";
}

}  // namespace
