/*
 * Checks the JPEG decoder against a second decode made with bare libjpeg, and the JPEG writer by
 * reading its output back. Pictures come from corpus files or from Compress, which builds them in
 * memory. Decode runs the code under test, and ExpectMatchesOracle compares its result with
 * OracleDecode's samples, pixel for pixel and with no tolerance. Reduced pictures are held to the
 * rounded mean of each rx by ry block. Several tests preset the global g_EngineStatus, because its
 * value after the call is part of the result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "codec_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/jpeg_decoder.h"
#include "graphics/codecs/jpeg_writer.h"
#include "runtime/io/file_window.h"
#include "runtime/state/engine_state.h"
#include "support/byte_mutations.h"

namespace {

using namespace codec_test;
using Dib = std::unique_ptr<DibImage, DibDeleter>;

// ---- the oracle: a bare libjpeg decode with the decoder's settings ----

struct Oracle {
  int width = 0, height = 0, components = 0;
  bool adobe = false;
  // Rows follow each other without padding: channel c of pixel (x, y) is at (y * width + x) *
  // components + c.
  Bytes samples;  // output colour space rows
};

// pub has to stay the first member: libjpeg hands back only a pointer to it, and error_exit casts
// that pointer to OracleError to reach jump.
struct OracleError {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// Returns false when libjpeg raises a fatal error. The settings must stay equal to the decoder's,
// since a different DCT or upsampling method changes samples slightly and the comparison allows no
// difference.
bool OracleDecode(const Bytes& data, Oracle* o) {
  jpeg_decompress_struct cinfo;
  OracleError err;
  cinfo.err = jpeg_std_error(&err.pub);
  // The stock error_exit ends the process. Jumping out instead turns a bad picture into an
  // ordinary test failure.
  err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<OracleError*>(c->err)->jump, 1); };
  err.pub.output_message = [](j_common_ptr) {};
  // setjmp returns 0 when first called and 1 when error_exit jumps back, so this branch is the
  // cleanup path for errors raised further down.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), data.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  // libjpeg converts YCCK to CMYK but not to RGB, so both ink formats are read as CMYK and left
  // for OracleBgr to turn into colours. Other colour files come out as blue, green, red.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  o->width = int(cinfo.output_width);
  o->height = int(cinfo.output_height);
  o->components = cinfo.output_components;
  o->adobe = cinfo.saw_Adobe_marker;
  o->samples.resize(size_t(o->width) * o->height * o->components);
  // jpeg_read_scanlines advances output_scanline, so the row pointer is worked out afresh on each
  // pass.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = o->samples.data() + size_t(cinfo.output_scanline) * o->width * o->components;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Blue, green, red of one oracle pixel (CMYK turned to RGB by the usual
// rule; Adobe files store the inks inverted).
void OracleBgr(const Oracle& o, int x, int y, uint32_t bgr[3]) {
  const uint8_t* p = o.samples.data() + (size_t(y) * o.width + x) * o.components;
  if (o.components == 1) {
    bgr[0] = bgr[1] = bgr[2] = p[0];
  } else if (o.components == 3) {
    bgr[0] = p[0];
    bgr[1] = p[1];
    bgr[2] = p[2];
  } else {
    uint32_t c = p[0], m = p[1], ye = p[2], k = p[3];
    // After this line each value is the light an ink lets through, 255 for no ink, whichever way
    // the file stored it. Plain red ink (0, 255, 255, 0) becomes (255, 0, 0, 255), so red is (255
    // * 255 + 127) / 255 = 255 and green and blue are 0.
    if (!o.adobe) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
    bgr[2] = (c * k + 127) / 255;
    bgr[1] = (m * k + 127) / 255;
    bgr[0] = (ye * k + 127) / 255;
  }
}

// The oracle's picture reduced by rx x ry blocks, as 5-6-5 pixels.
uint16_t OracleReduced(const Oracle& o, int ox, int oy, int rx, int ry) {
  const uint32_t n = uint32_t(rx * ry);
  // Starting at half the divisor makes the final division round to nearest. For a 2x2 block n is
  // 4: samples 10, 11, 11, 11 add up to 43, and (2 + 43) / 4 gives 11 where plain division would
  // give 10. With a 1x1 block the start is 0 and the sample passes unchanged.
  uint32_t sum[3] = {n / 2, n / 2, n / 2};
  for (int y = 0; y < ry; y++)
    for (int x = 0; x < rx; x++) {
      uint32_t bgr[3];
      OracleBgr(o, ox * rx + x, oy * ry + y, bgr);
      for (int i = 0; i < 3; i++) sum[i] += bgr[i];
    }
  return PixelFromBytes(sum[2] / n, sum[1] / n, sum[0] / n);
}

// rx and ry are the block size the decoder is expected to have chosen. The ASSERT lines leave only
// this helper, so a calling test carries on after a failure here.
void ExpectMatchesOracle(const Bytes& data, const DibImage* dib, int rx, int ry, const char* what) {
  Oracle o;
  ASSERT_TRUE(OracleDecode(data, &o)) << what;
  // Integer division drops the columns and rows that do not fill a whole block.
  ASSERT_EQ(dib->biWidth, o.width / rx) << what;
  ASSERT_EQ(dib->biHeight, o.height / ry) << what;
  int wrong = 0;
  for (int y = 0; y < dib->biHeight; y++)
    for (int x = 0; x < dib->biWidth; x++) {
      uint32_t want;
      // An 8-bit picture is compared by index with the raw grey samples. This branch ignores rx
      // and ry, so it fits only unreduced single-component files.
      if (dib->biBitCount == 8) {
        want = o.samples[size_t(y) * o.width + x];
      } else {
        want = OracleReduced(o, x, y, rx, ry);
      }
      // Only the first three mismatches are printed, but wrong counts them all for the check at
      // the end.
      if (PixelAt(dib, x, y) != want && wrong++ < 3)
        ADD_FAILURE() << what << " pixel " << x << "," << y << ": " << PixelAt(dib, x, y) << " != " << want;
    }
  EXPECT_EQ(wrong, 0) << what;
}

// ---- pictures made with the encoder ----

// Compresses a picture: configure adjusts the settings after the defaults,
// fill writes row y.
template <typename Configure, typename Fill>
Bytes Compress(int width, int height, int components, J_COLOR_SPACE space, Configure configure, Fill fill) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 libjpeg allocates the output itself and enlarges it as needed.
  // out and size are final only after jpeg_finish_compress, and the buffer is the caller's to
  // free.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // The defaults depend on in_color_space, so that is set first. They also overwrite earlier
  // settings, which is why configure runs after them.
  jpeg_set_defaults(&cinfo);
  configure(cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(size_t(width) * components);
  for (int y = 0; y < height; y++) {
    fill(y, row.data());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes b(out, out + size);
  free(out);
  return b;
}

// The pattern changes with column, row and channel, so shifted rows or swapped channels show up in
// a comparison. For x 10, y 4, c 1 the sample is 70 + 12 + 80 = 162; sums above 255 wrap.
Bytes Encode(int width, int height, int components, bool arithmetic, bool progressive = false) {
  return Compress(
      width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
      [&](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, 90, TRUE);
        cinfo.arith_code = arithmetic ? TRUE : FALSE;
        if (progressive) jpeg_simple_progression(&cinfo);
      },
      [&](int y, uint8_t* row) {
        for (int x = 0; x < width; x++)
          for (int c = 0; c < components; c++) row[size_t(x) * components + c] = uint8_t((x * 7 + y * 3 + c * 80) & 0xFF);
      });
}

// Target size 0 by 0 asks for the full picture. The returned Dib owns the bitmap and is empty when
// decoding fails.
Dib Decode(const Bytes& b, int32_t tw = 0, int32_t th = 0, ColourKey* key = nullptr) {
  return Dib(JpegDecodeMemory(b.data(), int32_t(b.size()), tw, th, key, 100));
}

TEST(JpegCorpus, PicturesMatchABareLibraryDecode) {
  struct Case {
    const char* name;
    int32_t targetWidth, targetHeight, rx, ry;
  } cases[] = {
      {"pillow__images__hopper.jpg", 0, 0, 1, 1},
      {"pillow__images__hopper.jpg", 32, 32, 4, 4},
      {"pillow__images__app13-multiple.jpg", 0, 0, 1, 1},
      {"pillow__images__icc_profile_big.jpg", 140, 80, 3, 3},
      {"pillow__images__pil_sample_cmyk.jpg", 0, 0, 1, 1},
      {"pillow__images__pil_sample_cmyk.jpg", 50, 50, 2, 2},
      {"pillow__images__hopper_orientation_6.jpg", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    Bytes file;
    PL_CORPUS_OR_SKIP(file, c.name);
    ImageInfo info{};
    ASSERT_EQ(JpegInfoMemory(file.data(), int32_t(file.size()), &info), 1) << c.name;
    // The info call reports 24 bits for these files, the CMYK one included, although the decoded
    // bitmap has 16.
    EXPECT_EQ(info.bits, 24);
    EXPECT_EQ(info.key, -1);
    Dib dib = Decode(file, c.targetWidth, c.targetHeight);
    ASSERT_TRUE(dib) << c.name;
    EXPECT_EQ(dib->biBitCount, 16) << c.name;  // colour is always 16-bit
    ExpectMatchesOracle(file, dib.get(), c.rx, c.ry, c.name);
    if (c.rx == 1) DumpPicture(dib.get(), c.name);
  }
}

TEST(JpegDecode, CmykComesOutInItsColoursNotItsInks) {
  Bytes file;
  PL_CORPUS_OR_SKIP(file, "pillow__images__pil_sample_cmyk.jpg");
  Dib dib = Decode(file);
  ASSERT_TRUE(dib);
  // The sample's corner mark is red ink (cyan and black 0) and its ground
  // full black ink; the Adobe marker says the inks are stored inverted, so
  // reading them raw would turn the corner cyan and the ground white.
  const uint32_t corner = PixelAt(dib.get(), 0, 0);
  // Cyan would have red near 0 and green and blue high, so these two bounds tell the colours apart
  // while leaving room for JPEG loss.
  EXPECT_GT(PixelRed8(corner), 200u);
  EXPECT_LT(PixelGreen8(corner) + PixelBlue8(corner), 80u);
  const uint32_t ground = PixelAt(dib.get(), 99, 99);
  EXPECT_LT(PixelRed8(ground) + PixelGreen8(ground) + PixelBlue8(ground), 40u);
}

TEST(JpegDecode, GreyscaleStaysEightBitUnlessReduced) {
  const Bytes grey = Encode(40, 30, 1, false);
  Dib dib = Decode(grey);
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biBitCount, 8);
  EXPECT_EQ(DibPaletteCount(dib.get()), 256);
  // Palette entries take four bytes, so this is the first byte of entry 200. An entry holding its
  // own index as grey is what lets the oracle's samples be compared with pixel indices.
  EXPECT_EQ(DibPalette(dib.get())[4 * 200], 200);
  ExpectMatchesOracle(grey, dib.get(), 1, 1, "grey");
  // Halving 40x30 to 20x15 averages 2x2 blocks, and the averaged picture comes out as 16-bit
  // pixels.
  Dib reduced = Decode(grey, 20, 15);
  ASSERT_TRUE(reduced);
  EXPECT_EQ(reduced->biBitCount, 16);
  ExpectMatchesOracle(grey, reduced.get(), 2, 2, "grey reduced");
  ImageInfo info{};
  ASSERT_EQ(JpegInfoMemory(grey.data(), int32_t(grey.size()), &info), 1);
  EXPECT_EQ(info.bits, 8);
}

TEST(JpegDecode, ArithmeticAndProgressiveCoding) {
  // 33x17 is no multiple of the 8-pixel JPEG block, so the right and bottom edges exercise partly
  // filled blocks.
  const Bytes arithmetic = Encode(33, 17, 3, true);
  Dib dib = Decode(arithmetic);
  ASSERT_TRUE(dib);
  ExpectMatchesOracle(arithmetic, dib.get(), 1, 1, "arithmetic");
  const Bytes greyArithmetic = Encode(16, 16, 1, true);
  Dib grey = Decode(greyArithmetic);
  ASSERT_TRUE(grey);
  ExpectMatchesOracle(greyArithmetic, grey.get(), 1, 1, "grey arithmetic");
  const Bytes progressive = Encode(50, 20, 3, false, true);
  Dib p = Decode(progressive, 25, 10);
  ASSERT_TRUE(p);
  ExpectMatchesOracle(progressive, p.get(), 2, 2, "progressive reduced");
}

TEST(JpegDecode, LeftOverRowsOfTheLastBlockAreDropped) {
  // Rows 0 to 98 form 33 blocks of three and row 99 is left over. The width is not reduced, so rx
  // stays 1 while ry is 3.
  const Bytes tall = Encode(30, 100, 3, false);
  Dib dib = Decode(tall, 30, 33);  // ry = 100 * 100 / (33 * 100) = 3
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 30);
  EXPECT_EQ(dib->biHeight, 33);
  ExpectMatchesOracle(tall, dib.get(), 1, 3, "ry 3");
}

TEST(JpegDecode, BadAndTruncatedData) {
  const Bytes good = Encode(24, 24, 3, false);
  // Cut right after the header: the library ends the picture early.
  size_t sos = 0;
  // In the compressed data a 0xFF byte is followed by 0 or a restart marker, so 0xFF 0xDA there
  // cannot be mistaken for the start of scan.
  for (size_t i = 0; i + 1 < good.size(); i++)
    if (good[i] == 0xFF && good[i + 1] == 0xDA) sos = i;
  ASSERT_GT(sos, 0u);
  // The segment length is big-endian and counts its own two bytes but not the marker. Three
  // components give a length of 12, so the header ends at sos + 14.
  const size_t headerEnd = sos + 2 + (size_t(good[sos + 2]) << 8 | good[sos + 3]);
  Bytes cut(good.begin(), good.begin() + long(headerEnd));
  Dib early = Decode(cut);
  EXPECT_TRUE(early);
  const Bytes start = {0xFF, 0xD8, 0xFF};
  // 5 is neither outcome tested here, so finding 0 afterwards proves that the decoder wrote the
  // status. Data that starts like a JPEG but breaks off leaves 0, a wrong signature -4.
  g_EngineStatus = 5;
  EXPECT_FALSE(Decode(start));
  EXPECT_EQ(g_EngineStatus, 0);
  const Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  EXPECT_FALSE(Decode(png));
  EXPECT_EQ(g_EngineStatus, -4);
  ImageInfo info{};
  // Unlike the decoder, the info call must leave the status as it found it even when it fails.
  g_EngineStatus = 5;
  EXPECT_EQ(JpegInfoMemory(start.data(), 3, &info), 0);
  EXPECT_EQ(g_EngineStatus, 5);
  // Every cut of a picture decodes or fails cleanly.
  ReplayDamaged(good, {.cutEvery = 3, .cutFrom = 1}, [](const Bytes& part) {
    // The results are not examined, since a cut may give a picture or none. Both the full-size and
    // the reduced path are run.
    Dib d = Decode(part);
    Dib r = Decode(part, 12, 12);
  });
}

TEST(JpegDecode, CallerKeyIsApplied) {
  const Bytes grey = Encode(8, 8, 1, false);
  // The bytes 0x12, 0x34 and 0x56 differ, while a grey entry has three equal ones, so no match is
  // possible.
  ColourKey key = 0x123456;
  Dib dib = Decode(grey, 0, 0, &key);
  ASSERT_TRUE(dib);  // no grey entry equals the key: the key stays
  EXPECT_EQ(key, 0x123456);
}

TEST(JpegDecodeFile, OpensAtAnOffsetAndClearsTheSlot) {
  const Bytes jpeg = Encode(16, 8, 3, false);
  // The 0xAA filler is no JPEG signature, so decoding works only if reading starts at offset 7.
  Bytes withPrefix(7 + jpeg.size(), 0xAA);
  std::copy(jpeg.begin(), jpeg.end(), withPrefix.begin() + 7);
  const std::string path = TempPath("offset.jpg");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(withPrefix.data(), 1, withPrefix.size(), f);
  std::fclose(f);
  Dib dib(JpegDecodeFile(path.c_str(), 0, 0, nullptr, 7, 100));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 16);
  EXPECT_EQ(g_CurrentImageFile, nullptr);
  std::remove(path.c_str());
  // Cleared first, so that the -4 below must come from the failed open.
  g_EngineStatus = 0;
  EXPECT_FALSE(Dib(JpegDecodeFile("/nonexistent/x.jpg", 0, 0, nullptr, 0, 100)));
  EXPECT_EQ(g_EngineStatus, -4);
}

// ---- export ----

TEST(DibSaveJpeg, WritesChannelsFromTheBitmap) {
  DibImage* dib = DibCreate(16, 16, 16);
  uint16_t* p = reinterpret_cast<uint16_t*>(DibBits(dib));
  // The first eight rows get 0xF800 and the last eight 0x001F. A 16-pixel row of 16-bit values is
  // 32 bytes, so the bitmap can be filled as one run.
  for (int i = 0; i < 16 * 16; i++) p[i] = i < 16 * 8 ? 0xF800 : 0x001F;
  const std::string path = TempPath("export.jpg");
  ASSERT_EQ(DibSaveJpeg(path.c_str(), dib), 1);
  MemFree(dib);
  Bytes written;
  ASSERT_TRUE(ReadAll(path, &written));
  std::remove(path.c_str());
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, written.data(), written.size());
  jpeg_read_header(&cinfo, TRUE);
  EXPECT_EQ(cinfo.progressive_mode, FALSE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  Bytes rows(16 * 16 * 3);
  while (cinfo.output_scanline < 16) {
    JSAMPROW r = rows.data() + cinfo.output_scanline * 48;
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // JPEG is lossy, so channels may be off by up to 11.
  auto near = [](int a, int b) { return a - b < 12 && b - a < 12; };
  // Rows 2 and 13 keep well away from the colour change between rows 7 and 8, where compression
  // blurs the two.
  const uint8_t* top = rows.data() + (2 * 16 + 8) * 3;      // 0xF800: blue 248
  const uint8_t* bottom = rows.data() + (13 * 16 + 8) * 3;  // 0x001F: red 248
  EXPECT_TRUE(near(top[0], 0) && near(top[1], 0) && near(top[2], 248))
      << int(top[0]) << "," << int(top[1]) << "," << int(top[2]);
  EXPECT_TRUE(near(bottom[0], 248) && near(bottom[1], 0) && near(bottom[2], 0))
      << int(bottom[0]) << "," << int(bottom[1]) << "," << int(bottom[2]);
}

TEST(DibWriteJpeg, FailedWriteReportsZeroAndReturns) {
  // A sink that accepts no bytes, which the writer has to report as 0 while still returning to its
  // caller.
  class Refusing : public OutputSink {
   public:
    int32_t Seek(int32_t, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Tell() override { return 0; }
    int32_t Flush() override { return 1; }
  } sink;
  DibImage* dib = DibCreate(64, 64, 8);
  // Fills all 256 four-byte entries, so every index used below has a defined colour.
  std::memset(DibPalette(dib), 0x80, 256 * 4);
  for (int i = 0; i < 64 * 64; i++) DibBits(dib)[i] = uint8_t(i * 13);
  EXPECT_EQ(DibWriteJpeg(&sink, dib, 80), 0);
  EXPECT_EQ(DibWriteJpeg(nullptr, dib, 80), 0);
  EXPECT_EQ(DibSaveJpeg("/nonexistent/dir/x.jpg", dib), 0);
  EXPECT_EQ(DibSaveJpeg("/tmp/never.jpg", nullptr), 0);
  MemFree(dib);
}

}  // namespace

namespace {

// A CMYK picture of four 16-pixel bands of inks (0 none, 255 full), written
// plainly or, like Adobe's writers, inverted with an APP14 marker.
Bytes EncodeCmykBands(bool adobe) {
  // Cyan, magenta, yellow, black for each band, which should appear as white, red, blue and black.
  static const uint8_t inks[4][4] = {{0, 0, 0, 0}, {0, 255, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 255}};
  return Compress(
      64, 16, 4, JCS_CMYK,
      [&](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, 100, TRUE);
        // libjpeg's CMYK defaults switch the marker on, so the plain variant has to switch it off
        // explicitly.
        cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
      },
      [&](int, uint8_t* row) {
        for (int x = 0; x < 64; x++)
          for (int c = 0; c < 4; c++) row[x * 4 + c] = adobe ? uint8_t(255 - inks[x / 16][c]) : inks[x / 16][c];
      });
}

TEST(JpegDecode, CmykWithAndWithoutAnAdobeMarkerGivesTheInksColours) {
  // Colours written out by hand catch a mistake that OracleBgr and the decoder might share, which
  // the comparison at the end of the loop would let through.
  struct Band { uint32_t red, green, blue; } bands[4] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 0, 0}};
  for (bool adobe : {false, true}) {
    const Bytes file = EncodeCmykBands(adobe);
    Oracle o;
    ASSERT_TRUE(OracleDecode(file, &o));
    ASSERT_EQ(o.adobe, adobe) << "the encoder wrote the marker as asked";
    Dib dib = Decode(file);
    ASSERT_TRUE(dib) << adobe;
    ASSERT_EQ(dib->biBitCount, 16);
    for (int b = 0; b < 4; b++) {
      // Samples the middle of each band, at x 8, 24, 40 and 56.
      const uint32_t p = PixelAt(dib.get(), b * 16 + 8, 8);
      EXPECT_NEAR(int(PixelRed8(p)), int(bands[b].red), 12) << "adobe " << adobe << " band " << b;
      EXPECT_NEAR(int(PixelGreen8(p)), int(bands[b].green), 12) << "adobe " << adobe << " band " << b;
      EXPECT_NEAR(int(PixelBlue8(p)), int(bands[b].blue), 12) << "adobe " << adobe << " band " << b;
    }
    ExpectMatchesOracle(file, dib.get(), 1, 1, adobe ? "adobe cmyk" : "plain cmyk");
  }
}

}  // namespace
