// The whole road to a shown page through the event interface: open, the
// first frame, page changes, zoom and rotation, on the sample page file and
// on corpus pictures; and the statuses of inputs that cannot be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/event/engine_globals.h"
#include "engine/event/headless_driver.h"
#include "engine_test_support.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/bitmap/pixel.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/text_block.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"
#include "graphics/bitmap/dib_image.h"
#include "support/corpus_file.h"
#include "support/krx_writer.h"
#include "support/tiny_gif.h"

namespace {

struct Frame {
  int32_t width = 0, height = 0, status = 0;
  std::vector<uint16_t> pixels;
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct Road {
  std::vector<Frame> frames;
  std::vector<SeenNotice> notices;
  bool keepTickFrames = false;  // animation steps answer with the tick's code
};
Road g_Road;

void Callback(EngineNotice* n) {
  NoticeLog::Get().Record(n);
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && (n->code != kEvTick || g_Road.keepTickFrames)) {
    auto* f = static_cast<EngineFrame*>(n->data);
    if (!f->pixels) return;
    Frame fr;
    fr.width = f->width;
    fr.height = f->height;
    fr.status = f->status;
    fr.pixels.assign(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
    g_Road.frames.push_back(fr);
  }
}

// Ticks until the engine stops asking for them or, while an animation keeps
// them going, until the awaited frame came.
void Pump() {
  size_t before = g_Road.frames.size();
  PumpTicks(Callback, 20000, [&] { return g_ViewSettings.animationPending && g_Road.frames.size() > before; });
  EXPECT_TRUE(!HeadlessTicking() || g_ViewSettings.animationPending) << "the engine kept asking for ticks";
}

class MainRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Road = Road{};
    NoticeLog::Get().Take();
    ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  }
  void TearDown() override { PostPlainEvent(Callback, kEvEnd, 1); }
  void Open(const std::string& path) {
    PostOpenEvent(Callback, path.c_str());
    Pump();
  }
  bool Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
    size_t before = g_Road.frames.size();
    PostPlainEvent(Callback, code, v, a);
    Pump();
    return g_Road.frames.size() > before;
  }
  // The open's result: 0 opened, else the status of the failure notice.
  static int32_t OpenOutcome() {
    for (const SeenNotice& s : NoticeLog::Get().Take()) {
      if (s.kind == kNoticeOpened) return 0;
      if (s.kind == kNoticeOpenFailed) return s.words[0];
    }
    return 999;
  }
};

std::string Corpus(const std::string& name) { return CorpusPath("img/" + name); }

const uint16_t kScreenGrey = PixelFromPacked(0xDCDCDC);

TEST_F(MainRoad, SamplePageFileOpensAndTurnsPages) {
  Open(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  EXPECT_EQ(OpenOutcome(), 0);
  ASSERT_EQ(g_Road.frames.size(), 1u);
  const Frame f = g_Road.frames[0];
  EXPECT_EQ(f.width, 480);
  EXPECT_EQ(f.height, 640);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.At(2, 2), kScreenGrey);                  // beside the page
  EXPECT_EQ(f.At(240, 500), PixelFromPacked(0xFFFFFF));  // the page's empty lower half
  ViewInfo info{};
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.pageShown, 1);
  EXPECT_EQ(info.pageCount, 2);
  int32_t rect[8];
  EngineGetPageRect(rect);
  EXPECT_GT(rect[2] - rect[0], 400);
  EXPECT_LE(rect[3], 640);

  ASSERT_TRUE(Step(kEvNextPage));
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.pageShown, 2);
  EXPECT_NE(g_Road.frames.back().pixels, f.pixels);
  // Past the last page nothing happens.
  EXPECT_FALSE(Step(kEvNextPage));
  ASSERT_TRUE(Step(kEvFirstPage));
  EXPECT_EQ(g_Road.frames.back().pixels, f.pixels);
  // Going to a page that does not exist keeps the page shown.
  Step(kEvGoToPage, 0, 7);
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.pageShown, 1);
}

