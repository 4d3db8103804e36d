#include <gtest/gtest.h>

#include <string>

#include "decoder_test_support.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_ccitt.h"
#include "pdf/core/pdf_fax_codes.h"
#include "pdf/core/pdf_filters.h"
#include "pdf/core/pdf_parser.h"
#include "support/byte_mutations.h"
#include "support/corpus_file.h"

namespace {

// Code texts used to build fixtures (ITU-T T.4 / T.6).
const char* const kEol = "000000000001";
const char* const kWhite8 = "10011";
const char* const kWhite2 = "0111";
const char* const kWhite4 = "1011";
const char* const kWhite0 = "00110101";
const char* const kWhite10 = "00111";
const char* const kBlack2 = "11";
const char* const kBlack4 = "011";
const char* const kBlack8 = "000101";
const char* const kHorizontal = "001";
const char* const kV0 = "1";
const char* const kVR1 = "011";
const char* const kVL1 = "010";
const char* const kPass = "0001";

std::string Fax(const std::string& data, const PdfCcittParams& p) {
  return DecodeAll(PdfNew<PdfCcittFaxStream>(StreamOver(data), p));
}

PdfCcittParams Params(int32_t k, int32_t columns, bool endOfBlock = true, int32_t rows = 0) {
  PdfCcittParams p;
  p.k = k;
  p.columns = columns;
  p.endOfBlock = endOfBlock;
  p.rows = rows;
  return p;
}

TEST(PdfCcittTest, OneDimensionalRowsAndBlackIs1) {
  PdfCcittParams p = Params(0, 8);
  EXPECT_EQ(Fax(Bits(kWhite8), p), "\xFF");
  p.blackIs1 = true;
  EXPECT_EQ(Fax(Bits(kWhite8), p), std::string("\x00", 1));
  // 10 columns: white 2, black 4, white 4 -> 11000011 11|000000 fill.
  PdfCcittParams ten = Params(0, 10);
  EXPECT_EQ(Fax(Bits(std::string(kWhite2) + kBlack4 + kWhite4), ten), "\xC3\xC0");
  // A row that starts black: white run 0 first.
  EXPECT_EQ(Fax(Bits(std::string(kWhite0) + kBlack8), p), "\xFF");  // inverted: black is 1
}

TEST(PdfCcittTest, EndOfLineCodesAndRowsLimit) {
  PdfCcittParams p = Params(0, 8);
  std::string rows = std::string(kEol) + kWhite8 + kEol + kWhite2 + kBlack2 + kWhite4;
  EXPECT_EQ(Fax(Bits(rows), p), std::string("\xFF\xCF", 2));
  // EndOfBlock false with Rows 2 stops after the second row though data follows.
  PdfCcittParams two = Params(0, 8, false, 2);
  std::string three = std::string(kWhite8) + kWhite8 + kWhite2 + kBlack2 + kWhite4;
  EXPECT_EQ(Fax(Bits(three), two), "\xFF\xFF");
  // Group 3 end of block: six end-of-line codes end the data.
  std::string rtc = std::string(kWhite8);
  for (int i = 0; i < 6; i++) rtc += kEol;
  rtc += kWhite8;
  EXPECT_EQ(Fax(Bits(rtc), p), "\xFF");
}

TEST(PdfCcittTest, TwoDimensionalAndGroup4) {
  // Row 1 (horizontal): white 2, black 4, white 2 (8 columns). Row 2: V0,
  // VR1, V0 to the end: changes at 2 and 7.
  std::string g4 = std::string(kHorizontal) + kWhite2 + kBlack4 + kV0 + kV0 + kVR1 + kV0;
  PdfCcittParams p = Params(-1, 8);
  std::string out = Fax(Bits(g4 + kEol + kEol), p);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(uint8_t(out[0]), 0xC3);
  EXPECT_EQ(uint8_t(out[1]), 0xC1);
  // Group 4 end of block: nothing after the two end-of-line codes is read.
  std::string more = g4 + kEol + kEol + kHorizontal + kWhite8 + "0000";
  EXPECT_EQ(Fax(Bits(more), p).size(), 2u);
  // Pass mode: a reference row with black 2-4 and a new row all white.
  std::string pass = std::string(kHorizontal) + kWhite2 + kBlack2 + kV0 + kPass + kV0;
  PdfCcittParams eight = Params(-1, 8);
  std::string passOut = Fax(Bits(pass), eight);
  ASSERT_EQ(passOut.size(), 2u);
  EXPECT_EQ(uint8_t(passOut[0]), 0xCF);
  EXPECT_EQ(uint8_t(passOut[1]), 0xFF);
  // Mixed: a tag bit after each end-of-line code chooses the next row's
  // coding (1: one-dimensional, 0: two-dimensional).
  std::string mixed = std::string(kEol) + "1" + kWhite2 + kBlack4 + kWhite2 + kEol + "0" + kV0 + kVL1 +
                      kV0 + kV0 + kEol + "1";
  PdfCcittParams k1 = Params(1, 8);
  std::string mixedOut = Fax(Bits(mixed), k1);
  ASSERT_GE(mixedOut.size(), 2u);
  EXPECT_EQ(uint8_t(mixedOut[0]), 0xC3);
  EXPECT_EQ(uint8_t(mixedOut[1]), 0xC7);  // changes at 2 and 5
}

TEST(PdfCcittTest, ByteAlignAndPeek) {
  PdfCcittParams p = Params(0, 8);
  p.encodedByteAlign = true;
  // Each row's code padded to a byte.
  std::string aligned = Bits(kWhite8) + Bits(std::string(kWhite2) + kBlack2 + kWhite4);
  EXPECT_EQ(Fax(aligned, p), std::string("\xFF\xCF", 2));
  PdfStream* s = PdfNew<PdfCcittFaxStream>(StreamOver(aligned), p);
  s->Reset();
  EXPECT_EQ(s->PeekByte(), 0xFF);
  EXPECT_EQ(s->PeekByte(), 0xFF);
  EXPECT_EQ(s->ReadByte(), 0xFF);
  EXPECT_EQ(s->ReadByte(), 0xCF);
  EXPECT_EQ(s->ReadByte(), -1);
  s->Destroy(1);
}

TEST(PdfCcittTest, HostileCodesStayInsideTheRow) {
  // Runs far longer than the row, right modes past the end, left modes
  // before the start, Columns out of range.
  PdfCcittParams p = Params(0, 10);
  std::string longRuns = std::string("01100100") /* white 448 */ + kWhite10 + kBlack8;
  EXPECT_EQ(Fax(Bits(longRuns), p).substr(0, 2), std::string("\xFF\xC0", 2));
  std::string vr;
  for (int i = 0; i < 200; i++) vr += "0000011";  // VR3 again and again
  PdfCcittParams g4 = Params(-1, 10);
  EXPECT_LE(Fax(Bits(vr), g4).size(), 400u);
  std::string vl;
  for (int i = 0; i < 200; i++) vl += "0000010";  // VL3
  EXPECT_LE(Fax(Bits(vl), g4).size(), 400u);
  for (int32_t columns : {0, -5, kCcittMaxColumns + 1}) {
    PdfCcittParams bad = Params(-1, columns);
    EXPECT_EQ(Fax(Bits(vl), bad), "") << columns;
  }
  // Random bytes at every K: output is bounded and the decoder ends.
  uint32_t x = 99;
  std::string noise;
  for (int i = 0; i < 4000; i++) noise += char((x = x * 1664525u + 1013904223u) >> 24);
  for (int32_t k : {-1, 0, 2}) {
    PdfCcittParams q = Params(k, 300);
    EXPECT_LE(Fax(noise, q).size(), size_t(4000 * 8) * 38) << k;
  }
}

TEST(PdfCcittTest, TruncationAtEveryByteKeepsTheRowsBeforeTheCut) {
  // Six rows of each coding; the data ends with its end-of-block codes.
  std::string oneD, twoD = std::string(kHorizontal) + kWhite2 + kBlack4 + kV0, mixed;
  for (int row = 0; row < 6; row++) {
    oneD += std::string(kEol) + (row % 2 ? std::string(kWhite4) + kBlack2 + kWhite4
                                         : std::string(kWhite2) + kBlack4 + kWhite4);
    if (row) twoD += row % 2 ? std::string(kVR1) + kVL1 + kV0 : std::string(kVL1) + kVR1 + kV0;
    mixed += std::string(kEol) + (row % 2 ? std::string("0") + kV0 + kV0 + kV0
                                          : std::string("1") + kWhite2 + kBlack4 + kWhite4);
  }
  std::string eofb = std::string(kEol) + kEol;
  struct Case {
    const char* name;
    std::string data;
    PdfCcittParams params;
  } cases[] = {
      {"one-dimensional", Bits(oneD + eofb), Params(0, 10)},
      {"two-dimensional", Bits(twoD + eofb), Params(-1, 10)},
      {"mixed", Bits(mixed + eofb + "1"), Params(2, 10)},
  };
  const size_t rowBytes = 2;
  for (const Case& c : cases) {
    std::string full = Fax(c.data, c.params);
    ASSERT_EQ(full.size(), 6 * rowBytes) << c.name;
    ReplayDamaged(c.data, {.cutEvery = 1}, [&](const std::string& data) {
      std::string cut = Fax(data, c.params);
      // The row the cut falls into may come out garbled (a cut inside the
      // end codes makes one row of the padding); every row before it is the
      // full decode's.
      ASSERT_LE(cut.size(), full.size() + rowBytes) << c.name;
      size_t whole = cut.size() >= rowBytes ? cut.size() - rowBytes : 0;
      EXPECT_EQ(cut.substr(0, whole), full.substr(0, whole)) << c.name;
    });
  }
  // The corpus's Group 4 scan cut at every byte of its first rows and then
  // every few thousand bytes: each cut ends, within the page's size.
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  std::string scan;
  ForEachCorpusStream(CorpusPdfPath("ocrmypdf__resources__ccitt.pdf"), "CCITTFaxDecode", [&](int32_t, PdfStream* s) {
    scan = ReadStream(static_cast<PdfFilterStream*>(s)->Source());
  });
  ASSERT_FALSE(scan.empty());
  PdfCcittParams g4 = Params(-1, 2550, true, 3300);
  g4.blackIs1 = true;
  std::string page = Fax(scan, g4);
  ASSERT_EQ(page.size(), size_t(2550 + 7) / 8 * 3300);
  auto read = [&](const std::string& data) {
    std::string cut = Fax(data, g4);
    ASSERT_LE(cut.size(), page.size() + 319);
    size_t whole = cut.size() >= 319 ? cut.size() - 319 : 0;
    ASSERT_EQ(cut.substr(0, whole), page.substr(0, whole));
  };
  ReplayDamaged(scan, {.cutEvery = 1, .cutTo = 96}, read);
  ReplayDamaged(scan, {.cutEvery = 3989, .cutFrom = 96}, read);
}

TEST(PdfCcittTest, FilterParametersAndPostScriptText) {
  std::string data = Bits(kWhite8);
  PdfObject params;
  const char* dictText = "<< /K -1 /Columns 8 /BlackIs1 true /EndOfBlock 0 /Rows 3 >>";
  std::string text(dictText);
  PdfParser* parser = PdfParserNewOver(nullptr, StreamOver(text));
  PdfParserGetObject(parser, &params);
  PdfStream* s = PdfMakeFilter("CCF", StreamOver(data), &params);
  ASSERT_EQ(s->Kind(), PdfStreamKind::CcittFax);
  PdfString* ps = s->PsFilterText(2, "");
  ASSERT_NE(ps, nullptr);
  // EndOfBlock given as 0 is no boolean: the default true stands.
  EXPECT_STREQ(ps->buffer, "<< /K -1 /Columns 8 /Rows 3 /BlackIs1 true >> /CCITTFaxDecode filter\n");
  PdfStringFree(ps);
  s->Destroy(1);
  PdfObjectFree(&params);
  PdfParserDelete(parser);
}

TEST(PdfCcittTest, CorpusScansDecode) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  struct Case {
    const char* file;
    int32_t width, height;
  } cases[] = {
      {"ocrmypdf__resources__ccitt.pdf", 2550, 3300},
      {"pypdfsamples__007-imagemagick-images__imagemagick-CCITTFaxDecode.pdf", 16, 16},
  };
  std::vector<std::vector<uint8_t>> pictures;
  for (const Case& c : cases) {
    int images = 0;
    ASSERT_TRUE(ForEachCorpusStream(CorpusPdfPath(c.file), "CCITTFaxDecode", [&](int32_t, PdfStream* s) {
      images++;
      std::string out = ReadStream(s);
      size_t rowBytes = size_t(c.width + 7) / 8;
      ASSERT_EQ(out.size(), rowBytes * size_t(c.height)) << c.file;
      std::vector<uint8_t> grey(size_t(c.width) * c.height);
      for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
          grey[size_t(y) * c.width + x] = (uint8_t(out[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1 ? 255 : 0;
      WriteSamplesPng(std::string("/tmp/ccitt_") + std::to_string(c.width) + ".png", grey.data(), c.width,
                      c.height, 1);
      size_t dark = 0;
      for (uint8_t g : grey) dark += g == 0;
      if (c.width == 16) {
        pictures.push_back(grey);
        EXPECT_EQ(dark, 238u);  // a light face on a dark square
        return;
      }
      // A page of text on white paper, the top row blank.
      EXPECT_GT(dark, grey.size() / 100);
      EXPECT_LT(dark, grey.size() / 5);
      for (int x = 0; x < c.width; x++) EXPECT_EQ(grey[x], 255) << "top row, x " << x;
    }));
    EXPECT_GE(images, 1) << c.file;
  }
  // The same 16 x 16 picture is stored LZW-coded in grey in a sibling file:
  // both decoders must agree on every pixel.
  std::vector<std::string> lzw;
  ForEachCorpusStream(CorpusPdfPath("pypdfsamples__007-imagemagick-images__imagemagick-lzw.pdf"), "LZWDecode",
                      [&](int32_t, PdfStream* s) {
                        if (DictInt(s, "Width") == 16) lzw.push_back(ReadStream(s));
                      });
  ASSERT_FALSE(pictures.empty());
  ASSERT_FALSE(lzw.empty());
  ASSERT_EQ(lzw[0].size(), 256u);
  for (size_t i = 0; i < 256; i++)
    EXPECT_EQ(uint8_t(lzw[0][i]) > 127, pictures[0][i] == 255) << "pixel " << i;
}

}  // namespace

namespace {

// The stream read by blocks of the given sizes in turn, a peek between
// blocks now and then.
std::string FaxByBlocks(const std::string& data, const PdfCcittParams& p, std::initializer_list<int32_t> sizes) {
  PdfStream* s = PdfNew<PdfCcittFaxStream>(StreamOver(data), p);
  std::string out;
  s->Reset();
  std::string block(8192, '\0');
  for (size_t turn = 0;; turn++) {
    const int32_t n = sizes.begin()[turn % sizes.size()];
    if (turn % 5 == 4 && s->PeekByte() < 0) break;
    const int32_t got = s->ReadBlock(reinterpret_cast<uint8_t*>(block.data()), n);
    out.append(block, 0, size_t(got));
    if (got < n) break;
  }
  s->Close();
  s->Destroy(1);
  return out;
}

}  // namespace

TEST(PdfCcittTest, BlocksReadAsBytesDo) {
  std::string twoD = std::string(kHorizontal) + kWhite2 + kBlack4 + kV0;
  for (int row = 1; row < 6; row++) twoD += row % 2 ? std::string(kVR1) + kVL1 + kV0 : std::string(kVL1) + kVR1 + kV0;
  std::string eofb = std::string(kEol) + kEol;
  PdfCcittParams black = Params(-1, 10);
  black.blackIs1 = true;
  struct Case {
    std::string data;
    PdfCcittParams params;
  } cases[] = {
      {Bits(twoD + eofb), Params(-1, 10)},
      {Bits(twoD + eofb), black},
      {Bits(std::string(kWhite8) + kBlack8 + kWhite8 + kWhite10 + kBlack2 + kWhite4), Params(0, 40)},
  };
  for (const Case& c : cases) {
    ReplayDamaged(c.data, {.cutEvery = 1}, [&](const std::string& cut) {
      const std::string want = Fax(cut, c.params);
      EXPECT_EQ(FaxByBlocks(cut, c.params, {1}), want);
      EXPECT_EQ(FaxByBlocks(cut, c.params, {3, 2, 7}), want);
      EXPECT_EQ(FaxByBlocks(cut, c.params, {4096}), want);
    });
  }
  // The corpus's Group 4 scan (long white runs and text), whole and cut.
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  std::string scan;
  ForEachCorpusStream(CorpusPdfPath("ocrmypdf__resources__ccitt.pdf"), "CCITTFaxDecode", [&](int32_t, PdfStream* s) {
    scan = ReadStream(static_cast<PdfFilterStream*>(s)->Source());
  });
  ASSERT_FALSE(scan.empty());
  PdfCcittParams g4 = Params(-1, 2550, true, 3300);
  g4.blackIs1 = true;
  for (size_t n : {scan.size(), scan.size() / 2, size_t(1000)}) {
    const std::string cut = scan.substr(0, n);
    const std::string want = Fax(cut, g4);
    EXPECT_EQ(FaxByBlocks(cut, g4, {319}), want) << "cut at " << n;
    EXPECT_EQ(FaxByBlocks(cut, g4, {1, 5000, 17}), want) << "cut at " << n;
  }
}
