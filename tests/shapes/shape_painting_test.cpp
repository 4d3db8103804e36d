// Shapes drawn onto a small screen: fills of each kind, faces, gradients,
// pictures, outlines and arrowheads, and the order and opacity of the
// shadow and normal passes.
#include <cstring>
#include <vector>

#include "graphics/bitmap/dib_image.h"
#include "shape_test_support.h"
#include "shapes/core/shape_paint.h"

namespace {

// Draws shapes of known types and checks the result, mostly by reading single pixels back. The
// pixel tests work on a blank white screen: they make a record, add properties to it, call Draw
// and then compare At with a colour passed through Px. Gradient tests mostly skip the record, set
// the fields of a bare PageShape and call PaintGradient, often on a CountingCanvas that keeps the
// calls it receives. Tests of the failure status set g_EngineStatus to 1 before Draw, so that a 16
// afterwards must come from that call. Colours are packed with red in the low byte.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kBlack = 0, kWhite = 0xFFFFFF;

// Records the fills the gradient painters make.
struct Fill {
  EngineRect r;
  uint32_t colour;
};
// Stands between a painter and the real canvas: an override notes the call, then passes it on so
// that painting still happens. FillRect and FillRectRgb keep separate lists, which lets a test
// tell bands painted with a brush from a fill given as plain colour bytes.
class CountingCanvas final : public Canvas {
 public:
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
    // The note is taken before the base call, so the coordinates are those the painter asked for,
    // even far outside the bitmap. With no brush selected the colour is noted as 0, which reads
    // the same as black.
    rects.push_back({{l, t, r, b}, brush ? brush->Packed() : 0});
    Canvas::FillRect(l, t, r, b);
  }
  void FillRectRgb(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t red, uint8_t g, uint8_t bl) override {
    solids.push_back({{l, t, r, b}, uint32_t(red) | uint32_t(g) << 8 | uint32_t(bl) << 16});
    Canvas::FillRectRgb(l, t, r, b, red, g, bl);
  }
  int PolygonFill(const EnginePoint* p, int32_t n) override {
    polygons.push_back(brush ? brush->Packed() : 0);
    return Canvas::PolygonFill(p, n);
  }
  std::vector<Fill> rects, solids;
  std::vector<uint32_t> polygons;
};

class ShapePainting : public ShapeScreen {};

// ---- fills ----

