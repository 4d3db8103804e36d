// Requests the dispatcher builds from events while a document is open: page
// targets, zoom steps, scroll steps and directions, and refused records.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/queue/request_queue.h"
#include "engine/view/view_settings.h"
#include "engine_test_support.h"

namespace {

// Posts events to the dispatcher while a small document is open and checks the return code, the
// request left in the queue and the notices sent. A test sets fields of the document or of the
// global settings, posts, then reads a queue slot as the request type it expects. The queue,
// g_Engine, g_ViewSettings and the notice log are shared, so table-driven tests clear the queue,
// and whatever else the events change, before each case. Setup starts the engine before creating
// the document, and teardown runs in the opposite order.
class EngineWithDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the start is refused, ASSERT leaves SetUp early and gtest skips the test body but still
    // runs TearDown, where deleting the null doc_ does nothing.
    ASSERT_EQ(PostInit(), kEventAccepted);
    doc_ = new FakeDocument(1, 5);
    // Drops the notices of the start, so a test sees just those its own posts cause.
    NoticeLog::Get().Take();
  }
  void TearDown() override {
    delete doc_;
    PostEnd();
    NoticeLog::Get().Take();
  }
  template <typename T>
  static const T* Queued(int slot = 0) {
    // The cast is unchecked: T must match the kind of the queued request.
    return reinterpret_cast<const T*>(QueuedRequestAt(slot));
  }
  // The first request queued starts a worker (1); later ones wait for it.
  static bool Accepted(int result) { return result == kEventAccepted || result == kEventNotNow; }
  // Owned by the fixture, even after a test whose open event closes the document.
  FakeDocument* doc_ = nullptr;
};

TEST_F(EngineWithDocument, FirstQueuedRequestStartsTheWorker) {
  EXPECT_EQ(PostCode(8), kEventAccepted);
  EXPECT_EQ(PostCode(8), kEventNotNow) << "the living worker takes it";
  auto seen = NoticeLog::Get().TakeKinds();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], Kinds::value_type(8u, kNoticePageCounter));
  EXPECT_EQ(seen[1], Kinds::value_type(8u, kNoticeStartTick));
  EXPECT_EQ(seen[2], Kinds::value_type(8u, kNoticePageCounter));
  EXPECT_EQ(QueuedRequestCount(), 1) << "only the newest page request waits";
  // Nothing has been drawn, so the document is still on page 1. The second step counts on from the
  // pending target: 1 to 2, then 2 to 3.
  EXPECT_EQ(Queued<SetPageRequest>()->target, 3u);
}

TEST_F(EngineWithDocument, PageEvents) {
  struct Case {
    uint32_t current;
    uint16_t code;
    int32_t a;
    int result;  // 0: queued
    uint32_t target;
    uint32_t turnOverride;
  };
  // The first six rows are refusals: steps back from page 1, steps forward from page 5, and code
  // 11 with page 0. In the code 11 row with 0x10004 the target is 4, so just the low 16 bits name
  // the page.
  const Case cases[] = {
      {1, 5, 0, kEventNotNow, 0, 0},   {1, 6, 0, kEventNotNow, 0, 0},
      {1, 7, 0, kEventNotNow, 0, 0},   {5, 8, 0, kEventNotNow, 0, 0},
      {5, 10, 0, kEventNotNow, 0, 0},  {1, 11, 0, kEventNotNow, 0, 0},
      {3, 5, 0, 0, 1, 0},              {3, 6, 0, 0, 2, 0},
      {3, 7, 0, 0, 2, 32},             {3, 8, 0, 0, 4, 0},
      {3, 9, 0, 0, 4, 8},              {3, 10, 0, 0, 5, 0},
      {1, 11, 0x10004, 0, 4, 0},       {4, 9, 0, 0, 5, 8},
  };
  for (const Case& c : cases) {
    ClearQueue();
    // A target left by the previous case would be the base of the next step. After code 5 has
    // targeted page 1, code 6 would start from 1 instead of from page 3.
    g_Engine.pendingTargetPage = 0;
    (*doc_)->currentPage = c.current;
    int r = PostPlain(c.code, 0, c.a);
    if (c.result) {
      EXPECT_EQ(r, c.result) << "code " << c.code << " on page " << c.current;
      EXPECT_EQ(QueuedRequestCount(), 0);
      continue;
    }
    EXPECT_TRUE(Accepted(r)) << "code " << c.code;
    // kEventNotNow is returned both for a refusal and for a request that waits for a living
    // worker, so the queue count is what tells them apart.
    ASSERT_EQ(QueuedRequestCount(), 1);
    const auto* q = Queued<SetPageRequest>();
    EXPECT_EQ(q->head.kind, kReqSetPage);
    EXPECT_EQ(q->head.code, c.code);
    EXPECT_EQ(q->target, c.target) << "code " << c.code;
    EXPECT_EQ(q->turnKind, 64u);
    EXPECT_EQ(q->turnOverride, c.turnOverride);
  }
  // The counter notice carries (1, target, pages known).
  ClearQueue();
  // Drops the notices of the loop above, so that seen[0] belongs to code 10.
  NoticeLog::Get().Take();
  g_Engine.pendingTargetPage = 0;
  (*doc_)->currentPage = 2;
  PostCode(10);
  auto seen = NoticeLog::Get().Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].kind, kNoticePageCounter);
  EXPECT_EQ(seen[0].words[0], 1);
  EXPECT_EQ(seen[0].words[1], 5);
  EXPECT_EQ(seen[0].words[2], 5);
}

