// PDF pages through the whole road: paperlantern-render opens fixture PDFs
// and draws them; pixels are checked at chosen points of the printed page
// rectangle. And the PDF conversion driven directly: statuses, the kept
// document, a partial page.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/convert/pdf_converter.h"
#include "pagemodel/document/convert_request.h"
#include "graphics/bitmap/dib_image.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/shape_record.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"
#include "support/pdf_writer.h"
#include "support/binary_dir.h"
#include "support/png_rgb.h"
#include "support/rendered_fixture.h"
#include "support/shell_output.h"

namespace {

std::string OnePage(const std::string& content, const std::string& pageExtra = "",
                    const std::string& resources = "", const std::string& extraObject = "") {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R " + pageExtra +
               (resources.empty() ? "" : " /Resources " + resources) + " >>");
  f.AddStream(4, content, "", true);
  if (!extraObject.empty()) f.Add(5, extraObject);
  f.Finish();
  return f.Bytes();
}

// Paths of this process alone: other builds run the same tests side by side.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/pl_pdf_road_" + std::to_string(getpid()) + "_" + name;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct Rendered {
  std::string log;
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  int32_t left = 0, top = 0, width = 0, height = 0;  // the printed page rectangle
  // The colour at fractions of the page rectangle, as 0xRRGGBB.
  uint32_t At(double fx, double fy) const {
    uint32_t x = uint32_t(left + fx * width), y = uint32_t(top + fy * height);
    const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

Rendered Render(const std::string& path, const std::string& size = "") {
  Rendered r;
  // One folder per fixture: the suite's cases run side by side.
  std::string out = path + ".out";
  std::string cmd = "rm -rf '" + out + "' && '" + BinaryDir() + "/paperlantern-render' " +
                    (size.empty() ? "" : "--size " + size + " ") + "--out '" + out + "' '" + path + "' 2>&1";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) r.log += line;
    pclose(p);
  }
  size_t at = r.log.find(" page ");
  if (at != std::string::npos)
    std::sscanf(r.log.c_str() + at, " page %d,%d,%d,%d", &r.left, &r.top, &r.width, &r.height);
  ReadRgb(out + "/page-001.png", &r.w, &r.h, &r.rgb);
  std::string clean = "rm -rf '" + out + "' '" + path + "'";
  if (std::system(clean.c_str()) != 0) r.log += "(left behind: " + out + ")";
  return r;
}

bool Near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 24; s += 8) {
    int d = int((a >> s) & 255) - int((b >> s) & 255);
    if (d < -24 || d > 24) return false;
  }
  return true;
}

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

TEST(PdfRoad, ShapesCurvesEvenOddAndClipsShowAtTheirPlaces) {
  // Top-left quarter red; a green even-odd ring at the top right (hole in
  // the middle); a blue circle of curves at the bottom left, clipped to its
  // left half; a thick dashed black line along the bottom right.
  std::string content =
      "1 0 0 rg 0 400 300 400 re f\n"
      "0 1 0 rg 320 420 260 360 re 380 520 140 160 re f*\n"
      "q 0 0 150 400 re W n 0 0 1 rg 150 200 m 150 283 83 350 0 350 c 0 50 l 150 50 150 117 150 200 c "
      "300 200 m 300 283 233 350 150 350 c 150 50 l 233 50 300 117 300 200 c f Q\n"
      "0 G 20 w [40 20] 0 d 320 100 m 580 100 l S\n";
  Rendered r = Render(WriteTemp("shapes.pdf", OnePage(content)));
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  ASSERT_GT(r.width, 0) << r.log;
  EXPECT_NE(r.log.find("status: 1"), std::string::npos) << r.log;
  EXPECT_TRUE(Near(r.At(0.25, 0.25), kRed));
  EXPECT_TRUE(Near(r.At(0.75, 0.12), kGreen));   // the ring
  EXPECT_TRUE(Near(r.At(0.75, 0.25), kWhite));   // its hole
  EXPECT_TRUE(Near(r.At(0.125, 0.75), kBlue));   // the circle inside the clip
  EXPECT_TRUE(Near(r.At(0.375, 0.75), kWhite));  // the circle outside the clip
  EXPECT_TRUE(Near(r.At(0.75, 0.875), 0x000000) || Near(r.At(0.76, 0.875), 0x000000));
  EXPECT_TRUE(Near(r.At(0.75, 0.6), kWhite));
}

