#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/records/shape_record.h"
#include "pdf/render/pdf_interpreter_xobjects.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"
#include "runtime/state/engine_state.h"
#include "support/pdf_corpus.h"
#include "text_test_support.h"

namespace {

// The shape records of a page, in order.
std::vector<ShapeRecord*> Shapes(const DisplayedPage& d) {
  std::vector<ShapeRecord*> out;
  for (uint32_t i = 0; i < d.Count(); i++)
    if (d.At(i)->Tag() == kTagShape) out.push_back(static_cast<ShapeRecord*>(d.At(i)));
  return out;
}

PropertyStyleBlock* PictureOf(ShapeRecord* shape) {
  for (uint32_t i = 0; i < shape->properties.Count(); i++)
    if (shape->properties[i]->type == kPropStyleBlock) return static_cast<PropertyStyleBlock*>(shape->properties[i]);
  return nullptr;
}

const DibImage* BitmapOf(const DisplayedPage& d, ShapeRecord* shape) {
  PropertyStyleBlock* p = PictureOf(shape);
  if (!p) return nullptr;
  ImageData* data = PageImageAt(d.page, uint32_t(p->index));
  return data ? reinterpret_cast<const DibImage*>(data->data) : nullptr;
}

uint16_t PixelAt(const DibImage* dib, int x, int y) {
  const uint8_t* row = DibBits(dib) + size_t(y) * size_t(DibRowStride(dib));
  return uint16_t(row[2 * x] | row[2 * x + 1] << 8);
}

uint16_t Rgb565(int r, int g, int b) { return uint16_t((r >> 3) | (g >> 2) << 5 | (b >> 3) << 11); }

// 2 x 2 RGB: red, green / blue, white.
const std::string kPixels("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);

std::string ImageObject(const std::string& extra, const std::string& data) {
  return "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB " +
         extra + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

TEST(PdfImages, UprightImageBecomesOnePictureFrame) {
  DisplayedPage d(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                             {ImageObject("", kPixels)}));
  ASSERT_TRUE(d.ok);
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  ShapeRecord* s = shapes[0];
  EXPECT_EQ(s->shapeType, 75);
  EXPECT_EQ(s->x, PixelsToTwips(50));
  EXPECT_EQ(s->y, PixelsToTwips(600));
  EXPECT_EQ(s->fullWidth, PixelsToTwips(100));
  EXPECT_EQ(s->fullHeight, PixelsToTwips(100));
  PropertyStyleBlock* p = PictureOf(s);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, 12);
  EXPECT_EQ(p->transparentColour, -1);
  const DibImage* dib = BitmapOf(d, s);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, 2);
  EXPECT_EQ(dib->biHeight, 2);
  EXPECT_EQ(PixelAt(dib, 0, 0), Rgb565(255, 0, 0));
  EXPECT_EQ(PixelAt(dib, 1, 0), Rgb565(0, 255, 0));
  EXPECT_EQ(PixelAt(dib, 0, 1), Rgb565(0, 0, 255));
  EXPECT_EQ(PixelAt(dib, 1, 1), Rgb565(255, 255, 255));
}

TEST(PdfImages, SoftMasksLayThePictureOnThePaper) {
  // A black 2 x 2 picture under masks of its own size and of other sizes:
  // clear samples become paper, half-covered ones grey, covered ones stay.
  const std::string black(12, '\0');
  auto mask = [](int w, int h, int bits, const std::string& data, const std::string& extra = "") {
    return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
           " /BitsPerComponent " + std::to_string(bits) + " /ColorSpace /DeviceGray " + extra +
           " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  const uint16_t kBlack = Rgb565(0, 0, 0), kPaper = Rgb565(255, 255, 255);
  struct Case {
    const char* what;
    std::string mask;
    uint16_t want[4];  // top left, top right, bottom left, bottom right
  } cases[] = {
      {"own size", mask(2, 2, 8, std::string("\x00\xFF\xFF\x00", 4)), {kPaper, kBlack, kBlack, kPaper}},
      {"half cover", mask(1, 1, 8, std::string("\x80", 1)),
       {Rgb565(127, 127, 127), Rgb565(127, 127, 127), Rgb565(127, 127, 127), Rgb565(127, 127, 127)}},
      {"larger, 1 bit", mask(4, 4, 1, std::string("\x30\x30\xC0\xC0", 4)), {kPaper, kBlack, kBlack, kPaper}},
      {"decode turned", mask(2, 2, 8, std::string("\x00\xFF\xFF\x00", 4), "/Decode [1 0]"),
       {kBlack, kPaper, kPaper, kBlack}},
      {"data ends early", mask(2, 2, 8, std::string("\xFF", 1)), {kBlack, kBlack, kBlack, kBlack}},
      // Masks that cannot be read leave the picture as it is.
      {"depth 16", mask(2, 2, 16, std::string(8, '\0')), {kBlack, kBlack, kBlack, kBlack}},
      {"no width", mask(0, 2, 8, std::string(4, '\0')), {kBlack, kBlack, kBlack, kBlack}},
      {"huge", mask(1 << 20, 1 << 20, 8, std::string(4, '\0')), {kBlack, kBlack, kBlack, kBlack}},
  };
  for (const Case& c : cases) {
    DisplayedPage d(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                               {ImageObject("/SMask 11 0 R", black), c.mask}));
    ASSERT_TRUE(d.ok) << c.what;
    auto shapes = Shapes(d);
    ASSERT_EQ(shapes.size(), 1u) << c.what;
    const DibImage* dib = BitmapOf(d, shapes[0]);
    ASSERT_NE(dib, nullptr) << c.what;
    for (int i = 0; i < 4; ++i) {
      // A step either way for the mixed grey.
      const int got = PixelAt(dib, i % 2, i / 2), want = c.want[i];
      EXPECT_LE(std::abs((got & 0x1F) - (want & 0x1F)), 1) << c.what << " " << i;
      EXPECT_LE(std::abs(((got >> 5) & 0x3F) - ((want >> 5) & 0x3F)), 1) << c.what << " " << i;
    }
  }
}

