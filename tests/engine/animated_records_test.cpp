// Animated image records outside picture documents: a page draw shows the
// current frame and keeps the ticks coming; a tick moves the frame on and,
// on a flowing-text grid page, draws the new frame straight into the page
// bitmap, turned as the page was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/record_draw.h"
#include "engine/view/animated_picture.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_layout.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/gif_decoder.h"
#include "pagemodel/document/animation_frames.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/grid_record.h"
#include "runtime/base/numbers.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"
#include "engine/event/headless_driver.h"
#include "engine/view/view_controller.h"
#include "support/docx_builder.h"
#include "support/engine_heap_scope.h"
#include "support/tiny_gif.h"

namespace {

constexpr int32_t kTwipsPerPixel = 15;  // at 96 dpi and zoom 100

uint16_t Pixel(uint8_t r, uint8_t g, uint8_t b) { return uint16_t((r >> 3) | ((g >> 2) << 5) | ((b >> 3) << 11)); }
const uint16_t kRed = Pixel(255, 0, 0), kGreen = Pixel(0, 255, 0), kBlue = Pixel(0, 0, 255);

uint16_t At(const DibImage* dib, int32_t x, int32_t y) {
  return reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x];
}

// An engine object drawing into a page bitmap of its own, zoom 100.
struct View {
  Canvas canvas;
  EngineObject obj{};
  PageModelPage* page = new PageModelPage;
  View(int32_t width, int32_t height) {
    obj.dpiX = obj.dpiY = 96;
    obj.zoom = 100;
    obj.docClass = kDocClassWord;
    obj.canvas = &canvas;
    obj.page = page;
    EXPECT_EQ(BitmapCreate(&obj.pageBitmap, width, height), 1);
    canvas.SelectDib(&obj.pageBitmap);
    DibFill(obj.pageBitmap.dib, 0xFFFFFF, 255);
    g_ViewSettings.animationPending = 0;
    g_ViewSettings.sourceKind = 3;
  }
  ~View() {
    canvas.Dispose(0);
    BitmapFree(&obj.pageBitmap);
    delete page;
    g_ViewSettings.animationPending = 0;
    g_ViewSettings.sourceKind = 0;
  }
  // The frames of a GIF of solid red, green and blue frames, stored at the
  // record's size as the page drawer stores them, and the record over them
  // at (x, y) pixels.
  ImageRecord* AddAnimation(int32_t x, int32_t y, int32_t w, int32_t h) {
    const std::string gif = TinyAnimatedGif(3);
    ColourKey key = kNoColourKey;
    auto* anim = static_cast<GifAnimation*>(
        GifDecodeMemory(reinterpret_cast<const uint8_t*>(gif.data()), int32_t(gif.size()), 0, 0, 0, &key, 100, 1));
    EXPECT_NE(anim, nullptr);
    const int32_t first = int32_t(PageImageCount(page));
    const AnimationStore store = {w, h, 0xFFFFFF, 96, 96, nullptr};
    EXPECT_EQ(PageAddAnimationFrames(page, anim, store), 3);
    GifAnimationFree(anim);
    auto* rec = static_cast<ImageRecord*>(PageAddRecord(page, kTagImage));
    rec->x = x * kTwipsPerPixel;
    rec->y = y * kTwipsPerPixel;
    rec->width = uint16_t(w * kTwipsPerPixel);
    rec->height = uint16_t(h * kTwipsPerPixel);
    rec->imageIndex = int16_t(first);
    rec->firstFrame = int16_t(first);
    rec->lastFrame = int16_t(first + 2);
    return rec;
  }
};