TEST_F(MainRoad, ZoomStepsAndFitWidthScrollOverThePage) {
  Open(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  ASSERT_EQ(OpenOutcome(), 0);
  ViewInfo info{};
  EngineGetViewInfo(&info);
  int32_t fit = info.zoom;
  EXPECT_EQ(info.minZoom, fit);
  EXPECT_EQ(info.maxZoom, 200);
  ASSERT_TRUE(Step(kEvZoomIn));
  EngineGetViewInfo(&info);
  EXPECT_GT(info.zoom, fit);
  ASSERT_TRUE(Step(kEvZoomPercent, 500));
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.zoom, 200);  // held at the maximum
  EXPECT_TRUE(info.edgeFlags & 8);  // more below
  ASSERT_TRUE(Step(kEvScrollDown));
  EngineGetViewInfo(&info);
  EXPECT_TRUE(info.edgeFlags & 2);  // now more above too
  ASSERT_TRUE(Step(kEvFitPage));
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.zoom, fit);
}

// The page area of a frame, cropped by the engine's page rectangle.
std::vector<uint16_t> PageArea(const Frame& f, int32_t* w, int32_t* h) {
  int32_t rect[8];
  EngineGetPageRect(rect);
  *w = rect[2] - rect[0];
  *h = rect[3] - rect[1];
  std::vector<uint16_t> out;
  for (int32_t y = rect[1]; y < rect[3]; ++y)
    for (int32_t x = rect[0]; x < rect[2]; ++x) out.push_back(f.At(x, y));
  return out;
}

// Pixels of the turned page area that differ from the upright one turned.
int TurnMismatches(const std::vector<uint16_t>& upright, int32_t w0, int32_t h0,
                   const std::vector<uint16_t>& turned, int32_t w, int angle) {
  int mismatches = 0;
  for (int32_t y = 0; y < h0; ++y)
    for (int32_t x = 0; x < w0; ++x) {
      int32_t tx, ty;
      if (angle == 90) {
        tx = h0 - 1 - y;
        ty = x;
      } else if (angle == 180) {
        tx = w0 - 1 - x;
        ty = h0 - 1 - y;
      } else {
        tx = y;
        ty = w0 - 1 - x;
      }
      mismatches += upright[size_t(y) * size_t(w0) + size_t(x)] != turned[size_t(ty) * size_t(w) + size_t(tx)];
    }
  return mismatches;
}

TEST_F(MainRoad, PictureTurnsExactlyByEachRightAngle) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  Open(Corpus("pillow__images__hopper.jpg"));
  ASSERT_EQ(OpenOutcome(), 0);
  int32_t w0 = 0, h0 = 0;
  std::vector<uint16_t> upright = PageArea(g_Road.frames.back(), &w0, &h0);
  ASSERT_GT(w0, 0);
  for (int angle : {90, 180, 270}) {
    ASSERT_TRUE(Step(kEvRotateTo, 0, angle)) << angle;
    int32_t w = 0, h = 0;
    std::vector<uint16_t> turned = PageArea(g_Road.frames.back(), &w, &h);
    bool quarter = angle != 180;
    ASSERT_EQ(w, quarter ? h0 : w0) << angle;
    ASSERT_EQ(h, quarter ? w0 : h0) << angle;
    // The frame lines lie outside the page, so its edges turn as well.
    EXPECT_EQ(TurnMismatches(upright, w0, h0, turned, w, angle), 0) << angle;
  }
}

