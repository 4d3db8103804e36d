/*
 * Checks the BMP decoder on pictures built in memory and on corpus files. MakeBmp or BitFieldBmp
 * lays out the bytes, Decode turns them into an owned bitmap, and PixelAt reads single pixels
 * back. Full-size palette pictures keep their depth, so PixelAt gives palette indices for them,
 * while direct-colour and reduced pictures come out as 16-bit pixels with red in the low bits. The
 * rest covers colour keys, run-length streams, zlib-packed pictures, damaged or impossible input,
 * and the status left in g_EngineStatus after a refusal.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <vector>

#include "codec_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/bmp_decoder.h"
#include "runtime/state/engine_state.h"
#include "support/byte_mutations.h"
#include "support/png_rgb.h"
#include "graphics/bitmap/dib_png.h"

namespace {

using namespace codec_test;
using Dib = std::unique_ptr<DibImage, DibDeleter>;

// A target of 0 x 0 keeps the full size. The smart pointer frees the bitmap at the end of each
// test, and a refused picture shows as a null pointer.
Dib Decode(const Bytes& b, int32_t tw = 0, int32_t th = 0, ColourKey* key = nullptr, int packed = 0) {
  return Dib(BmpDecodeMemory(b.data(), int32_t(b.size()), 0, tw, th, key, 100, packed));
}

// Sixteen greys in steps of 17, so entry 15 is exactly 255. Each entry is blue, green, red and an
// unused zero byte.
Bytes Grey4Palette() {
  Bytes p;
  for (int i = 0; i < 16; i++) {
    const uint8_t v = uint8_t(i * 17);
    p.insert(p.end(), {v, v, v, 0});
  }
  return p;
}

TEST(BmpDecode, TwentyFourBitRowsGoBottomUpIntoSixteenBits) {
  // Stored first: the bottom row (blue, red), then the top row (green, white).
  const Bytes pixels = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 255, 0};
  // Stored pixels are blue, green, red. Two of them take 6 bytes, and two zeros pad the row to a
  // multiple of 4, so the second row starts at byte 8.
  Dib dib = Decode(MakeBmp(2, 2, 24, 0, {}, pixels));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biBitCount, 16);
  EXPECT_EQ(PixelAt(dib.get(), 0, 1), 0xF800u);  // pure blue
  EXPECT_EQ(PixelAt(dib.get(), 1, 1), 0x001Fu);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0x07E0u);
  EXPECT_EQ(PixelAt(dib.get(), 1, 0), 0xFFFFu);
  // Negative height: the first stored row is the top row.
  Dib down = Decode(MakeBmp(2, -2, 24, 0, {}, pixels));
  ASSERT_TRUE(down);
  EXPECT_EQ(PixelAt(down.get(), 0, 0), 0xF800u);
  EXPECT_EQ(PixelAt(down.get(), 0, 1), 0x07E0u);
}

TEST(BmpDecode, SixteenBitLayouts) {
  Bytes pixels;
  Put16(pixels, 0x7C00);  // pure red in 5-5-5
  Put16(pixels, 0x03E0);
  Dib dib = Decode(MakeBmp(2, 1, 16, 0, {}, pixels));
  ASSERT_TRUE(dib);
  // Without masks, pure 5-5-5 red gives 0x003F: full red plus the lowest green bit. The same
  // 0x7C00 behind 5-5-5 masks gives 0x001F in the bit-field test, so the two paths are pinned
  // apart.
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0x003Fu);
  EXPECT_EQ(PixelAt(dib.get(), 1, 0), 0x07E0u);
}

// A bit-field picture of one row: 16 or 32-bit pixels after three masks,
// behind an info header of 40 bytes or inside a later header of 124.
Bytes BitFieldBmp(uint16_t bits, const uint32_t masks[3], const std::vector<uint32_t>& values,
                  bool laterHeader = false, uint32_t alphaMask = 0) {
  Bytes pixels;
  for (uint32_t v : values) bits == 16 ? Put16(pixels, uint16_t(v)) : Put32(pixels, v);
  while (pixels.size() % 4) pixels.push_back(0);
  Bytes m;
  for (int c = 0; c < 3; ++c) Put32(m, masks[c]);
  // Behind a 40-byte header the three masks stand where a palette would, so they are passed to
  // MakeBmp as one, with compression 3 for bit fields.
  if (!laterHeader) return MakeBmp(int32_t(values.size()), 1, bits, 3, m, pixels);
  Bytes b;
  // Pixels start after the 14-byte file header and the 124-byte info header, at byte 138.
  const uint32_t dataOffset = 14 + 124;
  Put16(b, 0x4D42);
  Put32(b, dataOffset + uint32_t(pixels.size()));
  Put32(b, 0);
  Put32(b, dataOffset);
  Put32(b, 124);
  Put32(b, uint32_t(values.size()));
  Put32(b, 1);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 3);
  // Five empty fields complete the first 40 header bytes, which puts the masks at byte 54, the
  // same place as behind the short header. The alpha mask follows them at byte 66.
  for (int i = 0; i < 5; ++i) Put32(b, 0);
  b.insert(b.end(), m.begin(), m.end());
  Put32(b, alphaMask);
  while (b.size() < dataOffset) b.push_back(0);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST(BmpDecode, BitFieldsTakeEachChannelWhereItsMaskSays) {
  // Engine pixels: red in bits 0-4, green 5-10, blue 11-15.
  const uint32_t k565[3] = {0xF800, 0x07E0, 0x001F}, k555[3] = {0x7C00, 0x03E0, 0x001F},
                 k888[3] = {0xFF0000, 0x00FF00, 0x0000FF}, kRgbx[3] = {0xFF000000, 0xFF0000, 0xFF00},
                 k444[3] = {0x0F00, 0x00F0, 0x000F}, kBgr565[3] = {0x001F, 0x07E0, 0xF800};
  struct Case {
    const char* name;
    uint16_t bits;
    const uint32_t* masks;
    bool later;
    std::vector<uint32_t> values;
    std::vector<uint32_t> want;
  } cases[] = {
      {"5-6-5", 16, k565, false, {0xF800, 0x07E0, 0x001F, 0xFFFF}, {0x001F, 0x07E0, 0xF800, 0xFFFF}},
      {"5-5-5", 16, k555, false, {0x7C00, 0x03E0, 0x001F}, {0x001F, 0x07E0, 0xF800}},
      {"4-4-4", 16, k444, false, {0x0F00, 0x0888}, {0x001F, PixelFromBytes(136, 136, 136)}},
      {"blue high", 16, kBgr565, false, {0xF800, 0x001F}, {0xF800, 0x001F}},
      {"8-8-8", 32, k888, false, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080},
       {0x001F, 0x07E0, 0xF800, PixelFromBytes(128, 128, 128)}},
      {"8-8-8 in a later header", 32, k888, true, {0xFF0000, 0x0000FF}, {0x001F, 0xF800}},
      {"red at the top", 32, kRgbx, true, {0xFF000000, 0x0000FF00}, {0x001F, 0xF800}},
  };
  for (const Case& c : cases) {
    // Four-bit channels widen to the full range: 8 of 15 becomes 8 * 17 = 136, as the 0x0888 case
    // expects. In "blue high" the masks already match the engine's layout, so the values pass
    // through unchanged.
    Dib dib = Decode(BitFieldBmp(c.bits, c.masks, c.values, c.later));
    ASSERT_TRUE(dib) << c.name;
    EXPECT_EQ(dib->biBitCount, 16) << c.name;
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(PixelAt(dib.get(), int32_t(i), 0), c.want[i]) << c.name << " pixel " << i;
  }
  // Reduced decodes average the channels the masks give.
  const Bytes wide = BitFieldBmp(16, k565, std::vector<uint32_t>(16, 0xF800));
  Dib half = Decode(wide, 8, 1);
  ASSERT_TRUE(half);
  for (int32_t x = 0; x < half->biWidth; ++x) EXPECT_EQ(PixelAt(half.get(), x, 0), 0x001Fu);
}

// An alpha mask blends each pixel over white as PNG alpha does: clear
// pixels become the transparent pixel, which the reported key names, so the
// paper shows through them.
TEST(BmpDecode, AlphaMaskBlendsOverWhiteAndKeysClearPixels) {
  const uint32_t k8888[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  const uint32_t red = 0x00FF0000;
  // One row with alpha 255, 0 and 128, all of the same red, so only the alpha can make the pixels
  // differ.
  const Bytes file = BitFieldBmp(32, k8888, {red | 0xFF000000u, red, red | 0x80000000u}, true, 0xFF000000u);
  ImageInfo info{};
  ASSERT_EQ(BmpInfoMemory(file.data(), int32_t(file.size()), &info), 1);
  EXPECT_EQ(info.key, kTransparentPixelKey);
  // The key starts as none and is filled in by the decoder. It must agree with the one
  // BmpInfoMemory reported for the same bytes.
  ColourKey key = kNoColourKey;
  Dib dib = Decode(file, 0, 0, &key);
  ASSERT_TRUE(dib);
  EXPECT_EQ(key, kTransparentPixelKey);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0x001Fu);                       // opaque red
  EXPECT_EQ(PixelAt(dib.get(), 1, 0), kTransparentPixel);             // clear
  // Alpha 128 leaves 127 parts of 255 for the white paper: red stays 255, green and blue become
  // 127.
  EXPECT_EQ(PixelAt(dib.get(), 2, 0), PixelFromBytes(255, 127, 127));  // half over white
  // Every alpha 0: the writer meant none, and the colours show.
  Dib opaque = Decode(BitFieldBmp(32, k8888, {red, red}, true, 0xFF000000u));
  ASSERT_TRUE(opaque);
  EXPECT_EQ(PixelAt(opaque.get(), 0, 0), 0x001Fu);
  EXPECT_EQ(PixelAt(opaque.get(), 1, 0), 0x001Fu);
  // Without the alpha mask the byte is unused.
  Dib plain = Decode(BitFieldBmp(32, k8888, {red, red | 0xFF000000u}, true));
  ASSERT_TRUE(plain);
  EXPECT_EQ(PixelAt(plain.get(), 0, 0), 0x001Fu);
}

TEST(BmpDecode, ZeroAndOverlappingMasksStayBounded) {
  const uint32_t none[3] = {0, 0, 0}, overlap[3] = {0xFFFF, 0xFFFF, 0x00FF},
                 oneZero[3] = {0xF800, 0, 0x001F}, gaps[3] = {0xA5A5A5A5, 0x80000001, 0xFFFFFFFF};
  // No masks at all: the plain layout of the bit count (5-5-5 here).
  Dib plain = Decode(BitFieldBmp(16, none, {0x7C00}));
  ASSERT_TRUE(plain);
  EXPECT_EQ(PixelAt(plain.get(), 0, 0), 0x003Fu);
  // Channels may share bits: each reads the value through its own mask, so a value with all bits
  // set fills all three and gives white.
  Dib o = Decode(BitFieldBmp(16, overlap, {0xFFFF, 0x00FF}));
  ASSERT_TRUE(o);
  EXPECT_EQ(PixelAt(o.get(), 0, 0), 0xFFFFu);
  Dib z = Decode(BitFieldBmp(16, oneZero, {0xFFFF}));
  ASSERT_TRUE(z);
  EXPECT_EQ(PixelAt(z.get(), 0, 0), 0xF81Fu);  // no green
  // These masks have holes or just two far-apart bits. All ones must still be white and zero
  // black. The third value has no expected pixel and is there only to be decoded.
  Dib g = Decode(BitFieldBmp(32, gaps, {0xFFFFFFFF, 0, 0x12345678}));
  ASSERT_TRUE(g);
  EXPECT_EQ(PixelAt(g.get(), 0, 0), 0xFFFFu);
  EXPECT_EQ(PixelAt(g.get(), 1, 0), 0u);
  // Masks cut off by the end of the data decode as no masks.
  Bytes cut = BitFieldBmp(16, overlap, {0xFFFF});
  // 60 bytes keep both headers and 6 of the 12 mask bytes. Either a bitmap or a refusal is
  // accepted here; the decode only has to return.
  cut.resize(14 + 40 + 6);
  Dib c = Decode(cut);
  (void)c;
}

TEST(BmpDecode, ImageSizeOfUnpaddedRowsMeansByteAlignedRows) {
  // 1 pixel wide, 3 rows of 3 bytes: unpadded size 9.
  const Bytes pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  // Rows padded to 4 bytes would need 12 bytes, but the header's image size says 9, which is 3
  // rows of 3. With the padded step the second row would be read from byte 4 instead of byte 3,
  // and its green would be lost.
  Dib dib = Decode(MakeBmp(1, 3, 24, 0, {}, pixels, true, 9));
  ASSERT_TRUE(dib);
  EXPECT_EQ(PixelAt(dib.get(), 0, 2), 0xF800u);
  EXPECT_EQ(PixelAt(dib.get(), 0, 1), 0x07E0u);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0x001Fu);
}

TEST(BmpDecode, PaletteDepthsKeepTheirPalette) {
  // 4 bits, 3 wide, padded rows of 4 bytes; headerless DIB form.
  const Bytes pixels = {0x1F, 0x30, 0, 0};
  // The high half of a byte is the left pixel: 0x1F holds 1 and 15, 0x30 holds 3 and an unused
  // half.
  Dib dib = Decode(MakeBmp(3, 1, 4, 0, Grey4Palette(), pixels, false));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biBitCount, 4);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 1u);
  EXPECT_EQ(PixelAt(dib.get(), 1, 0), 15u);
  EXPECT_EQ(PixelAt(dib.get(), 2, 0), 3u);
  EXPECT_EQ(DibPalette(dib.get())[4 * 15], 255);
  EXPECT_EQ(DibPalette(dib.get())[4 * 15 + 3], 0);
}

TEST(BmpDecode, ReducedTwentyFourBitsAverageBlocks) {
  Bytes pixels;
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) pixels.insert(pixels.end(), {0, 0, uint8_t(x < 2 ? 0 : 200)});
  // Going from 4 x 4 to 2 x 2 averages blocks of 2 x 2. Each block here has a single colour, so
  // the expected averages are exact.
  Dib dib = Decode(MakeBmp(4, 4, 24, 0, {}, pixels), 2, 2);
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 2);
  EXPECT_EQ(dib->biHeight, 2);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0u);
  EXPECT_EQ(PixelAt(dib.get(), 1, 1), PixelFromBytes(200, 0, 0));
}

TEST(BmpDecode, ReducedPaletteUsesTheConversionTable) {
  Bytes palette(256 * 4, 0);
  palette[4 * 7 + 1] = 255;  // entry 7 green
  Bytes pixels(4 * 4, 7);
  Dib dib = Decode(MakeBmp(4, 4, 8, 0, palette, pixels), 1, 1);
  ASSERT_TRUE(dib);
  // A reduced palette picture becomes 16-bit, since an average of several colours need not be in
  // the palette.
  EXPECT_EQ(dib->biBitCount, 16);
  EXPECT_EQ(dib->biWidth, 1);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), PixelFromBytes(0, 255, 0));
}

TEST(BmpDecode, CallerKeyMarksItsColour) {
  const Bytes pixels = {0, 0, 255, 0, 0, 0, 0, 0};  // red, black
  // On the way in the key is a colour with red in its low byte. On return it holds a marker whose
  // low 16 bits, 0xF7BE, are the value now stored in each pixel of that colour.
  ColourKey key = 0x0000FF;
  Dib dib = Decode(MakeBmp(2, 1, 24, 0, {}, pixels), 0, 0, &key);
  ASSERT_TRUE(dib);
  EXPECT_EQ(key, ColourKey(0x1000F7BE));
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0xF7BEu);
  EXPECT_EQ(PixelAt(dib.get(), 1, 0), 0u);
}

TEST(BmpDecode, PackedPictureInflatesAndReadsTopDownFiveSixFive) {
  Bytes pixels;
  Put16(pixels, 0x001F);
  Put16(pixels, 0xF800);
  // The image size of 4 is two rows of 2 bytes, without padding. The height is positive, yet a
  // packed picture is read from the top down and its pixels are taken as they stand, unlike the
  // plain 16-bit case.
  const Bytes plain = MakeBmp(1, 2, 16, 0, {}, pixels, true, 4);
  uLongf packedSize = compressBound(plain.size());
  Bytes packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, plain.data(), plain.size()), Z_OK);
  // compressBound gives only an upper limit. compress stores the real length in packedSize, and
  // the buffer is cut to it so that no stray bytes follow the stream.
  packed.resize(packedSize);
  Dib dib = Decode(packed, 0, 0, nullptr, 1);
  ASSERT_TRUE(dib);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 0x001Fu);
  EXPECT_EQ(PixelAt(dib.get(), 0, 1), 0xF800u);
  ImageInfo info{};
  // BmpInfoMemory has no packed argument, so it must recognise the compressed form from the data.
  EXPECT_EQ(BmpInfoMemory(packed.data(), int32_t(packed.size()), &info), 1);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.bits, 16);
}

TEST(BmpRle, Rle8RunFillsTheBottomRow) {
  Bytes palette(256 * 4, 0);
  // 03 05 draws three pixels of index 5, 00 00 ends the line and 00 01 ends the picture. Lines run
  // from the bottom up, so the top row is never written and must read as 0.
  const Bytes rle = {0x03, 0x05, 0x00, 0x00, 0x00, 0x01};
  Dib dib = Decode(MakeBmp(3, 2, 8, 1, palette, rle));
  ASSERT_TRUE(dib);
  for (int x = 0; x < 3; x++) {
    EXPECT_EQ(PixelAt(dib.get(), x, 1), 5u);
    EXPECT_EQ(PixelAt(dib.get(), x, 0), 0u);
  }
}

TEST(BmpRle, Rle4RunAlternatesNibbles) {
  // The count is in pixels, not bytes: 4 with 0xAB gives A, B, A, B.
  const Bytes rle = {0x04, 0xAB, 0x00, 0x00, 0x00, 0x01};
  Dib dib = Decode(MakeBmp(4, 1, 4, 2, Grey4Palette(), rle));
  ASSERT_TRUE(dib);
  const uint32_t want[] = {0xA, 0xB, 0xA, 0xB};
  for (int x = 0; x < 4; x++) EXPECT_EQ(PixelAt(dib.get(), x, 0), want[x]) << x;
}

TEST(BmpRle, Rle4AbsoluteRunAndPadding) {
  // Absolute run of 3 pixels (2 bytes, padded to an even count: 0 pad), then a
  // run of 1 pixel, end of line; second row absolute 5 (3 bytes + 1 pad).
  const Bytes rle = {0x00, 0x03, 0x12, 0x30, 0x01, 0x40, 0x00, 0x00,
                     0x00, 0x05, 0x56, 0x78, 0x90, 0x00, 0x00, 0x01};
  Dib dib = Decode(MakeBmp(5, 2, 4, 2, Grey4Palette(), rle));
  ASSERT_TRUE(dib);
  // The first line stops after 3 + 1 pixels, so the fifth keeps 0. If the pad bytes were not
  // skipped, the codes after them would be read out of step.
  const uint32_t bottom[] = {1, 2, 3, 4, 0};
  const uint32_t top[] = {5, 6, 7, 8, 9};
  for (int x = 0; x < 5; x++) {
    EXPECT_EQ(PixelAt(dib.get(), x, 1), bottom[x]) << x;
    EXPECT_EQ(PixelAt(dib.get(), x, 0), top[x]) << x;
  }
}

TEST(BmpRle, RunsDeltasAndAbsoluteRunsPastTheRowStayInside) {
  const Bytes palette8(256 * 4, 0);
  const Bytes hostile[] = {
      {0xFF, 0x07, 0x00, 0x00, 0x00, 0x01},                    // run past the row
      {0x00, 0x02, 0xFF, 0xFF, 0x02, 0x09, 0x00, 0x01},        // delta past the picture
      {0x00, 0xFF, 0x01, 0x02, 0x03},                          // absolute run, data cut
      {0x00, 0x02, 0x03, 0x00, 0xFE, 0x01, 0x00, 0x00},        // delta then run past the row
  };
  // Each stream is read as 8-bit, as 4-bit and reduced to one pixel. Damage inside the run data is
  // no reason to refuse: a bitmap must come back, with anything outside its 3 x 2 pixels dropped.
  for (const Bytes& rle : hostile) {
    Dib d8 = Decode(MakeBmp(3, 2, 8, 1, palette8, rle));
    EXPECT_TRUE(d8);
    Dib d4 = Decode(MakeBmp(3, 2, 4, 2, Grey4Palette(), rle));
    EXPECT_TRUE(d4);
    Dib reduced = Decode(MakeBmp(3, 2, 8, 1, palette8, rle), 1, 1);
    EXPECT_TRUE(reduced);
  }
}

TEST(BmpDecode, HugePictureShrunkToAThumbnailStaysInsideItsBitmap) {
  // 262,271 x 16,777,152 shrunk to 24 x 16: the reduction factors 10,927 and
  // 1,048,572 multiply past 32 bits. Read as "not reduced", whole source rows
  // had been copied into the 24-pixel rows.
  const Bytes palette(256 * 4, 0x40);
  // 4,096 bytes are far less than one padded 24-bit row of 262,271 pixels, so the sizes in the
  // header promise much more data than there is.
  Bytes rows(4096, 0x11);
  const Bytes rle = {0xFF, 0x05, 0xFF, 0x06, 0x00, 0x00, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x01};
  struct Case {
    uint16_t bits;
    uint32_t compression;
    const Bytes& pixels;
  } cases[] = {{8, 1, rle}, {4, 2, rle}, {8, 0, rows}, {24, 0, rows}, {1, 0, rows}};
  for (const Case& c : cases) {
    // The palette is cut to the entries the depth can index, 4 bytes each: 8 bytes for 1 bit, 64
    // for 4 bits, 1,024 for 8 bits and none for 24.
    const Bytes& pal = c.bits <= 8 ? palette : Bytes{};
    // The factors multiply to 11,457,746,244, which wraps to a negative number in signed 32 bits.
    Dib dib = Decode(MakeBmp(262271, 16777152, c.bits, c.compression,
                             Bytes(pal.begin(), pal.begin() + 4 * (c.bits <= 8 ? (1 << c.bits) : 0)),
                             c.pixels),
                     24, 16);
    // Its blocks need a million source rows at once: refused, not overrun.
    EXPECT_FALSE(dib) << c.bits << "/" << c.compression;
  }
}

TEST(BmpDecode, RefusesWhatCannotBeLaidOut) {
  const Bytes pixels(16, 0);
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"negative width", MakeBmp(-2, 2, 24, 0, {}, pixels)},
      {"zero height", MakeBmp(2, 0, 24, 0, {}, pixels)},
      {"bit count 7", MakeBmp(2, 2, 7, 0, {}, pixels)},
      {"embedded JPEG", MakeBmp(2, 2, 24, 4, {}, pixels)},
  };
  for (const Case& c : cases) {
    // The status is cleared for each case, so the -4 must come from this decode and not from the
    // one before.
    g_EngineStatus = 0;
    EXPECT_FALSE(Decode(c.bytes)) << c.what;
    EXPECT_EQ(g_EngineStatus, -4) << c.what;
  }
  // Pixel data said to start beyond the file.
  Bytes far = MakeBmp(2, 2, 24, 0, {}, pixels);
  // The offset of the pixel data is stored from byte 10, low byte first. These two bytes raise it
  // to at least 65,535, far beyond so small a file.
  far[10] = 0xFF;
  far[11] = 0xFF;
  EXPECT_FALSE(Decode(far));
  EXPECT_EQ(g_EngineStatus, -4);
  // A size product beyond the heap is refused before it is asked for.
  g_EngineStatus = 0;
  EXPECT_FALSE(Decode(MakeBmp(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, {}, pixels)));
  // A picture too large for memory has its own status, -1, apart from the -4 of a malformed one.
  EXPECT_EQ(g_EngineStatus, -1);
}

TEST(BmpDecode, EveryTruncationDecodesOrFailsCleanly) {
  Bytes palette(16 * 4, 0x40);
  Bytes rle = {0x03, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x00, 0x00, 0x02, 0x01, 0x01, 0x02, 0x21, 0x00, 0x01};
  const Bytes pictures[] = {
      MakeBmp(3, 3, 24, 0, {}, Bytes(36, 0x80)),
      MakeBmp(5, 3, 4, 2, palette, rle),
      MakeBmp(5, 3, 4, 0, palette, Bytes(12, 0x21)),
  };
  for (const Bytes& whole : pictures) {
    // Each picture is cut at every length from one byte up, and each cut is decoded at full size
    // and reduced to 2 x 2.
    ReplayDamaged(whole, {.cutEvery = 1, .cutFrom = 1}, [&](const Bytes& cut) {
      const size_t n = cut.size();
      Dib dib(BmpDecodeMemory(cut.data(), int32_t(n), 0, 0, 0, nullptr, 100, 0));
      // Byte 28 is the low byte of the bit count. Once the 54 header bytes, the 64 palette bytes
      // if there is a palette, and one byte of pixel data are present, the decode must succeed:
      // from 55 bytes at 24 bits, from 119 at 4. Shorter cuts may give either result.
      if (n >= 54 + (whole[28] <= 8 ? 64u : 0u) + 1) {
        EXPECT_TRUE(dib);
      }
      Dib reduced(BmpDecodeMemory(cut.data(), int32_t(n), 0, 2, 2, nullptr, 100, 0));
      (void)reduced;
    });
  }
}

TEST(BmpCorpus, FilesDecodeOrGetTheirStatus) {
  struct Case {
    const char* name;
    int32_t width, height, bits;
    uint32_t checksum;
  } cases[] = {
      {"pillow__g__pal8rle.bmp", 127, 64, 8, 0x72749356},
      {"pillow__b__badrle.bmp", 127, 64, 8, 0x9fbba334},
      {"pillow__g__pal8os2.bmp", 127, 64, 8, 0x93d9d7bb},
      {"pillow__g__rgb16-565.bmp", 127, 64, 16, 0x61ae2d3f},
  };
  for (const Case& c : cases) {
    Bytes file;
    PL_CORPUS_OR_SKIP(file, c.name);
    ImageInfo info{};
    // The header must be readable for each file, the one with damaged run data included, and its
    // decode must still give a bitmap.
    ASSERT_EQ(BmpInfoMemory(file.data(), int32_t(file.size()), &info), 1) << c.name;
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bits, c.bits);
    Dib dib = Decode(file);
    ASSERT_TRUE(dib) << c.name;
    EXPECT_EQ(dib->biBitCount, c.bits == 16 ? 16 : c.bits);
    DumpPicture(dib.get(), c.name);
    // The checksum is pinned to the decoder's present output, so a deliberate change in conversion
    // or rounding needs new values in the table.
    EXPECT_EQ(Checksum(dib.get()), c.checksum) << c.name;
  }
}

TEST(BmpCorpus, FiveSixFiveBitFieldsMatchTheirFixture) {
  // Red in the high bits of each stored pixel: the red bar stays red.
  Bytes file;
  PL_CORPUS_OR_SKIP(file, "pillow__g__rgb16-565.bmp");
  Dib dib = Decode(file);
  ASSERT_TRUE(dib);
  const uint32_t bar = PixelAt(dib.get(), 10, 10);  // 213, 80, 82 by another decoder
  // Five-bit channels come back in steps of about 8, so limits are tested instead of exact values.
  // If red and blue were swapped, red would be near 82 and blue near 213, and both checks would
  // fail.
  EXPECT_GE(PixelRed8(bar), 200u);
  EXPECT_LE(PixelBlue8(bar), 90u);
  const std::string fixture = std::string(PL_TEST_DATA_DIR) + "/bmp/rgb16-565.png";
  const char* regenerate = std::getenv("PL_REGENERATE_FIXTURES");
  // In this mode the fixture is overwritten with the current output and nothing is compared, so
  // the new picture has to be looked at before it is kept.
  if (regenerate && *regenerate == '1') {
    ASSERT_EQ(DibWritePng(dib.get(), fixture.c_str()), 1);
    return;
  }
  const std::string actual = ::testing::TempDir() + "bmp_actual_rgb16-565.png";
  // The result is written as a PNG and read back, so both sides of the comparison have gone
  // through the same format and reader.
  ASSERT_EQ(DibWritePng(dib.get(), actual.c_str()), 1);
  uint32_t w1, h1, w2, h2;
  std::vector<uint8_t> expected, got;
  ASSERT_TRUE(ReadRgb(fixture, &w1, &h1, &expected)) << fixture;
  ASSERT_TRUE(ReadRgb(actual, &w2, &h2, &got));
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(h1, h2);
  EXPECT_EQ(expected, got) << "the picture is in " << actual;
}

TEST(BmpCorpus, HeaderOfOneHundredTwentyFourBytesReadsItsMasks) {
  Bytes file;
  PL_CORPUS_OR_SKIP(file, "pillow__q__rgba32.bmp");
  ImageInfo info{};
  ASSERT_EQ(BmpInfoMemory(file.data(), int32_t(file.size()), &info), 1);
  EXPECT_EQ(info.width, 127);
  EXPECT_EQ(info.height, 64);
  Dib dib = Decode(file);
  ASSERT_TRUE(dib);
  // The file has 32 bits per pixel, but masked pictures always come out in the engine's 16.
  EXPECT_EQ(dib->biBitCount, 16);
  DumpPicture(dib.get(), "pillow__q__rgba32.bmp");
  // Inside the letters the alpha is 0: the paper shows, not the colour the
  // channels hold there. Row 32 from the top, columns 27-31.
  for (int32_t x = 27; x <= 31; ++x) EXPECT_EQ(PixelAt(dib.get(), x, 32), kTransparentPixel) << x;
  // A pixel outside the letters must keep its colour. Without this check a picture that had become
  // transparent everywhere would pass the loop above.
  EXPECT_NE(PixelAt(dib.get(), 10, 10), kTransparentPixel);
}

}  // namespace
