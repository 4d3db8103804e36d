// Pictures from the corpus through the scaling, turning and effect
// operations: sizes, and colours that must survive each step. With
// PL_PIXEL_DUMP_DIR set, each result is also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/bitmap/dib_png.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/picture_effects.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/bmp_decoder.h"
#include "runtime/memory/heap.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"

namespace {

void Dump(const DibImage* dib, const char* name) {
  const char* dir = std::getenv("PL_PIXEL_DUMP_DIR");
  if (dir && *dir) DibWritePng(dib, (std::string(dir) + "/pictures-" + name + ".png").c_str());
}

// Mean of the 8-bit red, green and blue channels over the whole picture.
void Mean(const DibImage* dib, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  const int32_t w = dib->biWidth, h = dib->biHeight;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint16_t p = reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x];
      out[0] += PixelRed8(p);
      out[1] += PixelGreen8(p);
      out[2] += PixelBlue8(p);
    }
  for (int i = 0; i < 3; ++i) out[i] /= double(w) * h;
}

TEST(PicturesCorpus, BmpThroughStretchTurnAndEffects) {
  PL_CORPUS_FILE_OR_SKIP(path, "img/pillow__g__rgb16-565.bmp");
  EngineHeapScope heap;
  DibImage* pic = BmpDecodeFile(path.c_str(), 0, 0, 0, nullptr, 100, 0);
  ASSERT_NE(pic, nullptr);
  ASSERT_EQ(pic->biBitCount, 16);
  Dump(pic, "source");
  double before[3];
  Mean(pic, before);

  // Area averaging keeps the mean colour (to within the 5-6-5 steps).
  DibImage* small = DibStretch(pic, pic->biWidth / 3, pic->biHeight / 3, nullptr);
  ASSERT_NE(small, nullptr);
  Dump(small, "third");
  double after[3];
  Mean(small, after);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 8.0) << i;
  DibImage* big = DibStretch(pic, pic->biWidth * 5 / 2, pic->biHeight * 2, nullptr);
  ASSERT_NE(big, nullptr);
  Dump(big, "grown");
  Mean(big, after);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 8.0) << i;

  DibImage* turned = DibRotate90(pic);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->biWidth, pic->biHeight);
  Dump(turned, "turn90");
  DibImage* any = DibRotateAnyAngle(pic, 30, 0xFFFFFF);
  ASSERT_NE(any, nullptr);
  Dump(any, "turn30");

  PictureSharpen(big, 60, -1);
  Dump(big, "sharpened");
  PictureGreyscale(small, -1);
  Dump(small, "grey");
  const uint16_t p = reinterpret_cast<uint16_t*>(DibBits(small))[0];
  EXPECT_EQ(PixelRed8(p) & 0xF8, PixelBlue8(p));
  pic = DibCrop(pic, 0.25, 0.25, 0.1, 0.1, nullptr);
  EXPECT_EQ(pic->biWidth, 63);
  Dump(pic, "crop");
  for (DibImage* d : {pic, small, big, turned, any}) MemFree(d);
}

}  // namespace