TEST_F(MainRoad, PageFrameLinesLieOutsideThePageOnAllFourSides) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(pictures)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  const uint16_t frame = PixelFromPacked(0xBEBEBE);
  int checked = 0;
  for (const std::string& name : names) {
    g_Road.frames.clear();
    Open(Corpus(name.c_str()));
    if (OpenOutcome() != 0 || g_Road.frames.empty()) continue;  // damaged pictures aside
    ++checked;
    int32_t rect[8];
    EngineGetPageRect(rect);
    const Frame& f = g_Road.frames.back();
    const int32_t midX = (rect[0] + rect[2]) / 2, midY = (rect[1] + rect[3]) / 2;
    if (rect[0] > 0) {
      EXPECT_EQ(f.At(rect[0] - 1, midY), frame) << name << ": left";
      EXPECT_EQ(f.At(rect[2], midY), frame) << name << ": right";
    }
    if (rect[1] > 0) {
      EXPECT_EQ(f.At(midX, rect[1] - 1), frame) << name << ": top";
      EXPECT_EQ(f.At(midX, rect[3]), frame) << name << ": bottom";
    }
    int32_t w0 = 0, h0 = 0;
    std::vector<uint16_t> upright = PageArea(f, &w0, &h0);
    ASSERT_TRUE(Step(kEvRotateTo, 0, 180)) << name;
    int32_t w = 0, h = 0;
    std::vector<uint16_t> turned = PageArea(g_Road.frames.back(), &w, &h);
    ASSERT_EQ(w, w0) << name;
    ASSERT_EQ(h, h0) << name;
    EXPECT_EQ(TurnMismatches(upright, w0, h0, turned, w, 180), 0) << name;
    ASSERT_TRUE(Step(kEvRotateTo, 0, 0)) << name;
  }
  EXPECT_GT(checked, 20);
}

TEST_F(MainRoad, CorpusPicturesOpen) {
  PL_CORPUS_FILE_OR_SKIP(pictures, "img");
  for (const char* name : {"pngsuite__png__basn2c08.png", "pillow__g__rgb16-565.bmp", "pillow__images__hopper.gif",
                           "qtimgfmt__wbmp__qt-logo-small.wbmp", "libwmf__examples__2doorvan.wmf"}) {
    g_Road.frames.clear();
    Open(Corpus(name));
    EXPECT_EQ(OpenOutcome(), 0) << name;
    ASSERT_FALSE(g_Road.frames.empty()) << name;
    EXPECT_EQ(g_Road.frames.back().width, 480) << name;
    ViewInfo info{};
    EngineGetViewInfo(&info);
    EXPECT_EQ(info.pageCount, 1) << name;
    EXPECT_EQ(info.maxZoom, 400) << name;
  }
}

TEST_F(MainRoad, InputsThatCannotBeShownReportTheirStatus) {
  std::string dir = ::testing::TempDir();
  std::string empty = dir + "/empty.png", damaged = dir + "/damaged.krx", text = dir + "/notes.txt";
  std::string emptyPageFile = dir + "/empty.krx", damagedPicture = dir + "/damaged.png";
  std::string folderPageFile = dir + "/d.krx", folderPicture = dir + "/dir.png";
  std::ofstream(empty).close();
  std::ofstream(emptyPageFile).close();
  std::ofstream(damaged) << "KRX but not really a page file";
  std::ofstream(text) << "plain text";
  // A PNG signature and a header chunk cut short.
  const char cutPng[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0";
  std::ofstream(damagedPicture, std::ios::binary).write(cutPng, sizeof cutPng - 1);
  mkdir(folderPageFile.c_str(), 0700);
  mkdir(folderPicture.c_str(), 0700);
  struct Case {
    std::string path;
    int32_t status;
  };
  for (const Case& c : {Case{dir + "/missing.png", -4}, Case{empty, -4}, Case{text, -3},
                        Case{dir + "/noextension", -3}, Case{dir + "/file.abcdefgh", -3}, Case{damaged, -4},
                        Case{dir + "/missing.krx", -4}, Case{dir + "/x.DOC", -4}, Case{emptyPageFile, -4},
                        Case{damagedPicture, -4}, Case{folderPageFile, -4}, Case{folderPicture, -4}}) {
    g_Road.frames.clear();
    Open(c.path);
    EXPECT_EQ(OpenOutcome(), c.status) << c.path;
    EXPECT_TRUE(g_Road.frames.empty()) << c.path;
  }
}

}  // namespace

