// Picture frames and picture-filled rectangles of a page built here, drawn
// onto a small canvas: the bitmap lands stretched in the shape's box, with
// its flips; a mask paints only its marked pixels; every other shape, and a
// picture the page does not hold as a bitmap, draws nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/shape_record.h"
#include "shapes/shape_factory.h"
#include "support/pixel_text.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF, kBlack = 0x0000, kRed = 0x001F, kBlue = 0xF800, kGreen = 0x07E0;
const PixelLegend kColours = {{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}, {'g', kGreen}};
// 144 dpi at 100 %: ten twips a pixel.
constexpr int16_t kDpi = 144;
constexpr int32_t kTwipsPerPixel = 10;
constexpr int16_t kPictureFrame = 75;
constexpr int16_t kRectangle = 1;

class PictureShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BitmapCreate(&screen_, 12, 10), 1);
    ASSERT_EQ(canvas_.SelectDib(&screen_), 1);
    DibFill(screen_.dib, 0xFFFFFF, 255);
    view_.dpiX = view_.dpiY = kDpi;
    view_.zoom = 100;
    view_.canvas = &canvas_;
  }
  void TearDown() override {
    canvas_.Dispose(0);
    BitmapFree(&screen_);
  }

  // Hands the bitmap to the page as its next image; its index.
  int16_t AddImage(DibImage* dib, uint32_t length = 0) {
    ImageData* data = PageAddImageData(&page_);
    data->data = reinterpret_cast<uint8_t*>(dib);
    data->length = length ? length : DibBlockSize(dib);
    data->owns = 1;
    return int16_t(PageImageCount(&page_) - 1);
  }

  // A shape at (x, y) of w x h pixels whose picture block names the image.
  ShapeRecord* Shape(int16_t type, int32_t x, int32_t y, int32_t w, int32_t h, int16_t image, int32_t flips = 0) {
    ShapeRecord* s = ShapeRecordInit();
    s->shapeType = type;
    s->x = x * kTwipsPerPixel;
    s->y = y * kTwipsPerPixel;
    ShapeRecordSetSize(s, w * kTwipsPerPixel, h * kTwipsPerPixel);
    if (type == kRectangle) static_cast<PropertyValue*>(ShapeAddProperty(s, kPropFillKind))->value = 4;
    if (flips) static_cast<PropertyValue*>(ShapeAddProperty(s, kPropFlips))->value = flips;
    auto* block = static_cast<PropertyStyleBlock*>(ShapeAddProperty(s, kPropStyleBlock));
    block->kind = 12;
    block->index = image;
    block->target = 0;
    page_.records.Append(s);
    return s;
  }

  // Draws the record as the page renderer does, at the pixel origin.
  bool Draw(ShapeRecord* s, int32_t originX = 0, int32_t originY = 0) {
    if (!s->shape) s->shape = ShapesCreate(s);
    if (!s->shape) return false;
    EngineRect bounds;
    s->shape->Bounds(&bounds);
    EXPECT_EQ(s->shape->HasShadow(), 0);
    s->shape->Render(&view_, &page_, &bounds, originX, originY, 0);
    return true;
  }

  BitmapHolder screen_{nullptr};
  Canvas canvas_;
  PageView view_{};
  PageModelPage page_;
};

TEST_F(PictureShapes, FrameShowsItsBitmapStretchedIntoItsBoxWithItsFlips) {
  struct Case {
    int32_t flips;
    std::vector<std::string> rows;
  } cases[] = {
      {0, {"rrbb", "rrbb", "gg##", "gg##"}},
      {1, {"bbrr", "bbrr", "##gg", "##gg"}},  // horizontal
      {2, {"gg##", "gg##", "rrbb", "rrbb"}},  // vertical
      {3, {"##gg", "##gg", "bbrr", "bbrr"}},
  };
  for (const Case& c : cases) {
    DibFill(screen_.dib, 0xFFFFFF, 255);
    int16_t image = AddImage(PixelTextImage({"rb", "g#"}, kColours));
    // At (3, 2) in the page, the view scrolled one pixel right and down.
    ShapeRecord* s = Shape(kPictureFrame, 3, 2, 4, 4, image, c.flips);
    ASSERT_TRUE(Draw(s, 1, 1)) << c.flips;
    std::vector<std::string> want(10, "............");
    for (int y = 0; y < 4; ++y) want[3 + y].replace(4, 4, c.rows[y]);
    EXPECT_TRUE(PixelsMatch(screen_.dib, want, kColours)) << "flips " << c.flips;
  }
}