TEST(PdfImages, MirroredAndTurnedImages) {
  // Mirrored left to right.
  DisplayedPage m(OnePagePdf("q -100 0 0 100 150 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                             {ImageObject("", kPixels)}));
  auto ms = Shapes(m);
  ASSERT_EQ(ms.size(), 1u);
  const DibImage* md = BitmapOf(m, ms[0]);
  ASSERT_NE(md, nullptr);
  EXPECT_EQ(PixelAt(md, 0, 0), Rgb565(0, 255, 0));
  EXPECT_EQ(PixelAt(md, 1, 0), Rgb565(255, 0, 0));
  // Turned a quarter: the bitmap exchanges its sides.
  DisplayedPage t(OnePagePdf("q 0 100 -100 0 150 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                             {ImageObject("/W 2", kPixels)}));
  auto ts = Shapes(t);
  ASSERT_EQ(ts.size(), 1u);
  EXPECT_EQ(ts[0]->shapeType, 75);
}

TEST(PdfImages, RefusedDictionariesDrawNothing) {
  struct Case {
    const char* extra;
    const char* why;
  } cases[] = {
      {"/ImageMask true /BitsPerComponent 8", "mask of 8 bits"},
      {"/Decode [0 1 0 1]", "Decode of the wrong length"},
      {"/ImageMask 3", "mask flag not a boolean"},
  };
  for (const Case& c : cases) {
    DisplayedPage d(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                               {ImageObject(c.extra, kPixels)}));
    EXPECT_TRUE(Shapes(d).empty()) << c.why;
  }
  // Sizes of 2^31 and odd depths.
  DisplayedPage huge(OnePagePdf("/Im1 Do", "<< /XObject << /Im1 10 0 R >> >>", "",
                                {"<< /Subtype /Image /Width 2147483647 /Height 2147483647 /BitsPerComponent 8 "
                                 "/ColorSpace /DeviceGray /Length 4 >>\nstream\nabcd\nendstream"}));
  EXPECT_TRUE(huge.ok);
  DisplayedPage odd(OnePagePdf("/Im1 Do", "<< /XObject << /Im1 10 0 R >> >>", "",
                               {"<< /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 5 /ColorSpace /DeviceRGB "
                                "/Length 12 >>\nstream\n" + kPixels + "\nendstream"}));
  EXPECT_TRUE(Shapes(odd).empty());
}

TEST(PdfImages, InlineImagesAlsoUnderAbbreviations) {
  std::string content = "q 100 0 0 100 50 92 cm BI /W 2 /H 2 /BPC 8 /CS /RGB ID\n" + kPixels +
                        "\nEI Q 0 0 10 10 re f";
  DisplayedPage d(OnePagePdf(content));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  const DibImage* dib = BitmapOf(d, shapes[0]);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(PixelAt(dib, 1, 1), Rgb565(255, 255, 255));
  // The rectangle after "EI" is read as content.
  EXPECT_NE(d.Tags().find('F'), std::string::npos);
  // Without "EI" the image draws and the content ends without a crash.
  DisplayedPage noEnd(OnePagePdf("BI /W 2 /H 2 /BPC 8 /CS /G ID\nabcd"));
  EXPECT_TRUE(noEnd.ok);
}

TEST(PdfImages, MasksTakeTheFillColour) {
  std::string maskData("\x80\x00", 2);
  std::string mask = "<< /Subtype /Image /Width 2 /Height 2 /ImageMask true /BitsPerComponent 1 /Length 2 >>\nstream\n" +
                     maskData + "\nendstream";
  DisplayedPage d(OnePagePdf("1 0 0 rg q 100 0 0 100 50 92 cm /M Do Q", "<< /XObject << /M 10 0 R >> >>", "", {mask}));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->shapeType, 1);
  PropertyStyleBlock* p = PictureOf(shapes[0]);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->transparentColour, int32_t(0x80000001u));
  const DibImage* dib = BitmapOf(d, shapes[0]);
  ASSERT_NE(dib, nullptr);
  const uint8_t* palette = DibPalette(dib);
  EXPECT_EQ(palette[2], 255);  // entry 0: red fill (blue, green, red)
  EXPECT_EQ(palette[4], 251);
  std::string blank = "<< /Subtype /Image /Width 2 /Height 2 /ImageMask true /BitsPerComponent 1 /Decode [1 0] "
                      "/Length 2 >>\nstream\n" + std::string(2, '\0') + "\nendstream";
  DisplayedPage e(OnePagePdf("/M Do", "<< /XObject << /M 10 0 R >> >>", "", {blank}));
  auto es = Shapes(e);
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(PictureOf(es[0])->transparentColour, int32_t(0x80000000u));  // inverted: entry 0 is the paper
  EXPECT_EQ(DibPalette(BitmapOf(e, es[0]))[4 + 2], 0);  // inverted: the fill in entry 1
}

TEST(PdfImages, MaskRowsTheDataNeverReachesStayPaper) {
  // 8 x 4 masks with one row of data, painting its left half.
  for (bool inverted : {false, true}) {
    std::string row = inverted ? "\xF0" : "\x0F";
    std::string mask = "<< /Subtype /Image /Width 8 /Height 4 /ImageMask true /BitsPerComponent 1 " +
                       std::string(inverted ? "/Decode [1 0] " : "") + "/Length 1 >>\nstream\n" + row +
                       "\nendstream";
    DisplayedPage d(OnePagePdf("q 80 0 0 40 50 92 cm /M Do Q", "<< /XObject << /M 10 0 R >> >>", "", {mask}));
    auto shapes = Shapes(d);
    ASSERT_EQ(shapes.size(), 1u) << inverted;
    const DibImage* dib = BitmapOf(d, shapes[0]);
    ASSERT_NE(dib, nullptr);
    const uint8_t inkEntry = inverted ? 1 : 0;
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 8; x++) {
        int entry = (DibBits(dib)[size_t(y) * size_t(DibRowStride(dib))] >> (7 - x)) & 1;
        EXPECT_EQ(entry == inkEntry, y == 0 && x < 4) << "inverted " << inverted << " pixel " << x << "," << y;
      }
  }
}