namespace {

TEST_F(MainRoad, AnimatedGifStepsThroughItsFrames) {
  std::string path = ::testing::TempDir() + "/tiny_animation.gif";
  std::ofstream(path, std::ios::binary) << TinyAnimatedGif(3);
  Open(path);
  ASSERT_EQ(OpenOutcome(), 0);
  ASSERT_EQ(g_Road.frames.size(), 1u);
  const Frame first = g_Road.frames[0];
  EXPECT_EQ(first.At(240, 320), PixelFromPacked(0x0000FF));  // frame 1: red
  EXPECT_EQ(g_ViewSettings.animationPending, 1);
  // Ticks queue animation steps; each frame reaches the callback once it is
  // drawn whole (the page bitmap itself may be read mid-draw).
  g_Road.keepTickFrames = true;
  std::vector<uint16_t> centres{first.At(240, 320)};
  size_t seen = g_Road.frames.size();
  for (int i = 0; i < 2000 && centres.size() < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PostPlainEvent(Callback, kEvTick);
    for (; seen < g_Road.frames.size(); ++seen) {
      uint16_t centre = g_Road.frames[seen].At(240, 320);
      if (centre != centres.back()) centres.push_back(centre);
    }
  }
  g_Road.keepTickFrames = false;
  ASSERT_GE(centres.size(), 3u);
  EXPECT_EQ(centres[0], PixelFromPacked(0x0000FF));
  EXPECT_EQ(centres[1], PixelFromPacked(0x00FF00));
  EXPECT_EQ(centres[2], PixelFromPacked(0xFF0000));
}

}  // namespace

namespace {

// A page file of one page holding a page-number placeholder of one run (page
// files number their pages from 1).
std::string WritePageNumberFile(const char* runText, int32_t firstNumber) {
  std::string path = ::testing::TempDir() + "/page_number.krx";
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  doc->value = firstNumber;
  doc->info.pageCount = 1;
  int32_t style = 0;
  uint16_t font[32] = {'A', 0};
  DocFindOrAddTextStyle(doc, &style, 240, 0, 0, 0, 0, 0, font, 0, 0xFFFFFFFF, 100);
  PageModelPage* page = DocAppendNewPage(doc);
  page->header.width = 6000;
  page->header.height = 8000;
  auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
  block->x = 3000;
  block->y = 4000;
  block->width = 300;
  block->height = 300;
  block->category = 3;
  TextRun* run = TextBlockAddRun(block);
  run->styleIndex = uint16_t(style);
  for (const char* c = runText; *c; ++c) run->chars.Append(uint16_t(*c));
  run->length = uint16_t(run->chars.Count());
  EXPECT_EQ(DocSaveToFile(doc, path.c_str()), 1);
  delete doc;
  return path;
}

TEST_F(MainRoad, PageNumberPlaceholderKeepsItsRightEdge) {
  struct Case {
    const char* text;
    int32_t first;
    const char* shown;
    int32_t x, width;
  } cases[] = {{"*", 1, "1", 3000, 300}, {"12", 1, "1", 3150, 150}, {"", 1, "1", 3000, 300}};
  for (const Case& c : cases) {
    g_Road.frames.clear();
    Open(WritePageNumberFile(c.text, c.first));
    ASSERT_EQ(OpenOutcome(), 0) << c.text;
    EngineObject* obj = GetEngineObject();
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(obj->page->records.Count(), 1u);
    auto* block = static_cast<TextBlockRecord*>(obj->page->records[0]);
    EngineString s = TextBlockGetText(block);
    EXPECT_STREQ(StrNarrow(&s), c.shown) << c.text;
    StrRelease(&s);
    EXPECT_EQ(block->x, c.x) << c.text;
    EXPECT_EQ(block->width, c.width) << c.text;
  }
}

}  // namespace

