/*
 * Tests the layer that recognises a picture's format and hands it to the right decoder, from
 * memory, from a file or from a stream inside a compound file. Type codes and scale rules are
 * checked alone first, then whole decodes, then a corpus of real pictures. The status word is a
 * shared global: a decode that succeeds must leave it as it was, so tests put an arbitrary number
 * there and look for it afterwards. A failed decode from memory or a stream sets 16, while the
 * file route keeps codes such as -4 and -1.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codec_test_support.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/gif_decoder.h"
#include "graphics/codecs/image_front_end.h"
#include "runtime/io/compound_file.h"
#include "runtime/state/engine_state.h"
#include "support/cfb_builder.h"
#include "support/engine_heap_scope.h"
#include "support/png_rgb.h"
#include "graphics/bitmap/dib_png.h"

namespace {

using namespace codec_test;
using Dib = std::unique_ptr<DibImage, DibDeleter>;

// Makes a zlib stream. compressBound gives the worst-case size for the buffer, compress stores the
// real length in n, and the buffer is cut to that.
Bytes Pack(const Bytes& plain) {
  uLongf n = compressBound(plain.size());
  Bytes out(n);
  compress(out.data(), &n, plain.data(), plain.size());
  out.resize(n);
  return out;
}

// Adds zeros up to n bytes and never shortens, so a few signature bytes pass as a file long enough
// to be examined.
Bytes Padded(Bytes b, size_t n = 120) {
  b.resize(std::max(n, b.size()), 0);
  return b;
}

int32_t Sniff(const Bytes& b) { return ImageTypeSniff(b.data(), int32_t(b.size()), int32_t(b.size())); }

TEST(ImageTypeSniff, RulesInOrder) {
  Bytes bmpAndDib = Padded({'B', 'M', 0, 0, 40});
  Bytes dib = Padded({40, 0, 0, 0});
  Bytes core = Padded({12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 8, 0});
  // Differs from the header above only in its bit count, 16 instead of 8, and must not be
  // recognised.
  Bytes coreOddBits = Padded({12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 16, 0});
  Bytes placeable = Padded({0xD7, 0xCD, 0xC6, 0x9A});
  Bytes plainWmf = Padded({1, 0, 9, 0, 0, 3});
  Bytes emf = Padded({1, 0, 0, 0});
  // The opening record number is not distinctive enough; the mark at byte 40 makes this an EMF.
  std::memcpy(emf.data() + 40, " EMF", 4);
  Bytes tiffMM = Padded({'M', 'M', 0, 42});
  Bytes tiffII = Padded({'I', 'I', 42, 0});
  // Packed pictures mostly get codes of their own: a BMP changes from 4 to 14, a plain WMF from 10
  // to 15, an EMF from 11 to 16 and a DIB from 12 to 17. A packed placeable WMF stays 10. The WBMP
  // is complete in 8 bytes: 10 pixels need 2 bytes a row, and 2 rows make the 4 bytes after its
  // header.
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t type;
  } cases[] = {
      {"jpeg", Padded({0xFF, 0xD8, 0xFF}), 1},
      {"gif", Padded({'G', 'I', 'F', '8', '9', 'a'}), 2},
      {"BM before the DIB test", bmpAndDib, 4},
      {"info header", dib, 12},
      {"core header", core, 12},
      {"core header of 16 bits", coreOddBits, 0},
      {"png", Padded({0x89, 'P', 'N', 'G'}), 3},
      {"placeable wmf", placeable, 10},
      {"plain wmf", plainWmf, 10},
      {"emf", emf, 11},
      {"tiff MM", tiffMM, 9},
      {"tiff II", tiffII, 9},
      {"wbmp", {0, 0, 10, 2, 0xFF, 0xC0, 0xFF, 0xC0}, 7},
      {"packed placeable wmf", Pack(placeable), 10},
      {"packed plain wmf", Pack(plainWmf), 15},
      {"packed emf", Pack(emf), 16},
      {"packed bmp", Pack(bmpAndDib), 14},
      {"packed dib", Pack(dib), 17},
      {"packed core dib", Pack(core), 17},
      {"packed but short", Pack(Bytes(50, 40)), 0},
      {"three bytes", {0xFF, 0xD8, 0xFF}, 0},
      {"nothing known", Padded({1, 2, 3, 4, 5}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Sniff(c.bytes), c.type) << c.what;
  EXPECT_EQ(ImageTypeSniff(nullptr, 0, 100), 0);
  // The canonical type folds a packed code back into the plain one: 14 becomes 4, and 16 becomes
  // 11 below. The indices count rows of the table above, so a case inserted before them shifts
  // both.
  EXPECT_EQ(ImageTypeCanonical(cases[16].bytes.data(), int32_t(cases[16].bytes.size()), int32_t(cases[16].bytes.size())), 4);
  EXPECT_EQ(ImageTypeCanonical(cases[15].bytes.data(), int32_t(cases[15].bytes.size()), int32_t(cases[15].bytes.size())), 11);
}

TEST(ImageTypeFromExtension, FirstDotOnLowerCase) {
  struct Case {
    const char* path;
    int32_t type;
  } cases[] = {{"photo.JPEG", 1}, {"a.jpg", 1},   {"scan.tif", 9},  {"scan.TIFF", 9}, {"phone.wbmp", 7},
               {"x.bmp", 4},      {"x.gif", 2},   {"x.png", 3},     {"x.wmf", 10},    {"x.emf", 11},
               {"noextension", 0}, {"x.txt", 0}, {"dir.d/x.png", 3}};
  // Capitals must not matter, and a dot in a directory name must not hide the extension of the
  // file.
  for (const Case& c : cases) EXPECT_EQ(ImageTypeFromExtension(c.path), c.type) << c.path;
}

TEST(ImageDecodeScaleLimit, SidesByHeapAndDocumentClass) {
  {
    EngineHeapScope heap(24 << 20);
    // The result is a factor for the longer side: 0.7 brings 2000 down to 1400.
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(2000, 1000, 8, 0), 0.7);
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(2000, 4000, 16, 0), 1280.0 / 4000);
    // With these class arguments even 5000 x 5000 is not reduced, and a side of zero, next, also
    // gives 1 instead of a division by zero.
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(5000, 5000, 13, 13), 1.0);
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(0, 5000, 8, 0), 1.0);
  }
  {
    // The braces close the first heap before this smaller one opens, so each group of limits is
    // measured against one heap size.
    EngineHeapScope heap(6 << 20);
    // Both sides are under the limit of 320, and the factor stays at 1: small pictures are not
    // enlarged.
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(300, 200, 4100, 0), 1.0);
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(640, 200, 4100, 0), 0.5);  // limit 320
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(1280, 100, 16, 0), 0.5);   // limit 640
    EXPECT_DOUBLE_EQ(ImageDecodeScaleLimit(480, 100, 99, 0), 320.0 / 480);  // other classes: 320 from 5 MB
  }
}

TEST(ImageFitScale, KeepsTheAspect) {
  ImageSize out{};
  // The tighter side decides: 200/400 is 0.5 and 200/300 about 0.67, so 0.5 applies to both and
  // gives 200 x 150.
  ImageFitScale(&out, 400, 300, 200, 200);
  EXPECT_EQ(out.width, 200);
  EXPECT_EQ(out.height, 150);
  ImageFitScale(&out, 300, 400, 200, 200);
  EXPECT_EQ(out.width, 150);
  EXPECT_EQ(out.height, 200);
}

Bytes SmallBmp() {
  // Pixels are stored blue first. The row's 6 bytes are filled up to 8, because BMP rows take a
  // multiple of four bytes.
  const Bytes pixels = {0, 0, 255, 0, 255, 0, 0, 0};  // red, green
  return MakeBmp(2, 1, 24, 0, {}, pixels);
}

TEST(ImageDecodeMemory, StatusWordDiscipline) {
  const Bytes bmp = SmallBmp();
  // An arbitrary value no decode here would set, so finding it again shows that success leaves the
  // word alone.
  g_EngineStatus = 77;
  Dib dib(ImageDecodeMemory(bmp.data(), int32_t(bmp.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
  ASSERT_TRUE(dib);
  EXPECT_EQ(g_EngineStatus, 77);
  // The 24-bit picture comes out at 16 bits a pixel with red in the lowest five, so full red is
  // 0x001F.
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0x001Fu);
  const Bytes junk = Padded({1, 2, 3, 4});
  EXPECT_FALSE(ImageDecodeMemory(junk.data(), int32_t(junk.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
  EXPECT_EQ(g_EngineStatus, 16);
  ImageInfo info{};
  g_EngineStatus = 77;
  ASSERT_EQ(ImageGetInfoMemory(bmp.data(), int32_t(bmp.size()), &info), 1);
  EXPECT_EQ(info.type, 4);
  EXPECT_EQ(info.width, 2);
  EXPECT_EQ(g_EngineStatus, 77);
  const Bytes tiff = Padded({'I', 'I', 42, 0});
  EXPECT_EQ(ImageGetInfoMemory(tiff.data(), int32_t(tiff.size()), &info), 0);
  // A TIFF is recognised but not decoded: the type is filled in although the call returns 0, so a
  // caller can still tell what the file was.
  EXPECT_EQ(info.type, 9);
  EXPECT_FALSE(ImageDecodeMemory(tiff.data(), int32_t(tiff.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
}

TEST(ImageDecodeMemory, EffectsAreAppliedAfterTheKey) {
  const Bytes bmp = SmallBmp();
  PictureEffects effects{};
  effects.negative = 1;
  Dib dib(ImageDecodeMemory(bmp.data(), int32_t(bmp.size()), 0, 0, 0, nullptr, &effects, nullptr, 100, 0));
  ASSERT_TRUE(dib);
  // Negative flips all 16 bits of the pixel, turning 0x001F into 0xFFE0.
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), uint32_t(0xFFFF ^ 0x001F));
  // The keyed pixel (red, marked 0xF7BE) stays as it is.
  ColourKey key = 0x0000FF;
  Dib keyed(ImageDecodeMemory(bmp.data(), int32_t(bmp.size()), 0, 0, 0, &key, &effects, nullptr, 100, 0));
  ASSERT_TRUE(keyed);
  // The key is changed in place: it goes in as a colour, red in the low byte, and comes back as a
  // flag with the 16-bit value that now marks keyed pixels. A caller must use the new value from
  // then on.
  EXPECT_EQ(key, ColourKey(0x1000F7BE));
  EXPECT_EQ(PixelAt(keyed.get(), 0, 0), 0xF7BEu);
  EXPECT_EQ(PixelAt(keyed.get(), 1, 0), uint32_t(0xFFFF ^ 0x07E0));
}

TEST(ImageDecodeFile, ContentBeatsTheExtensionAndStatusesStay) {
  Bytes file;
  PL_CORPUS_OR_SKIP(file, "pillow__images__hopper.jpg");
  const std::string path = TempPath("really-a-jpeg.gif");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  // The bytes are a JPEG under a .gif name, so this succeeds only if the content decides.
  Dib dib(ImageDecodeFile(path.c_str(), 0, 0, 0, nullptr, nullptr, 100));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 128);
  // The global file pointer must not outlast the call.
  EXPECT_EQ(g_CurrentImageFile, nullptr);
  ImageInfo info{};
  ASSERT_EQ(ImageGetInfoFile(path.c_str(), &info), 1);
  EXPECT_EQ(info.type, 1);
  std::remove(path.c_str());
  g_EngineStatus = 0;
  EXPECT_FALSE(ImageDecodeFile("/nonexistent/x.png", 0, 0, 0, nullptr, nullptr, 100));
  EXPECT_EQ(g_EngineStatus, -4);
  // Out of memory in a file decode stays -1.
  const Bytes huge = MakeBmp(6000, 6000, 24, 0, {}, Bytes(64, 0));
  const std::string big = TempPath("huge.bmp");
  f = std::fopen(big.c_str(), "wb");
  std::fwrite(huge.data(), 1, huge.size(), f);
  std::fclose(f);
  // The header claims 6000 x 6000 pixels but only 64 bytes follow: the file is tiny, and the
  // bitmap it asks for is over 70 MB even at 16 bits a pixel.
  EXPECT_FALSE(ImageDecodeFile(big.c_str(), 0, 0, 0, nullptr, nullptr, 100));
  EXPECT_EQ(g_EngineStatus, -1);
  std::remove(big.c_str());
}

TEST(ImageDecodeStream, CompoundStreamsAndOfficeCodes) {
  Bytes bmp = SmallBmp();
  bmp.resize(200, 0);  // the stream sniffer needs 109 bytes
  Bytes jpeg;
  PL_CORPUS_OR_SKIP(jpeg, "pillow__images__hopper.jpg");
  CfbBuilder b;
  b.AddStream("Pictures", [&] {
    // The 16 filler bytes keep both pictures away from offset 0, so a call that ignored its start
    // argument would meet 0xEE.
    Bytes all = Bytes(16, 0xEE);
    all.insert(all.end(), jpeg.begin(), jpeg.end());
    all.insert(all.end(), bmp.begin(), bmp.end());
    return all;
  }());
  const std::vector<uint8_t> image = b.Build();
  CompoundFile cf;
  cf.Init();
  cf.OpenMemory(image.data(), int32_t(image.size()));
  CompoundStream* s = cf.OpenStream("Pictures");
  ASSERT_NE(s, nullptr);
  const int32_t jpegStart = 16, bmpStart = 16 + int32_t(jpeg.size());
  EXPECT_EQ(ImageTypeSniffStream(s, jpegStart, int32_t(jpeg.size())), 1);
  g_EngineStatus = 55;
  Dib fromStream(ImageDecodeStream(s, jpegStart, int32_t(jpeg.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100));
  ASSERT_TRUE(fromStream);
  EXPECT_EQ(fromStream->biWidth, 128);
  EXPECT_EQ(g_EngineStatus, 55);
  // The type is given as kOfficeDib although the bytes begin with a full BMP file header; the
  // decode must cope with that.
  Dib dibCode(ImageDecodeStream(s, bmpStart, int32_t(bmp.size()), kOfficeDib, 0, 0, nullptr, nullptr, nullptr, 100));
  ASSERT_TRUE(dibCode);
  EXPECT_EQ(PixelAt(dibCode.get(), 1, 0), 0x07E0u);
  ImageInfo info{};
  // An arbitrary position, checked after the call, which must read at jpegStart and then return
  // here.
  s->Seek(3);
  ASSERT_EQ(ImageGetInfoStream(s, kOfficeJpegInfo, jpegStart, int32_t(jpeg.size()), &info), 1);
  EXPECT_EQ(info.height, 128);
  EXPECT_EQ(s->Tell(), 3);
  // This code is accepted for information only; with the same bytes a decode refuses it and sets
  // 16.
  EXPECT_FALSE(ImageDecodeStream(s, jpegStart, int32_t(jpeg.size()), kOfficeJpegInfo, 0, 0, nullptr, nullptr, nullptr, 100));
  EXPECT_EQ(g_EngineStatus, 16);
  // Type 0: sniffed at the stream's position, which is kept; the status
  // word is put back even on failure.
  s->Seek(uint32_t(bmpStart));
  info = {};
  g_EngineStatus = 55;
  ASSERT_EQ(ImageGetInfoStream(s, 0, bmpStart, int32_t(bmp.size()), &info), 1);
  EXPECT_EQ(info.type, 4);
  EXPECT_EQ(info.width, 2);
  EXPECT_EQ(s->Tell(), bmpStart);
  s->Seek(0);
  // The 16 bytes at the start are only filler, so nothing is recognised. A failed query still
  // leaves the status at 55, unlike a failed decode.
  EXPECT_EQ(ImageGetInfoStream(s, 0, 0, 16, &info), 0);
  EXPECT_EQ(g_EngineStatus, 55);
  cf.Destroy();
}

TEST(ImageDecodeMemory, MetafilesRenderAndDrawIntoATarget) {
  Bytes wmf;
  PL_CORPUS_OR_SKIP(wmf, "libwmf__examples__2doorvan.wmf");
  Dib dib(ImageDecodeMemory(wmf.data(), int32_t(wmf.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
  ASSERT_TRUE(dib) << "metafiles are read through the player";
  EXPECT_EQ(dib->biBitCount, 16);
  DumpPicture(dib.get(), "2doorvan-front-end");
  // Packed: the inflating fallback.
  const Bytes z = Pack(wmf);
  Dib fromPacked(ImageDecodeMemory(z.data(), int32_t(z.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
  ASSERT_TRUE(fromPacked);
  // The packed copy must give a picture of the same width as the plain one.
  EXPECT_EQ(fromPacked->biWidth, dib->biWidth);

  // A target whose rectangle starts left of and above the page: the part
  // inside is drawn, the page outside the rectangle stays.
  BitmapHolder page;
  BitmapHolderInit(&page);
  ASSERT_EQ(BitmapCreate(&page, 100, 80), 1);
  DibFill(page.dib, 0x123456, 255);
  // The page holds 16-bit pixels, so the fill colour is converted the same way before comparing.
  const uint16_t before = PixelFromPacked(0x123456);
  Canvas canvas;
  canvas.SelectDib(&page);
  // The rectangle is given by its edges: it spans 110 x 60 from (-50, -20), and only the 60 x 40
  // part at the page's corner can show.
  ImageDrawTarget target{&canvas, {-50, -20, 60, 40}};
  g_EngineStatus = 9;
  // Drawing into a target returns no bitmap even when it works, so the unchanged status and the
  // altered pixels are what show success.
  EXPECT_FALSE(ImageDecodeMemory(wmf.data(), int32_t(wmf.size()), 0, 0, 0, nullptr, nullptr, &target, 100, 0));
  EXPECT_EQ(g_EngineStatus, 9);
  int changed = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 60; x++) changed += PixelAt(page.dib, x, y) != before;
  EXPECT_GT(changed, 0);
  for (int y = 0; y < 80; y++)
    for (int x = 0; x < 100; x++)
      if (x >= 60 || y >= 40) {
        ASSERT_EQ(PixelAt(page.dib, x, y), before) << x << "," << y;
      }
  DumpPicture(page.dib, "metafile-target");
  // The canvas still has the page selected, so it is disposed of before the page's bitmap is
  // freed.
  canvas.Dispose(0);
  BitmapFree(&page);
}

// The corpus pictures against the figures an independent decoder gave
// (tests/data/pictures/fidelity.tsv, written by measure_fidelity.py beside
// it): the mean of each of 8 x 8 cells per channel after 5-6-5 quantisation.
// Every picture stays within 12/255 of it on average per channel, and at
// least 85 % of them within 6/255.
TEST(ImageCorpus, PicturesAgreeWithAnIndependentDecode) {
  EngineHeapScope heap(64 << 20);
  std::ifstream table(std::string(PL_TEST_DATA_DIR) + "/pictures/fidelity.tsv");
  ASSERT_TRUE(table) << "fidelity.tsv missing";
  std::string line;
  int pictures = 0, close = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, grid;
    int w = 0, h = 0;
    double measured[3];
    fields >> name >> w >> h >> measured[0] >> measured[1] >> measured[2];
    std::vector<int> want;
    for (int v; fields >> v;) want.push_back(v);
    // One figure for each of 64 cells and 3 channels, 192 in all; a short line would otherwise be
    // read past its end below.
    ASSERT_EQ(want.size(), 8u * 8u * 3u) << name;
    Bytes file;
    PL_CORPUS_OR_SKIP(file, name.c_str());
    Dib dib(ImageDecodeMemory(file.data(), int32_t(file.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
    ASSERT_TRUE(dib) << name;
    // The pixels are compared after a trip through a PNG file, so an error in writing it would
    // show here too.
    const std::string png = TempPath("fidelity.png");
    ASSERT_EQ(DibWritePng(dib.get(), png.c_str()), 1);
    uint32_t gw = 0, gh = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadRgb(png, &gw, &gh, &rgb)) << name;
    std::remove(png.c_str());
    ASSERT_EQ(int(gw), w) << name;
    ASSERT_EQ(int(gh), h) << name;
    std::vector<double> sums(8 * 8 * 3, 0.0), counts(8 * 8, 0.0);
    // Dropping the low bits repeats the 5-6-5 loss on each channel: 255 becomes 248 in red and
    // blue and 252 in green.
    const int shift[3] = {3, 2, 3};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Integer scaling spreads the pixels over the grid without running past it: in a picture
        // 100 wide, x = 99 gives 792 / 100 = 7, the last column.
        const int cell = (y * 8 / h) * 8 + x * 8 / w;
        for (int c = 0; c < 3; ++c) sums[size_t(cell * 3 + c)] += (rgb[(size_t(y) * gw + size_t(x)) * 3 + size_t(c)] >> shift[c]) << shift[c];
        counts[size_t(cell)] += 1;
      }
    double mad[3] = {0, 0, 0};
    for (int cell = 0; cell < 64; ++cell)
      for (int c = 0; c < 3; ++c) {
        // A picture under 8 pixels on a side leaves some cells without pixels; these count as 0
        // instead of dividing by zero.
        const double mean = counts[size_t(cell)] > 0 ? sums[size_t(cell * 3 + c)] / counts[size_t(cell)] : 0;
        mad[c] += std::fabs(mean - want[size_t(cell * 3 + c)]) / 64;
      }
    ++pictures;
    // The worst channel decides, so a colour cast in one cannot hide behind two good ones.
    const double worst = std::max({mad[0], mad[1], mad[2]});
    EXPECT_LE(worst, 12.0) << name << ": " << mad[0] << " " << mad[1] << " " << mad[2];
    close += worst <= 6.0;
  }
  // Guards against a table that has lost its lines, for which the loop would check nothing.
  EXPECT_GE(pictures, 15);
  // Whole-number form of the 85 % rule: of 15 pictures, 13 close ones pass with 1300 against 1275,
  // and 12 fail with 1200.
  EXPECT_GE(close * 100, pictures * 85) << close << " of " << pictures << " within 6/255";
}

TEST(ImageCorpus, EveryPictureDecodesOrGetsItsStatus) {
  EngineHeapScope heap(64 << 20);
  struct Case {
    const char* name;
    bool decodes;
  } cases[] = {
      {"pillow__images__hopper.jpg", true},
      {"pillow__images__app13-multiple.jpg", true},
      {"pillow__images__icc_profile_big.jpg", true},
      {"pillow__images__pil_sample_cmyk.jpg", true},
      {"pillow__images__hopper_orientation_6.jpg", true},
      {"pngsuite__png__basi3p08.png", true},
      {"pngsuite__png__basn0g01.png", true},
      {"pngsuite__png__basn2c08.png", true},
      {"pngsuite__png__tbrn2c08.png", true},
      {"pngsuite__png__xs1n0g01.png", false},
      {"pillow__g__pal8rle.bmp", true},
      {"pillow__b__badrle.bmp", true},
      {"pillow__g__pal8os2.bmp", true},
      {"pillow__g__rgb16-565.bmp", true},
      {"pillow__q__rgba32.bmp", true},
      {"commonsimaging__1__animated.gif", true},
      {"pillow__images__transparent.gif", true},
      {"pillow__images__hopper.gif", true},
      {"qtimgfmt__wbmp__qt-logo-small.wbmp", true},
      {"libwmf__examples__2doorvan.wmf", true},
      {"libwmf__examples__text.wmf", true},
      {"poi__slideshow__santa.wmf", true},
      {"poi__slideshow__wrench.emf", true},
      {"libemf2svg__emf__test-001.emf", true},
      {"tika__test-documents__testEMF.emf", true},
  };
  for (const Case& c : cases) {
    Bytes file;
    PL_CORPUS_OR_SKIP(file, c.name);
    g_EngineStatus = 3;
    Dib dib(ImageDecodeMemory(file.data(), int32_t(file.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 0));
    EXPECT_EQ(bool(dib), c.decodes) << c.name;
    // The 3 set before each decode must survive success, and a refused picture must replace it
    // with 16.
    EXPECT_EQ(g_EngineStatus, c.decodes ? 3 : 16) << c.name;
    if (dib) DumpPicture(dib.get(), std::string("front-end-") + c.name);
    ImageInfo info{};
    // Information is asked for only where the decode works; nothing is required of the query for
    // the refused picture.
    if (c.decodes) {
      EXPECT_EQ(ImageGetInfoMemory(file.data(), int32_t(file.size()), &info), 1) << c.name;
      EXPECT_EQ(info.width > 0 && info.height > 0, true) << c.name;
    }
  }
  Bytes animated;
  PL_CORPUS_OR_SKIP(animated, "commonsimaging__1__animated.gif");
  // With 1 as the last argument the pointer returned is really an animation, hence the cast. It
  // must go to GifAnimationFree and not into a Dib, and the marker confirms what it is.
  auto* a = reinterpret_cast<GifAnimation*>(
      ImageDecodeMemory(animated.data(), int32_t(animated.size()), 0, 0, 0, nullptr, nullptr, nullptr, 100, 1));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->marker, 0x12345);
  EXPECT_EQ(a->frameCount, 49);
  GifAnimationFree(a);
}

}  // namespace