TEST(PdfImages, MasksTurnedAQuarterTurnTheirBitmap) {
  // 2 x 2 mask, paint (bit 0) at the first sample only.
  std::string mask = "<< /Subtype /Image /Width 2 /Height 2 /ImageMask true /BitsPerComponent 1 /Length 2 >>\n"
                     "stream\n\x7F\xFF\nendstream";
  struct Case {
    const char* ctm;
    int inkX, inkY;  // where the first sample lands in the placed bitmap
  } cases[] = {
      {"100 0 0 100 50 92", 0, 0},    // upright
      {"0 100 -100 0 150 92", 0, 1},  // a quarter turn one way: bottom left
      {"0 -100 100 0 50 192", 1, 0},  // and the other: top right
  };
  for (const Case& c : cases) {
    DisplayedPage d(OnePagePdf(std::string("q ") + c.ctm + " cm /M Do Q", "<< /XObject << /M 10 0 R >> >>", "",
                               {mask}));
    auto shapes = Shapes(d);
    ASSERT_EQ(shapes.size(), 1u) << c.ctm;
    EXPECT_EQ(shapes[0]->x, PixelsToTwips(50)) << c.ctm;
    EXPECT_EQ(shapes[0]->y, PixelsToTwips(600)) << c.ctm;
    const DibImage* dib = BitmapOf(d, shapes[0]);
    ASSERT_NE(dib, nullptr);
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 2; x++) {
        bool ink = !((DibBits(dib)[size_t(y) * size_t(DibRowStride(dib))] >> (7 - x)) & 1);
        EXPECT_EQ(ink, x == c.inkX && y == c.inkY) << c.ctm << " pixel " << x << "," << y;
      }
  }
}