TEST_F(PictureShapes, MaskPaintsOnlyItsMarkedPixelsInTheFillColour) {
  // The fill colour is entry 0, or entry 1 in an inverted mask; the other
  // entry is the light grey that stands for "not painted".
  for (int fillEntry : {0, 1}) {
    DibFill(screen_.dib, 0x0000FF, 255);  // red underneath
    const uint32_t mark = uint32_t(fillEntry), clear = uint32_t(1 - fillEntry);
    DibImage* mask = PixelTextImage({"#..#", ".##."}, {{'#', mark}, {'.', clear}}, 1);
    ASSERT_NE(mask, nullptr);
    SetPaletteEntry(mask, fillEntry, 0, 0, 255);  // blue
    SetPaletteEntry(mask, 1 - fillEntry, 251, 251, 251);
    ShapeRecord* s = Shape(kRectangle, 1, 1, 8, 4, AddImage(mask));
    ASSERT_TRUE(Draw(s));
    const std::vector<std::string> want = {
        "rrrrrrrrrrrr", "rbbrrrrbbrrr", "rbbrrrrbbrrr", "rrrbbbbrrrrr",
        "rrrbbbbrrrrr", "rrrrrrrrrrrr", "rrrrrrrrrrrr", "rrrrrrrrrrrr",
        "rrrrrrrrrrrr", "rrrrrrrrrrrr"};
    EXPECT_TRUE(PixelsMatch(screen_.dib, want, kColours)) << "fill in entry " << fillEntry;
  }
}

TEST_F(PictureShapes, OtherShapesAndMissingPicturesDrawNothing) {
  int16_t image = AddImage(PixelTextImage({"rb", "g#"}, kColours));
  // Shapes that show no picture of the page's list have no shape object.
  ShapeRecord* noKind = Shape(kPictureFrame, 0, 0, 4, 4, image);
  static_cast<PropertyStyleBlock*>(noKind->properties[0])->kind = 0;
  ShapeRecord* noIndex = Shape(kPictureFrame, 0, 0, 4, 4, -1);
  ShapeRecord* lineBlock = Shape(kPictureFrame, 0, 0, 4, 4, image);
  static_cast<PropertyStyleBlock*>(lineBlock->properties[0])->target = 1;
  ShapeRecord* solidRect = Shape(kRectangle, 0, 0, 4, 4, image);
  static_cast<PropertyValue*>(solidRect->properties[0])->value = 1;
  ShapeRecord* ellipse = Shape(3, 0, 0, 4, 4, image);
  ShapeRecord* bare = ShapeRecordInit();
  bare->shapeType = kPictureFrame;
  page_.records.Append(bare);
  for (ShapeRecord* s : {noKind, noIndex, lineBlock, solidRect, ellipse, bare}) EXPECT_FALSE(Draw(s));

  // Frames whose picture the page does not hold as a whole bitmap: past the
  // list, bytes of another format, a bitmap cut short.
  ShapeRecord* past = Shape(kPictureFrame, 0, 0, 4, 4, int16_t(image + 5));
  uint8_t* text = static_cast<uint8_t*>(MemAlloc(64));
  std::memset(text, 'x', 64);
  ImageData* other = PageAddImageData(&page_);
  other->data = text;
  other->length = 64;
  ShapeRecord* notBitmap = Shape(kPictureFrame, 0, 0, 4, 4, int16_t(PageImageCount(&page_) - 1));
  DibImage* big = PixelTextImage({"rbrb", "g#g#", "rbrb", "g#g#"}, kColours);
  ShapeRecord* cut = Shape(kPictureFrame, 0, 0, 4, 4, AddImage(big, DibBlockSize(big) - 2));
  ShapeRecord* empty = Shape(kPictureFrame, 0, 0, 0, 4, image);
  for (ShapeRecord* s : {past, notBitmap, cut, empty}) EXPECT_TRUE(Draw(s));
  EXPECT_TRUE(PixelsMatch(screen_.dib, std::vector<std::string>(10, "............"), kColours));

  // A frame whose picture block is read after the object exists takes it.
  ShapeRecord* later = Shape(kPictureFrame, 0, 0, 2, 2, image);
  ASSERT_TRUE(Draw(later));
  PropertyStyleBlock moved;
  moved.kind = 12;
  moved.target = 0;
  moved.index = -1;
  later->shape->SetProperty(&moved);
  DibFill(screen_.dib, 0xFFFFFF, 255);
  EngineRect bounds;
  later->shape->Bounds(&bounds);
  EXPECT_EQ(bounds.right, 2 * kTwipsPerPixel);
  later->shape->Render(&view_, &page_, &bounds, 0, 0, 0);
  EXPECT_TRUE(PixelsMatch(screen_.dib, std::vector<std::string>(10, "............"), kColours));
}

}  // namespace
