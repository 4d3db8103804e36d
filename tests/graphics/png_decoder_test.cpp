/*
 * Writes small PNG pictures in memory with libpng, decodes them with the engine's decoder and
 * checks the result against a second, plain libpng decode. MakePng turns parameters into file
 * bytes, OracleDecode reads them back, and ExpectMatchesOracle works out each expected pixel from
 * those rows: the raw index for palette pictures, or the rounded block average, blended over
 * white, for 16-bit ones. The remaining tests cover grey palettes, transparency keys, cut files,
 * corpus pictures and the 2-to-4-bit row widening. The info call is also checked for the status it
 * leaves in g_EngineStatus, which a test clears first.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <memory>

#include "codec_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/png_decoder.h"
#include "runtime/state/engine_state.h"
#include "support/byte_mutations.h"

namespace {

using namespace codec_test;
using Dib = std::unique_ptr<DibImage, DibDeleter>;

// ---- pictures made with libpng ----

struct PngParams {
  // colourType takes PNG's own numbers: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA. Type
  // 3 needs a palette with at least one entry, because MakePng takes its samples modulo the
  // palette size.
  int width, height, colourType, bitDepth;
  bool interlaced = false;
  std::vector<png_color> palette = {};
  Bytes trnsAlpha = {};
};

// Sample value of channel c at (x, y) for the given bit depth.
uint32_t Sample(int x, int y, int c, int bitDepth) {
  // The value depends on column, row and channel, so shifted pixels or swapped channels show up as
  // differences. At 16 bits the factor 331 spreads it over both bytes: (1, 0) in channel 0 gives
  // 37 * 331 = 0x2FD7, which a decoder that keeps the wrong byte would get wrong.
  const uint32_t v = uint32_t(x * 37 + y * 91 + c * 53 + (x * y) % 7);
  return bitDepth == 16 ? (v * 331) & 0xFFFF : v & ((1u << bitDepth) - 1);
}

Bytes MakePng(const PngParams& params) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  // libpng hands over the file in pieces; the callback appends each one to out, reached through
  // the io pointer. No flush function is needed for a memory target.
  png_set_write_fn(png, &out, [](png_structp p, png_bytep d, size_t n) {
    auto* b = static_cast<Bytes*>(png_get_io_ptr(p));
    b->insert(b->end(), d, d + n);
  }, nullptr);
  png_set_IHDR(png, info, png_uint_32(params.width), png_uint_32(params.height), params.bitDepth, params.colourType,
               params.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!params.palette.empty()) png_set_PLTE(png, info, params.palette.data(), int(params.palette.size()));
  if (!params.trnsAlpha.empty()) png_set_tRNS(png, info, params.trnsAlpha.data(), int(params.trnsAlpha.size()), nullptr);
  png_write_info(png, info);
  const int channels = params.colourType == 0 || params.colourType == 3 ? 1 : params.colourType == 2 ? 3
                       : params.colourType == 4 ? 2 : 4;
  // Samples are packed without gaps and the row is rounded up to whole bytes: 19 one-bit pixels
  // take (19 + 7) / 8 = 3 bytes.
  const size_t rowBytes = (size_t(params.width) * channels * params.bitDepth + 7) / 8;
  // All rows are allocated before the loop takes their addresses, so the pointers kept for
  // png_write_image stay valid.
  std::vector<Bytes> rows(size_t(params.height), Bytes(rowBytes, 0));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < params.height; y++) {
    Bytes& r = rows[size_t(y)];
    for (int x = 0; x < params.width; x++)
      for (int c = 0; c < channels; c++) {
        uint32_t v = Sample(x, y, c, params.bitDepth);
        if (params.colourType == 3) v %= uint32_t(params.palette.size());
        // Eight-bit alpha takes just the two extremes, clear where x + y is a multiple of 3. The
        // transparent key test relies on this pattern: (0, 0) is clear and (1, 0) is solid. Alpha
        // at 16 bits keeps the mixed sample value and so exercises partial blending.
        if ((params.colourType == 4 || params.colourType == 6) && c == channels - 1 && params.bitDepth == 8)
          v = (x + y) % 3 == 0 ? 0 : 255;  // clear and solid pixels
        const int bit = (x * channels + c) * params.bitDepth;
        if (params.bitDepth == 16) {
          // PNG stores 16-bit samples with the high byte first.
          r[size_t(bit / 8)] = uint8_t(v >> 8);
          r[size_t(bit / 8) + 1] = uint8_t(v);
        } else if (params.bitDepth == 8) {
          r[size_t(bit / 8)] = uint8_t(v);
        } else {
          // The leftmost pixel sits in the highest bits. For 2-bit samples, x = 1 starts at bit 2
          // and is shifted by 8 - 2 - 2 = 4. The OR depends on the row having started as zeros.
          r[size_t(bit / 8)] |= uint8_t(v << (8 - params.bitDepth - bit % 8));
        }
      }
    pointers.push_back(r.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// ---- the oracle: libpng with the decoder's transformations ----

struct Oracle {
  // The values describe the rows after the transformations, not the file: depth is at most 8, and
  // type 4 has become 6, so the readers below need to handle just types 0, 2, 3 and 6.
  int width = 0, height = 0, colourType = 0, depth = 0;
  std::vector<Bytes> rows;  // after strip 16, grey+alpha to RGBA, BGR
  std::vector<png_color> palette;
};

bool OracleDecode(const Bytes& data, Oracle* o) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  size_t pos = 0;
  struct Source {
    const Bytes* b;
    size_t* pos;
  } src{&data, &pos};
  // libpng reports errors by jumping back here, including the png_error raised by the read
  // callback when data runs out. The caller then gets false instead of a partial picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &src, [](png_structp p, png_bytep d, size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(p));
    // png_error does not return, so the copy below runs just when all n bytes are there.
    if (*s->pos + n > s->b->size()) png_error(p, "short");
    std::memcpy(d, s->b->data() + *s->pos, n);
    *s->pos += n;
  });
  png_read_info(png, info);
  o->width = int(png_get_image_width(png, info));
  o->height = int(png_get_image_height(png, info));
  int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (type == 4) png_set_gray_to_rgb(png), type = 6;
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // This has to follow the transformation calls and precede png_get_rowbytes, which then gives the
  // size of the converted rows; a grey and alpha row, for one, grows from two bytes a pixel to
  // four.
  png_read_update_info(png, info);
  o->colourType = type;
  o->depth = depth > 8 ? 8 : depth;
  png_colorp pal;
  int n;
  // The palette belongs to libpng's structures, so it is copied before they are destroyed.
  if (png_get_PLTE(png, info, &pal, &n)) o->palette.assign(pal, pal + n);
  o->rows.assign(size_t(o->height), Bytes(png_get_rowbytes(png, info)));
  std::vector<png_bytep> pointers;
  for (auto& r : o->rows) pointers.push_back(r.data());
  png_read_image(png, pointers.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

uint32_t OracleIndex(const Oracle& o, int x, int y) {
  const Bytes& r = o.rows[size_t(y)];
  const int bit = x * o.depth;
  // At depth 2, pixel 3 starts at bit 6 and needs a shift of 8 - 2 - 6 = 0; the mask then removes
  // its left neighbours.
  return (r[size_t(bit / 8)] >> (8 - o.depth - bit % 8)) & ((1u << o.depth) - 1);
}

void OracleBgra(const Oracle& o, int x, int y, uint32_t v[4]) {
  const Bytes& r = o.rows[size_t(y)];
  v[3] = 255;
  if (o.colourType == 2 || o.colourType == 6) {
    const int n = o.colourType == 2 ? 3 : 4;
    for (int i = 0; i < n; i++) v[i] = r[size_t(x * n + i)];
    return;
  }
  const uint32_t index = OracleIndex(o, x, y);
  if (o.colourType == 3) {
    // An index past the end of the palette counts as black.
    const png_color c = index < o.palette.size() ? o.palette[index] : png_color{0, 0, 0};
    v[0] = c.blue, v[1] = c.green, v[2] = c.red;
  } else {
    // Two-bit grey uses 86 and 172 for its middle steps, where an even spread would give 85 and
    // 170. GreyPalettesByDepth expects the same values in the decoder's palette.
    static const uint8_t two[4] = {0, 86, 172, 255};
    const uint32_t g = o.depth == 1 ? index * 255 : o.depth == 2 ? two[index] : o.depth == 4 ? index * 17 : index;
    v[0] = v[1] = v[2] = g;
  }
}

// Each decoded pixel stands for a block of rx by ry source pixels, and source columns or rows left
// over at the end are dropped: 19 columns at rx = 2 give 9 pixels. With 1 by 1 this is a plain
// pixel compare.
void ExpectMatchesOracle(const Bytes& data, const DibImage* dib, int rx, int ry, const char* what) {
  Oracle o;
  ASSERT_TRUE(OracleDecode(data, &o)) << what;
  ASSERT_EQ(dib->biWidth, o.width / rx) << what;
  ASSERT_EQ(dib->biHeight, o.height / ry) << what;
  int wrong = 0;
  for (int y = 0; y < dib->biHeight; y++)
    for (int x = 0; x < dib->biWidth; x++) {
      uint32_t want;
      // Pictures of up to 8 bits are compared by index, not by colour, so this branch does not
      // check their palettes.
      if (dib->biBitCount <= 8) {
        want = OracleIndex(o, x, y);
      } else {
        const uint32_t n = uint32_t(rx * ry);
        // Starting at n / 2 turns the truncating division below into rounding to nearest; a 2 by 2
        // block adds 2 before dividing by 4.
        uint32_t sum[3] = {n / 2, n / 2, n / 2}, alpha = 0, blended[3] = {0, 0, 0};
        for (int j = 0; j < ry; j++)
          for (int i = 0; i < rx; i++) {
            uint32_t v[4];
            OracleBgra(o, x * rx + i, y * ry + j, v);
            for (int c = 0; c < 3; c++) sum[c] += v[c], blended[c] += v[c] * v[3];
            alpha += v[3];
          }
        if (o.colourType != 6) {
          want = PixelFromBytes(sum[2] / n, sum[1] / n, sum[0] / n);
        } else if (alpha == 0) {
          // A block without any opacity has no colour of its own and becomes the pixel that the
          // reported key 0x1000F7BE names.
          want = 0xF7BE;
        } else {
          // Alpha blends over white.
          const uint32_t whole = 255 * n, white = 255 * (whole - alpha);
          // Colours are weighted by their alpha and the missing opacity is filled with white. One
          // red pixel at alpha 136 has green (0 + 255 * 119 + 127) / 255 = 119.
          auto c = [&](int k) { return (blended[k] + white + whole / 2) / whole; };
          want = PixelFromBytes(c(2), c(1), c(0));
        }
      }
      // The counter moves just on a mismatch, so the first three are printed while the total still
      // covers the whole picture.
      if (PixelAt(dib, x, y) != want && wrong++ < 3)
        ADD_FAILURE() << what << " pixel " << x << "," << y << ": " << PixelAt(dib, x, y) << " != " << want;
    }
  EXPECT_EQ(wrong, 0) << what;
}

// A target size of 0 by 0 keeps the picture's own size. The result is empty when the decoder
// returns null, and otherwise frees the picture by itself.
Dib Decode(const Bytes& b, int32_t tw = 0, int32_t th = 0, ColourKey* key = nullptr) {
  return Dib(PngDecodeMemory(b.data(), int32_t(b.size()), 0, tw, th, key, 100));
}

std::vector<png_color> Palette(int n) {
  std::vector<png_color> p;
  // The blue value i * 5 does not repeat within 256 entries, so every entry differs from the
  // others even where red and green wrap around.
  for (int i = 0; i < n; i++) p.push_back({uint8_t(i * 16), uint8_t(255 - i * 8), uint8_t(i * 5)});
  return p;
}

TEST(PngDecode, DepthsAndColourTypesMatchABareLibraryDecode) {
  struct Case {
    const char* what;
    PngParams params;
    int bits;
  } cases[] = {
      {"grey 1", {19, 5, 0, 1}, 1},
      {"grey 2", {13, 4, 0, 2}, 4},
      {"grey 4", {9, 3, 0, 4}, 4},
      {"grey 8", {7, 3, 0, 8}, 8},
      {"grey 16", {7, 3, 0, 16}, 8},
      {"palette 2", {11, 3, 3, 2, false, Palette(4)}, 4},
      {"palette 4", {11, 3, 3, 4, false, Palette(16)}, 4},
      {"palette 8", {11, 3, 3, 8, false, Palette(200)}, 8},
      {"rgb 8", {10, 6, 2, 8}, 16},
      {"rgb 16", {10, 6, 2, 16}, 16},
      {"rgba 8", {10, 6, 6, 8}, 16},
      {"rgba 16", {10, 6, 6, 16}, 16},
      {"grey+alpha 8", {10, 6, 4, 8}, 16},
      {"grey+alpha 16", {10, 6, 4, 16}, 16},
      {"interlaced rgb", {17, 11, 2, 8, true}, 16},
      {"interlaced palette 4", {17, 11, 3, 4, true, Palette(16)}, 4},
  };
  for (const Case& c : cases) {
    // The expected depths follow the format: 2-bit pictures widen to 4 bits, 16-bit grey is cut to
    // 8, and colour or alpha gives 16-bit pixels.
    const Bytes png = MakePng(c.params);
    Dib dib = Decode(png);
    ASSERT_TRUE(dib) << c.what;
    EXPECT_EQ(dib->biBitCount, c.bits) << c.what;
    ExpectMatchesOracle(png, dib.get(), 1, 1, c.what);
    // Reduced: every picture becomes 16-bit block averages.
    const int tw = c.params.width / 2, th = c.params.height / 2;
    Dib reduced = Decode(png, tw, th);
    ASSERT_TRUE(reduced) << c.what;
    EXPECT_EQ(reduced->biBitCount, 16) << c.what;
    ExpectMatchesOracle(png, reduced.get(), c.params.width / tw, c.params.height / th, c.what);
  }
}

TEST(PngDecode, GreyPalettesByDepth) {
  Dib two = Decode(MakePng({4, 1, 0, 2}));
  ASSERT_TRUE(two);
  // Palette entries are four bytes each, so index i starts at 4 * i.
  const uint8_t* p = DibPalette(two.get());
  EXPECT_EQ(p[4 * 1], 86);
  EXPECT_EQ(p[4 * 2], 172);
  EXPECT_EQ(p[4 * 3 + 1], 255);
  Dib four = Decode(MakePng({4, 1, 0, 4}));
  EXPECT_EQ(DibPalette(four.get())[4 * 15], 255);
  Dib eight = Decode(MakePng({4, 1, 0, 8}));
  // The four pixels hold 0, 37, 74 and 111, so entry 200 is filled although no pixel uses it.
  EXPECT_EQ(DibPalette(eight.get())[4 * 200 + 2], 200);
}

TEST(PngDecode, AlphaPicturesReportTheTransparentPixelKey) {
  for (int type : {6, 4}) {
    const Bytes png = MakePng({6, 3, type, 8});
    ColourKey key = kNoColourKey;
    Dib dib = Decode(png, 0, 0, &key);
    ASSERT_TRUE(dib);
    EXPECT_EQ(key, ColourKey(0x1000F7BE)) << type;
    EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0xF7BEu);  // (0 + 0) % 3 == 0: clear
    EXPECT_NE(PixelAt(dib.get(), 1, 0), 0xF7BEu);
  }
}

TEST(PngDecode, SixteenBitAlphaBlendsLikeEightBitAlpha) {
  // The same picture written with 16-bit and with 8-bit samples: a red
  // ramp of alpha from clear to solid. Both blend over white alike.
  auto ramp = [](int depth) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    png_set_write_fn(png, &out, [](png_structp p, png_bytep d, size_t n) {
      auto* b = static_cast<Bytes*>(png_get_io_ptr(p));
      b->insert(b->end(), d, d + n);
    }, nullptr);
    png_set_IHDR(png, info, 16, 1, depth, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes row;
    for (int x = 0; x < 16; ++x) {
      const uint32_t a8 = uint32_t(x * 17);
      for (uint32_t v : {255u, 0u, 0u, a8}) {
        if (depth == 16) row.push_back(uint8_t(v)), row.push_back(uint8_t(v));  // v * 257
        else row.push_back(uint8_t(v));
      }
    }
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
  };
  Dib wide = Decode(ramp(16)), narrow = Decode(ramp(8));
  ASSERT_TRUE(wide);
  ASSERT_TRUE(narrow);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(PixelAt(wide.get(), x, 0), PixelAt(narrow.get(), x, 0)) << x;
  EXPECT_EQ(PixelAt(wide.get(), 0, 0), 0xF7BEu);  // clear
  EXPECT_EQ(PixelAt(wide.get(), 15, 0), PixelFromBytes(255, 0, 0));  // solid
  // Half way: half way to white, not cut to either side.
  EXPECT_EQ(PixelAt(wide.get(), 8, 0), PixelFromBytes(255, 119, 119));
  for (int x = 1; x < 15; ++x) {
    const uint32_t p = PixelAt(wide.get(), x, 0);
    EXPECT_GT(PixelGreen8(p), PixelGreen8(PixelAt(wide.get(), x + 1, 0))) << x;
  }
}

TEST(PngDecode, PaletteTransparencyKeysTheLastClearIndex) {
  PngParams params{8, 2, 3, 8, false, Palette(10)};
  // Entries 2 and 7 are fully clear and the key names the later one. Entry 8 is half clear and
  // does not count.
  params.trnsAlpha = {255, 255, 0, 255, 255, 255, 255, 0, 128};
  const Bytes png = MakePng(params);
  ImageInfo info{};
  ASSERT_EQ(PngInfoMemory(png.data(), int32_t(png.size()), &info), 1);
  EXPECT_EQ(uint32_t(info.key), 0x80000007u);
  ColourKey key = kNoColourKey;
  Dib dib = Decode(png, 0, 0, &key);
  ASSERT_TRUE(dib);
  EXPECT_EQ(uint32_t(key), 0x80000007u);
  const uint8_t* e = DibPalette(dib.get()) + 4 * 7;
  // The keyed entry is repainted near white; its own colour in the file was 112, 199, 35.
  EXPECT_EQ(e[0], 252);
  EXPECT_EQ(e[1], 252);
  EXPECT_EQ(e[2], 252);
  // Reduced: the transparent entry's blocks come out as the transparent pixel.
  PngParams flat{4, 4, 3, 8, false, Palette(8), {255, 255, 255, 255, 255, 255, 255, 0}};
  Bytes flatPng = MakePng(flat);
  ColourKey reducedKey = kNoColourKey;
  Dib reduced = Decode(flatPng, 2, 2, &reducedKey);
  ASSERT_TRUE(reduced);
  // The reduced picture has 16-bit pixels, so the key names a pixel value here instead of a
  // palette index.
  EXPECT_EQ(reducedKey, ColourKey(0x1000F7BE));
}

TEST(PngDecode, DamagedAndTruncatedData) {
  const Bytes png = MakePng({20, 20, 2, 8});
  ImageInfo info{};
  ReplayDamaged(png, {.cutEvery = 5, .cutFrom = 1}, [&](const Bytes& cut) {
    const size_t n = cut.size();
    Dib dib = Decode(cut);
    // The last 12 bytes are the closing IEND chunk: length, type and checksum, with no data. A cut
    // there leaves the image data whole, so nothing is asserted about it.
    if (n < png.size() - 12) {
      EXPECT_FALSE(dib);  // cut inside the image data
    }
    // The results are dropped; reduced decoding and the info call just have to come back from
    // damaged input.
    Decode(cut, 10, 10);
    PngInfoMemory(cut.data(), int32_t(n), &info);
  });
  // Twenty bytes hold the 8-byte signature, the 8-byte chunk head and the width, so the header
  // breaks off before the height.
  Bytes cut(png.begin(), png.begin() + 20);
  g_EngineStatus = 0;
  EXPECT_EQ(PngInfoMemory(cut.data(), 20, &info), 0);
  EXPECT_EQ(g_EngineStatus, -4);
}

TEST(PngCorpus, SuitePicturesDecode) {
  struct Case {
    const char* name;
    int bits;
  } cases[] = {
      {"pngsuite__png__basi3p08.png", 8},
      {"pngsuite__png__basn0g01.png", 1},
      {"pngsuite__png__basn2c08.png", 16},
      {"pngsuite__png__tbrn2c08.png", 16},
  };
  for (const Case& c : cases) {
    Bytes file;
    PL_CORPUS_OR_SKIP(file, c.name);
    Dib dib = Decode(file);
    ASSERT_TRUE(dib) << c.name;
    EXPECT_EQ(dib->biBitCount, c.bits) << c.name;
    ExpectMatchesOracle(file, dib.get(), 1, 1, c.name);
    DumpPicture(dib.get(), c.name);
  }
  Bytes damaged;
  PL_CORPUS_OR_SKIP(damaged, "pngsuite__png__xs1n0g01.png");
  ImageInfo info{};
  g_EngineStatus = 0;
  EXPECT_EQ(PngInfoMemory(damaged.data(), int32_t(damaged.size()), &info), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  EXPECT_FALSE(Decode(damaged));
}

TEST(PngWidenRow2To4, PairsBecomeNibbles) {
  const uint8_t src[] = {0x1B, 0xC0};  // 0 1 2 3 | 3
  uint8_t out[3] = {};
  // Five pixels need two and a half bytes; the unused low nibble of the last one is zero.
  PngWidenRow2To4(out, src, 5);
  EXPECT_EQ(out[0], 0x01);
  EXPECT_EQ(out[1], 0x23);
  EXPECT_EQ(out[2], 0x30);
}

}  // namespace
