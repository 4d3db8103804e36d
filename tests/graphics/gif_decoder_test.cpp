/*
 * Builds small GIF files byte by byte and checks what the decoder makes of them: pixels, palettes,
 * colour keys, frame fields and the status word. The builder appends blocks in file order, packing
 * pixels through Lzw, and the tests pass its bytes to Single for one picture or to All for an
 * animation. The two results are freed differently: pictures with Dib or MemFree, animations with
 * GifAnimationFree. g_EngineStatus is shared by the whole engine, so it is set to 0 before a
 * decode whose error code matters. Other tests cut or damage the data, pack raw codes by hand, or
 * read corpus pictures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "codec_test_support.h"
#include "support/byte_mutations.h"
#include "support/engine_heap_scope.h"
#include "graphics/codecs/gif_decoder.h"
#include "runtime/state/engine_state.h"

namespace {

using namespace codec_test;
using Dib = std::unique_ptr<DibImage, DibDeleter>;

// LZW data that any decoder reads back: literal codes only, with a clear code
// before the table would grow the code size.
Bytes Lzw(int minimum, const Bytes& pixels, int leadingClears = 1) {
  // The code size never changes here. With minimum 2, the clear code is 4, the end code 5, and
  // every code takes 3 bits.
  const int clear = 1 << minimum, size = minimum + 1;
  Bytes packed;
  uint32_t acc = 0;
  int bits = 0;
  // Codes fill each byte from its lowest bit up. At most 7 bits wait in acc between calls, so even
  // a 13-bit code fits its 32 bits.
  auto emit = [&](int code) {
    acc |= uint32_t(code) << bits;
    bits += size;
    while (bits >= 8) {
      packed.push_back(uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
  };
  for (int i = 0; i < leadingClears; i++) emit(clear);
  int run = 0;
  for (uint8_t p : pixels) {
    // A decoder adds one table entry for each literal after the first. With minimum 2 the entries
    // start at 6, and codes grow to 4 bits once entry 7 is filled; clearing after two literals
    // stops at entry 6, so 3 bits stay right.
    if (run == clear - 2) {
      emit(clear);
      run = 0;
    }
    // A pixel serves as its own code, so it must be below the clear code: 0 to 3 for minimum 2.
    emit(p);
    run++;
  }
  emit(clear + 1);
  if (bits) packed.push_back(uint8_t(acc));
  Bytes out = {uint8_t(minimum)};
  // A sub-block's length is one byte, so the data is split at 255: 600 packed bytes become blocks
  // of 255, 255 and 90. The zero pushed afterwards ends the chain.
  for (size_t i = 0; i < packed.size(); i += 255) {
    const size_t n = std::min<size_t>(255, packed.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + n));
  }
  out.push_back(0);
  return out;
}

// Calls append in file order and return the object for chaining, so Control must come right before
// the Frame it describes, and End last. Values are written unchecked, which lets tests make odd
// files, and b is open to patching or to raw blocks.
struct Gif {
  Bytes b;
  Gif(int w, int h, int globalBits = 0, uint8_t background = 0) {
    b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, uint32_t(w));
    Put16(b, uint32_t(h));
    // Bit 7 announces a global table and the low three bits hold its size less one: 8 bits give
    // 0xF7, 2 bits give 0xF1. Without a table only 0x70 remains.
    b.push_back(uint8_t(globalBits ? 0x80 | 0x70 | (globalBits - 1) : 0x70));
    b.push_back(background);
    b.push_back(0);
    if (globalBits) Table(globalBits);
  }
  void Table(int bits) {
    // The three channels climb at different rates, so swapped channels or a shifted entry show.
    // Values wrap at 256: entry 200 is 88, 232, 120.
    for (int i = 0; i < (1 << bits); i++) b.insert(b.end(), {uint8_t(i * 3), uint8_t(i * 5), uint8_t(i * 7)});
  }
  Gif& Netscape() {
    b.insert(b.end(), {'!', 0xFF, 11});
    b.insert(b.end(), {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'});
    b.insert(b.end(), {3, 1, 0, 0, 0});
    return *this;
  }
  Gif& Control(int delay, int disposal, int transparent) {
    // Bit 0 says whether the transparent index counts, and the disposal sits from bit 2 up:
    // disposal 2 with a transparent entry gives 9. A negative index means no transparency, and
    // index 0 is then written as a filler.
    b.insert(b.end(), {'!', 0xF9, 4, uint8_t(disposal << 2 | (transparent >= 0)), uint8_t(delay), uint8_t(delay >> 8),
                       uint8_t(transparent >= 0 ? transparent : 0), 0});
    return *this;
  }
  Gif& Frame(int left, int top, int w, int h, int localBits, const Bytes& pixels, bool interlaced = false,
             int minimum = 0, int leadingClears = 1) {
    b.push_back(',');
    Put16(b, uint32_t(left));
    Put16(b, uint32_t(top));
    Put16(b, uint32_t(w));
    Put16(b, uint32_t(h));
    b.push_back(uint8_t((localBits ? 0x80 | (localBits - 1) : 0) | (interlaced ? 0x40 : 0)));
    if (localBits) Table(localBits);
    // Without a local table the code size is 8, even when the global table is smaller; the pixels
    // must still stay within that table. A one-bit local table uses 2, the smallest the format
    // allows.
    const int m = minimum ? minimum : std::max(2, localBits ? localBits : 8);
    const Bytes data = Lzw(m, pixels, leadingClears);
    b.insert(b.end(), data.begin(), data.end());
    return *this;
  }
  Gif& End() {
    b.push_back(';');
    return *this;
  }
};

Bytes Ramp(int n, int modulo) {
  Bytes p;
  for (int i = 0; i < n; i++) p.push_back(uint8_t(i % modulo));
  return p;
}

// The last argument 0 asks for the first picture only, which makes the cast to DibImage right. The
// caller owns the result, null on failure.
DibImage* Single(const Bytes& b, ColourKey* key = nullptr) {
  return static_cast<DibImage*>(GifDecodeMemory(b.data(), int32_t(b.size()), 0, 0, 0, key, 0, 0));
}
// The last argument 1 asks for all frames, and the result is then a GifAnimation instead of a
// bitmap.
GifAnimation* All(const Bytes& b) {
  return static_cast<GifAnimation*>(GifDecodeMemory(b.data(), int32_t(b.size()), 0, 0, 0, nullptr, 0, 1));
}

TEST(GifDecode, LocalTableSizeChoosesTheDepth) {
  struct Case {
    // A table that fills its depth reports 0 colours used; a smaller one reports its size. So 2
    // bits are stored at depth 4 with 4 of 16 entries used, and 5 bits at depth 8 with 32.
    int bits, depth, used;
  } cases[] = {{1, 1, 0}, {2, 4, 4}, {4, 4, 0}, {5, 8, 32}, {8, 8, 0}};
  for (const Case& c : cases) {
    const int n = 1 << c.bits;
    Gif g(5, 3);
    g.Frame(0, 0, 5, 3, c.bits, Ramp(15, n)).End();
    Dib dib(Single(g.b));
    ASSERT_TRUE(dib) << c.bits;
    EXPECT_EQ(dib->biBitCount, c.depth) << c.bits;
    EXPECT_EQ(int(dib->biClrUsed), c.used) << c.bits;
    for (int i = 0; i < 15; i++) EXPECT_EQ(PixelAt(dib.get(), i % 5, i / 5), uint32_t(i % n)) << c.bits << " " << i;
    // The last entry shows that the whole table was read. Palette entries take four bytes with
    // blue first: for 8 bits, entry 255 has red 765, kept as 253, and blue 1785, kept as 249.
    const uint8_t* e = DibPalette(dib.get()) + 4 * (n - 1);
    EXPECT_EQ(e[2], uint8_t((n - 1) * 3));  // red
    EXPECT_EQ(e[0], uint8_t((n - 1) * 7));  // blue
  }
}

TEST(GifDecode, GlobalTableAndControlExtension) {
  Gif g(4, 2, 8, 200);
  // Entry 5 pure white.
  std::memset(g.b.data() + 13 + 15, 255, 3);
  g.Control(7, 2, 5).Frame(0, 0, 4, 2, 0, {5, 1, 2, 5, 3, 4, 5, 6}).End();
  GifAnimation* a = All(g.b);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->marker, 0x12345);
  // The background index is kept as a signed byte, so 200 reads back as 200 - 256 = -56.
  EXPECT_EQ(a->background, -56);
  ASSERT_EQ(a->frameCount, 1);
  EXPECT_EQ(a->frames[0].delay, 7);
  EXPECT_EQ(a->frames[0].disposal, 2);
  // A key of this form is the top bit plus the palette index, here 5.
  EXPECT_EQ(uint32_t(a->frames[0].key), 0x80000005u);
  GifAnimationFree(a);
  ColourKey key = kNoColourKey;
  Dib dib(Single(g.b, &key));
  ASSERT_TRUE(dib);
  EXPECT_EQ(uint32_t(key), 0x80000005u);
  // Entry 5 went into the file as 255 and is expected back as 240, while the grey ramp test, which
  // has no transparent entry, expects a 255 to stay.
  EXPECT_EQ(DibPalette(dib.get())[4 * 5], 240);
  ImageInfo info{};
  ASSERT_EQ(GifInfoMemory(g.b.data(), int32_t(g.b.size()), &info), 1);
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(uint32_t(info.key), 0x80000005u);
  EXPECT_EQ(info.bits, 8);  // the global table's bits per pixel
}

TEST(GifDecode, InterlacedRowsComeFromTheirPasses) {
  // The heights leave some passes empty or short: with 1 row only the first pass has any, and 9 is
  // the first height to give that pass two rows.
  for (int h : {1, 2, 3, 5, 9}) {
    Bytes pixels;
    // Stored in pass order; each row's pixels carry the row number.
    for (int pass = 0; pass < 4; pass++) {
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      // For 9 rows the stored order is 0, 8, 4, 2, 6, 1, 3, 5, 7. A decoder that ignored the
      // passes would put row 8 second.
      for (int y = start[pass]; y < h; y += step[pass]) pixels.insert(pixels.end(), {uint8_t(y), uint8_t(y)});
    }
    Gif g(2, h);
    g.Frame(0, 0, 2, h, 4, pixels, true).End();
    Dib dib(Single(g.b));
    ASSERT_TRUE(dib) << h;
    for (int y = 0; y < h; y++) EXPECT_EQ(PixelAt(dib.get(), 1, y), uint32_t(y)) << h;
  }
}

TEST(GifDecode, AnimationGrowsInStepsOfTen) {
  Gif g(3, 3, 2);
  g.Netscape();
  for (int i = 0; i < 25; i++) g.Control(i, 1, -1).Frame(i % 2, 0, 2, 2, 0, Ramp(4, 4));
  g.End();
  GifAnimation* a = All(g.b);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frameCount, 25);
  // When room grows ten at a time, 32 is reached from 22, which is too little for 25 frames.
  EXPECT_EQ(a->capacity, 32);
  EXPECT_EQ(a->frames[24].delay, 24);
  EXPECT_EQ(a->frames[23].left, 1);
  GifAnimationFree(a);
  // The probe answers 13 for a looping animation, 2 for a still GIF and 0 for data that is no GIF.
  EXPECT_EQ(GifProbeMemory(g.b.data(), int32_t(g.b.size()), 0), 13);
  Gif still(3, 3, 2);
  still.Frame(0, 0, 2, 2, 0, Ramp(4, 4)).End();
  EXPECT_EQ(GifProbeMemory(still.b.data(), int32_t(still.b.size()), 0), 2);
  const Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 0};
  EXPECT_EQ(GifProbeMemory(png.data(), int32_t(png.size()), 0), 0);
}

TEST(GifDecode, TruncationFailsAllFramesButNotTheFirstPicture) {
  Gif g(4, 4, 2);
  g.Frame(0, 0, 4, 4, 0, Ramp(16, 4));
  const size_t firstEnd = g.b.size();
  g.Frame(0, 0, 4, 4, 0, Ramp(16, 3)).End();
  // The second frame's descriptor takes 10 bytes, then come the code size and the block length, so
  // 14 bytes end the file two bytes into its pixel data.
  Bytes cut(g.b.begin(), g.b.begin() + long(firstEnd + 14));
  g_EngineStatus = 0;
  EXPECT_EQ(All(cut), nullptr);
  EXPECT_EQ(g_EngineStatus, -1);
  Dib first(Single(cut));
  EXPECT_TRUE(first);
  // Even a missing trailer alone fails the animation, although every frame is complete; the first
  // picture does not depend on it.
  Bytes noTrailer(g.b.begin(), g.b.end() - 1);
  EXPECT_EQ(All(noTrailer), nullptr);
  EXPECT_TRUE(Dib(Single(noTrailer)));
  // Every cut point: a clean result either way.
  ReplayDamaged(g.b, {.cutEvery = 1, .cutFrom = 1}, [](const Bytes& part) {
    // Either result may be null for a given cut, so both are freed without a check.
    GifAnimationFree(All(part));
    MemFree(Single(part));
  });
  const Bytes notGif = {'G', 'I', 'F', '8', '8', 'a', 0, 0, 0, 0, 0, 0, 0};
  g_EngineStatus = 0;
  EXPECT_EQ(Single(notGif), nullptr);
  // A wrong signature gives -4, distinct from the -1 of data that breaks off.
  EXPECT_EQ(g_EngineStatus, -4);
}

// Animations of frames of 120 x 100 at 8 bits: 12,000 bytes of rows each,
// past the small-request limit, so every bitmap comes from the
// large-request pool. One frame's blocks are repeated.
struct SameFrames {
  // The head holds the header, colour table and loop block; the frame holds one control block and
  // image. Joining copies of the frame makes long files without packing the pixels again.
  Bytes head, frame;
  SameFrames() {
    Gif g(120, 100, 8);
    head = g.Netscape().b;
    const size_t start = g.b.size();
    g.Control(5, 0, -1).Frame(0, 0, 120, 100, 0, Ramp(12000, 200));
    frame.assign(g.b.begin() + long(start), g.b.end());
  }
  Bytes Make(int count) const {
    Bytes b = head;
    for (int i = 0; i < count; i++) b.insert(b.end(), frame.begin(), frame.end());
    b.push_back(';');
    return b;
  }
};

TEST(GifDecode, AnimationBeyondTheLargePoolFailsWithoutDecodingAFrame) {
  EngineHeapScope heap(2 << 20);
  MemFree(MemAlloc(8));
  constexpr int64_t kRows = 12000;
  const int64_t room = MemLargeRequestRoom();
  ASSERT_GT(room, 4 * kRows);
  const int fitByRows = int(room / kRows);  // rows alone fit; whole blocks do not all
  const SameFrames frames;
  // Suppose the room is 1,000,000 bytes: the rows of 83 frames take 996,000, so 83 pass a count of
  // rows alone but fail later, as 83 palettes do not fit into the remaining 4,000. The rows of 84
  // frames already exceed the room, so that file must be refused before any frame is read.
  struct Case {
    int frames;
    bool decodes;  // the frames are read one by one (the loading progress moves)
  } cases[] = {{fitByRows / 2, true}, {fitByRows, true}, {fitByRows + 1, false}, {fitByRows + 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const Bytes b = frames.Make(c.frames);
    // The counter runs on between decodes, so only its difference tells whether this one read
    // anything.
    const int32_t before = g_LoadProgress.done;
    g_EngineStatus = 0;
    GifAnimation* a = All(b);
    const int32_t steps = g_LoadProgress.done - before;
    if (c.frames == fitByRows / 2) {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->frameCount, c.frames);
      EXPECT_EQ(PixelAt(a->frames[c.frames - 1].bitmap, 119, 99), uint32_t(11999 % 200));
    } else {
      // Headers and palettes take their room too: the last frames cannot
      // be made, and the whole animation fails as it always did.
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(g_EngineStatus, -1);
    }
    if (c.decodes)
      EXPECT_GE(steps, 100);
    else
      EXPECT_EQ(steps, 0);
    GifAnimationFree(a);
    // The first frame alone is still a picture.
    Dib first(Single(b));
    // This also shows that a failed animation gives its bitmaps back: frames left behind in a
    // nearly full pool would leave no room for this picture.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->biWidth, 120);
  }
  // Cut anywhere, the walk ahead of the frames stays within the data.
  const Bytes b = frames.Make(fitByRows + 2);
  // Steps of about a seventh of this large file keep the number of cuts small. The first lies just
  // past the 13 bytes of signature and screen fields.
  ReplayDamaged(b, {.cutEvery = b.size() / 7 + 1, .cutFrom = 14},
                [](const Bytes& part) { GifAnimationFree(All(part)); });
}

TEST(GifDecode, FramesLargerThanOrBeyondTheScreen) {
  Gif g(2, 2, 1);
  g.Frame(0, 0, 40, 30, 0, Ramp(1200, 2)).Frame(60000, 60000, 3, 3, 0, Ramp(9, 2)).End();
  GifAnimation* a = All(g.b);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->frameCount, 2);
  EXPECT_EQ(a->frames[0].bitmap->biWidth, 40);
  EXPECT_EQ(PixelAt(a->frames[0].bitmap, 39, 29), uint32_t(1199 % 2));
  // The position must be read as unsigned 16 bits; a signed reading would give -5536.
  EXPECT_EQ(a->frames[1].left, 60000);
  GifAnimationFree(a);
}

TEST(GifDecode, CorruptLzwData) {
  // Leading clear codes are skipped.
  Gif clears(3, 1, 2);
  // The packed codes are 4, 4, 4, 4, 1, 2, 4, 3, 5. The clear before the 3 comes from Lzw itself,
  // so clears in mid-data are covered too.
  clears.Frame(0, 0, 3, 1, 0, {1, 2, 3}, false, 2, 4).End();
  Dib dib(Single(clears.b));
  ASSERT_TRUE(dib);
  EXPECT_EQ(PixelAt(dib.get(), 2, 0), 3u);
  // A minimum code size of 12 would put the clear code outside the tables:
  // the frame stays blank and the next one is still read.
  Gif big(2, 1, 2);
  big.Frame(0, 0, 2, 1, 0, {1, 1}, false, 12).Frame(0, 0, 2, 1, 0, {3, 2}).End();
  GifAnimation* a = All(big.b);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->frameCount, 2);
  EXPECT_EQ(PixelAt(a->frames[0].bitmap, 0, 0), 0u);
  // Reaching this frame means the data blocks of the bad one were stepped over by their lengths.
  EXPECT_EQ(PixelAt(a->frames[1].bitmap, 0, 0), 3u);
  GifAnimationFree(a);
  // Codes that build prefix chains out of undefined entries.
  Gif junk(64, 64, 8);
  Bytes frame = {',', 0, 0, 0, 0, 64, 0, 64, 0, 0, 8};
  for (int block = 0; block < 40; block++) {
    frame.push_back(255);
    // A fixed formula makes the junk the same in every run. Its 10,200 bytes are more than enough
    // codes for 4,096 pixels, and the test asks only that decoding returns.
    for (int i = 0; i < 255; i++) frame.push_back(uint8_t(i * 131 + block * 17 + 0xA5));
  }
  frame.push_back(0);
  junk.b.insert(junk.b.end(), frame.begin(), frame.end());
  junk.End();
  MemFree(Single(junk.b));
}

TEST(GifDecode, FrameWithoutAnyColourTableGetsAGreyRamp) {
  Gif g(2, 1);
  g.Frame(0, 0, 2, 1, 0, {0, 255}).End();
  Dib dib(Single(g.b));
  ASSERT_TRUE(dib);
  EXPECT_EQ(DibPalette(dib.get())[4 * 255], 255);
  EXPECT_EQ(DibPalette(dib.get())[0], 0);
}

TEST(GifPack, ShortLastGroups) {
  const uint8_t px[] = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1};
  uint8_t out[2] = {};
  GifPackBits1(out, px, 10);
  // The first eight pixels read as 10110001, first pixel highest. The last two fill the top bits
  // of the next byte and the rest is zero.
  EXPECT_EQ(out[0], 0xB1);
  EXPECT_EQ(out[1], 0xC0);
  const uint8_t nib[] = {3, 12, 7};
  GifPackNibbles(out, nib, 3);
  EXPECT_EQ(out[0], 0x3C);
  // The lone 7 goes into the high half. The byte held 0xC0 from the packing above, so the old
  // value must be replaced, not merged.
  EXPECT_EQ(out[1], 0x70);
}

TEST(GifCorpus, AnimationTransparentAndPlainPictures) {
  Bytes animated;
  PL_CORPUS_OR_SKIP(animated, "commonsimaging__1__animated.gif");
  EXPECT_EQ(GifProbeMemory(animated.data(), int32_t(animated.size()), 0), 13);
  EngineHeapScope heap(64 << 20);  // 49 frames of up to 400 x 400 bytes
  g_EngineStatus = 0;
  GifAnimation* a = All(animated);
  ASSERT_NE(a, nullptr) << g_EngineStatus;
  EXPECT_EQ(a->frameCount, 49);
  EXPECT_EQ(a->screenWidth, 400);
  uint32_t sum = 0;
  // Multiplying before each addition makes the sum depend on frame order, so swapped frames are
  // noticed.
  for (int i = 0; i < a->frameCount; i++) sum = sum * 31 + Checksum(a->frames[i].bitmap);
  DumpPicture(a->frames[0].bitmap, "animated-0");
  DumpPicture(a->frames[48].bitmap, "animated-48");
  EXPECT_EQ(sum, 0x2c33aa73u);
  GifAnimationFree(a);
  // The key is -1 for a picture without a transparent entry; 0x800000FF names entry 255.
  struct Case {
    const char* name;
    int32_t width, height;
    ColourKey key;
    uint32_t checksum;
  } cases[] = {
      {"pillow__images__hopper.gif", 128, 128, -1, 0xcafe7004},
      {"pillow__images__transparent.gif", 200, 150, ColourKey(0x800000FFu), 0x83182aa5},
  };
  for (const Case& c : cases) {
    Bytes file;
    PL_CORPUS_OR_SKIP(file, c.name);
    EXPECT_EQ(GifProbeMemory(file.data(), int32_t(file.size()), 0), 2) << c.name;
    ColourKey key = kNoColourKey;
    Dib dib(Single(file, &key));
    ASSERT_TRUE(dib) << c.name;
    EXPECT_EQ(dib->biWidth, c.width);
    DumpPicture(dib.get(), c.name);
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(Checksum(dib.get()), c.checksum) << c.name;
  }
}

}  // namespace

namespace {

TEST(GifDecodeFile, ProbesAndDecodesByPathAtAnOffset) {
  Gif g(3, 2, 2);
  g.Netscape().Frame(0, 0, 3, 2, 0, Ramp(6, 4)).End();
  // Five foreign bytes put the GIF at offset 5, so a read from offset 0 finds no signature.
  Bytes withPrefix(5, 0x55);
  withPrefix.insert(withPrefix.end(), g.b.begin(), g.b.end());
  const std::string path = TempPath("offset.gif");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(withPrefix.data(), 1, withPrefix.size(), f);
  std::fclose(f);
  // This file has a single frame yet probes as 13, so the loop block is enough for that answer.
  EXPECT_EQ(GifProbeFile(path.c_str(), 5), 13);
  EXPECT_EQ(GifProbeFile(path.c_str(), 0), 0);
  // A file that cannot be opened probes as 2, the same as a still GIF, so this answer does not
  // prove that the file exists.
  EXPECT_EQ(GifProbeFile("/nonexistent/x.gif", 0), 2);
  Dib dib(static_cast<DibImage*>(GifDecodeFile(path.c_str(), 5, 0, 0, nullptr, 0, 0)));
  ASSERT_TRUE(dib);
  // Pixel (2, 1) is the sixth of the ramp: 5 % 4 = 1.
  EXPECT_EQ(PixelAt(dib.get(), 2, 1), 1u);
  EXPECT_EQ(g_CurrentImageFile, nullptr);
  std::remove(path.c_str());
  g_EngineStatus = 0;
  EXPECT_EQ(GifDecodeFile(path.c_str(), 0, 0, 0, nullptr, 0, 0), nullptr);
  EXPECT_EQ(g_EngineStatus, -4);
}

}  // namespace

namespace {

// Packs codes of the given sizes least significant bit first into one data
// sub-block after the minimum code size byte.
Bytes PackCodes(int minimum, std::initializer_list<std::pair<int, int>> codes) {
  Bytes packed;
  uint32_t acc = 0;
  int bits = 0;
  // Unlike Lzw, the caller gives the size of each code, so a test can follow the growth from 3 to
  // 4 bits. Everything goes into one sub-block, so the packed data must stay within 255 bytes.
  for (auto [code, size] : codes) {
    acc |= uint32_t(code) << bits;
    bits += size;
    while (bits >= 8) {
      packed.push_back(uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits) packed.push_back(uint8_t(acc));
  Bytes out = {uint8_t(minimum), uint8_t(packed.size())};
  out.insert(out.end(), packed.begin(), packed.end());
  out.push_back(0);
  return out;
}

TEST(GifDecode, SelfReferringPrefixChainEndsTheFrame) {
  // Clear, literal 1, then code 7 twice while it is still the next free
  // entry: entry 7 gets itself as prefix, and the next 7 would loop for ever.
  Gif g(8, 8, 2);
  g.b.insert(g.b.end(), {',', 0, 0, 0, 0, 8, 0, 8, 0, 0});
  const Bytes data = PackCodes(2, {{4, 3}, {1, 3}, {7, 3}, {7, 4}, {7, 4}, {5, 4}});
  g.b.insert(g.b.end(), data.begin(), data.end());
  g.End();
  GifAnimation* a = All(g.b);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frameCount, 1);
  // The pixel decoded before the loop in the table stays, and the frame counts although its data
  // ended early.
  EXPECT_EQ(PixelAt(a->frames[0].bitmap, 0, 0), 1u);
  GifAnimationFree(a);
}

}  // namespace

namespace {

TEST(GifDecode, FramesPastTheLimitAreNotRead) {
  // kGifFrameLimit + 20 one-pixel frames, the last of them cut short: the
  // animation keeps the first kGifFrameLimit and never reads the rest.
  Gif g(2, 2, 2);
  g.Netscape();
  size_t limitEnd = 0;
  for (int i = 0; i < kGifFrameLimit + 20; i++) {
    g.Control(i & 0xFF, 1, -1).Frame(i % 2, 0, 1, 1, 0, {uint8_t(i % 4)});
    // Remembers where the last frame inside the limit ends, so that damage can be placed right
    // behind it.
    if (i == kGifFrameLimit - 1) limitEnd = g.b.size();
  }
  // The copy is made before End adds the trailer, so the three missing bytes come out of the last
  // frame itself: its closing zero and two bytes of pixel data.
  Bytes cut(g.b.begin(), g.b.end() - 3);
  for (const Bytes* file : {&g.End().b, &cut}) {
    GifAnimation* a = All(*file);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frameCount, kGifFrameLimit);
    EXPECT_GE(a->capacity, kGifFrameLimit);
    // The room may pass the limit by no more than one step of ten.
    EXPECT_LE(a->capacity, kGifFrameLimit + 10);
    EXPECT_EQ(a->frames[kGifFrameLimit - 1].delay, (kGifFrameLimit - 1) & 0xFF);
    EXPECT_EQ(a->frames[kGifFrameLimit - 1].left, (kGifFrameLimit - 1) % 2);
    GifAnimationFree(a);
  }
  // Damage right after the limit's last frame is not seen either.
  Bytes damaged(g.b.begin(), g.b.begin() + long(limitEnd));
  // An image block that breaks off after two bytes, with no trailer: reading it would fail the
  // whole animation.
  damaged.insert(damaged.end(), {',', 0xFF, 0xFF});
  GifAnimation* a = All(damaged);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frameCount, kGifFrameLimit);
  GifAnimationFree(a);
  // The checks above follow the constant, so this one fixes its value.
  EXPECT_EQ(kGifFrameLimit, 4096);
}

}  // namespace