namespace {

TEST_F(MainRoad, RepeatingZoomPreviewsThenZoomsAtTheRelease) {
  Open(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  ASSERT_EQ(OpenOutcome(), 0);
  ViewInfo info{};
  EngineGetViewInfo(&info);
  int32_t start = info.zoom;
  EnginePlainEvent press{};
  press.code = kEvZoomIn;
  press.e = 1;
  PostEngineEvent(reinterpret_cast<const EngineEvent*>(&press), Callback);
  for (int i = 0; i < 6; ++i) PostPlainEvent(Callback, kEvTick);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  EXPECT_GT(obj->zoom, start) << "the previews moved the zoom";
  size_t before = g_Road.frames.size();
  EnginePlainEvent release = press;
  release.e = 2;
  PostEngineEvent(reinterpret_cast<const EngineEvent*>(&release), Callback);
  Pump();
  EXPECT_GT(g_Road.frames.size(), before);
  EXPECT_EQ(obj->quickZoomState, 0);
  EngineGetViewInfo(&info);
  EXPECT_GT(info.zoom, start);
  EXPECT_LE(info.zoom, 200);
}

}  // namespace

namespace {

// A repeating zoom's preview shows the overview (the whole page, small)
// scaled to the preview's size, turned with the view.
TEST_F(MainRoad, ZoomPreviewScalesTheOverviewAndTurnsItWithTheView) {
  Open(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  ASSERT_EQ(OpenOutcome(), 0);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  const uint16_t red = PixelFromPacked(0x0000FF), blue = PixelFromPacked(0xFF0000);
  DibImage* overview = DibCreate(60, 80, 16);
  ASSERT_NE(overview, nullptr);
  for (int32_t y = 0; y < 80; y++) {
    auto* row = reinterpret_cast<uint16_t*>(DibBits(overview) + y * DibRowStride(overview));
    for (int32_t x = 0; x < 60; x++) row[x] = x < 30 ? red : blue;
  }
  if (obj->overviewBitmap) MemFree(obj->overviewBitmap);
  obj->overviewBitmap = overview;
  const int16_t zoom = obj->zoom;
  for (int32_t rotation : {0, 180}) {
    obj->rotation = rotation;
    int32_t w = 0, h = 0;
    uint16_t* px = DrawZoomPreview(obj, 0, zoom, &w, &h);
    ASSERT_NE(px, nullptr);
    const int32_t stride = w, mid = h / 2;
    const uint16_t left = px[mid * stride + w / 2 - 20], right = px[mid * stride + w / 2 + 20];
    EXPECT_EQ(left, rotation ? blue : red) << rotation;
    EXPECT_EQ(right, rotation ? red : blue) << rotation;
    obj->zoom = zoom;
  }
  obj->rotation = 0;
}

// The loading screen: grey, a black box of the screen's width class, the
// bar in gold as far as the progress reached.
TEST_F(MainRoad, ProgressScreenBoxFollowsTheScreenSize) {
  Open(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  ASSERT_EQ(OpenOutcome(), 0);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  struct Case {
    int32_t w, h, boxWidth, boxHeight;
  } cases[] = {{240, 320, 200, 60}, {200, 320, 190, 60}, {240, 120, 200, 50}};
  for (const Case& c : cases) {
    g_LoadProgress.done = 0;
    g_LoadProgress.shown = 0;
    int32_t w = 0, h = 0;
    uint16_t* px = DrawProgressScreen(obj, c.w, c.h, &w, &h);
    ASSERT_NE(px, nullptr) << c.w << "x" << c.h;
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    if (const char* dump = std::getenv("PL_DUMP_PROGRESS")) {
      DibWritePng(obj->screenBitmap, (std::string(dump) + "/progress_" + std::to_string(c.w) + "x" +
                                      std::to_string(c.h) + ".png").c_str());
    }
    auto at = [&](int32_t x, int32_t y) { return px[size_t(y) * size_t(w) + size_t(x)]; };
    EXPECT_EQ(at(1, 1), PixelFromPacked(0xDCDCDC));
    // Scan the middle row of the box for its black extent.
    int32_t row = -1;
    for (int32_t y = h / 2; y < h && row < 0; ++y)
      if (at(w / 2, y) == 0) row = y;
    ASSERT_GE(row, 0) << c.w << "x" << c.h;
    int32_t left = w / 2, right = w / 2;
    while (left > 0 && at(left - 1, row) == 0) --left;
    while (right < w - 1 && at(right + 1, row) == 0) ++right;
    // Inside the grey and the cyan outline.
    EXPECT_EQ(right - left + 1, c.boxWidth - 4) << c.w << "x" << c.h;
  }
  EXPECT_EQ(ProgressBoxHeight(320), 60);
  EXPECT_EQ(ProgressBoxHeight(140), 60);
  EXPECT_EQ(ProgressBoxHeight(120), 50);
}

}  // namespace

namespace {

TEST_F(MainRoad, PageFileBeyondThePageLimitOpensCutWithStatus32) {
  std::string path = ::testing::TempDir() + "/many_pages.krx";
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  for (int p = 0; p < 2001; ++p) {
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = 2000;
    page->header.height = 3000;
  }
  doc->info.pageCount = 2001;
  ASSERT_EQ(DocSaveToFile(doc, path.c_str()), 1);
  delete doc;
  Open(path);
  EXPECT_EQ(OpenOutcome(), 0);
  ASSERT_FALSE(g_Road.frames.empty());
  EXPECT_EQ(g_Road.frames.back().status, 32);
  ViewInfo info{};
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.pageCount, 1999);
  ASSERT_TRUE(Step(kEvLastPage));
  EXPECT_EQ(g_Road.frames.back().status, 1) << "reported once";
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.pageShown, 1999);
}

}  // namespace

namespace {

// The open's start values shape the very first frame: the page, the zoom
// and rotation it is shown at and where the view stands on it.
class OpenValues : public MainRoad {
 protected:
  // The single frame of an open of the sample page file with these values.
  Frame OpenWith(uint32_t page, uint32_t zoom, uint32_t rotation, int32_t scrollX, int32_t scrollY) {
    g_Road.frames.clear();
    EngineOpenEvent e{};
    e.code = kEvOpen;
    std::strncpy(e.path, path_.c_str(), sizeof e.path - 1);
    e.startPage = page;
    e.startZoom = zoom;
    e.startRotation = rotation;
    e.startScrollX = scrollX;
    e.startScrollY = scrollY;
    PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), Callback);
    Pump();
    EXPECT_EQ(OpenOutcome(), 0);
    EXPECT_EQ(g_Road.frames.size(), 1u);
    return g_Road.frames.empty() ? Frame{} : g_Road.frames.back();
  }
  std::string path_ = PL_TEST_DATA_DIR "/sample.krx";
};