TEST(PdfRoad, NestedClipsTilingPatternsAndDashGaps) {
  // Top left: a page-wide red fill inside a rectangle clip and, nested in
  // it, an even-odd triangle clip; blue inside the outer clip only, once
  // the triangle is restored; green after both restores, outside either
  // clip. Top right: a tiling pattern filled and stroked. Bottom: a dashed
  // line above a solid one.
  std::string pattern = "<< /Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] "
                        "/XStep 10 /YStep 10 /Resources << >> /Length 0 >>\nstream\n\nendstream";
  std::string content =
      "q 0 400 300 400 re W n q 100 500 m 400 500 l 250 750 l h W* n 1 0 0 rg 0 0 600 800 re f Q "
      "0 0 1 rg 0 700 50 100 re f Q 0 1 0 rg 150 300 100 60 re f\n"
      "q /Cs1 cs 0 0 1 /P1 scn 0 G 6 w 320 420 260 360 re B Q\n"
      "0 G 10 w [30 30] 0 d 50 200 m 550 200 l S [] 0 d 50 100 m 550 100 l S\n";
  Rendered r = Render(WriteTemp(
      "clips_pattern_dash.pdf",
      OnePage(content, "", "<< /Pattern << /P1 5 0 R >> /ColorSpace << /Cs1 [/Pattern /DeviceRGB] >> >>", pattern)));
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  ASSERT_GT(r.width, 0) << r.log;
  // Page points, y up.
  auto at = [&](double x, double y) { return r.At(x / 600, 1 - y / 800); };
  EXPECT_TRUE(Near(at(200, 550), kRed));    // inside both clips
  EXPECT_TRUE(Near(at(250, 700), kRed));
  EXPECT_TRUE(Near(at(50, 450), kWhite));   // inside the outer clip only
  EXPECT_TRUE(Near(at(150, 700), kWhite));
  EXPECT_TRUE(Near(at(350, 550), kWhite));  // inside the triangle only
  EXPECT_TRUE(Near(at(25, 750), kBlue));    // the outer clip after the inner restore
  EXPECT_TRUE(Near(at(100, 750), kWhite));
  EXPECT_TRUE(Near(at(200, 330), kGreen));  // no clip left
  // The pattern's path is stroked after its fill. The fill itself is a
  // freeform shape record, which this build's renderer does not draw (its
  // records are checked in tests/pdf/render).
  auto inkNear = [&](double x, double y, double reach) {
    for (double dy = -reach; dy <= reach; dy += 0.5)
      for (double dx = -reach; dx <= reach; dx += 0.5)
        if (Near(at(x + dx, y + dy), 0x000000)) return true;
    return false;
  };
  EXPECT_TRUE(inkNear(320, 600, 5));
  EXPECT_TRUE(inkNear(450, 780, 5));
  EXPECT_FALSE(inkNear(450, 600, 5));

  // Column by column along each line: the dashed one has ink and gaps, the
  // solid one ink only.
  auto inkAndGaps = [&](double y, int* ink, int* gaps) {
    *ink = *gaps = 0;
    for (double x = 70; x <= 530; x += 2) {
      bool any = false;
      for (double dy = -8; dy <= 8 && !any; dy += 0.5) any = Near(at(x, y + dy), 0x000000);
      ++(any ? *ink : *gaps);
    }
  };
  int ink, gaps;
  inkAndGaps(200, &ink, &gaps);
  EXPECT_GT(ink, 30);
  EXPECT_GT(gaps, 30);
  inkAndGaps(100, &ink, &gaps);
  EXPECT_EQ(ink, 231);
  EXPECT_EQ(gaps, 0);
}

