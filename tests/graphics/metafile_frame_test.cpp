// The frame of a WMF without a placeable header: its window records, else
// the bounds of what it draws; and window extents a picture should not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/codecs/metafile_player.h"
#include "metafile_builder.h"
#include "runtime/io/input_stream.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"
#include "support/ui_font_scope.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF;

struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
  bool Ink(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] != kWhite; }
};

// Rendered at the size asked for (the picture's own where 0), white where
// nothing is drawn; empty when it could not be.
Picture Render(const std::vector<uint8_t>& bytes, int32_t w = 0, int32_t h = 0) {
  MemoryInputStream stream;
  stream.Open(bytes.data(), 0, int32_t(bytes.size()));
  MetafilePlayer player;
  DibImage* dib = MetafileRender(&player, &stream, w, h, nullptr);
  player.ReleaseBuffer();
  Picture p;
  if (!dib) return p;
  p.width = dib->biWidth;
  p.height = dib->biHeight;
  for (int32_t y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib));
    p.pixels.insert(p.pixels.end(), row, row + p.width);
  }
  MemFree(dib);
  return p;
}

ImageInfo Info(const std::vector<uint8_t>& bytes) {
  MemoryInputStream stream;
  stream.Open(bytes.data(), 0, int32_t(bytes.size()));
  MetafilePlayer player;
  ImageInfo info{};
  EXPECT_EQ(MetafileReadInfo(&player, &stream, &info), 1);
  player.ReleaseBuffer();
  return info;
}

// Runs of rows with ink in the columns [x0, x1).
int InkBands(const Picture& p, int32_t x0, int32_t x1) {
  int bands = 0;
  bool inside = false;
  for (int32_t y = 0; y < p.height; ++y) {
    bool ink = false;
    for (int32_t x = x0; x < x1 && !ink; ++x) ink = p.Ink(x, y);
    if (ink && !inside) ++bands;
    inside = ink;
  }
  return bands;
}

// A black brush and a rectangle between the corners (l, t) and (r, b).
WmfBuilder& BlackRectangle(WmfBuilder& b, int32_t l, int32_t t, int32_t r, int32_t bottom) {
  return b.Record(0x02FC, {0, 0, 0, 0}).Record(0x012D, {0}).Record(0x041B, {bottom, r, t, l});
}

// A picture without window records is framed by what it draws: the
// rectangle fills it, wherever it lies in the logical space.
TEST(MetafileFrame, WithoutWindowRecordsWhatIsDrawnFillsThePicture) {
  EngineHeapScope heap;
  WmfBuilder b;
  const std::vector<uint8_t> bytes = BlackRectangle(b, 1000, 500, 3000, 1500).Finish();
  const ImageInfo info = Info(bytes);
  EXPECT_EQ(info.width, 200);
  EXPECT_EQ(info.height, 100);
  const Picture p = Render(bytes);
  ASSERT_EQ(p.width, 200);
  for (const auto& [x, y] : {std::pair{1, 1}, {198, 1}, {1, 98}, {198, 98}, {100, 50}})
    EXPECT_TRUE(p.Ink(x, y)) << x << ", " << y;
}

// Window extents of nothing, turned round or of the widest 16-bit value
// draw what they frame or nothing, and every size stays positive.
TEST(MetafileFrame, OddWindowExtentsDrawSensiblyOrNothing) {
  EngineHeapScope heap;
  struct Case {
    const char* what;
    int32_t extentX, extentY;
    bool inkAtCentre;
  } cases[] = {
      {"zero", 0, 0, true},               // no window: the rectangle frames it
      {"zero width", 0, 100, true},
      {"negative", -400, -200, true},      // the window turned round still holds it
      {"widest", 32767, 32767, false},     // a speck in a large window
      {"widest negative", -32768, -32768, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WmfBuilder b;
    b.Record(0x020C, {c.extentY, c.extentX});
    if (c.extentX < 0) b.Record(0x020B, {200, 400});  // the window then runs from (400, 200) back to 0
    const std::vector<uint8_t> bytes = BlackRectangle(b, 100, 50, 300, 150).Finish();
    const ImageInfo info = Info(bytes);
    EXPECT_GT(info.width, 0);
    EXPECT_GT(info.height, 0);
    const Picture p = Render(bytes, 100, 100);
    ASSERT_EQ(p.width, 100);
    if (c.inkAtCentre) {
      EXPECT_TRUE(p.Ink(50, 50));
    }
  }
}

// The same extents in an EMF, whose window maps onto a viewport of its own.
TEST(MetafileFrame, OddEmfExtentsDrawSensiblyOrNothing) {
  EngineHeapScope heap;
  for (const auto& [x, y] : {std::pair{0, 0}, {0, 50}, {-100, -50}, {32767, 32767}, {-32768, 32767}}) {
    SCOPED_TRACE(std::to_string(x) + " x " + std::to_string(y));
    const std::vector<uint8_t> bytes = EmfBuilder({0, 0, 99, 49}, {0, 0, 2646, 1323})
                                           .Record(17, {8})
                                           .Record(11, {100, 50})
                                           .Record(9, {x, y})
                                           .Record(37, {int32_t(0x80000004)})
                                           .Record(43, {10, 10, 90, 40})
                                           .Finish();
    const Picture p = Render(bytes, 100, 50);
    ASSERT_EQ(p.width, 100);
    ASSERT_EQ(p.height, 50);
    // An extent of nothing maps nothing: the scale stays one unit a pixel.
    if (x == 0) {
      EXPECT_TRUE(p.Ink(50, 25));
    }
  }
}

std::vector<uint8_t> ReadCorpus(const char* name) {
  std::ifstream in(CorpusPath(std::string("img/") + name), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The corpus's text picture has no placeable header and no window: 17 lines
// of text down the left and turned and moved ones to the right. Its frame
// is the bounds of the text, taller than wide; the square of 200 it once
// got showed ten of the lines.
TEST(MetafileFrame, TextPictureShowsAllItsLinesInAFrameOfItsOwn) {
  PL_CORPUS_FILE_OR_SKIP(picture, "img/libwmf__examples__text.wmf");
  const std::vector<uint8_t> bytes = ReadCorpus("libwmf__examples__text.wmf");
  EngineHeapScope heap;
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  const ImageInfo info = Info(bytes);
  ASSERT_GT(info.width, 0);
  const double aspect = double(info.width) / info.height;
  EXPECT_GT(aspect, 0.7);
  EXPECT_LT(aspect, 0.9);
  const Picture p = Render(bytes, info.width * 2, info.height * 2);
  ASSERT_GT(p.height, 0);
  // Each line starts with a capital I at the left edge: its stem makes one
  // band of ink per line.
  EXPECT_EQ(InkBands(p, 0, p.width / 30), 17);
  // The last line ends above the bottom edge, the first below the top.
  EXPECT_FALSE(p.Ink(2, 0));
  EXPECT_FALSE(p.Ink(2, p.height - 1));
}

}  // namespace