TEST_F(ShapePainting, PatternTilesStartWithTheFillColour) {
  for (int16_t type : {1, 206}) {
    Open(16, 16);
    ShapeRecord* r = Record(type, 0, 0, 8, 8);
    AddValue(r, kPropFillKind, 2);
    AddValue(r, kPropFillColour, int32_t(kRed));
    AddValue(r, kPropBackColour, int32_t(kBlue));
    AddValue(r, kPropPattern, 7);
    if (type == 206) AddPoints(r, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    ASSERT_NE(Draw(r), nullptr);
    EXPECT_EQ(At(0, 0), Px(kRed)) << type;
    EXPECT_EQ(At(1, 0), Px(kBlue)) << type;
    EXPECT_EQ(At(0, 1), Px(kBlue)) << type;
    EXPECT_EQ(At(12, 12), Px(kWhite)) << type;
  }
}

TEST_F(ShapePainting, PatternsOutsideTheTablePaintNothing) {
  // Values on both sides of the range: 0 and -1 below it, 55 and 1000 above it. An index without a
  // pattern must leave the screen untouched instead of falling back to a plain red fill.
  for (int32_t pattern : {0, -1, 55, 1000}) {
    for (int16_t type : {1, 206}) {
      Open(16, 16);
      ShapeRecord* r = Record(type, 0, 0, 8, 8);
      AddValue(r, kPropFillKind, 2);
      AddValue(r, kPropFillColour, int32_t(kRed));
      AddValue(r, kPropPattern, pattern);
      if (type == 206) AddPoints(r, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
      Draw(r);
      EXPECT_EQ(Changed(), 0) << pattern << " " << type;
    }
  }
}

TEST(ShapeColours, LightenAndDarkenThroughHsv) {
  // The percentage scales the HSV value and keeps the hue. Lightening multiplies: 150 * 1.13 is
  // 169.5, kept as 169. Darkening divides: 200 / 1.25 is 160. Full red has no value left to gain,
  // so the extra 7 % comes off the saturation, and 0.07 * 255 = 17.85 gives the 17 in green and
  // blue.
  struct Case {
    uint32_t in;
    bool lighten;
    int32_t percent;
    uint32_t out;
  } cases[] = {
      {0x0000FF, true, 107, 0x1111FF},   // (255, 0, 0) -> (255, 17, 17)
      {0x3264C8, false, 125, 0x2850A0},  // (200, 100, 50) -> (160, 80, 40)
      {0xC89664, true, 113, 0xE2A971},   // (100, 150, 200) -> (113, 169, 226)
      {0xC89664, false, 166, 0x785A3C},  // -> (60, 90, 120)
      {0x808080, true, 50, 0x404040},    // below 100 %: the other way
      {0x123456, true, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t got = c.lighten ? PageShape::LightenColor(c.in, c.percent) : PageShape::DarkenColor(c.in, c.percent);
    EXPECT_EQ(got, c.out) << std::hex << c.in << " " << std::dec << c.percent;
  }
}

TEST(ShapeWordArt, LinesShareTheBoxByTheirBreaks) {
  DynArray text;
  text.Init();
  // Unit 13 ends a line, unit 10 does not, and a 13 at the very end opens no third line. The
  // second line is therefore units 3 up to but not including 6, and the box from 100 to 300 is
  // split into two heights of 100.
  const uint16_t units[] = {'a', 'b', 13, 'c', 10, 'd', 13};
  // Sizes are in bytes: seven 16-bit units take 14, and the later Resize(4) keeps the first two
  // units.
  text.Resize(sizeof units);
  std::memcpy(text.Data(), units, sizeof units);
  WordArtLine lines[4];
  ASSERT_EQ(WordArtLayout(&text, 100, 300, lines, 4), 2);
  EXPECT_EQ(lines[0].top, 100);
  EXPECT_EQ(lines[0].height, 100);
  EXPECT_EQ(lines[1].top, 200);
  EXPECT_EQ(lines[1].first, 3);
  EXPECT_EQ(lines[1].end, 6);
  text.Resize(4);  // "ab": no break, one line of the whole height
  ASSERT_EQ(WordArtLayout(&text, 100, 300, lines, 4), 1);
  EXPECT_EQ(lines[0].height, 200);
  text.Destroy();
}

TEST_F(ShapePainting, ShadedFacesOfACube) {
  Open(40, 40);
  ShapeRecord* r = Record(16, 0, 0, 40, 40);
  AddValue(r, kPropFillKind, 1);
  AddValue(r, kPropFillColour, int32_t(kRed));
  Draw(r);
  EXPECT_EQ(At(15, 2), Px(PageShape::LightenColor(kRed, 107)));   // top face
  EXPECT_EQ(At(37, 20), Px(PageShape::DarkenColor(kRed, 125)));   // side face
  EXPECT_EQ(At(10, 30), Px(kRed));                                // front
}

// ---- gradients ----

TEST(ShapeGradients, BandsByStyleAndVariant) {
  BitmapHolder bitmap{nullptr};
  ASSERT_EQ(BitmapCreate(&bitmap, 120, 120), 1);
  // Paints one gradient straight from the shape's fields and hands back the canvas so its lists
  // can be read. The shape is freed on return; the canvas is not, so the recorded calls outlive
  // it.
  auto run = [&](uint32_t fill, uint32_t back, int8_t style, int8_t variant, int32_t w, int32_t h) {
    auto s = std::unique_ptr<PageShape>(ShapeNewOfType(1));
    s->fillColor = int32_t(fill);
    s->backColor = int32_t(back);
    s->gradientStyle = style;
    s->gradientVariant = variant;
    auto* c = new CountingCanvas;
    c->SelectDib(&bitmap);
    s->PaintGradient(c, 0, 0, w, h);
    return std::unique_ptr<CountingCanvas>(c);
  };
  auto equal = run(0x302010, 0x302010, 1, 1, 50, 50);
  EXPECT_EQ(equal->solids.size(), 1u);
  EXPECT_EQ(equal->rects.size(), 0u);
  // Black to white has 255 colour steps but the box has 100 rows, so the rows set the limit: 100
  // bands, the first of them one pixel high. Its colour is already off black, 0x010101.
  auto bands = run(kBlack, kWhite, 1, 1, 10, 100);
  ASSERT_EQ(bands->rects.size(), 100u);
  EXPECT_EQ(bands->rects[0].colour, 0x010101u);
  EXPECT_EQ(bands->rects[0].r.top, 0);
  EXPECT_EQ(bands->rects[0].r.bottom, 1);
  EXPECT_EQ(bands->rects[99].r.bottom, 100);
  auto none = run(kBlack, kWhite, 1, 5, 10, 100);
  EXPECT_EQ(none->rects.size() + none->solids.size() + none->polygons.size(), 0u);
  auto one = run(0x0A0A0A, 0x0A0A0B, 1, 1, 10, 100);
  ASSERT_EQ(one->rects.size(), 1u);
  EXPECT_EQ(one->rects[0].colour, 0x0A0A0Bu);
  auto plain = run(kBlack, kWhite, 7, 1, 10, 10);
  ASSERT_EQ(plain->solids.size(), 1u);
  EXPECT_EQ(plain->solids[0].colour, 0x010101u);
  // The polygons run from the back colour towards the fill colour, and both ends stay short of the
  // pure colours: 0x010101 instead of black, 0xFBFBFB instead of white.
  auto corner = run(kWhite, kBlack, 5, 4, 100, 100);
  ASSERT_EQ(corner->polygons.size(), 101u);
  EXPECT_EQ(corner->polygons.front(), 0x010101u);
  EXPECT_EQ(corner->polygons.back(), 0xFBFBFBu);
  auto centre = run(kBlack, kWhite, 6, 7, 100, 60);
  auto centre2 = run(kBlack, kWhite, 6, 2, 100, 60);
  ASSERT_GT(centre->rects.size(), 10u);
  EXPECT_EQ(centre->rects.size(), centre2->rects.size());
  EXPECT_EQ(centre->rects[0].colour, centre2->rects[0].colour);
  // A 60 x 60 box gives 60 + 60 = 120 diagonal bands, width plus height, since the 255 colour
  // steps do not run out first.
  auto diagonal = run(kBlack, kWhite, 3, 3, 60, 60);
  EXPECT_EQ(diagonal->polygons.size(), 120u);
  BitmapFree(&bitmap);
}

// Parallel bands, single and mirrored in two halves, cover their rectangle
// edge to edge: no line of pixels between bands, at the cut of the halves or
// at the far edge is left unpainted, whatever the length and band count.
TEST(ShapeGradients, BandsLeaveNoLineUnpainted) {
  BitmapHolder bitmap{nullptr};
  ASSERT_EQ(BitmapCreate(&bitmap, 8, 8), 1);
  // These lie 11, 37, 127 and 255 steps from black, which changes how many bands the colours
  // allow. Together with lengths from 1 in steps of 7, the division into bands leaves many
  // different remainders.
  const uint32_t backs[] = {0x0A0A0B, 0x252525, 0x7F7F7F, kWhite};
  for (int8_t style : {1, 2})
    for (int8_t variant : {1, 3, 4})
      for (uint32_t back : backs)
        for (int32_t length = 1; length <= 1200; length += 7) {
          auto s = std::unique_ptr<PageShape>(ShapeNewOfType(1));
          s->fillColor = int32_t(kBlack);
          s->backColor = int32_t(back);
          s->gradientStyle = style;
          s->gradientVariant = variant;
          CountingCanvas c;
          c.SelectDib(&bitmap);
          const bool horizontal = style == 2;
          const int32_t start = 3;  // not at 0: the sums start from the edge
          s->PaintGradient(&c, start, start, horizontal ? start + length : 5, horizontal ? 5 : start + length);
          std::vector<bool> painted(size_t(length), false);
          for (const Fill& f : c.rects) {
            const int32_t a = horizontal ? f.r.left : f.r.top, b = horizontal ? f.r.right : f.r.bottom;
            // Marks pixels along the gradient's axis, shifted so that the start is 0. Parts of a
            // band outside the rectangle are ignored and overlaps are allowed; the test fails on
            // gaps.
            for (int32_t p = a; p < b; ++p)
              if (p >= start && p < start + length) painted[size_t(p - start)] = true;
          }
          for (int32_t p = 0; p < length; ++p)
            ASSERT_TRUE(painted[size_t(p)]) << "style " << int(style) << " variant " << int(variant) << " back "
                                            << std::hex << back << std::dec << " length " << length << " at " << p;
        }
  BitmapFree(&bitmap);
}

// Diagonal bands cover their whole box too: the last band of each half ends
// on the far corner, not a rounding short of it (which left the last row or
// column white).
class DiagonalGradients : public ShapeScreen {};
TEST_F(DiagonalGradients, CoverTheirWholeBox) {
  for (int8_t style : {3, 4})
    for (int8_t variant : {1, 2, 3, 4})
      for (int32_t w : {37, 100, 157, 201})
        for (int32_t h : {29, 64, 113}) {
          Open(w, h);
          auto s = std::unique_ptr<PageShape>(ShapeNewOfType(1));
          // White can stand for an unpainted pixel because no mixture of these two colours comes
          // near it: blue stays at 0x40 or less.
          s->fillColor = int32_t(kRed);
          s->backColor = int32_t(0x40FF40);
          s->gradientStyle = style;
          s->gradientVariant = variant;
          s->PaintGradient(&canvas_, 0, 0, w, h);
          EXPECT_EQ(CountOf(Px(kWhite)), 0) << "style " << int(style) << " variant " << int(variant) << " " << w
                                            << "x" << h;
        }
}

TEST_F(ShapePainting, RotatedRectanglesClipTheirGradientToTheOutline) {
  // At 0 the pixel just inside the corner of the bounds belongs to the square and is painted. At
  // 45 that corner lies beside the turned square and must stay white; bands running over the whole
  // box would colour it.
  for (int32_t rotation : {0, 45}) {
    Open(60, 60);
    ShapeRecord* r = Record(1, 15, 15, 30, 30);
    AddValue(r, kPropFillKind, 5);
    AddValue(r, kPropFillColour, int32_t(kBlack));
    AddValue(r, kPropBackColour, int32_t(kRed));
    static_cast<PropertyGradient*>(ShapeAddProperty(r, kPropGradient))->kind = 1;
    static_cast<PropertyGradient*>(ShapeAddProperty(r, kPropGradient))->variant = 1;
    AddValue(r, kPropRotation, rotation);
    PageShape* s = Draw(r);
    EngineRect b;
    s->Bounds(&b);
    int32_t cornerX = b.left / kTwipsPerPixel + 1, cornerY = b.top / kTwipsPerPixel + 1;
    EXPECT_EQ(At(cornerX, cornerY) == Px(kWhite), rotation != 0) << rotation;
    EXPECT_NE(At(30, 30), Px(kWhite));
  }
}

// ---- pictures ----

DibImage* Solid16(int32_t w, int32_t h, uint32_t colour) {
  DibImage* d = DibCreate(w, h, 16);
  DibFill(d, colour, 255);
  return d;
}

int16_t AddImage(PageModelPage* page, DibImage* dib) {
  // The caller builds the DIB and hands it over: the entry points at the block itself and owns is
  // set, so the tests do not free what they pass in. The index returned is that of the entry just
  // added, the last one.
  ImageData* data = PageAddImageData(page);
  data->data = reinterpret_cast<uint8_t*>(dib);
  data->length = DibBlockSize(dib);
  data->owns = 1;
  return int16_t(PageImageCount(page) - 1);
}

void AddPicture(ShapeRecord* r, int16_t index, uint8_t selector, int32_t transparent = -1) {
  auto* b = static_cast<PropertyStyleBlock*>(ShapeAddProperty(r, kPropStyleBlock));
  b->kind = 12;
  b->index = index;
  b->target = selector;
  b->transparentColour = transparent;
}

TEST_F(ShapePainting, AMissingPictureDrawsNothingAndSays16) {
  ShapeRecord* r = Record(1, 0, 0, 10, 10);
  AddValue(r, kPropFillKind, 4);
  AddPicture(r, int16_t(PageImageCount(&page_)), 1);
  g_EngineStatus = 1;
  Draw(r);
  EXPECT_EQ(g_EngineStatus, 16);
  EXPECT_EQ(Changed(), 0);
}

TEST_F(ShapePainting, FramePicturesStretchFlipAndTurn) {
  // Flips: bit 1 mirrors horizontally.
  DibImage* two = DibCreate(2, 1, 16);
  // Two pixels are enough to show direction: stretched to 10 wide, the left one covers x 0 to 4
  // and the right one 5 to 9, so the samples at 1 and 8 swap colours when mirrored.
  reinterpret_cast<uint16_t*>(DibBits(two))[0] = Px(kRed);
  reinterpret_cast<uint16_t*>(DibBits(two))[1] = Px(kBlue);
  int16_t index = AddImage(&page_, two);
  for (int32_t flips : {0, 2}) {
    Open(20, 10);
    ShapeRecord* r = Record(75, 0, 0, 10, 5);
    AddValue(r, kPropFlips, flips);
    AddPicture(r, index, 0);
    Draw(r);
    EXPECT_EQ(At(1, 2), Px(flips ? kBlue : kRed)) << flips;
    EXPECT_EQ(At(8, 2), Px(flips ? kRed : kBlue)) << flips;
  }
  // Turned by 30: the uncovered corners take 0xF0F0F0, which the copy skips.
  int16_t red = AddImage(&page_, Solid16(20, 20, kRed));
  for (int32_t rotation : {0, 30}) {
    Open(40, 40);
    ShapeRecord* r = Record(75, 10, 10, 20, 20);
    AddValue(r, kPropRotation, rotation);
    AddPicture(r, red, 0);
    PageShape* s = Draw(r);
    EXPECT_EQ(s->type, 75);
    EXPECT_EQ(At(20, 20), Px(kRed));
    EngineRect b;
    s->Bounds(&b);
    EXPECT_EQ(At(b.left / kTwipsPerPixel + 1, b.top / kTwipsPerPixel + 1), Px(rotation ? kWhite : kRed)) << rotation;
    EXPECT_EQ(CountOf(Px(0xF0F0F0)), 0);
  }
}

TEST_F(ShapePainting, MasksShowOnlyTheirInk) {
  DibImage* mask = DibCreate(2, 1, 1);
  // Palette entries are in DIB order, blue, green, red and a spare byte, so 0, 0, 255 is red. The
  // bit row 0x40 starts with 0 and 1, highest bit first: the left pixel uses entry 0, the right
  // one entry 1.
  const uint8_t palette[8] = {0, 0, 255, 0, 251, 251, 251, 0};  // red ink, then paper
  std::memcpy(DibPalette(mask), palette, sizeof palette);
  DibBits(mask)[0] = 0x40;  // ink on the left
  int16_t index = AddImage(&page_, mask);
  ShapeRecord* r = Record(1, 0, 0, 10, 5);
  AddValue(r, kPropFillKind, 4);
  AddPicture(r, index, 1, int32_t(0x80000001u));
  Draw(r);
  EXPECT_EQ(At(1, 2), Px(kRed));
  EXPECT_EQ(At(8, 2), Px(kWhite));
}

// ---- outlines and arrowheads ----

TEST(ShapeArrowheads, HeadGeometryByStyle) {
  // The head points along x with its tip at 1440, length 132 and half width 60. Style 1 takes
  // three quarters of both: 1440 - 99 = 1341 and 45. Style 2 takes them whole: 1308 and 60. Style
  // 3 is style 1 with a notch half the length back, 1440 - 66 = 1374. Style 4 is a diamond around
  // the tip, reaching 132 both ways.
  const EnginePoint d{1440, 0}, tip{1440, 0};
  EnginePoint out[4];
  struct Case {
    int32_t style;
    std::vector<EnginePoint> head;
  } cases[] = {
      {1, {{1341, 45}, {1440, 0}, {1341, -45}}},
      {2, {{1308, 60}, {1440, 0}, {1308, -60}}},
      {3, {{1341, 45}, {1440, 0}, {1341, -45}, {1374, 0}}},
      {4, {{1440, 60}, {1572, 0}, {1440, -60}, {1308, 0}}},
  };
  for (const Case& c : cases) {
    int32_t n = PageShape::ArrowheadPolygon(c.style, &d, &tip, 132, 60, out);
    EXPECT_EQ(std::vector<EnginePoint>(out, out + n), c.head) << c.style;
  }
  EXPECT_EQ(PageShape::ArrowheadPolygon(6, &d, &tip, 132, 60, out), 0);
  const EnginePoint none{0, 0};
  EXPECT_EQ(PageShape::ArrowheadPolygon(1, &none, &tip, 132, 60, out), 0);
}

TEST(ShapeArrowheads, SizeClasses) {
  // At 96 dots to the inch a pixel is 1440 / 96 = 15 twips. In the cases, two more pixels of line
  // width add 30 to both results: size 5 grows from 132 by 60 to 162 by 90, and size 0 from
  // nothing to 30 by 30.
  PageView view{96, 96, 100, nullptr};
  struct Case {
    int32_t style, size, widthPx, length, half;
  } cases[] = {
      {1, 5, 1, 132, 60}, {1, 1, 1, 84, 36}, {2, 9, 1, 192, 84}, {4, 3, 1, 84, 36},
      {5, 2, 1, 36, 60},  {1, 0, 1, 0, 0},   {1, 10, 1, 0, 0},   {1, 0, 3, 30, 30}, {1, 5, 3, 162, 90},
  };
  for (const Case& c : cases) {
    int32_t l = -1, h = -1;
    PageShape::ArrowheadSize(&view, c.style, c.size, c.widthPx, &l, &h);
    EXPECT_EQ(l, c.length) << c.style << " " << c.size << " " << c.widthPx;
    EXPECT_EQ(h, c.half) << c.style << " " << c.size << " " << c.widthPx;
  }
}

TEST_F(ShapePainting, LineDashZeroDrawsNoOutline) {
  for (int32_t dash : {0, 1}) {
    Open(20, 20);
    ShapeRecord* r = Record(1, 2, 2, 10, 10);
    AddValue(r, kPropByte11, 1);
    AddValue(r, kPropByte12, dash);
    AddValue(r, kPropValue13, int32_t(kBlack));
    AddValue(r, kPropLineWidth, 10);
    Draw(r);
    EXPECT_EQ(CountOf(Px(kBlack)) > 0, dash == 1) << dash;
    EXPECT_EQ(At(7, 7), Px(kWhite));
  }
}

TEST_F(ShapePainting, ArrowheadAtTheEndOfAnOpenPolygon) {
  Open(200, 40);
  ShapeRecord* r = Record(206, 0, 20, 144, 0);
  AddPoints(r, {{0, 0}, {1440, 0}});
  AddValue(r, kPropByte11, 1);
  AddValue(r, kPropByte12, 1);
  AddValue(r, kPropValue13, int32_t(kRed));
  AddValue(r, kPropLineWidth, 10);
  auto* a = static_cast<PropertyArrow*>(ShapeAddProperty(r, kPropArrowEnd));
  a->kind = 1;
  a->size = 5;
  Draw(r);
  // The line along y = 20, and a head reaching 4-5 pixels off it near the tip.
  EXPECT_EQ(At(70, 20), Px(kRed));
  EXPECT_EQ(At(70, 24), Px(kWhite));
  EXPECT_EQ(At(137, 23), Px(kRed));
  EXPECT_EQ(At(137, 17), Px(kRed));
  EXPECT_EQ(At(150, 20), Px(kWhite));
}

// ---- the pass ----

TEST_F(ShapePainting, ShadowFirstThenTheShapeOpacityRestored) {
  for (uint8_t opacity : {255, 128}) {
    Open(30, 30);
    canvas_.alpha = 200;
    ShapeRecord* r = Record(1, 5, 5, 10, 10);
    AddValue(r, kPropFillKind, 1);
    AddValue(r, kPropFillColour, int32_t(kRed));
    auto* sh = static_cast<PropertyShadow*>(ShapeAddProperty(r, kPropShadow));
    sh->kind = 1;
    sh->values[0] = int32_t(kBlue);
    // 30 twips are 2 pixels, so the shadow of the square 5 to 15 covers 7 to 17. Pixel 13 lies in
    // both, 16 in the shadow alone and 20 in neither. At opacity 128 the shadow mixes with the
    // white screen, hence neither blue nor white at 16.
    sh->values[2] = 30;
    sh->values[3] = 30;
    sh->opacity = opacity;
    Draw(r);
    EXPECT_EQ(canvas_.alpha, 200);
    EXPECT_EQ(At(13, 13), Px(kRed));  // the shape over its shadow
    if (opacity == 255)
      EXPECT_EQ(At(16, 16), Px(kBlue));
    else
      EXPECT_TRUE(At(16, 16) != Px(kBlue) && At(16, 16) != Px(kWhite));
    EXPECT_EQ(At(20, 20), Px(kWhite));
  }
}

TEST_F(ShapePainting, DonutHoleStaysUntouched) {
  Open(40, 40);
  ShapeRecord* r = Record(23, 0, 0, 40, 40);
  AddValue(r, kPropFillKind, 1);
  AddValue(r, kPropFillColour, int32_t(kRed));
  Draw(r);
  EXPECT_EQ(At(20, 20), Px(kWhite));
  EXPECT_EQ(At(20, 3), Px(kRed));
  EXPECT_EQ(At(1, 1), Px(kWhite));
}

TEST_F(ShapePainting, AWorkBitmapBeyondReachFailsWith16) {
  ShapeRecord* r = Record(206, 0, 0, 10, 10);
  // Sizes this large ask for a work bitmap far too big to make. The failure must end in the status
  // with the screen untouched, not in a half painted shape.
  ShapeRecordSetSize(r, 2000000000, 2000000000);
  AddPoints(r, {{0, 0}, {10, 0}, {10, 10}});
  AddValue(r, kPropFillKind, 5);
  AddValue(r, kPropByte11, 1);
  AddValue(r, kPropByte12, 1);
  g_EngineStatus = 1;
  Draw(r);
  EXPECT_EQ(g_EngineStatus, 16);
  EXPECT_EQ(Changed(), 0);
}

TEST_F(ShapePainting, ArrowheadsWithoutALineInTheGeneralBranch) {
  Open(200, 40);
  ShapeRecord* r = Record(206, 0, 10, 144, 20);
  AddPoints(r, {{0, 0}, {1440, 0}, {1440, 200}});
  AddValue(r, kPropFillKind, 2);
  AddValue(r, kPropPattern, 7);
  // Both pattern colours are white like the screen and no line is switched on, so the red pixels
  // counted at the end can come from the arrowhead alone.
  AddValue(r, kPropFillColour, int32_t(kWhite));
  AddValue(r, kPropBackColour, int32_t(kWhite));
  AddValue(r, kPropValue13, int32_t(kRed));
  auto* a = static_cast<PropertyArrow*>(ShapeAddProperty(r, kPropArrowEnd));
  a->kind = 1;
  a->size = 5;
  Draw(r);
  EXPECT_GT(CountOf(Px(kRed)), 10);
}

// Types built without an outline (by design, or a vertex list or bullet
// record that carries nothing) draw nothing, in either pass.
TEST_F(ShapePainting, ShapesWithoutAnOutlineDrawNothing) {
  for (int16_t t : {14, 100, 129, 210}) {
    Open(20, 20);
    ShapeRecord* r = Record(t, 0, 0, 20, 20);
    AddValue(r, kPropFillKind, 1);
    AddValue(r, kPropFillColour, int32_t(kBlack));
    AddValue(r, kPropByte11, 1);
    AddValue(r, kPropByte12, 1);
    auto* sh = static_cast<PropertyShadow*>(ShapeAddProperty(r, kPropShadow));
    sh->kind = 1;
    Draw(r);
    EXPECT_EQ(Changed(), 0) << t;
  }
  // Nor do they ask for a work bitmap, however large they are.
  ShapeRecord* huge = Record(14, 0, 0, 10, 10);
  // The same size makes the gradient polygon above fail with 16. Here the status must stay 1, so
  // the empty outline has to be noticed before a bitmap is asked for.
  ShapeRecordSetSize(huge, 2000000000, 2000000000);
  AddValue(huge, kPropFillKind, 2);
  AddValue(huge, kPropPattern, 7);
  g_EngineStatus = 1;
  Draw(huge);
  EXPECT_EQ(g_EngineStatus, 1);
}

}  // namespace

namespace {

TEST_F(ShapePainting, TiledPicturesRepeatAndStretchedOnesFillTheBox) {
  DibImage* two = DibCreate(2, 1, 16);
  reinterpret_cast<uint16_t*>(DibBits(two))[0] = Px(kRed);
  reinterpret_cast<uint16_t*>(DibBits(two))[1] = Px(kBlue);
  int16_t index = AddImage(&page_, two);
  for (bool tiled : {true, false}) {
    Open(20, 10);
    ShapeRecord* r = Record(1, 0, 0, 10, 4);
    AddValue(r, kPropFillKind, 3);
    auto* b = static_cast<PropertyStyleBlock*>(ShapeAddProperty(r, kPropStyleBlock));
    b->kind = 12;
    b->index = index;
    // Tiled, the 2 pixel picture repeats at its own size: even columns red, odd ones blue.
    // Stretched over 10 columns, 0 to 4 are red and 5 to 9 blue, so columns 1 and 8 tell the two
    // modes apart.
    b->pictureModes[2] = tiled ? 1 : 0;
    Draw(r);
    EXPECT_EQ(At(0, 1), Px(kRed)) << tiled;
    EXPECT_EQ(At(1, 1), Px(tiled ? kBlue : kRed)) << tiled;
    EXPECT_EQ(At(2, 1), Px(kRed)) << tiled;
    EXPECT_EQ(At(8, 1), Px(tiled ? kRed : kBlue)) << tiled;
  }
}

TEST_F(ShapePainting, FacesOfAPatternedCubeComeAfterTheFill) {
  Open(40, 40);
  ShapeRecord* r = Record(16, 0, 0, 40, 40);
  AddValue(r, kPropFillKind, 2);
  AddValue(r, kPropPattern, 7);
  AddValue(r, kPropFillColour, int32_t(kRed));
  AddValue(r, kPropBackColour, int32_t(kBlue));
  Draw(r);
  // The front shows the checkerboard, the faces their own colours.
  EXPECT_NE(At(10, 30), At(11, 30));
  EXPECT_EQ(At(15, 2), Px(PageShape::LightenColor(kRed, 107)));
  EXPECT_EQ(At(37, 20), Px(PageShape::DarkenColor(kRed, 125)));
}

}  // namespace