TEST(PdfRoad, DotsOfADottedLineStayAtTheHandsetsSize) {
  // Half-point dots every 3.5 points: at 480 x 640 each dot is under half a
  // pixel long, and a record whose ends round to one pixel drew nothing.
  Rendered r = Render(WriteTemp("dotted.pdf", OnePage("0 G 0.5 w [0.5 3] 0 d 50 400 m 550 400 l S\n")), "480x640");
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  ASSERT_GT(r.width, 0) << r.log;
  const int32_t row = r.top + int32_t((1 - 400.0 / 800) * r.height);
  int dots = 0;
  bool inDot = false;
  for (int32_t x = r.left; x < r.left + r.width; ++x) {
    bool dark = false;
    for (int32_t y = row - 2; y <= row + 2 && !dark; ++y) {
      const uint8_t* p = &r.rgb[(size_t(y) * r.w + uint32_t(x)) * 3];
      dark = p[0] < 128 && p[1] < 128 && p[2] < 128;
    }
    dots += dark && !inDot;
    inDot = dark;
  }
  // 143 dots on the line; each leaves its pixel.
  EXPECT_GE(dots, 135);
  EXPECT_LE(dots, 143);
}

TEST(PdfRoad, RotatedPageTurnsItsDrawing) {
  // The red block sits at the page's bottom-left corner; turned by 90
  // degrees it shows at the top left of the landscape page.
  Rendered r = Render(WriteTemp("rotated.pdf", OnePage("1 0 0 rg 0 0 200 200 re f 0 0 1 rg 500 700 100 100 re f",
                                                       "/Rotate 90")));
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  EXPECT_GT(r.width, r.height);  // 800 x 600 after the turn
  EXPECT_TRUE(Near(r.At(0.1, 0.15), kRed));
  EXPECT_TRUE(Near(r.At(0.95, 0.9), kBlue));
  EXPECT_TRUE(Near(r.At(0.5, 0.5), kWhite));
}

