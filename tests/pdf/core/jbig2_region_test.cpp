// Generic regions (MMR and templates 0-3) and refinement regions, decoded
// from data written by the test's encoders.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "jbig2_test_support.h"
#include "pdf/core/jbig2/jbig2_coders.h"
#include "pdf/core/jbig2/jbig2_generic.h"

using namespace jbig2_test;

namespace {

Picture RandomPicture(int w, int h, unsigned seed, int density = 3) {
  std::mt19937 random(seed);
  Picture p;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += (random() % 10 < unsigned(density)) ? '#' : '.';
    p.push_back(row);
  }
  return p;
}

// A picture with blank and repeated rows, for typical prediction.
Picture RowsPicture() {
  Picture p = RandomPicture(37, 12, 3);
  p[0] = std::string(37, '.');
  p[1] = std::string(37, '.');
  p[5] = p[4];
  p[6] = p[4];
  p[10] = p[9];
  return p;
}

struct Decoded {
  std::unique_ptr<PdfJbig2Bitmap> bitmap;
  Picture picture() const { return BitmapPicture(*bitmap); }
};

Decoded DecodeGenericData(const Bytes& data, Jbig2GenericParams params) {
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  PdfJbig2Coders coders;
  coders.SetInput(&input);
  if (!params.mmr) {
    EXPECT_TRUE(coders.ResetGenericStats(params.templ));
    coders.arith.Start();
  }
  Decoded d;
  d.bitmap.reset(Jbig2DecodeGeneric(&coders, params));
  return d;
}

Jbig2GenericParams ParamsFor(const Picture& p, const GenericOptions& o) {
  Jbig2GenericParams params;
  params.width = int64_t(p[0].size());
  params.height = int64_t(p.size());
  params.templ = o.templ;
  params.typicalPrediction = o.tpgdon;
  for (int k = 0; k < 4; ++k) {
    params.atX[k] = o.atX[k];
    params.atY[k] = o.atY[k];
  }
  return params;
}

}  // namespace

TEST(Jbig2Generic, EveryTemplateWithNominalAndMovedAdaptivePixels) {
  for (int templ = 0; templ < 4; ++templ) {
    for (bool moved : {false, true}) {
      for (bool tpgdon : {false, true}) {
        GenericOptions o;
        o.templ = templ;
        o.tpgdon = tpgdon;
        if (templ > 0) {
          o.atX[0] = templ == 1 ? 3 : 2;
        }
        if (moved) {
          const int ax[4] = {-1, 4, -5, 1}, ay[4] = {-3, -1, -2, -4};
          for (int k = 0; k < 4; ++k) {
            o.atX[k] = ax[k];
            o.atY[k] = ay[k];
          }
        }
        Picture p = tpgdon ? RowsPicture() : RandomPicture(29, 17, unsigned(templ * 10 + moved));
        Decoded d = DecodeGenericData(EncodeGenericRegion(p, o), ParamsFor(p, o));
        ASSERT_NE(d.bitmap, nullptr);
        EXPECT_EQ(d.picture(), p) << "template " << templ << (moved ? " moved" : "") << (tpgdon ? " TPGDON" : "");
      }
    }
  }
}

TEST(Jbig2Generic, TypicalPredictionOnTheFirstRowCopiesAnEmptyRow) {
  // The first decision (the typical-prediction bit) is 1: row 0 is a copy of
  // the all-0 row above the bitmap, whatever follows.
  Picture p = {"........", "..####..", "..####.."};
  GenericOptions o;
  o.tpgdon = true;
  Decoded d = DecodeGenericData(EncodeGenericRegion(p, o), ParamsFor(p, o));
  EXPECT_EQ(d.picture(), p);
}

TEST(Jbig2Generic, SkippedPixelsStayWhiteAndTakeNoDecisions) {
  Picture p = RandomPicture(20, 6, 11, 5);
  Picture skip = RandomPicture(20, 6, 12, 5);
  GenericOptions o;
  o.templ = 1;
  o.atX[0] = 3;
  o.skip = &skip;
  // The encoder writes no decision for skipped pixels; what it saw there
  // stays in the context of its neighbours, so the expected picture has
  // them white.
  Picture expected = p;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x)
      if (skip[y][x] == '#') expected[y][x] = '.';
  Bytes data = EncodeGenericRegion(expected, o);
  std::unique_ptr<PdfJbig2Bitmap> skipBitmap(Jbig2BitmapCreate(20, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x)
      if (skip[y][x] == '#') skipBitmap->SetPixel(x, y);
  Jbig2GenericParams params = ParamsFor(p, o);
  params.skip = skipBitmap.get();
  Decoded d = DecodeGenericData(data, params);
  EXPECT_EQ(d.picture(), expected);
}