TEST(PdfImages, FormsScaleClipAndStopRecursing) {
  std::string image = ImageObject("", kPixels);
  std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [2 0 0 2 0 0] "
                     "/Resources << /XObject << /Im1 11 0 R >> >> /Length 27 >>\nstream\n"
                     "q 25 0 0 25 0 0 cm /Im1 Do Q\nendstream";
  DisplayedPage d(OnePagePdf("q 2 0 0 2 0 0 cm /F1 Do Q", "<< /XObject << /F1 10 0 R >> >>", "", {form, image}));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->fullWidth, PixelsToTwips(100));  // 25 x 2 x 2
  EXPECT_EQ(shapes[0]->y, PixelsToTwips(792 - 100));
  EXPECT_NE(d.Tags().find('C'), std::string::npos);  // the form's clip
  // A form that draws itself ends at the nesting limit.
  std::string self = "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /XObject << /F1 10 0 R >> >> "
                     "/Length 6 >>\nstream\n/F1 Do\nendstream";
  DisplayedPage r(OnePagePdf("/F1 Do", "<< /XObject << /F1 10 0 R >> >>", "", {self}));
  EXPECT_TRUE(r.ok);
}

// Keeps the colour-key values the interpreter hands over, then draws as
// the page-model device does.
class KeyRecordingDevice : public PdfPageModelDevice {
 public:
  int32_t DrawImage(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream, int32_t width,
                    int32_t height, PdfImageColorMap* map, const int32_t* maskColours, int32_t inlineImage) override {
    calls++;
    hadKeys = maskColours != nullptr;
    // The table never holds more than 16 values; reading all 16 makes an
    // overrun or a short table visible (to the sanitizer, too).
    if (maskColours) std::copy(maskColours, maskColours + 16, keys);
    return PdfPageModelDevice::DrawImage(state, reference, stream, width, height, map, maskColours, inlineImage);
  }
  int calls = 0;
  bool hadKeys = false;
  int32_t keys[16] = {};  // a plain array: Destroy frees the device without its destructor
};

TEST(PdfImages, ColourKeysKeepAtMostSixteenValues) {
  std::string twenty;
  for (int i = 0; i < 20; i++) twenty += " " + std::to_string(i * 10);
  struct Case {
    const char* what;
    std::string mask;
    std::vector<int32_t> expected;  // the leading values checked
    bool hasKeys;
  } cases[] = {
      {"six entries", "/Mask [0 10 200 255 0 0]", {0, 10, 200, 255, 0, 0}, true},
      {"twenty entries: the first 16 kept", "/Mask [" + twenty + "]",
       {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}, true},
      {"non-integers passed over", "/Mask [1 /X 2 (s) 3 4.5 5 6 7]", {1, 2, 3, 5, 6, 7}, true},
      {"an explicit mask is no key", "/Mask 11 0 R", {}, false},
      {"no mask", "", {}, false},
  };
  for (const Case& c : cases) {
    auto* device = PdfNew<KeyRecordingDevice>();
    DisplayedPage d(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                               {ImageObject(c.mask, kPixels), ImageObject("", kPixels)}),
                    72, device);
    ASSERT_EQ(device->calls, 1) << c.what;
    EXPECT_EQ(device->hadKeys, c.hasKeys) << c.what;
    if (c.hasKeys) {
      EXPECT_EQ(std::vector<int32_t>(device->keys, device->keys + c.expected.size()), c.expected) << c.what;
    }
    // The device draws the image all the same (the keys are not applied).
    EXPECT_EQ(Shapes(d).size(), 1u) << c.what;
  }
}

TEST(PdfImages, InlineImageUnderTheSkipFlagIsReadThroughEI) {
  PdfConfigScope config;
  // The image data reads like content; only the text after "EI" may show.
  const std::string image = "BT /F1 10 Tf 72 700 Td BI /W 8 /H 1 /BPC 8 /CS /G ID\n(XYZ) Tj\nEI (after) Tj ET";
  const std::string font = "<< /Font << /F1 10 0 R >> >>";
  {
    DisplayedPage drawn(OnePagePdf(image, font, "", {PlainFont()}));
    EXPECT_EQ(Shapes(drawn).size(), 1u);
    EXPECT_EQ(BlockTexts(drawn), "after");
  }
  // Past the page's budget the skip flag is set, and text still reaches
  // the collector while drawing stops.
  PageBudgetScope budget(3072);
  std::string busy;
  for (int i = 0; i < 4000; i++) busy += "n\n";
  DisplayedPage skipped(OnePagePdf(busy + image, font, "", {PlainFont()}));
  ASSERT_TRUE(skipped.ok);
  EXPECT_TRUE(Shapes(skipped).empty());
  EXPECT_EQ(BlockTexts(skipped), "after");
}