// Where a frame's dark pixels lie: left, top, right, bottom.
std::vector<int32_t> DarkExtent(const Frame& f) {
  std::vector<int32_t> e{f.width, f.height, -1, -1};
  for (int32_t y = 0; y < f.height; ++y)
    for (int32_t x = 0; x < f.width; ++x) {
      uint16_t p = f.At(x, y);
      if (PixelRed8(p) + PixelGreen8(p) + PixelBlue8(p) >= 3 * 96) continue;
      e[0] = std::min(e[0], x);
      e[1] = std::min(e[1], y);
      e[2] = std::max(e[2], x);
      e[3] = std::max(e[3], y);
    }
  return e;
}

TEST_F(OpenValues, StartPageZoomAndRotationAreTheFirstFramesView) {
  // Page 2 holds one line of letters near its top.
  path_ = ::testing::TempDir() + "/open_values.krx";
  ASSERT_TRUE(WriteKrx(path_, {KrxPageContent{{"first page"}}, KrxPageContent{{"HHHHHHHHHHHH"}}}));
  OpenWith(0, 0, 0, 0, 0);
  ViewInfo info{};
  EngineGetViewInfo(&info);
  const int32_t fit = info.zoom;
  ASSERT_EQ(info.pageShown, 1);
  // The start page is drawn as the page reached by an event is.
  ASSERT_TRUE(Step(kEvGoToPage, 0, 2));
  const Frame second = g_Road.frames.back();
  EXPECT_EQ(OpenWith(2, 0, 0, 0, 0).pixels, second.pixels);

  // At 150 percent the page's words run across the frame; turned by 90
  // degrees they run down it.
  const Frame upright = OpenWith(2, 150, 0, 0, 0);
  const Frame turned = OpenWith(2, 150, 90, 0, 0);
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.pageShown, 2);
  EXPECT_EQ(info.zoom, 150);
  EXPECT_EQ(info.rotation, 90);
  const std::vector<int32_t> across = DarkExtent(upright), down = DarkExtent(turned);
  ASSERT_GE(across[2], 0);
  ASSERT_GE(down[2], 0);
  EXPECT_GT(across[2] - across[0], across[3] - across[1]);
  EXPECT_GT(down[3] - down[1], down[2] - down[0]);
  EXPECT_GT(across[3] - across[1], DarkExtent(second)[3] - DarkExtent(second)[1]) << "letters larger than at the fit";

  struct Case {
    uint32_t page, zoom, rotation;
    int32_t shownPage, shownZoom, shownRotation;
  } cases[] = {
      {2, 0, 0, 2, fit, 0},            // no zoom: the fit
      {2, uint32_t(fit - 1), 0, 2, fit, 0},  // below the fit: the fit
      {2, 5000, 0, 2, 200, 0},         // above the maximum: the maximum
      {2, 150, 45, 2, 150, 0},         // not a right angle: upright
      {1, 150, 270, 1, 150, 270},
      {2001, 150, 180, 1, 150, 180},   // a start page past the limit opens page 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page << " " << c.zoom << " " << c.rotation);
    OpenWith(c.page, c.zoom, c.rotation, 0, 0);
    EngineGetViewInfo(&info);
    EXPECT_EQ(info.pageShown, c.shownPage);
    EXPECT_EQ(info.zoom, c.shownZoom);
    EXPECT_EQ(info.rotation, c.shownRotation);
  }
}