TEST(Jbig2Generic, MmrRowsWithHorizontalAndVerticalModes) {
  // Row 0: white 2, black 3, white 3 (horizontal); row 1 the same as row 0
  // (vertical 0, vertical 0, and the row's end); row 2 all white (pass, then
  // vertical 0 at the end).
  BitWriter w;
  w.Put("001" "0111" "10");        // H: white 2, black 3
  w.Put("001" "1000" "0000110111");  // H: white 3, black 0
  w.Put("1" "1" "1");              // V0 V0 V0 (to the width)
  w.Put("0001" "1");               // pass, V0
  Bytes data = w.bytes();
  Jbig2GenericParams params;
  params.mmr = true;
  params.width = 8;
  params.height = 3;
  params.mmrDataLength = int64_t(data.size());
  Decoded d = DecodeGenericData(data, params);
  ASSERT_NE(d.bitmap, nullptr);
  EXPECT_EQ(d.picture(), (Picture{"..###...", "..###...", "........"}));
}

TEST(Jbig2Generic, MmrAllVerticalZeroStaysWhiteAndBadCodesEndTheBitmap) {
  BitWriter w;
  for (int i = 0; i < 4; ++i) w.Put("1");  // one V0 per row
  w.Put("001" "0111" "10");               // row 4: white 2, black 3 ...
  w.Put("000000000001");                   // ... then a code that is no mode code
  Bytes data = w.bytes();
  data.push_back(0x5A);  // beyond the data length: left in the input
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  PdfJbig2Coders coders;
  coders.SetInput(&input);
  Jbig2GenericParams params;
  params.mmr = true;
  params.width = 12;
  params.height = 7;
  params.mmrDataLength = int64_t(data.size() - 1);
  std::unique_ptr<PdfJbig2Bitmap> b(Jbig2DecodeGeneric(&coders, params));
  ASSERT_NE(b, nullptr);
  Picture got = BitmapPicture(*b);
  for (int y = 0; y < 7; ++y)
    EXPECT_EQ(got[y], y == 4 ? "..###......." : std::string(12, '.')) << y;
  EXPECT_EQ(input.ReadByte(), 0x5A);
}

TEST(Jbig2Generic, SizesBeyondTheLimitsGiveNoBitmap) {
  Bytes data(16, 0);
  for (auto [w, h] : {std::pair<int64_t, int64_t>{0xFFFFFFFF, 0xFFFFFFFF}, {1 << 20, 1 << 20}, {-1, 5}}) {
    Jbig2GenericParams params;
    params.width = w;
    params.height = h;
    Decoded d = DecodeGenericData(data, params);
    EXPECT_EQ(d.bitmap, nullptr) << w << "x" << h;
  }
}

TEST(Jbig2Generic, ArithmeticDataCutShortDecodesOnWithoutOverrun) {
  Picture p = RandomPicture(64, 40, 5);
  GenericOptions o;
  Bytes data = EncodeGenericRegion(p, o);
  data.resize(data.size() / 3);
  Decoded d = DecodeGenericData(data, ParamsFor(p, o));
  ASSERT_NE(d.bitmap, nullptr);
  EXPECT_EQ(d.picture()[0], p[0]);  // the start is still right
}

namespace {

Decoded DecodeRefinementData(const Bytes& data, const Picture& ref, Jbig2RefinementParams params) {
  std::unique_ptr<PdfJbig2Bitmap> reference(Jbig2BitmapCreate(int64_t(ref[0].size()), int64_t(ref.size())));
  for (int y = 0; y < int(ref.size()); ++y)
    for (int x = 0; x < int(ref[0].size()); ++x)
      if (ref[y][x] == '#') reference->SetPixel(x, y);
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  PdfJbig2Coders coders;
  coders.SetInput(&input);
  EXPECT_TRUE(coders.ResetRefinementStats(params.templ));
  coders.arith.Start();
  params.reference = reference.get();
  Decoded d;
  d.bitmap.reset(Jbig2DecodeRefinement(&coders, params));
  return d;
}

}  // namespace