TEST_F(EngineWithDocument, ZoomSteps) {
  struct Case {
    int16_t zoom;
    uint8_t quick;
    uint16_t code;
    uint16_t v;
    int16_t percent, fit, op;
  };
  // Operation 2 carries a percentage, 1 a fit mode, and 0 neither; fit is -1 where none applies.
  // Plain steps scale and cut the fraction: code 13 takes 100 to 80, 3 to 2 (2.4) and 1 to 0
  // (0.8). With the quick flag, steps move between fixed stops: 99 up to 100, 150 up to 200, 150
  // down to 100, and 100 down to fit mode 0.
  const Case cases[] = {
      {100, 0, 12, 0, 120, -1, 2}, {100, 0, 13, 0, 80, -1, 2},  {3, 0, 13, 0, 2, -1, 2},
      {1, 0, 13, 0, 0, -1, 2},     {99, 1, 12, 0, 100, -1, 2},  {150, 1, 12, 0, 200, -1, 2},
      {100, 1, 13, 0, 0, 0, 1},    {150, 1, 13, 0, 100, -1, 2}, {100, 0, 14, 250, 250, -1, 2},
      {100, 0, 16, 0, 0, 1, 1},    {100, 0, 17, 0, 0, 2, 1},    {100, 0, 18, 0, 100, -1, 2},
      {100, 0, 19, 0, 0, 0, 1},    {100, 0, 20, 0, 0, -1, 0},   {100, 0, 29, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    ClearQueue();
    (*doc_)->zoom = c.zoom;
    (*doc_)->quickFlag = c.quick;
    EXPECT_TRUE(Accepted(PostPlain(c.code, c.v)));
    ASSERT_EQ(QueuedRequestCount(), 1);
    const auto* q = Queued<ZoomRequest>();
    EXPECT_EQ(q->head.kind, kReqZoom);
    EXPECT_EQ(q->percent, c.percent) << "code " << c.code << " at " << c.zoom;
    EXPECT_EQ(q->fitMode, c.fit) << "code " << c.code;
    EXPECT_EQ(q->operation, c.op) << "code " << c.code;
    // Posting a zoom clears the flag, which is why each case sets it again.
    EXPECT_EQ((*doc_)->quickFlag, 0);
  }
  (*doc_)->viewFlags |= kViewPlayMode;
  (*doc_)->textView = reinterpret_cast<TextViewBlock*>(doc_);
  EXPECT_EQ(PostCode(16), kEventNotNow) << "no zoom in the play mode";
}

TEST_F(EngineWithDocument, RepeatingZoom) {
  g_ViewSettings.viewInfo.minZoom = 50;
  g_ViewSettings.viewInfo.maxZoom = 200;
  (*doc_)->zoom = 200;
  // The last argument is 1 for a repeat and 2 for its stop. Standing exactly on a limit already
  // refuses a repeat in that direction.
  EXPECT_EQ(PostPlain(12, 0, 0, 0, 0, 0, 1), kEventNotNow) << "already at the maximum";
  (*doc_)->zoom = 50;
  EXPECT_EQ(PostPlain(13, 0, 0, 0, 0, 0, 1), kEventNotNow) << "already at the minimum";
  (*doc_)->zoom = 100;
  EXPECT_TRUE(Accepted(PostPlain(12, 0, 0, 0, 0, 0, 1)));
  EXPECT_EQ((*doc_)->quickZoomState, 12);
  EXPECT_TRUE(Accepted(PostPlain(12, 0, 0, 0, 0, 0, 1)));
  EXPECT_TRUE(Accepted(PostPlain(12, 0, 0, 0, 0, 0, 2)));
  // Of the three accepted posts the first repeat and the stop remain. The count also shows that
  // the two refused posts queued nothing.
  ASSERT_EQ(QueuedRequestCount(), 2) << "the stop drops the later repeats";
  EXPECT_EQ(Queued<RepeatZoomRequest>(0)->mode, 1);
  EXPECT_EQ(Queued<RepeatZoomRequest>(1)->mode, 2);
}

TEST_F(EngineWithDocument, ScrollSteps) {
  struct Case {
    uint16_t code;
    int32_t a;
    int32_t step;  // the engine's scroll step afterwards
    uint16_t key, marker;
  };
  // A positive a becomes the new step and 0 keeps the old one. -1 and -2 keep it too, but set
  // marker 2 and 1, while -5 ends as a step of 1.
  const Case cases[] = {
      {21, 0, 40, 11, 0},  {22, 80, 80, 12, 0}, {23, 7, 7, 308, 0},
      {24, -5, 1, 309, 0}, {22, -2, 40, 12, 1}, {21, -1, 40, 11, 2},
  };
  for (const Case& c : cases) {
    ClearQueue();
    // The events write this setting: without the reset, the rows after code 24 would find a step
    // of 1 instead of 40.
    g_ViewSettings.scrollStep = 40;
    EXPECT_TRUE(Accepted(PostPlain(c.code, 0, c.a)));
    ASSERT_EQ(QueuedRequestCount(), 1);
    const auto* q = Queued<ScrollRequest>();
    EXPECT_EQ(g_ViewSettings.scrollStep, c.step) << "code " << c.code << " a " << c.a;
    EXPECT_EQ(q->mode, 1);
    EXPECT_EQ(q->key, c.key) << "code " << c.code;
    EXPECT_EQ(q->marker, c.marker) << "code " << c.code << " a " << c.a;
  }
  EXPECT_EQ(PostPlain(22, 0, 40, 0, 0, 2), kEventNotNow) << "key release without a repeating zoom";
}

TEST_F(EngineWithDocument, DragIsTurnedIntoPageAxes) {
  struct Case {
    int32_t rotation, dx, dy;
    int16_t across, along;
  };
  // At 90 degrees a drag of 10 across becomes -10 along the page; at 270 a drag of 10 down becomes
  // -10 across it.
  const Case cases[] = {
      {0, 10, -5, 10, -5},
      {180, 10, 0, -10, 0},
      {90, 10, 0, 0, -10},
      {270, 0, 10, -10, 0},
  };
  for (const Case& c : cases) {
    ClearQueue();
    (*doc_)->rotation = c.rotation;
    EXPECT_TRUE(Accepted(PostPlain(27, 0, 0, c.dx, c.dy)));
    ASSERT_EQ(QueuedRequestCount(), 1);
    const auto* q = Queued<ScrollRequest>();
    // Mode 2 carries a distance in dx and dy, where the step events use mode 1 with a key.
    EXPECT_EQ(q->mode, 2);
    EXPECT_EQ(q->dx, c.across) << "rotation " << c.rotation;
    EXPECT_EQ(q->dy, c.along) << "rotation " << c.rotation;
  }
}

TEST_F(EngineWithDocument, ScreenSizeRedrawsWhenUnchanged) {
  EXPECT_TRUE(Accepted(PostPlain(44, 0, 480, 640)));
  EXPECT_EQ(QueuedRequestAt(0)->kind, kReqRedraw);
  ClearQueue();
  // Swapping the sides makes the size differ from the current one, so a real size request is
  // queued instead of a redraw.
  EXPECT_TRUE(Accepted(PostPlain(44, 0, 640, 480, 0, 1)));
  const auto* q = Queued<ScreenSizeRequest>();
  EXPECT_EQ(q->head.kind, kReqScreenSize);
  EXPECT_EQ(q->width, 640);
  EXPECT_EQ(q->tvOut, 1);
}

TEST_F(EngineWithDocument, ThumbnailOptionsBeforeTheFirstPageApplyAtOnce) {
  EngineThumbnailEvent e{};
  e.code = 42;
  e.redrawAndReport = 1;
  e.placement = 73;
  e.plainSwitch = 1;
  e.showMode = 2;
  e.thumbnailAuto = 1;
  e.marginY = 35;
  e.marginX = 100000;  // off the screen: kept
  (*doc_)->thumbnailMarginX = 8;
  EXPECT_EQ(Post(&e), kEventAccepted);
  EXPECT_EQ(QueuedRequestCount(), 0);
  EXPECT_EQ((*doc_)->thumbnailPosition, 73);
  // The switch works the other way round: plainSwitch 1 gives thumbnailPlain 0.
  EXPECT_EQ((*doc_)->thumbnailPlain, 0);
  EXPECT_TRUE((*doc_)->viewFlags & kViewThumbnail);
  EXPECT_EQ((*doc_)->thumbnailAlways, 1);
  EXPECT_EQ((*doc_)->thumbnailMarginX, 8);
  EXPECT_EQ((*doc_)->thumbnailMarginY, 35);
  EXPECT_EQ(g_ViewSettings.thumbnailAuto, 1);
  EXPECT_TRUE(NoticeLog::Get().Take().empty()) << "no worker was asked for";

  (*doc_)->firstPageDone = 1;
  // The same event again: firstPageDone alone decides between applying the options at once and
  // queueing them.
  EXPECT_EQ(Post(&e), kEventAccepted);
  EXPECT_EQ(QueuedRequestAt(0)->kind, kReqThumbnailOptions);
}

// Text fields must end inside their field; a search text must fit the
// request's 127 bytes.
TEST_F(EngineWithDocument, MalformedTextFieldsAreRefused) {
  EngineOpenEvent open{};
  open.code = kEvOpen;
  // Fills the whole field, so no terminating zero is left inside it.
  std::memset(open.path, 'a', sizeof open.path);
  EXPECT_EQ(Post(&open), kEventNoSuchEvent);
  // An accepted open closes the current document, so the path has to be checked before that
  // happens.
  EXPECT_NE(GetEngineObject(), nullptr) << "a refused open leaves the document open";

  EngineNamedOpenEvent named{};
  named.code = 3;
  // The path is valid here, so the refusal comes from the display name alone.
  std::strcpy(named.path, "a.doc");
  std::memset(named.displayName, 'n', sizeof named.displayName);
  EXPECT_EQ(Post(&named), kEventNoSuchEvent);

  EnginePrintEvent print{};
  print.code = 40;
  std::memset(print.path, 'p', sizeof print.path);
  EXPECT_EQ(Post(&print), kEventNoSuchEvent);

  EngineInfoEntryEvent info{};
  info.code = 37;
  std::memset(info.path, 'i', sizeof info.path);
  EXPECT_EQ(Post(&info), kEventNoSuchEvent);

  EngineSearchEvent search{};
  search.code = 45;
  std::memset(search.text, 's', kSearchTextMax + 1);
  EXPECT_EQ(Post(&search), kEventNoSuchEvent) << "128 bytes do not travel";
  // Without this clearing, the 128th byte would still be set and the text would stay one byte too
  // long.
  std::memset(search.text, 0, sizeof search.text);
  std::memset(search.text, 's', kSearchTextMax);
  EXPECT_TRUE(Accepted(Post(&search)));
  const auto* q = Queued<SearchRequest>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::strlen(q->text), size_t(kSearchTextMax));
  // One request in all: none of the refused events above left anything in the queue.
  EXPECT_EQ(QueuedRequestCount(), 1);
}

