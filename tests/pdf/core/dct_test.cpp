#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "decoder_test_support.h"
#include "jpeg_oracle.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_dct.h"
#include "pdf/core/pdf_filters.h"
#include "support/corpus_file.h"

namespace {

struct Decoded {
  int width = 0, height = 0, components = 0;
  std::string samples;
};

Decoded Dct(const std::string& data) {
  Decoded d;
  PdfDctStream* s = PdfNew<PdfDctStream>(StreamOver(data));
  s->Reset();
  d.width = s->Width();
  d.height = s->Height();
  d.components = s->Components();
  for (int c; (c = s->ReadByte()) >= 0;) d.samples += char(c);
  s->Destroy(1);
  return d;
}

// A picture with smooth gradients, edges and a little noise.
std::vector<uint8_t> TestPicture(int width, int height, int components) {
  std::vector<uint8_t> p(size_t(width) * height * components);
  uint32_t x = 7;
  for (int j = 0; j < height; j++)
    for (int i = 0; i < width; i++)
      for (int c = 0; c < components; c++) {
        x = x * 1664525u + 1013904223u;
        int v = (i * (c + 1) * 255 / width + j * 255 / height * (c == 1)) / (c + 1);
        if ((i / 13 + j / 11) % 5 == 0) v = 255 - v;
        p[(size_t(j) * width + i) * components + c] = uint8_t(std::min(255, v + int(x >> 29)));
      }
  return p;
}

struct Difference {
  double mean = 0;
  int max = 0;
};

Difference Compare(const Decoded& ours, const JpegPicture& ref) {
  Difference d;
  if (ours.samples.size() != ref.samples.size() || ref.samples.empty()) {
    d.max = 1000;
    return d;
  }
  double sum = 0;
  for (size_t i = 0; i < ref.samples.size(); i++) {
    int diff = std::abs(int(uint8_t(ours.samples[i])) - int(ref.samples[i]));
    sum += diff;
    if (diff > d.max) d.max = diff;
  }
  d.mean = sum / double(ref.samples.size());
  return d;
}

// The filter's samples against libjpeg's: the IDCTs round differently.
Difference ExpectCloseToReference(const std::string& jpeg, const std::string& what) {
  JpegPicture ref;
  Difference d;
  d.max = 1000;
  EXPECT_TRUE(JpegReferenceDecode(jpeg, &ref)) << what;
  Decoded ours = Dct(jpeg);
  EXPECT_EQ(ours.width, ref.width) << what;
  EXPECT_EQ(ours.height, ref.height) << what;
  EXPECT_EQ(ours.components, ref.components) << what;
  EXPECT_EQ(ours.samples.size(), ref.samples.size()) << what;
  if (ours.samples.size() != ref.samples.size()) return d;
  d = Compare(ours, ref);
  EXPECT_LT(d.mean, 0.5) << what;
  EXPECT_LE(d.max, 6) << what;
  return d;
}

TEST(PdfDctTransform, DcOnlyUnitsAndTheShortcuts) {
  int32_t coefficients[64] = {};
  uint8_t quant[64];
  for (uint8_t& q : quant) q = 16;
  uint8_t samples[64];
  PdfDctTransformUnit(coefficients, quant, samples);
  for (uint8_t s : samples) EXPECT_EQ(s, 128);
  coefficients[0] = 8;  // 128 after dequantisation: row 724, column 256
  PdfDctTransformUnit(coefficients, quant, samples);
  for (uint8_t s : samples) EXPECT_EQ(s, 144);
  // One AC coefficient takes the full path; the picture is a horizontal
  // cosine, equal down each column and mirrored in sign across the middle.
  coefficients[1] = 4;
  PdfDctTransformUnit(coefficients, quant, samples);
  for (int r = 1; r < 8; r++)
    for (int c = 0; c < 8; c++) EXPECT_EQ(samples[r * 8 + c], samples[c]);
  EXPECT_GT(samples[0], samples[7]);
  for (int c = 0; c < 4; c++) EXPECT_NEAR(samples[c] + samples[7 - c], 288, 1);
  // Hostile sizes clip instead of overflowing.
  coefficients[0] = 1 << 24;
  coefficients[9] = -(1 << 24);
  PdfDctTransformUnit(coefficients, quant, samples);
}

// The 32-bit transform gives the 64-bit one's samples: random units within
// the narrow limit, units at the limit with every sign pattern of a row and
// a column, just past it (the wide path), and sparse units whose zeros lie
// past their last index; in every kind of lanes the processor has.
TEST(PdfDctTransform, NarrowUnitsEqualTheWideTransform) {
  uint32_t seed = 12345;
  auto next = [&]() { return seed = seed * 1664525u + 1013904223u; };
  struct Unit {
    int32_t c[64];
    uint8_t q[64];
  };
  std::vector<Unit> units;
  for (int n = 0; n < 4000; n++) {
    Unit u;
    const int32_t limit = (n % 4 == 0) ? kDctNarrowLimit : int32_t(next() % 64) + 1;
    for (int i = 0; i < 64; i++) {
      u.q[i] = uint8_t(n % 3 == 0 ? 1 : next() % 255 + 1);
      const int32_t most = limit / u.q[i];
      u.c[i] = (next() % 3 == 0) ? 0 : int32_t(next() % uint32_t(2 * most + 1)) - most;
    }
    units.push_back(u);
  }
  for (int32_t over : {0, 1}) {
    for (uint32_t signs = 0; signs < 256; signs++) {
      Unit u;
      for (int i = 0; i < 64; i++) {
        u.q[i] = 1;
        const bool minus = ((signs >> (i % 8)) ^ (signs >> (i / 8))) & 1;
        u.c[i] = (minus ? -1 : 1) * (kDctNarrowLimit + over);
      }
      units.push_back(u);
      // The same magnitude reached through a quantiser.
      for (int i = 0; i < 64; i++) {
        u.q[i] = 16;
        u.c[i] = (u.c[i] < 0 ? -1 : 1) * ((kDctNarrowLimit + over * 16) / 16);
      }
      units.push_back(u);
    }
  }
  struct LanesRestored {
    DctLanes chosen = PdfDctLanes();
    ~LanesRestored() { PdfDctUseLanes(chosen); }
  } restored;
  for (DctLanes lanes : {DctLanes::Scalar, DctLanes::Sse2, DctLanes::Avx2}) {
    if (!PdfDctUseLanes(lanes)) continue;  // not on this processor
    SCOPED_TRACE("lanes " + std::to_string(int(lanes)));
    for (size_t n = 0; n < units.size(); n++) {
      uint8_t narrow[64], wide[64], sparse[64];
      PdfDctTransformUnit(units[n].c, units[n].q, narrow);
      PdfDctTransformUnitWide(units[n].c, units[n].q, wide);
      ASSERT_EQ(std::string(narrow, narrow + 64), std::string(wide, wide + 64)) << "unit " << n;
      // Zeros past zigzag index k, given as the last index.
      static const uint8_t kZig[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                       12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                       35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                       58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
      Unit cut = units[n];
      const int32_t last = int32_t(n % 64);
      for (int k = last + 1; k < 64; k++) cut.c[kZig[k]] = 0;
      uint8_t rows[8 * 11];
      PdfDctTransformUnitSparse(cut.c, cut.q, rows, 11, last);
      PdfDctTransformUnitWide(cut.c, cut.q, wide);
      for (int r = 0; r < 8; r++) std::copy(rows + r * 11, rows + r * 11 + 8, sparse + r * 8);
      ASSERT_EQ(std::string(sparse, sparse + 64), std::string(wide, wide + 64)) << "unit " << n << " cut at " << last;
    }
  }
}

// Rows converted at once give what each pixel's conversion gives, for every
// Cb and Cr at luma values near the ends and the middle, inverted or not,
// odd lengths included.
TEST(PdfDctTransform, RowConversionEqualsThePixelConversion) {
  std::vector<uint8_t> y(256 * 256), cb(256 * 256), cr(256 * 256);
  for (bool invert : {false, true})
    for (int v : {0, 1, 2, 40, 127, 128, 129, 201, 253, 254, 255}) {
      for (int i = 0; i < 256 * 256; i++) {
        y[size_t(i)] = uint8_t(v);
        cb[size_t(i)] = uint8_t(i & 0xFF);
        cr[size_t(i)] = uint8_t(i >> 8);
      }
      PdfDctConvertRow(y.data(), cb.data(), cr.data(), 256 * 256 - (v % 7), invert);
      for (int i = 0; i < 256 * 256 - (v % 7); i++) {
        int32_t r, g, b;
        PdfDctYccToRgb(v, i & 0xFF, i >> 8, &r, &g, &b);
        if (invert) r = 255 - r, g = 255 - g, b = 255 - b;
        ASSERT_EQ(int(y[size_t(i)]), r) << v << " " << i;
        ASSERT_EQ(int(cb[size_t(i)]), g) << v << " " << i;
        ASSERT_EQ(int(cr[size_t(i)]), b) << v << " " << i;
      }
    }
}

TEST(PdfDctTransform, ColourConversion) {
  int32_t r, g, b;
  PdfDctYccToRgb(128, 128, 128, &r, &g, &b);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 128);
  PdfDctYccToRgb(255, 128, 255, &r, &g, &b);
  EXPECT_EQ(r, 255);
  PdfDctYccToRgb(0, 255, 128, &r, &g, &b);
  EXPECT_EQ(b, 225);
}

TEST(PdfDctTest, SyntheticFramesMatchTheReference) {
  struct Case {
    const char* name;
    int width, height;
    JpegEncodeOptions options;
  } cases[] = {
      {"grey", 61, 47, {1, 90, false, 0, 1, 1}},
      {"rgb 4:2:0", 77, 53, {3, 85, false, 0, 2, 2}},
      {"rgb 4:4:4", 40, 24, {3, 95, false, 0, 1, 1}},
      {"rgb 4:2:2 with restarts", 99, 71, {3, 75, false, 1, 2, 1}},
      {"progressive rgb 4:2:0", 83, 67, {3, 85, true, 0, 2, 2}},
      {"progressive grey with restarts", 50, 50, {1, 80, true, 2, 1, 1}},
      {"cmyk (YCCK)", 33, 29, {4, 90, false, 0, 1, 1}},
      {"progressive cmyk", 45, 31, {4, 90, true, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    std::string jpeg = JpegEncode(TestPicture(c.width, c.height, c.options.components), c.width, c.height,
                                  c.options);
    ExpectCloseToReference(jpeg, c.name);
  }
}

// Position of the first marker byte pair FF m (after SOI).
TEST(PdfDctTest, ExtendedFramesAndUnsupportedKinds) {
  JpegEncodeOptions o;
  std::string jpeg = JpegEncode(TestPicture(32, 16, 3), 32, 16, o);
  size_t sof = FindMarker(jpeg, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  std::string extended = jpeg;
  extended[sof + 1] = char(0xC1);
  EXPECT_EQ(Dct(extended).samples, Dct(jpeg).samples);
  EXPECT_EQ(Dct(jpeg).samples.size(), 32u * 16u * 3u);
  for (int kind : {0xC3, 0xC9, 0xCA, 0xC5}) {  // lossless, arithmetic, hierarchical
    std::string other = jpeg;
    other[sof + 1] = char(kind);
    EXPECT_EQ(Dct(other).samples, "") << kind;
  }
}

TEST(PdfDctTest, ColourTransformRules) {
  // Without JFIF and Adobe markers: identifiers 1, 2, 3 mean YCbCr, R G B
  // mean RGB as stored.
  JpegEncodeOptions o;
  o.hSampling = o.vSampling = 1;
  std::string jpeg = JpegEncode(TestPicture(16, 16, 3), 16, 16, o);
  size_t app0 = FindMarker(jpeg, 0xE0);
  ASSERT_NE(app0, std::string::npos);
  std::string bare = jpeg;
  bare[app0 + 1] = char(0xE1);  // the JFIF segment becomes an unknown one
  EXPECT_EQ(Dct(bare).samples, Dct(jpeg).samples);
  size_t sof = FindMarker(bare, 0xC0);
  std::string rgb = bare;
  rgb[sof + 10] = 'R';
  rgb[sof + 13] = 'G';
  rgb[sof + 16] = 'B';
  size_t sos = FindMarker(rgb, 0xDA);
  rgb[sos + 5] = 'R';
  rgb[sos + 7] = 'G';
  rgb[sos + 9] = 'B';
  Decoded converted = Dct(bare), stored = Dct(rgb);
  ASSERT_EQ(stored.samples.size(), converted.samples.size());
  EXPECT_NE(stored.samples, converted.samples);
  // An APP14 segment that is not Adobe's makes the whole image empty.
  std::string notAdobe = jpeg.substr(0, 2) + std::string("\xFF\xEE\x00\x0E" "Bdobe\x00\x64\x00\x00\x00\x00\x01", 16) +
                         jpeg.substr(2);
  EXPECT_EQ(Dct(notAdobe).samples, "");
  std::string adobeOff = jpeg.substr(0, 2) + std::string("\xFF\xEE\x00\x0E" "Adobe\x00\x64\x00\x00\x00\x00\x00", 16) +
                         jpeg.substr(2);
  EXPECT_NE(Dct(adobeOff).samples, Dct(jpeg).samples);  // transform 0: stored YCbCr as it is
}

TEST(PdfDctTest, RestartMarkersOutOfSequenceEndTheImage) {
  JpegEncodeOptions o;
  o.components = 1;
  o.restartRows = 1;
  std::string jpeg = JpegEncode(TestPicture(16, 64, 1), 16, 64, o);
  size_t second = FindMarker(jpeg, 0xD1);
  ASSERT_NE(second, std::string::npos);
  std::string bad = jpeg;
  bad[second + 1] = char(0xD5);
  Decoded d = Dct(bad);
  // Rows of the first two restart intervals (two MCU rows of 8) arrive.
  EXPECT_EQ(d.samples.size(), 16u * 16u);
  EXPECT_EQ(d.samples, Dct(jpeg).samples.substr(0, d.samples.size()));
}

TEST(PdfDctTest, HostileHeaders) {
  JpegEncodeOptions o;
  std::string jpeg = JpegEncode(TestPicture(24, 24, 3), 24, 24, o);
  size_t sof = FindMarker(jpeg, 0xC0);
  size_t sos = FindMarker(jpeg, 0xDA);
  auto patched = [&](size_t at, int value) {
    std::string p = jpeg;
    p[at] = char(value);
    return Dct(p);
  };
  EXPECT_EQ(patched(sof + 9, 0).samples, "");     // 0 components
  EXPECT_EQ(patched(sof + 9, 5).samples, "");     // 5 components
  EXPECT_EQ(patched(sof + 11, 0x00).samples, ""); // sampling factors 0
  EXPECT_EQ(patched(sof + 11, 0xFF).samples, ""); // sampling factors 15
  EXPECT_EQ(patched(sof + 12, 4).samples, "");    // quantisation table 4
  EXPECT_EQ(patched(sos + 6, 0x44).samples, "");  // Huffman tables 4
  EXPECT_EQ(patched(sof + 4, 12).samples, "");    // 12-bit precision
  // Scan header before any frame header.
  EXPECT_EQ(Dct(jpeg.substr(0, 2) + jpeg.substr(sos)).samples, "");
  // A grey frame claiming 2 x 2 sampling decodes as 1 x 1.
  JpegEncodeOptions grey;
  grey.components = 1;
  std::string g = JpegEncode(TestPicture(16, 16, 1), 16, 16, grey);
  size_t gsof = FindMarker(g, 0xC0);
  std::string g22 = g;
  g22[gsof + 11] = char(0x22);
  EXPECT_EQ(Dct(g22).samples, Dct(g).samples);
  // A progressive frame of 65535 x 65535 is refused by size, quickly.
  JpegEncodeOptions prog;
  prog.progressive = true;
  std::string p = JpegEncode(TestPicture(16, 16, 3), 16, 16, prog);
  size_t psof = FindMarker(p, 0xC2);
  ASSERT_NE(psof, std::string::npos);
  for (int i = 5; i <= 8; i++) p[psof + i] = char(0xFF);
  Decoded huge = Dct(p);
  EXPECT_EQ(huge.samples, "");
  // A baseline one of the same size delivers nothing beyond the data.
  std::string b = jpeg;
  for (int i = 5; i <= 8; i++) b[sof + i] = char(0xFF);
  EXPECT_LT(Dct(b).samples.size(), size_t(65535) * 16 * 3 * 4);
}

TEST(PdfDctTest, TruncationAndDamageAtEveryByte) {
  for (bool progressive : {false, true}) {
    JpegEncodeOptions o;
    o.progressive = progressive;
    o.restartRows = progressive ? 0 : 1;
    std::string jpeg = JpegEncode(TestPicture(20, 20, 3), 20, 20, o);
    for (size_t n = 0; n < jpeg.size(); n++) {
      Decoded d = Dct(jpeg.substr(0, n));
      EXPECT_LE(d.samples.size(), 20u * 20u * 3u);
      std::string damaged = jpeg;
      damaged[n] = char(damaged[n] ^ 0x5A);
      Decoded e = Dct(damaged);  // a damaged frame header may name another size
      EXPECT_LE(e.samples.size(), size_t(e.width) * size_t(e.height) * size_t(e.components));
    }
  }
}

TEST(PdfDctTest, PeekResetAndPostScriptText) {
  JpegEncodeOptions o;
  o.components = 1;
  std::string jpeg = JpegEncode(TestPicture(8, 8, 1), 8, 8, o);
  PdfObject null;
  PdfObjectInitNull(&null);
  PdfStream* s = PdfMakeFilter("DCT", StreamOver(jpeg), &null);
  ASSERT_EQ(s->Kind(), PdfStreamKind::Dct);
  std::string first = ReadStream(s);
  EXPECT_EQ(ReadStream(s), first);
  s->Reset();
  int peeked = s->PeekByte();
  EXPECT_EQ(s->PeekByte(), peeked);
  EXPECT_EQ(s->ReadByte(), peeked);
  PdfString* text = s->PsFilterText(2, "");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->buffer, "<< >> /DCTDecode filter\n");
  PdfStringFree(text);
  s->Destroy(1);
}

TEST(PdfDctTest, CorpusJpegStreamsMatchTheReference) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  int streams = 0, worstMax = 0;
  double worstMean = 0;
  for (const std::string& path : CorpusPdfFiles()) {
    ForEachCorpusStream(path, "DCTDecode", [&](int32_t n, PdfStream* s) {
      // The stored JPEG bytes under the filter (the filter is the top one).
      if (s->Kind() != PdfStreamKind::Dct) return;
      PdfStream* below = static_cast<PdfFilterStream*>(s)->Source();
      std::string jpeg = ReadStream(below);
      JpegPicture ref;
      if (!JpegReferenceDecode(jpeg, &ref)) return;
      streams++;
      std::string what = path.substr(path.rfind('/') + 1) + " object " + std::to_string(n);
      Difference d = ExpectCloseToReference(jpeg, what);
      worstMean = std::max(worstMean, d.mean);
      worstMax = std::max(worstMax, d.max);
      if (streams <= 3) {
        Decoded d = Dct(jpeg);
        WriteSamplesPng("/tmp/dct_corpus_" + std::to_string(streams) + ".png",
                        reinterpret_cast<const uint8_t*>(d.samples.data()), d.width, d.height, d.components);
      }
    });
  }
  EXPECT_GE(streams, 1);
  std::printf("corpus JPEG streams compared: %d, worst mean difference %.3f, worst sample %d\n", streams,
              worstMean, worstMax);
}

}  // namespace

namespace {
// FNV-1a over a decoded picture's size and samples.
uint64_t Fingerprint(const Decoded& d, uint64_t h = 1469598103934665603ull) {
  auto mix = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (int v : {d.width, d.height, d.components})
    for (int k = 0; k < 4; k++) mix(uint8_t(v >> (8 * k)));
  for (char c : d.samples) mix(uint8_t(c));
  return h;
}
}  // namespace

// The samples of every corpus JPEG stream, and of every cut and damaged copy
// of an encoded picture, are those the decoder has always given (recorded
// with the byte-at-a-time decoder this one replaced).
TEST(PdfDctTest, SamplesStayTheSameForWholeCutAndDamagedStreams) {
  uint64_t damaged = 1469598103934665603ull;
  for (bool progressive : {false, true}) {
    JpegEncodeOptions o;
    o.progressive = progressive;
    o.restartRows = progressive ? 0 : 1;
    std::string jpeg = JpegEncode(TestPicture(20, 20, 3), 20, 20, o);
    for (size_t n = 0; n < jpeg.size(); n++) {
      damaged = Fingerprint(Dct(jpeg.substr(0, n)), damaged);
      std::string bad = jpeg;
      bad[n] = char(bad[n] ^ 0x5A);
      damaged = Fingerprint(Dct(bad), damaged);
    }
  }
  if (std::getenv("PL_PRINT_FINGERPRINTS")) std::printf("damaged %016llx\n", (unsigned long long)damaged);
  EXPECT_EQ(damaged, 0x8cdd97b7337ea632ull);
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  const std::pair<const char*, uint64_t> kCorpus[] = {
      {"pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf", 0xa97b7cdfce2d548bull},
      {"tika__test-documents__testPDF_incrementalUpdates.pdf", 0x96f6d4d2c282ef6dull},
  };
  for (const std::string& path : CorpusPdfFiles()) {
    uint64_t h = 1469598103934665603ull;
    int streams = 0;
    ForEachCorpusStream(path, "DCTDecode", [&](int32_t, PdfStream* s) {
      if (s->Kind() != PdfStreamKind::Dct) return;
      h = Fingerprint(Dct(ReadStream(static_cast<PdfFilterStream*>(s)->Source())), h);
      streams++;
    });
    if (!streams) continue;
    const std::string name = path.substr(path.rfind('/') + 1);
    if (std::getenv("PL_PRINT_FINGERPRINTS"))
      std::printf("      {\"%s\", 0x%016llxull},\n", name.c_str(), (unsigned long long)h);
    for (const auto& [file, want] : kCorpus)
      if (name == file) {
        EXPECT_EQ(h, want) << name;
      }
  }
}

// The filter reads its data through the end-of-image marker and no
// further: an inline picture's data is followed by the content stream's
// "EI" and the operators after it.
TEST(PdfDctTest, ReadingStopsAfterTheEndOfImage) {
  for (bool progressive : {false, true})
    for (int restartRows : {0, 1}) {
      JpegEncodeOptions o;
      o.progressive = progressive;
      o.restartRows = restartRows;
      const std::string data = JpegEncode(TestPicture(24, 24, 3), 24, 24, o) + "\nEI Q";
      PdfDctStream* s = PdfNew<PdfDctStream>(StreamOver(data));
      s->Reset();
      std::vector<uint8_t> all(24 * 24 * 3 + 1);
      EXPECT_EQ(s->ReadBlock(all.data(), int32_t(all.size())), 24 * 24 * 3);
      EXPECT_EQ(s->Source()->ReadByte(), '\n') << "progressive " << progressive << ", restarts " << restartRows;
      s->Destroy(1);
    }
}

// Reading a block at a time gives the bytes one at a time gives, whatever
// the block's size, for row-mode and whole-frame pictures of one to four
// components, cut ones included.
TEST(PdfDctTest, BlocksReadAsBytesDo) {
  std::vector<std::string> jpegs;
  for (int components : {1, 3, 4})
    for (bool progressive : {false, true}) {
      JpegEncodeOptions o;
      o.components = components;
      o.progressive = progressive;
      o.restartRows = progressive ? 0 : 2;
      std::string jpeg = JpegEncode(TestPicture(37, 21, components), 37, 21, o);
      jpegs.push_back(jpeg);
      jpegs.push_back(jpeg.substr(0, jpeg.size() * 2 / 3));
    }
  for (size_t j = 0; j < jpegs.size(); j++) {
    const std::string bytes = Dct(jpegs[j]).samples;
    for (int32_t block : {1, 5, 37 * 3, 100000}) {
      PdfDctStream* s = PdfNew<PdfDctStream>(StreamOver(jpegs[j]));
      s->Reset();
      std::string blocks;
      std::vector<uint8_t> buffer(static_cast<size_t>(block));
      for (int32_t got; (got = s->ReadBlock(buffer.data(), block)) > 0;)
        blocks.append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
      EXPECT_EQ(s->ReadByte(), -1);
      s->Destroy(1);
      EXPECT_EQ(blocks, bytes) << "picture " << j << ", blocks of " << block;
    }
  }
}