TEST(AnimatedRecords, APageDrawShowsTheCurrentFrameAndAsksForTicks) {
  EngineHeapScope heap;
  View v(100, 80);
  ImageRecord* rec = v.AddAnimation(10, 10, 40, 30);
  struct Case {
    int16_t frame;
    uint16_t colour;
  } cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    rec->imageIndex = c.frame;
    g_ViewSettings.animationPending = 0;
    DrawImageRecord(&v.obj, rec, v.page, rec->x, rec->y);
    EXPECT_EQ(At(v.obj.pageBitmap.dib, 30, 25), c.colour);
    EXPECT_EQ(At(v.obj.pageBitmap.dib, 9, 9), Pixel(255, 255, 255)) << "inside its box only";
    EXPECT_EQ(g_ViewSettings.animationPending, 1);
  }
  // A frame that is no bitmap: nothing drawn, no ticks, status 16.
  ImageData* bad = PageAddImageData(v.page);
  ASSERT_TRUE(bad->SetData("not a bitmap", 12));
  g_EngineStatus = 1;
  rec->imageIndex = 3;
  rec->lastFrame = 3;
  DibFill(v.obj.pageBitmap.dib, 0xFFFFFF, 255);
  DrawImageRecord(&v.obj, rec, v.page, rec->x, rec->y);
  EXPECT_EQ(At(v.obj.pageBitmap.dib, 30, 25), Pixel(255, 255, 255));
  EXPECT_EQ(g_ViewSettings.animationPending, 0);
  EXPECT_EQ(g_EngineStatus, 16);
  // A page file's frame in a picture format is decoded as a picture.
  const std::string gif = TinyAnimatedGif(1);
  ImageData* encoded = PageAddImageData(v.page);
  ASSERT_TRUE(encoded->SetData(gif.data(), uint32_t(gif.size())));
  rec->imageIndex = 4;
  rec->lastFrame = 4;
  DrawImageRecord(&v.obj, rec, v.page, rec->x, rec->y);
  EXPECT_EQ(At(v.obj.pageBitmap.dib, 30, 25), kRed);
  EXPECT_EQ(g_ViewSettings.animationPending, 1);
}

// A new frame drawn over a turned page lands where the upright page's
// frame turns to, the box reaching over the page's edges.
TEST(AnimatedRecords, ANewFrameOverATurnedPageLandsWhereTheTurnWouldPutIt) {
  constexpr int32_t kW = 90, kH = 60;
  EngineHeapScope heap;
  for (int32_t rotation : {90, 180, 270}) {
    SCOPED_TRACE(rotation);
    View upright(kW, kH);
    // A frame of four colours, one per quarter, drawn at its own size half
    // over the left and the top edges.
    DibImage* frame = DibCreate(40, 30, 16);
    ASSERT_NE(frame, nullptr);
    {
      BitmapHolder h{frame};
      Canvas paint;
      paint.SelectDib(&h);
      paint.FillRectColor(nullptr, 0, 0, 20, 15, 255, 0, 0);
      paint.FillRectColor(nullptr, 20, 0, 40, 15, 0, 255, 0);
      paint.FillRectColor(nullptr, 0, 15, 20, 30, 0, 0, 255);
      paint.FillRectColor(nullptr, 20, 15, 40, 30, 255, 255, 0);
      paint.Dispose(0);
    }
    ImageData* data = PageAddImageData(upright.page);
    data->data = reinterpret_cast<uint8_t*>(frame);
    data->length = uint32_t(BitmapDibSize(frame, 8));
    ImageRecord rec;
    rec.imageIndex = 0;
    rec.firstFrame = 0;
    rec.lastFrame = 1;
    rec.width = 40 * kTwipsPerPixel;
    rec.height = 30 * kTwipsPerPixel;
    const int32_t x = -13 * kTwipsPerPixel, y = -7 * kTwipsPerPixel;
    ASSERT_EQ(DecodePageImage(&upright.obj, &rec, upright.page, x, y, 1), 1);  // rotation 0
    DibImage* expected = DibRotate(upright.obj.pageBitmap.dib, rotation);
    ASSERT_NE(expected, nullptr);

    const bool sideways = rotation != 180;
    View turned(sideways ? kH : kW, sideways ? kW : kH);
    turned.obj.rotation = rotation;
    ImageData* same = PageAddImageData(turned.page);
    same->data = data->data;
    same->length = data->length;
    same->owns = 0;
    ASSERT_EQ(DecodePageImage(&turned.obj, &rec, turned.page, x, y, 1), 1);
    const DibImage* got = turned.obj.pageBitmap.dib;
    ASSERT_EQ(got->biWidth, expected->biWidth);
    ASSERT_EQ(got->biHeight, expected->biHeight);
    int differ = 0;
    for (int32_t py = 0; py < got->biHeight; ++py)
      for (int32_t px = 0; px < got->biWidth; ++px) differ += At(got, px, py) != At(expected, px, py);
    EXPECT_EQ(differ, 0);
    // Drawn on the page being drawn (rotate 0), the frame keeps its place.
    DibFill(turned.obj.pageBitmap.dib, 0xFFFFFF, 255);
    ASSERT_EQ(DecodePageImage(&turned.obj, &rec, turned.page, 0, 0, 0), 1);
    EXPECT_EQ(At(got, 5, 5), kRed);
    MemFree(expected);
  }
}