TEST(PdfRoad, APageTreeThatLoopsShowsThePagesItReaches) {
  // The second node lists the root again before its page: the loop is passed
  // over, both pages show. A tree that only loops has nothing to show.
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 600 800] >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
  f.AddStream(4, "1 0 0 rg 0 0 600 800 re f");
  f.Add(5, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 6 0 R] /Count 1 >>");
  f.Add(6, "<< /Type /Page /Parent 5 0 R /Contents 7 0 R >>");
  f.AddStream(7, "0 0 1 rg 0 0 600 800 re f");
  f.Finish();
  PdfFixture onlyLoop;
  onlyLoop.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  onlyLoop.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  onlyLoop.Add(3, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>");
  onlyLoop.Finish();
  struct Case {
    const char* name;
    std::string bytes;
    const char* status;
    std::vector<uint32_t> pages;  // the colour of each page shown
  } cases[] = {
      {"loop.pdf", f.Bytes(), "status: 1 (ok)\nexit: 0\n", {kRed, kBlue}},
      {"only-loop.pdf", onlyLoop.Bytes(), "status: -4 (Unable to show document)\nexit: 1\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteTemp(c.name, c.bytes);
    const std::string out = path + ".out";
    const std::string log = ShellOutput("rm -rf '" + out + "'; timeout 20 '" + BinaryDir() +
                                        "/paperlantern-render' --pages all --out '" + out + "' '" + path +
                                        "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(log.find(c.status), std::string::npos) << log;
    for (size_t p = 0; p < c.pages.size(); p++) {
      uint32_t w = 0, h = 0;
      std::vector<uint8_t> rgb;
      char name[32];
      std::snprintf(name, sizeof name, "/page-%03zu.png", p + 1);
      ASSERT_TRUE(ReadRgb(out + name, &w, &h, &rgb)) << log;
      const uint8_t* mid = &rgb[(size_t(h / 2) * w + w / 2) * 3];
      EXPECT_TRUE(Near(uint32_t(mid[0]) << 16 | uint32_t(mid[1]) << 8 | mid[2], c.pages[p])) << "page " << p + 1;
    }
    EXPECT_EQ(log.find("page " + std::to_string(c.pages.size() + 1) + "/"), std::string::npos) << log;
    ShellOutput("rm -rf '" + out + "' '" + path + "'");
  }
}

TEST(PdfRoad, PicturesAndMasksShowInTheirBoxes) {
  // A 2 x 2 picture (red, green over blue, black) in the box from (100, 500)
  // to (300, 700); below, on blue, two 2 x 1 masks filled red: the first
  // paints its 0 sample (left), the inverted one its 1 sample (right).
  std::string content =
      "q 200 0 0 200 100 500 cm BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID FF000000FF000000FF000000> EI Q\n"
      "0 0 1 rg 0 0 600 400 re f 1 0 0 rg\n"
      "q 600 0 0 200 0 200 cm BI /IM true /W 2 /H 1 /BPC 1 /F /AHx ID 40> EI Q\n"
      "q 600 0 0 200 0 0 cm BI /IM true /W 2 /H 1 /BPC 1 /D [1 0] /F /AHx ID 40> EI Q\n";
  Rendered r = Render(WriteTemp("pictures.pdf", OnePage(content)));
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  EXPECT_NE(r.log.find("status: 1"), std::string::npos) << r.log;
  struct Probe {
    double fx, fy;
    uint32_t colour;
  } probes[] = {
      {0.25, 0.19, kRed},  {0.42, 0.19, kGreen}, {0.25, 0.31, kBlue}, {0.42, 0.31, 0x000000},
      {0.12, 0.25, kWhite}, {0.55, 0.25, kWhite}, {0.25, 0.09, kWhite}, {0.25, 0.41, kWhite},  // around it
      {0.25, 0.62, kRed},  {0.75, 0.62, kBlue},  {0.25, 0.88, kBlue}, {0.75, 0.88, kRed},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(r.At(p.fx, p.fy), p.colour)) << p.fx << ", " << p.fy << ": " << std::hex << r.At(p.fx, p.fy);
}

// A page file holding what the PDF device writes, a picture frame (here
// mirrored) and a mask rectangle, shows both once read back.
TEST(PdfRoad, PictureShapesOfAPageFileShowWhenReadBack) {
  std::string path = TempPath("frames.krx");
  {
    EngineHeapScope heap;
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    ASSERT_NE(doc, nullptr);
    doc->info.pageCount = 1;
    doc->info.dpi = 96;
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = 12000;
    page->header.height = 16000;
    page->header.background = 0xFF0000;  // blue
    auto place = [&](DibImage* dib, int16_t type, int32_t y, int32_t flips) {
      ImageData* data = PageAddImageData(page);
      data->data = reinterpret_cast<uint8_t*>(dib);
      data->length = DibBlockSize(dib);
      auto* shape = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
      shape->shapeType = type;
      shape->x = 0;
      shape->y = y;
      ShapeRecordSetSize(shape, type == 1 ? 12000 : 6000, 8000);
      if (type == 1) static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropFillKind))->value = 4;
      if (flips) static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropFlips))->value = flips;
      auto* block = static_cast<PropertyStyleBlock*>(ShapeAddProperty(shape, kPropStyleBlock));
      block->kind = 12;
      block->index = int16_t(PageImageCount(page) - 1);
      block->size = data->length;
      block->target = type == 75 ? 0 : 1;  // a frame's own picture; a rectangle's fill
      if (type == 1) block->transparentColour = int32_t(0x80000001u);  // the mask's paper entry
    };
    DibImage* picture = DibCreate(2, 2, 16);
    const uint16_t pixels[4] = {0x001F, 0x07E0, 0xF800, 0x0000};  // red, green / blue, black
    for (int i = 0; i < 4; ++i) reinterpret_cast<uint16_t*>(DibBits(picture) + (i / 2) * DibRowStride(picture))[i % 2] = pixels[i];
    place(picture, 75, 0, 2);  // bit 1: mirrored horizontally
    DibImage* mask = DibCreate(2, 1, 1);
    const uint8_t palette[8] = {0, 0, 255, 0, 251, 251, 251, 0};  // red ink, then paper
    std::memcpy(DibPalette(mask), palette, sizeof palette);
    DibBits(mask)[0] = 0x40;  // ink on the left
    place(mask, 1, 8000, 0);
    ASSERT_EQ(DocSaveToFile(doc, path.c_str()), 1);
    delete doc;
  }
  Rendered r = Render(path);
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  struct Probe {
    double fx, fy;
    uint32_t colour;
  } probes[] = {
      {0.12, 0.12, kGreen}, {0.38, 0.12, kRed},  {0.12, 0.38, 0x000000}, {0.38, 0.38, kBlue},
      {0.75, 0.25, kBlue},  {0.25, 0.75, kRed},  {0.75, 0.75, kBlue},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(r.At(p.fx, p.fy), p.colour)) << p.fx << ", " << p.fy << ": " << std::hex << r.At(p.fx, p.fy);
}