TEST(PdfImages, FormsCallingEachOtherEndAtTheNestingLimit) {
  // A draws the image and calls B; B calls A.
  std::string a = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                  "/Resources << /XObject << /B 11 0 R /Im 12 0 R >> >> /Length 36 >>\nstream\n"
                  "q 10 0 0 10 0 0 cm /Im Do Q /B Do   \nendstream";
  std::string b = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                  "/Resources << /XObject << /A 10 0 R >> >> /Length 5 >>\nstream\n/A Do\nendstream";
  DisplayedPage d(OnePagePdf("/A Do 0 0 5 5 re f", "<< /XObject << /A 10 0 R >> >>", "",
                             {a, b, ImageObject("", kPixels)}));
  ASSERT_TRUE(d.ok);
  // The depth counts through the chain: A runs at every other level.
  EXPECT_EQ(Shapes(d).size(), size_t(kPdfMaxFormDepth / 2));
  // The page's content goes on after the forms.
  EXPECT_EQ(d.Tags().back(), 'F');
}

TEST(PdfImages, HalfTurnPutsTheLastSampleTopLeft) {
  DisplayedPage d(OnePagePdf("q -100 0 0 -100 150 192 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                             {ImageObject("", kPixels)}));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->x, PixelsToTwips(50));
  EXPECT_EQ(shapes[0]->y, PixelsToTwips(600));
  const DibImage* dib = BitmapOf(d, shapes[0]);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib->biWidth, 2);
  EXPECT_EQ(PixelAt(dib, 0, 0), Rgb565(255, 255, 255));
  EXPECT_EQ(PixelAt(dib, 1, 0), Rgb565(0, 0, 255));
  EXPECT_EQ(PixelAt(dib, 0, 1), Rgb565(0, 255, 0));
  EXPECT_EQ(PixelAt(dib, 1, 1), Rgb565(255, 0, 0));
}

TEST(PdfImages, DataEndingEarlyLeavesTheRestAtTheEndOfDataColour) {
  auto grey = [](const std::string& height, const std::string& data) {
    return "<< /Subtype /Image /Width 2 /Height " + height + " /BitsPerComponent 8 /ColorSpace /DeviceGray "
           "/Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  // Ten black rows of a thousand: the bitmap (halved each way) is black
  // for five rows and white after them.
  DisplayedPage d(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                             {grey("1000", std::string(20, '\0'))}));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  const DibImage* dib = BitmapOf(d, shapes[0]);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib->biHeight, 500);
  for (int y : {0, 4}) EXPECT_EQ(PixelAt(dib, 0, y), 0) << y;
  for (int y : {5, 250, 499}) EXPECT_EQ(PixelAt(dib, 0, y), 0xFFFF) << y;
  // A height of 2^31 - 1 over one row of data ends as quickly: the work
  // follows the bitmap, not the height in the dictionary.
  DisplayedPage tall(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                                {grey("2147483647", std::string(2, '\0'))}));
  auto ts = Shapes(tall);
  ASSERT_EQ(ts.size(), 1u);
  const DibImage* t = BitmapOf(tall, ts[0]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(PixelAt(t, 0, t->biHeight - 1), 0xFFFF);
}

// Two pages shown through one device, as a conversion does.
struct TwoPages {
  explicit TwoPages(std::string bytes) : pdf(std::move(bytes)) {
    g_PdfFirstPage = 1;
    g_PdfLastPage = PdfDocumentPageCount(&pdf.doc);
    PdfPageModelDevice* device = PdfNew<PdfPageModelDevice>();
    PdfConversionResult result = {nullptr, 0, nullptr};
    device->StartDocument("fixture.pdf", 0, 1, &result);
    device->AttachXref(pdf.doc.xref);
    document = device->GetTargetDocument();
    for (int32_t n = 1; n <= 2; n++)
      pages[n - 1] = PdfDocumentDisplayPage(&pdf.doc, device, n, 72, 0, 0, 0, 0) ? device->GetCurrentPage() : nullptr;
    device->Destroy(1);
  }
  ~TwoPages() {
    delete pages[0];
    delete pages[1];
    delete document;
  }
  std::vector<ShapeRecord*> ShapesOf(int i) const {
    std::vector<ShapeRecord*> out;
    if (pages[i])
      for (uint32_t k = 0; k < pages[i]->records.Count(); k++)
        if (pages[i]->records[k]->Tag() == kTagShape) out.push_back(static_cast<ShapeRecord*>(pages[i]->records[k]));
    return out;
  }
  OpenedPdf pdf;
  PageModelDocument* document = nullptr;
  PageModelPage* pages[2] = {nullptr, nullptr};
};