// The ticks of a flowing-text grid page: a frame due moves on and is drawn
// at once where it shows; out of view it only moves on.
TEST(AnimatedRecords, ATickDrawsTheNextFrameOfAGridPageWhereItShows) {
  struct Case {
    const char* name;
    uint8_t sourceKind;
    bool grid;
    int32_t x;  // pixels
    int result, drew;
    uint16_t colour;  // at the box's middle
  } cases[] = {
      {"in view", 1, true, 20, 1, 1, kGreen},
      {"right of the grid's window", 1, true, 2000, 0, 0, 0},
      {"no grid", 1, false, 20, 0, 0, kRed},
      {"a word-processing page", 3, true, 20, 0, 0, kRed},
  };
  EngineHeapScope heap;
  const EngineScreen savedScreen = g_EngineScreen;
  g_EngineScreen.width = 240;
  g_EngineScreen.height = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View v(240, 200);
    g_ViewSettings.sourceKind = c.sourceKind;
    if (c.grid) {
      auto* grid = static_cast<GridRecord*>(PageAddRecord(v.page, kTagGrid));
      grid->defaultColumnWidth = 900;  // 60 pixels
      grid->defaultRowHeight = 300;
    }
    ImageRecord* rec = v.AddAnimation(c.x, 30, 40, 30);
    const int16_t first = rec->imageIndex;
    const bool shown = c.x < 240;
    if (shown) {
      DrawImageRecord(&v.obj, rec, v.page, rec->x, rec->y);
      ASSERT_EQ(At(v.obj.pageBitmap.dib, c.x + 20, 45), kRed);
    }
    int drew = -1;
    // Not yet due: the frame waits, the ticks go on.
    EXPECT_EQ(AnimatePageImages(&v.obj, 50, &drew), 1);
    EXPECT_EQ(rec->imageIndex, first);
    EXPECT_EQ(AnimatePageImages(&v.obj, 60, &drew), c.result);
    EXPECT_EQ(drew, c.drew);
    EXPECT_EQ(rec->imageIndex, first + 1) << "the frame moved on";
    if (shown) {
      EXPECT_EQ(At(v.obj.pageBitmap.dib, c.x + 20, 45), c.colour);
    }
  }
  g_EngineScreen = savedScreen;
}

// The road of a document's animated picture: the page shows its first
// frame and keeps the ticks coming until the frame moves on; the page's
// next draw shows the next frame.
TEST(AnimatedRecords, ADocumentsAnimatedPictureMovesOnBetweenDraws) {
  const std::string picture =
      "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData><pic:pic>"
      "<pic:nvPicPr/><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr><a:xfrm>"
      "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
      "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
  DocxBuilder b;
  b.Body("<w:p><w:r>" + picture + "</w:r></w:p>").Part("image", "media/image1.gif", TinyAnimatedGif(3), "rIdImg");
  const std::string path = b.WriteFile("animated_picture.docx");
  auto callback = [](EngineNotice* n) { HeadlessNoteTicks(n); };
  ASSERT_EQ(PostInitEvent(callback, 480, 640), kEventAccepted);
  PostOpenEvent(callback, path.c_str());
  PumpTicks(callback, 5000, [] { return g_ViewSettings.animationPending != 0; });
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  ASSERT_NE(obj->page, nullptr);
  ImageRecord* rec = nullptr;
  for (PageRecord* r : obj->page->records)
    if (r && r->Tag() == kTagImage) rec = static_cast<ImageRecord*>(r);
  ASSERT_NE(rec, nullptr);
  ASSERT_LT(rec->firstFrame, rec->lastFrame);
  EXPECT_EQ(g_ViewSettings.animationPending, 1);
  // Where the picture's middle lies in the page bitmap.
  auto middle = [&] {
    const int32_t vx = ScreenToDocUnits(obj->scrollX, obj->dpiX, obj->zoom);
    const int32_t vy = ScreenToDocUnits(obj->scrollY, obj->dpiY, obj->zoom);
    return At(obj->pageBitmap.dib, TwipsToScreen(rec->x - vx + rec->width / 2, obj->dpiX, obj->zoom),
              TwipsToScreen(rec->y - vy + rec->height / 2, obj->dpiY, obj->zoom));
  };
  EXPECT_EQ(middle(), kRed);
  const int16_t first = rec->imageIndex;
  // A tenth of a second later the frame moves on; the ticks then stop.
  for (int i = 0; i < 200 && rec->imageIndex == first; ++i) {
    PostDriverTick(callback);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(rec->imageIndex, first + 1);
  PumpTicks(callback, 5000);
  EXPECT_FALSE(HeadlessTicking()) << "no redraw, no more ticks";
  PostPlainEvent(callback, kEvZoomIn);
  PumpTicks(callback, 5000, [] { return g_ViewSettings.animationPending != 0; });
  EXPECT_EQ(middle(), kGreen);
  PostPlainEvent(callback, kEvEnd, 1);
}

}  // namespace