// A corpus file rendered from a copy of its own (Render removes its input).
Rendered RenderCorpus(const std::string& name) {
  std::string source = CorpusPath("pdf/" + name);
  std::string copy = TempPath(name);
  {
    std::ifstream in(source, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
  }
  return Render(copy);
}

// Dark pixels in the part of the page between the fractions.
size_t DarkIn(const Rendered& r, double x0, double y0, double x1, double y1) {
  size_t dark = 0;
  for (double fy = y0; fy < y1; fy += 0.002)
    for (double fx = x0; fx < x1; fx += 0.002) dark += (r.At(fx, fy) & 0x808080) == 0;
  return dark;
}

TEST(PdfRoad, CorpusScansAndPhotosShowTheirPictures) {
  PL_CORPUS_FILE_OR_SKIP(ccitt, "pdf/ocrmypdf__resources__ccitt.pdf");
  // The CCITT scan fills the page with text.
  Rendered scan = RenderCorpus("ocrmypdf__resources__ccitt.pdf");
  ASSERT_FALSE(scan.rgb.empty()) << scan.log;
  EXPECT_GT(DarkIn(scan, 0.05, 0.05, 0.95, 0.95), 3000u) << scan.log;
  // The JBIG2 picture is the line of words below the page's text.
  Rendered words = RenderCorpus("tika__test-documents__testPDF_JBIG2.pdf");
  ASSERT_FALSE(words.rgb.empty()) << words.log;
  EXPECT_GT(DarkIn(words, 0.29, 0.10, 0.71, 0.18), 300u) << words.log;
  // The JBIG2 mask of a whole page paints its drawing and leaves the rest of
  // the page white.
  Rendered mask = RenderCorpus("pdfminer__contrib__pdf-with-jbig2.pdf");
  ASSERT_FALSE(mask.rgb.empty()) << mask.log;
  EXPECT_GT(DarkIn(mask, 0.3, 0.3, 0.7, 0.7), 100u) << mask.log;
  for (double f : {0.1, 0.5, 0.9}) EXPECT_EQ(mask.At(f, 0.1), kWhite) << f;
  // The JPEG photo in CMYK covers the middle of its page.
  Rendered photo = RenderCorpus("pypdfsamples__023-cmyk-image__cmyk-image.pdf");
  ASSERT_FALSE(photo.rgb.empty()) << photo.log;
  size_t coloured = 0, probes = 0;
  for (double fy = 0.2; fy < 0.8; fy += 0.01)
    for (double fx = 0.2; fx < 0.8; fx += 0.01, ++probes) coloured += !Near(photo.At(fx, fy), kWhite);
  EXPECT_GT(coloured, probes * 3 / 4) << photo.log;
}

// The CCITT scan against the frame checked by eye.
TEST(PdfRoad, CorpusScanMatchesItsFixture) {
  PL_CORPUS_FILE_OR_SKIP(input, "pdf/ocrmypdf__resources__ccitt.pdf");
  ExpectRenderedPage(input, 1, std::string(PL_TEST_DATA_DIR) + "/pdf/ccitt-scan-480x640.png", 8000);
}

// A corpus file's first frame against its fixture, pixel for pixel, with at
// least minDark dark pixels. PL_WRITE_SAMPLE=1 writes the fixture anew.
void ExpectCorpusFrame(const std::string& name, const std::string& fixtureName, size_t minDark) {
  PL_CORPUS_FILE_OR_SKIP(source, "pdf/" + name);
  std::string copy = TempPath(fixtureName + ".pdf");
  {
    std::ifstream in(source, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
  }
  std::string fixture = std::string(PL_TEST_DATA_DIR) + "/pdf/" + fixtureName;
  if (std::getenv("PL_WRITE_SAMPLE")) {
    std::string cmd = "'" + BinaryDir() + "/paperlantern-render' --out '" + copy + ".w' '" + copy +
                      "' >/dev/null && cp '" + copy + ".w/page-001.png' '" + fixture + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  Rendered r = Render(copy);
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> want;
  ASSERT_TRUE(ReadRgb(fixture, &w, &h, &want));
  ASSERT_EQ(w, r.w);
  ASSERT_EQ(h, r.h);
  size_t differing = 0, dark = 0;
  for (size_t i = 0; i < want.size(); i += 3) {
    if (want[i] != r.rgb[i] || want[i + 1] != r.rgb[i + 1] || want[i + 2] != r.rgb[i + 2]) ++differing;
    if (r.rgb[i] < 128 && r.rgb[i + 1] < 128 && r.rgb[i + 2] < 128) ++dark;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GE(dark, minDark);
}

// The corpus's plot (a scatter of markers drawn as forms, axes, ticks and
// the Type 3 labels drawn by their glyph procedures) against the frame
// checked by eye.
TEST(PdfRoad, CorpusPlotMatchesItsFixture) {
  ExpectCorpusFrame("pdfminer__contrib__matplotlib.pdf", "matplotlib-scatter-480x640.png", 0);
}

// The corpus's PDF/A page of embedded CFF fonts, its text drawn as glyph
// images, against the frame checked by eye.
TEST(PdfRoad, CorpusCffTextMatchesItsFixture) {
  ExpectCorpusFrame("pypdfsamples__021-pdfa__crazyones-pdfa.pdf", "crazyones-type1c-480x640.png", 3000);
}

TEST(PdfConvert, StatusesKeptDocumentAndPartialPages) {
  EngineHeapScope heap;
  g_EngineStatus = 1;
  ConvertRequest req = {nullptr, nullptr, nullptr, 0, "", 1, nullptr};
  std::string ok = WriteTemp("convert_ok.pdf", OnePage("0 0 10 10 re f"));
  ASSERT_EQ(ConvertPdfPage(ok.c_str(), 1, &req), 1);
  ASSERT_NE(req.page, nullptr);
  ASSERT_NE(req.document, nullptr);
  EXPECT_EQ(req.document->info.sourceKind, 12);
  EXPECT_EQ(req.document->info.pageCount, 1);
  EXPECT_NE(req.sourcePage, nullptr);
  EXPECT_EQ(g_EngineStatus, 1);
  delete req.page;
  req.page = nullptr;
  EXPECT_EQ(ConvertPdfPage(ok.c_str(), 2, &req), 0);  // no such page
  EXPECT_EQ(g_EngineStatus, 0);
  delete req.document;
  PdfModuleFree();

  // A page cut by the budget is delivered with status 16.
  std::string many;
  for (int i = 0; i < 7000; ++i) many += "0 0 m 1 1 l\n";
  std::string cut = WriteTemp("convert_cut.pdf", OnePage(many + "n"));
  g_EngineStatus = 1;
  req = {nullptr, nullptr, nullptr, 0, "", 1, nullptr};
  const int32_t defaultBudget = g_PdfPageBudget;
  g_PdfPageBudget = 6144;
  ASSERT_EQ(ConvertPdfPage(cut.c_str(), 1, &req), 1);
  g_PdfPageBudget = defaultBudget;
  EXPECT_EQ(g_EngineStatus, 16);
  delete req.page;
  delete req.document;
  PdfModuleFree();

  // A file that cannot be opened fails, and keeps failing without a retry.
  g_EngineStatus = 1;
  req = {nullptr, nullptr, nullptr, 0, "", 1, nullptr};
  std::string missing = TempPath("no-such.pdf");
  EXPECT_EQ(ConvertPdfPage(missing.c_str(), 1, &req), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  WriteTemp("no-such.pdf", OnePage("0 0 10 10 re f"));
  g_EngineStatus = 1;
  EXPECT_EQ(ConvertPdfPage(missing.c_str(), 1, &req), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  EXPECT_EQ(req.page, nullptr);
  PdfModuleFree();
  for (const std::string& f : {missing, ok, cut}) std::remove(f.c_str());
  g_EngineStatus = 1;
}

TEST(PdfConvert, OpenErrorsMapToStatusWords) {
  struct Code {
    int32_t error, status;
  } codes[] = {{0, -4}, {1, -4}, {2, -4}, {3, -4}, {4, -5}, {5, -4}, {6, -5}, {7, -2}, {8, -4}, {-1, -4}};
  for (const Code& c : codes) EXPECT_EQ(PdfOpenErrorStatus(c.error), c.status) << c.error;

  // Files that fail their setup: the status the first page reports, and a
  // later page fails at once, even when the file has become readable.
  std::string encrypted;
  {
    std::ifstream in(std::string(PL_TEST_DATA_DIR) + "/pdf/rc4-r2-40.pdf", std::ios::binary);
    encrypted.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(encrypted.empty());
  std::string customHandler = encrypted;
  size_t at = customHandler.find("/Filter /Standard");
  ASSERT_NE(at, std::string::npos);
  customHandler.replace(at, 17, "/Filter /Custom00");
  PdfFixture damaged;
  damaged.SimpleDocument(1);  // no table and no trailer anywhere
  PdfFixture noPages;
  noPages.Add(1, "<< /Type /Catalog >>");
  noPages.Finish();
  struct File {
    const char* what;
    std::string bytes;
    const char* password;
    int32_t status;
  } files[] = {
      {"damaged", damaged.Bytes(), "", -4},
      {"catalog without pages", noPages.Bytes(), "", -4},  // damaged, not of another type
      {"unknown security handler", customHandler, "", -5},
      {"wrong password", encrypted, "nope", -5},
  };
  EngineHeapScope heap;
  for (const File& f : files) {
    std::string path = WriteTemp("open_error.pdf", f.bytes);
    g_EngineStatus = 1;
    ConvertRequest req = {nullptr, nullptr, nullptr, 0, f.password, 1, nullptr};
    EXPECT_EQ(ConvertPdfPage(path.c_str(), 1, &req), 0) << f.what;
    EXPECT_EQ(g_EngineStatus, f.status) << f.what;
    WriteTemp("open_error.pdf", OnePage("0 0 10 10 re f"));
    EXPECT_EQ(ConvertPdfPage(path.c_str(), 1, &req), 0) << f.what;
    EXPECT_EQ(g_EngineStatus, f.status) << f.what;
    EXPECT_EQ(req.page, nullptr) << f.what;
    EXPECT_EQ(req.document, nullptr) << f.what;
    PdfModuleFree();
    std::remove(path.c_str());
  }
  // The right password opens the same file.
  std::string path = WriteTemp("open_user.pdf", encrypted);
  g_EngineStatus = 1;
  ConvertRequest req = {nullptr, nullptr, nullptr, 0, "user", 1, nullptr};
  EXPECT_EQ(ConvertPdfPage(path.c_str(), 1, &req), 1);
  EXPECT_EQ(g_EngineStatus, 1);
  delete req.page;
  delete req.document;
  PdfModuleFree();
  std::remove(path.c_str());
  g_EngineStatus = 1;
}

TEST(PdfConvert, AConvertedPageLeavesStatusOneThirtyTwoOrSixteen) {
  EngineHeapScope heap;
  std::string path = WriteTemp("status_after.pdf", OnePage("0 0 10 10 re f"));
  struct Case {
    int32_t before, after;
  } cases[] = {{1, 1}, {32, 32}, {16, 16}, {0, 16}, {2, 16}, {-3, 16}, {33, 16}, {64, 16}};
  for (const Case& c : cases) {
    g_EngineStatus = c.before;
    ConvertRequest req = {nullptr, nullptr, nullptr, 0, "", 1, nullptr};
    ASSERT_EQ(ConvertPdfPage(path.c_str(), 1, &req), 1) << c.before;
    EXPECT_NE(req.page, nullptr);
    EXPECT_EQ(g_EngineStatus, c.after) << c.before;
    delete req.page;
    delete req.document;
  }
  PdfModuleFree();
  std::remove(path.c_str());
  g_EngineStatus = 1;
}

}  // namespace


namespace {
// A screen far larger than the handset's: its bitmaps must not starve the
// page's conversion of heap, or the page comes out empty.
TEST(PdfRenderRoad, ALargeScreenStillShowsThePageText) {
  PL_CORPUS_FILE_OR_SKIP(source,
                         "pdf/pypdfsamples__002-trivial-libre-office-writer__002-trivial-libre-office-writer.pdf");
  std::string copy = TempPath("large-screen.pdf");
  {
    std::ifstream in(source, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
  }
  Rendered r = Render(copy, "1000x1300");
  ASSERT_FALSE(r.rgb.empty()) << r.log;
  EXPECT_EQ(r.w, 1000u);
  // Ink inside the page, away from its frame and shadow.
  size_t dark = 0;
  for (double fy = 0.02; fy < 0.98; fy += 0.001)
    for (double fx = 0.02; fx < 0.98; fx += 0.001) dark += (r.At(fx, fy) & 0x808080) == 0;
  EXPECT_GT(dark, 2000u) << r.log;
}
}  // namespace

namespace {
// Text that reaches the text collector (fonts without a usable program,
// simple fonts that may be device text) comes out of "--text" in reading
// order, after its page's heading.
TEST(PdfRenderRoad, TextOfCorpusPagesInReadingOrder) {
  struct Case {
    const char* file;
    std::vector<std::string> words;
  } cases[] = {
      {"formatcorpus__pdf-handbuilt-test-corpus__T03_001_no-cross-reference-table", {"Hello", "PDF-world!"}},
      {"formatcorpus__pdfCabinetOfHorrors__corruptionOneByteMissing",
       {"This", "is", "a", "test", "document.", "Creative", "Commons", "CC0:", "Johan", "van", "der", "Knijff",
        "neighboring", "rights", "work."}},
      {"pdf20ex__pdf20-utf8-test", {"PDF", "2.0", "UTF-8", "Heading", "Level", "2", "Some", "paragraph", "text."}},
  };
  for (const Case& c : cases) {
    PL_CORPUS_FILE_OR_SKIP(source, std::string("pdf/") + c.file + ".pdf");
    std::string copy = TempPath(std::string("text-") + c.file + ".pdf");
    {
      std::ifstream in(source, std::ios::binary);
      std::ofstream(copy, std::ios::binary) << in.rdbuf();
    }
    std::string out = copy + ".out";
    std::string log = ShellOutput("timeout 120 '" + BinaryDir() + "/paperlantern-render' --text --out '" + out +
                                  "' '" + copy + "' 2>&1");
    if (std::system(("rm -rf '" + out + "' '" + copy + "'").c_str()) != 0) log += "(left behind: " + out + ")";
    EXPECT_NE(log.find("status: 1"), std::string::npos) << c.file << "\n" << log;
    size_t at = log.find("=== page 1 ===");
    ASSERT_NE(at, std::string::npos) << c.file << "\n" << log;
    for (const std::string& w : c.words) {
      // Whole words: a space, a line break or the heading before each.
      size_t next = log.find(w, at);
      while (next != std::string::npos && log[next - 1] != ' ' && log[next - 1] != '\n') next = log.find(w, next + 1);
      ASSERT_NE(next, std::string::npos) << c.file << ": \"" << w << "\" missing or out of order\n" << log;
      at = next + w.size();
    }
  }
}
}  // namespace