TEST(PdfImages, StripsJoinOnAPageButNotAcrossPages) {
  // Strip 1 covers device rows 42-91; strip 2 starts at 93, one row lower.
  const std::string first = "q 100 0 0 50 50 700 cm /Im1 Do Q ";
  const std::string second = "q 100 0 0 50 50 649 cm /Im1 Do Q ";
  DisplayedPage d(OnePagePdf(first + second, "<< /XObject << /Im1 10 0 R >> >>", "", {ImageObject("", kPixels)}));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->y, PixelsToTwips(42));
  EXPECT_EQ(shapes[0]->fullHeight, PixelsToTwips(50));
  EXPECT_EQ(shapes[1]->y, PixelsToTwips(92));  // moved up over the seam
  EXPECT_EQ(shapes[1]->fullHeight, PixelsToTwips(51));

  // The same two strips on two pages: the second page's picture stays put.
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                           "/Resources << /XObject << /Im1 7 0 R >> >> /Contents ";
  f.Add(3, page + "5 0 R >>");
  f.Add(4, page + "6 0 R >>");
  f.AddStream(5, first);
  f.AddStream(6, second);
  f.Add(7, ImageObject("", kPixels));
  f.Finish();
  TwoPages two(f.Bytes());
  auto p1 = two.ShapesOf(0), p2 = two.ShapesOf(1);
  ASSERT_EQ(p1.size(), 1u);
  ASSERT_EQ(p2.size(), 1u);
  EXPECT_EQ(p1[0]->y, PixelsToTwips(42));
  EXPECT_EQ(p2[0]->y, PixelsToTwips(93));
  EXPECT_EQ(p2[0]->fullHeight, PixelsToTwips(50));
}

TEST(PdfImages, LargeImageIsReducedByWholeFactorsWhileRead) {
  // 2000 x 1500 grey, left half black, right half white. The suite's heap
  // of 10 MB keeps PDF pictures within 480 pixels a side: factors 4 and 4.
  EngineHeapScope heap(10 * 1024 * 1024);
  constexpr int kW = 2000, kH = 1500;
  std::string samples;
  samples.reserve(size_t(kW) * kH);
  for (int y = 0; y < kH; y++) samples += std::string(kW / 2, '\0') + std::string(kW / 2, '\xFF');
  std::string data = PdfFixture::Deflate(samples);
  std::string image = "<< /Subtype /Image /Width 2000 /Height 1500 /BitsPerComponent 8 /ColorSpace /DeviceGray "
                      "/Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                      "\nendstream";
  DisplayedPage d(OnePagePdf("q 400 0 0 300 100 400 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                             {image}));
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  // The frame keeps the page size; only the bitmap is smaller.
  EXPECT_EQ(shapes[0]->fullWidth, PixelsToTwips(400));
  EXPECT_EQ(shapes[0]->fullHeight, PixelsToTwips(300));
  const DibImage* dib = BitmapOf(d, shapes[0]);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, kW / 4);
  EXPECT_EQ(dib->biHeight, kH / 4);
  for (int y : {0, kH / 8, kH / 4 - 1}) {
    EXPECT_EQ(PixelAt(dib, 0, y), 0) << y;
    EXPECT_EQ(PixelAt(dib, kW / 8 - 1, y), 0) << y;
    EXPECT_EQ(PixelAt(dib, kW / 8, y), 0xFFFF) << y;
    EXPECT_EQ(PixelAt(dib, kW / 4 - 1, y), 0xFFFF) << y;
  }
}

TEST(PdfImages, UndecodableDataLeavesThePictureOutAndThePageInPart) {
  // JPEG 2000 data (or any filter the system lacks, alone or in a chain):
  // no picture of one flat colour, status 16. Known filters keep status 1.
  struct Case {
    const char* filter;
    int32_t status;
    size_t shapes;
  } cases[] = {
      {"/Filter /JPXDecode", 16, 0},
      {"/Filter [/FlateDecode /JPXDecode]", 16, 0},
      {"/F /Unknown", 16, 0},
      {"/Filter /ASCIIHexDecode", 1, 1},
      {"", 1, 1},
  };
  for (const Case& c : cases) {
    const std::string data = std::string(c.filter).find("ASCIIHex") != std::string::npos
                                 ? "FF000000FF000000FFFFFFFF>"
                                 : kPixels;
    g_EngineStatus = 1;
    DisplayedPage d(OnePagePdf("q 100 0 0 100 50 92 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "",
                               {ImageObject(c.filter, data)}));
    ASSERT_TRUE(d.ok) << c.filter;
    EXPECT_EQ(g_EngineStatus, c.status) << c.filter;
    EXPECT_EQ(Shapes(d).size(), c.shapes) << c.filter;
  }
}

TEST(PdfImages, VeryWideImageIsReducedWithoutHoldingItsBlockOfLines) {
  // 40,000 x 400 one-bit samples (a huge scan's shape): the block of lines a
  // reduced row averages would take megabytes at once; the picture is read a
  // line at a time and the page keeps status 1.
  EngineHeapScope heap(10 * 1024 * 1024);
  constexpr int kW = 40000, kH = 400;
  std::string samples;
  for (int y = 0; y < kH; y++) samples += std::string(kW / 16, '\0') + std::string(kW / 16, '\xFF');
  std::string data = PdfFixture::Deflate(samples);
  std::string image = "<< /Subtype /Image /Width 40000 /Height 400 /BitsPerComponent 1 /ColorSpace /DeviceGray "
                      "/Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                      "\nendstream";
  g_EngineStatus = 1;
  DisplayedPage d(OnePagePdf("q 500 0 0 5 50 400 cm /Im1 Do Q", "<< /XObject << /Im1 10 0 R >> >>", "", {image}));
  EXPECT_EQ(g_EngineStatus, 1);
  auto shapes = Shapes(d);
  ASSERT_EQ(shapes.size(), 1u);
  const DibImage* dib = BitmapOf(d, shapes[0]);
  ASSERT_NE(dib, nullptr);
  EXPECT_LT(dib->biWidth, kW);
  EXPECT_EQ(PixelAt(dib, 0, 0), 0);  // the black half
  EXPECT_EQ(PixelAt(dib, dib->biWidth - 1, dib->biHeight - 1), 0xFFFF);  // the white half
}

}  // namespace