TEST_F(OpenValues, StartScrollMovesTheFirstFrameAndStopsAtThePageEdge) {
  const Frame top = OpenWith(1, 200, 0, 0, 0);
  ViewInfo info{};
  EngineGetViewInfo(&info);
  ASSERT_EQ(info.edgeFlags & (1 | 2), 0) << "the unscrolled view stands at the top left";
  ASSERT_TRUE(info.edgeFlags & 4) << "the page is wider than the screen at 200 percent";
  ASSERT_TRUE(info.edgeFlags & 8) << "and taller";

  const int32_t dx = 37, dy = 90;
  const Frame moved = OpenWith(1, 200, 0, dx, dy);
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.edgeFlags & (1 | 2), 1 | 2);
  // The page picture fills the screen at this zoom: every pixel of the
  // scrolled frame is the one dx, dy further on in the unscrolled one.
  int mismatches = 0;
  for (int32_t y = 0; y + dy < top.height; ++y)
    for (int32_t x = 0; x + dx < top.width; ++x) mismatches += moved.At(x, y) != top.At(x + dx, y + dy);
  EXPECT_EQ(mismatches, 0);

  // A scroll past the right and bottom edges stops where the edges show.
  OpenWith(1, 200, 0, 1000000, 1000000);
  EngineGetViewInfo(&info);
  EXPECT_EQ(info.edgeFlags & (4 | 8), 0);
  EXPECT_EQ(info.edgeFlags & (1 | 2), 1 | 2);
  // Negative values count as none.
  const Frame negative = OpenWith(1, 200, 0, -50, -50);
  EXPECT_EQ(negative.pixels, top.pixels);
}

}  // namespace