TEST_F(EngineWithDocument, OpenPathGetsForwardSlashes) {
  EngineOpenEvent open{};
  open.code = kEvOpen;
  std::strcpy(open.path, "C:\\docs\\report.pdf");
  open.startPage = 7;
  EXPECT_EQ(Post(&open), kEventAccepted);
  EXPECT_EQ(GetEngineObject(), nullptr) << "the open closes the document first";
  const auto* q = Queued<OpenRequest>();
  ASSERT_NE(q, nullptr);
  EXPECT_STREQ(q->path, "C:/docs/report.pdf");
  EXPECT_EQ(q->startPage, 7u);
}

TEST_F(EngineWithDocument, FullQueueIsReported) {
  for (int i = 0; i < kRequestQueueSlots; ++i) {
    // Queued directly, not through an event, so filling the queue sends no worker notice and the
    // empty log at the end speaks for the two refused posts. Animation requests also pile up,
    // whereas a new page request replaces the waiting one.
    EngineRequest r;
    RequestHeaderInit(&r, kReqAnimation, 0, nullptr);
    ASSERT_EQ(QueueRequest(&r), 1);
  }
  EXPECT_EQ(PostCode(50), kEventQueueFull);
  EXPECT_EQ(PostPlain(33, 0, 100, 100), kEventQueueFull);
  EXPECT_TRUE(NoticeLog::Get().Take().empty()) << "no worker for a refused request";
}

}  // namespace