namespace {

std::string FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(PdfImagesCorpus, ScansAndPicturesBecomePictureFrames) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  struct Case {
    const char* file;
    int minShapes;
    int firstWidthPixels;  // at 100 dpi
    int cornerPixel;       // top-left pixel of the first bitmap, -1 not checked
  } cases[] = {
      {"ocrmypdf__resources__ccitt.pdf", 1, 850, 0xFFFF},  // white paper
      {"pypdfsamples__007-imagemagick-images__imagemagick-lzw.pdf", 1, 5, -1},
      {"pypdfsamples__023-cmyk-image__cmyk-image.pdf", 1, 650, -1},
  };
  for (const Case& c : cases) {
    DisplayedPage d(FileBytes(CorpusPdfPath(c.file)), 100);
    ASSERT_TRUE(d.ok) << c.file;
    auto shapes = Shapes(d);
    ASSERT_GE(int(shapes.size()), c.minShapes) << c.file << " tags " << d.Tags();
    EXPECT_EQ(shapes[0]->shapeType, 75);
    EXPECT_EQ(shapes[0]->fullWidth, PixelsToTwips(c.firstWidthPixels)) << c.file;
    if (c.cornerPixel >= 0) {
      EXPECT_EQ(PixelAt(BitmapOf(d, shapes[0]), 0, 0), c.cornerPixel) << c.file;
    }
    for (ShapeRecord* s : shapes) {
      const DibImage* dib = BitmapOf(d, s);
      ASSERT_NE(dib, nullptr) << c.file;
      EXPECT_GT(dib->biWidth, 0);
      DibWritePng(dib, (std::string("/tmp/pdf_image_") + c.file + ".png").c_str());
      std::printf("%s: shape %d at %d,%d size %d x %d, bitmap %d x %d\n", c.file, s->shapeType, s->x, s->y,
                  s->fullWidth, s->fullHeight, dib->biWidth, dib->biHeight);
    }
  }
}

}  // namespace

