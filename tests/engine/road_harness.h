/*
 * Posts engine events and stores what comes back: the fixture starts the engine, each post is
 * followed by pumping ticks, and the callback copies frames, page images, play states and print
 * paths into one global log. The callback takes no context argument, so that log is shared state,
 * and it is emptied before each start.
 */
#pragma once
// A test fixture that drives the engine through its event interface the way
// the shell does, keeping the frames and page pictures it is sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/event/headless_driver.h"
#include "engine_test_support.h"

struct SeenFrame {
  int32_t width = 0, height = 0;
  uint32_t code = 0;
  std::vector<uint16_t> pixels;
  // Rows lie one after another without padding: at width 480, (3, 2) reads index 963. The caller
  // keeps x and y in range.
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct SeenPageImage {
  int32_t width, height, page;
  std::vector<uint16_t> pixels;
};

struct RoadLog {
  std::vector<SeenFrame> frames;
  std::vector<SeenPageImage> pageImages;
  std::vector<std::string> printPaths;
  int playStates = 0;  // play-state notices seen
  int32_t lastPlayState = 0;
};
inline RoadLog g_RoadLog;

inline void RoadCallback(EngineNotice* n) {
  NoticeLog::Get().Record(n);
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->data) {
    auto* f = static_cast<EngineFrame*>(n->data);
    if (!f->pixels) return;
    SeenFrame fr;
    fr.width = f->width;
    fr.height = f->height;
    fr.code = n->code;
    // The pixels are copied, so a test can read them after the callback has returned.
    fr.pixels.assign(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
    g_RoadLog.frames.push_back(std::move(fr));
  } else if (n->kind == kNoticePageThumbnail && n->data) {
    auto* d = static_cast<NoticePageImageData*>(n->data);
    g_RoadLog.pageImages.push_back(
        {d->width, d->height, d->page, std::vector<uint16_t>(d->pixels, d->pixels + size_t(d->width) * size_t(d->height))});
  } else if (n->kind == kNoticePlayState && n->data) {
    ++g_RoadLog.playStates;
    g_RoadLog.lastPlayState = *static_cast<int32_t*>(n->data);
  } else if (n->kind == kNoticePrint && n->data) {
    auto* d = static_cast<NoticePrintData*>(n->data);
    // A null path is kept as an empty string, so the list still counts that notice.
    g_RoadLog.printPaths.push_back(d->path ? d->path : "");
  }
}

class EngineRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptied before the start event, so notices sent during the start belong to this test.
    g_RoadLog = RoadLog{};
    NoticeLog::Get().Take();
    ASSERT_EQ(PostInitEvent(RoadCallback, width_, height_), kEventAccepted);
  }
  void TearDown() override {
    PostPlainEvent(RoadCallback, kEvEnd, 1);
    NoticeLog::Get().Take();
  }
  static void Pump() { PumpTicks(RoadCallback, 20000); }
  void Open(const std::string& path) {
    PostOpenEvent(RoadCallback, path.c_str());
    Pump();
  }
  int Post(const void* record) {
    // The result is that of the post itself, taken before the pump runs.
    int r = PostEngineEvent(static_cast<const EngineEvent*>(record), RoadCallback);
    Pump();
    return r;
  }
  static EnginePlainEvent PlainEvent(uint16_t code, uint16_t v, int32_t a, int32_t b, int32_t c, int32_t d) {
    EnginePlainEvent e{};
    e.code = code;
    e.v = v;
    e.a = a;
    e.b = b;
    e.c = c;
    e.d = d;
    return e;
  }
  int Plain(uint16_t code, uint16_t v = 0, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    EnginePlainEvent e = PlainEvent(code, v, a, b, c, d);
    return Post(&e);
  }
  // 0 when the open succeeded, else the status of its failure notice.
  static int32_t OpenOutcome() {
    // The first open result in the taken notices decides; 999 means there was neither kind.
    for (const SeenNotice& s : NoticeLog::Get().Take()) {
      if (s.kind == kNoticeOpened) return 0;
      if (s.kind == kNoticeOpenFailed) return s.words[0];
    }
    return 999;
  }
  // A path of this process alone under the test scratch folder.
  static std::string Scratch(const std::string& name) {
    return ::testing::TempDir() + "/pl_periph_" + std::to_string(getpid()) + "_" + name;
  }
  // SetUp posts these, so a derived fixture must change them in its constructor.
  int32_t width_ = 480, height_ = 640;
};