TEST(Jbig2Refinement, BothTemplatesWithOffsetsAndAdaptivePixels) {
  Picture ref = RandomPicture(15, 11, 21, 4);
  for (int templ = 0; templ < 2; ++templ) {
    for (int dx : {0, 2, -1}) {
      // The target: the reference with a few pixels changed.
      Picture p = ref;
      p[3][4] = p[3][4] == '#' ? '.' : '#';
      p[7][10] = p[7][10] == '#' ? '.' : '#';
      RefinementOptions o;
      o.templ = templ;
      o.dx = dx;
      o.dy = -dx;
      if (dx == 2) {
        o.atX[0] = -2;
        o.atY[0] = -1;
        o.atX[1] = 1;
        o.atY[1] = 2;
      }
      MqEncoder enc;
      EncoderContexts cx(13);
      EncodeRefinement(&enc, &cx, p, ref, o);
      Jbig2RefinementParams params;
      params.width = 15;
      params.height = 11;
      params.templ = templ;
      params.dx = o.dx;
      params.dy = o.dy;
      for (int k = 0; k < 2; ++k) {
        params.atX[k] = o.atX[k];
        params.atY[k] = o.atY[k];
      }
      Decoded d = DecodeRefinementData(enc.Finish(), ref, params);
      ASSERT_NE(d.bitmap, nullptr);
      EXPECT_EQ(d.picture(), p) << "template " << templ << " dx " << dx;
    }
  }
}

TEST(Jbig2Refinement, AReferenceOffsetFarOutOfReachReadsAsWhite) {
  // Offsets near the 32-bit limits had wrapped the template's positions
  // back into (and past) the reference's rows. However far away, a
  // reference out of reach reads as white, as one a few pixels away does.
  Picture ref = RandomPicture(7, 13, 9, 2);
  const Bytes data = {0x2D, 0x3D, 0x90, 0x3D, 0x3D, 0x38, 0x0B, 0x81, 0x00, 0xED, 0x00, 0x9C, 0xFF, 0xFF};
  for (int templ = 0; templ < 2; ++templ) {
    Jbig2RefinementParams params;
    params.width = 8;
    params.height = 11;
    params.templ = templ;
    params.dx = -1000;
    params.dy = -3;
    Decoded nearBy = DecodeRefinementData(data, ref, params);
    ASSERT_NE(nearBy.bitmap, nullptr);
    for (int64_t dx : {int64_t(INT32_MIN) + 1, int64_t(INT32_MAX), int64_t(INT32_MIN) + 3}) {
      for (int64_t dy : {int64_t(-3), int64_t(INT32_MAX) + 1001, int64_t(INT32_MIN)}) {
        params.dx = dx;
        params.dy = dy;
        Decoded far = DecodeRefinementData(data, ref, params);
        ASSERT_NE(far.bitmap, nullptr);
        EXPECT_EQ(far.picture(), nearBy.picture()) << "template " << templ << " dx " << dx << " dy " << dy;
      }
    }
  }
}

TEST(Jbig2Refinement, TypicalPredictionTakesUniformNeighbourhoodsFromTheReference) {
  // With LTP on, pixels whose 3 x 3 reference neighbourhood is uniform copy
  // it without a decision; only the others are coded.
  Picture ref = {"..........", ".######...", ".######...", ".######...", ".........."};
  RefinementOptions o;
  o.templ = 1;
  MqEncoder enc;
  EncoderContexts cx(10);
  enc.Encode(&cx, 0x0008, 1);  // LTP on for row 0
  for (int y = 0; y < 5; ++y) {
    if (y > 0) enc.Encode(&cx, 0x0008, 0);
    for (int x = 0; x < 10; ++x) {
      bool uniform = true;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) uniform &= PicturePixel(ref, x + i, y + j) == PicturePixel(ref, x - 1, y - 1);
      if (uniform) continue;
      enc.Encode(&cx, RefinementContext(ref, ref, x, y, o), PicturePixel(ref, x, y));
    }
  }
  Jbig2RefinementParams params;
  params.width = 10;
  params.height = 5;
  params.templ = 1;
  params.typicalPrediction = true;
  Decoded d = DecodeRefinementData(enc.Finish(), ref, params);
  ASSERT_NE(d.bitmap, nullptr);
  EXPECT_EQ(d.picture(), ref);
}