namespace {

TEST(PdfImagesCorpus, Jbig2PagesBecomeOnePictureFrameEach) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  // The black-pixel counts are those of the decoded pages (looked at as
  // PNGs); the page model must keep every one of them.
  {
    // A scanned drawing as an image mask on a page shown on its side
    // (/Rotate 270): the 3296 x 2551 scan is turned upright to fill the page.
    DisplayedPage d(FileBytes(CorpusPdfPath("pdfminer__contrib__pdf-with-jbig2.pdf")), 72);
    ASSERT_TRUE(d.ok);
    auto shapes = Shapes(d);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->shapeType, 1);
    EXPECT_EQ(shapes[0]->x, 0);
    EXPECT_EQ(shapes[0]->y, 0);
    EXPECT_EQ(shapes[0]->fullWidth, PixelsToTwips(612));
    EXPECT_EQ(shapes[0]->fullHeight, PixelsToTwips(791));
    const DibImage* dib = BitmapOf(d, shapes[0]);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biWidth, 2551);
    EXPECT_EQ(dib->biHeight, 3296);
    int64_t ink = 0;
    for (int y = 0; y < dib->biHeight; y++) {
      const uint8_t* row = DibBits(dib) + size_t(y) * size_t(DibRowStride(dib));
      for (int x = 0; x < dib->biWidth; x++) ink += !((row[x / 8] >> (7 - x % 8)) & 1);
    }
    EXPECT_EQ(ink, 62742);
    EXPECT_EQ(PictureOf(shapes[0])->transparentColour, int32_t(0x80000001u));
  }
  {
    // One line of text as a grey image, placed at its size on the page.
    DisplayedPage d(FileBytes(CorpusPdfPath("tika__test-documents__testPDF_JBIG2.pdf")), 72);
    ASSERT_TRUE(d.ok);
    auto shapes = Shapes(d);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->shapeType, 75);
    EXPECT_EQ(shapes[0]->x, PixelsToTwips(174));
    EXPECT_EQ(shapes[0]->y, PixelsToTwips(76));
    EXPECT_EQ(shapes[0]->fullWidth, PixelsToTwips(264));
    EXPECT_EQ(shapes[0]->fullHeight, PixelsToTwips(68));
    const DibImage* dib = BitmapOf(d, shapes[0]);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(dib->biWidth, 352);
    ASSERT_EQ(dib->biHeight, 91);
    EXPECT_EQ(PixelAt(dib, 200, 35), 0);       // ink
    EXPECT_EQ(PixelAt(dib, 0, 0), 0xFFFF);     // paper
    int64_t black = 0;
    for (int y = 0; y < 91; y++)
      for (int x = 0; x < 352; x++) black += PixelAt(dib, x, y) == 0;
    EXPECT_EQ(black, 1276);
  }
}

}  // namespace

namespace {

// One page drawing picture 10 under the given "OC" entry; groups 20 and 21
// exist, and the catalog's default configuration is config (none when empty).
std::string OptionalPicturePdf(const std::string& oc, const std::string& config, bool asForm) {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R " +
               (config.empty() ? std::string() : "/OCProperties << /OCGs [20 0 R 21 0 R] /D " + config + " >> ") +
               ">>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Resources << /XObject << /P 10 0 R /I 11 0 R >> >> >>");
  f.AddStream(4, "q 100 0 0 100 50 50 cm /P Do Q");
  std::string ocEntry = oc.empty() ? "" : "/OC " + oc;
  if (asForm)
    f.Add(10, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] " + ocEntry +
                  " /Resources << /XObject << /I 11 0 R >> >> /Length 5 >>\nstream\n/I Do\nendstream");
  else
    f.Add(10, ImageObject(ocEntry, kPixels));
  f.Add(11, ImageObject("", kPixels));
  f.Add(20, "<< /Type /OCG /Name (first) >>");
  f.Add(21, "<< /Type /OCG /Name (second) >>");
  f.Add(22, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] >>");
  f.Add(23, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] /P /AllOn >>");
  f.Add(24, "<< /Type /OCMD /OCGs 20 0 R /P /AllOff >>");
  f.Finish();
  return f.Bytes();
}

}  // namespace

TEST(PdfImages, PicturesInGroupsTurnedOffAreNotDrawn) {
  struct Case {
    const char* oc;
    const char* config;
    size_t pictures;
  } cases[] = {
      {"", "<< /OFF [20 0 R] >>", 1},                               // no group
      {"20 0 R", "", 1},                                            // no configuration: all on
      {"20 0 R", "<< /OFF [20 0 R] >>", 0},                         // its group off
      {"21 0 R", "<< /OFF [20 0 R] >>", 1},                         // another group off
      {"20 0 R", "<< /BaseState /OFF /ON [21 0 R] >>", 0},          // off by the base state
      {"21 0 R", "<< /BaseState /OFF /ON [21 0 R] >>", 1},          // turned on over it
      {"22 0 R", "<< /OFF [20 0 R] >>", 1},                         // any on: 21 is
      {"23 0 R", "<< /OFF [20 0 R] >>", 0},                         // all on: 20 is not
      {"24 0 R", "<< /OFF [20 0 R] >>", 1},                         // all off: 20 is
      {"<< /Type /OCMD /OCGs [20 0 R] >>", "<< /OFF [20 0 R] >>", 0},  // a direct membership
  };
  for (const Case& c : cases) {
    for (bool asForm : {false, true}) {
      DisplayedPage d(OptionalPicturePdf(c.oc, c.config, asForm));
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(Shapes(d).size(), c.pictures) << c.oc << " under " << c.config << (asForm ? " (form)" : " (image)");
    }
  }
}
