#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_filters.h"
#include "pdf/core/pdf_flate.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/core/pdf_text_filters.h"
#include "pdf_test_support.h"
#include "support/pdf_writer.h"

namespace {

std::string Decode(PdfStream* s) {
  std::string out = ReadStream(s);
  s->Destroy(1);
  return out;
}

std::string AsciiHex(const std::string& in) { return Decode(PdfNew<PdfAsciiHexStream>(StreamOver(in))); }
std::string Ascii85(const std::string& in) { return Decode(PdfNew<PdfAscii85Stream>(StreamOver(in))); }
std::string RunLength(const std::string& in) { return Decode(PdfNew<PdfRunLengthStream>(StreamOver(in))); }
std::string Flate(const std::string& in, int predictor = 1, int columns = 1, int colors = 1,
                  int bits = 8) {
  return Decode(PdfNew<PdfFlateStream>(StreamOver(in), predictor, columns, colors, bits));
}

TEST(PdfTextFiltersTest, AsciiHexCases) {
  EXPECT_EQ(AsciiHex("41 42>"), "AB");
  EXPECT_EQ(AsciiHex("414>"), std::string("A\x40"));
  EXPECT_EQ(AsciiHex("4G>"), std::string("\x40"));
  EXPECT_EQ(AsciiHex("41"), std::string("A\0", 2));
  EXPECT_EQ(AsciiHex("4"), std::string("\0", 1));
  EXPECT_EQ(AsciiHex(">41"), "");
}

TEST(PdfTextFiltersTest, Ascii85Cases) {
  EXPECT_EQ(Ascii85("@:E_W~>"), "abcd");
  EXPECT_EQ(Ascii85("@:E~>"), "ab");
  EXPECT_EQ(Ascii85("z~>"), std::string(4, '\0'));
  EXPECT_EQ(Ascii85("@:\nE_W~>"), "abcd");
  EXPECT_NE(Ascii85("@: E_W~>"), "abcd");  // a space is not skipped
  EXPECT_EQ(Ascii85("@~>").size(), 1u);    // a lone final character still gives a byte
  EXPECT_EQ(Ascii85("~>@:E_W"), "");
}

TEST(PdfTextFiltersTest, RunLengthCases) {
  EXPECT_EQ(RunLength(std::string("\x02" "abc" "\xFF" "x" "\x80" "zz", 8)), "abcxx");
  EXPECT_EQ(RunLength(std::string("\xFD", 1)), std::string(4, '\xFF'));
  EXPECT_EQ(RunLength(std::string("\x03" "ab", 3)), std::string("ab\xFF\xFF", 4));
}

TEST(PdfTextFiltersTest, PeekTwiceGivesTheSameByte) {
  std::string hex = "4142>", a85 = "@:E_W~>", rl = "\x01xy\x80";
  PdfStream* streams[] = {PdfNew<PdfAsciiHexStream>(StreamOver(hex)),
                          PdfNew<PdfAscii85Stream>(StreamOver(a85)),
                          PdfNew<PdfRunLengthStream>(StreamOver(rl))};
  for (PdfStream* s : streams) {
    s->Reset();
    int first = s->PeekByte();
    EXPECT_EQ(s->PeekByte(), first);
    EXPECT_EQ(s->ReadByte(), first);
    EXPECT_NE(s->PeekByte(), -1);
    while (s->ReadByte() >= 0) {
    }
    EXPECT_EQ(s->PeekByte(), -1);
    s->Destroy(1);
  }
}

TEST(PdfFlateTest, HeadersThatPassAndFail) {
  std::string packed = PdfFixture::Deflate("hello hello hello");
  EXPECT_EQ(Flate(packed), "hello hello hello");
  std::string bad = packed;
  bad[1] = char(0x9D);  // not a multiple of 31
  EXPECT_EQ(Flate(bad), "");
  EXPECT_EQ(Flate(std::string("\x78\xBB", 2) + packed.substr(2)), "");  // preset dictionary
  EXPECT_EQ(Flate(std::string("\x78", 1)), "");
}

TEST(PdfFlateTest, StoredBlocks) {
  // Final stored block, LEN 0; then data after the final block is never read.
  std::string empty = std::string("\x78\x01\x01\x00\x00\xFF\xFF", 7) + "junk";
  EXPECT_EQ(Flate(empty), "");
  // A stored block that claims more than the data holds gives what exists.
  std::string shortBlock = std::string("\x78\x01\x01\x0A\x00\xF5\xFF", 7) + "abc";
  EXPECT_EQ(Flate(shortBlock), "abc");
  std::string two = std::string("\x78\x01\x00\x02\x00\xFD\xFF", 7) + "ab" +
                    std::string("\x01\x01\x00\xFE\xFF", 5) + "c";
  EXPECT_EQ(Flate(two), "abc");
}

TEST(PdfFlateTest, DynamicHeaderWith31DistanceCodesIsRefused) {
  // BFINAL 1, BTYPE 2, HLIT 0, HDIST 30, HCLEN 0.
  uint32_t bits = 1 | (2 << 1) | (0 << 3) | (30 << 8) | (0 << 13);
  std::string data = std::string("\x78\x01", 2) + char(bits & 0xFF) + char(bits >> 8) + std::string(8, '\0');
  EXPECT_EQ(Flate(data), "");
}

// Deflate bits, least significant first.
struct Bits {
  std::string out;
  uint32_t acc = 0;
  int n = 0;
  void Put(uint32_t v, int count) {  // least significant bit first
    for (int i = 0; i < count; i++) {
      acc |= ((v >> i) & 1) << n;
      if (++n == 8) {
        out += char(acc);
        acc = 0;
        n = 0;
      }
    }
  }
  void Code(uint32_t code, int length) {  // Huffman codes go most significant first
    for (int i = length - 1; i >= 0; i--) Put((code >> i) & 1, 1);
  }
  std::string Done() {
    if (n) out += char(acc);
    return out;
  }
};

TEST(PdfFlateTest, LengthCode286CopiesNothingAndDecodingGoesOn) {
  // Fixed block: literal 'A', code 286 (8 bits 11000110) with distance code 0,
  // literal 'B', end of block.
  Bits b;
  b.Put(1, 1);
  b.Put(1, 2);
  b.Code(0x30 + 'A', 8);
  b.Code(0xC0 + (286 - 280), 8);
  b.Code(0, 5);
  b.Code(0x30 + 'B', 8);
  b.Code(0, 7);
  EXPECT_EQ(Flate(std::string("\x78\x01", 2) + b.Done()), "AB");
}

TEST(PdfFlateTest, LongDataMatchesZlibAndReadsAgainAfterReset) {
  std::string text;
  for (int i = 0; i < 200000; i++) text += char("abcdefghij"[(i * 7 + i / 13) % 10]);
  std::string packed = PdfFixture::Deflate(text);
  PdfFlateStream* f = PdfNew<PdfFlateStream>(StreamOver(packed), 1, 1, 1, 8);
  EXPECT_EQ(ReadStream(f), text);
  EXPECT_EQ(ReadStream(f), text);
  f->Destroy(1);
}

TEST(PdfFlateTest, CopiesFromBeforeTheStartReadAsZeros) {
  // Fixed block: a copy of length 3 at distance 1 with nothing written yet.
  Bits b;
  b.Put(1, 1);
  b.Put(1, 2);
  b.Code(0x30 + 'x', 8);
  b.Code(1, 7);  // 257: length 3
  b.Code(4, 5);  // distance 5 to 6: before the first byte
  b.Put(0, 1);
  b.Code(0, 7);
  EXPECT_EQ(Flate(std::string("\x78\x01", 2) + b.Done()), std::string("x\0\0\0", 4));
}

std::string WithPredictor(int predictor, int columns, int colors, int bits, const std::string& raw) {
  return Flate(PdfFixture::Deflate(raw), predictor, columns, colors, bits);
}

TEST(PdfPredictorTest, PngRows) {
  // Columns 4, one 8-bit component: type byte, then 4 bytes.
  std::string raw = std::string("\x00\x01\x02\x03\x04", 5) + std::string("\x02\x01\x01\x01\x01", 5);
  EXPECT_EQ(WithPredictor(12, 4, 1, 8, raw), std::string("\x01\x02\x03\x04\x02\x03\x04\x05", 8));
  // Sub; type 7 acts as None; the data ending inside a row drops that row.
  raw = std::string("\x01\x01\x01\x01\x01", 5) + std::string("\x07\x09\x09\x09\x09", 5) + "\x01\x01";
  EXPECT_EQ(WithPredictor(10, 4, 1, 8, raw), std::string("\x01\x02\x03\x04\x09\x09\x09\x09", 8));
  // Average and Paeth over the previous row.
  raw = std::string("\x00\x10\x20\x30\x40", 5) + std::string("\x03\x00\x00\x00\x00", 5) +
        std::string("\x04\x01\x01\x01\x01", 5);
  std::string out = WithPredictor(15, 4, 1, 8, raw);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(uint8_t(out[4]), 0x08);  // (0x10 + 0) / 2
  EXPECT_EQ(uint8_t(out[5]), 0x14);  // (0x20 + 0x08) / 2
}

TEST(PdfPredictorTest, PaethTakesUpLeftFourBytesBack) {
  // Two RGBA pixels per row; the second row's Paeth uses the first row.
  std::string row1 = std::string("\x00", 1) + std::string("\x0A\x14\x1E\x28\x32\x3C\x46\x50", 8);
  std::string row2 = std::string("\x04", 1) + std::string(8, '\x01');
  std::string out = WithPredictor(14, 2, 4, 8, row1 + row2);
  ASSERT_EQ(out.size(), 16u);
  // First pixel: left and up-left are 0, up is row1: up is predicted.
  EXPECT_EQ(uint8_t(out[8]), 0x0B);
  // Second pixel, first byte: left 0x0B, up 0x32, up-left 0x0A: p = 0x33,
  // pa = 0x28, pb = 1, pc = 0x29: up.
  EXPECT_EQ(uint8_t(out[12]), 0x33);
}

TEST(PdfPredictorTest, TiffAddsThePixelToTheLeft) {
  std::string raw("\x01\x02\x03\x01\x01\x01\x02\x02\x02", 9);
  EXPECT_EQ(WithPredictor(2, 3, 3, 8, raw), std::string("\x01\x02\x03\x02\x03\x04\x04\x05\x06", 9));
  // One bit per sample: the running exclusive or.
  std::string bits("\xA0", 1);  // 1010 0000 over 8 columns
  EXPECT_EQ(WithPredictor(2, 8, 1, 1, bits), std::string("\xC0", 1));  // 1100 0000
}

TEST(PdfPredictorTest, TiffSixteenBitSamplesCarry) {
  // Two pixels of one 16-bit sample: 0x00FF then +0x0001 gives 0x0100.
  std::string raw("\x00\xFF\x00\x01", 4);
  EXPECT_EQ(WithPredictor(2, 2, 1, 16, raw), std::string("\x00\xFF\x01\x00", 4));
}

TEST(PdfPredictorTest, UnusableParametersReadEmpty) {
  EXPECT_EQ(WithPredictor(12, 0, 1, 8, "abc"), "");
  EXPECT_EQ(WithPredictor(12, 1 << 30, 4, 16, "abc"), "");
  EXPECT_EQ(WithPredictor(12, 4, 1, 3, "abc"), "");
}

// A stream object parsed from text, filters and all.
std::string ParseAndRead(const std::string& dict, const std::string& data) {
  std::string text = dict + "\nstream\n" + data + "\nendstream";
  PdfParser* p = PdfParserNewOver(nullptr, StreamOver(text));
  PdfObject o;
  PdfParserGetObject(p, &o);
  std::string out = o.kind == PdfObjectKind::Stream ? ReadStream(o.stream) : "<not a stream>";
  PdfObjectFree(&o);
  PdfParserDelete(p);
  return out;
}

TEST(PdfFilterConstructionTest, NamesArraysAndParameters) {
  std::string packed = PdfFixture::Deflate("deflated");
  std::string len = std::to_string(packed.size());
  EXPECT_EQ(ParseAndRead("<< /Length 5 /F /AHx >>", "6869>"), "hi");
  EXPECT_EQ(ParseAndRead("<< /Length 5 /Filter /ASCIIHexDecode /F /A85 >>", "6869>"), "hi");
  EXPECT_EQ(ParseAndRead("<< /Length " + len + " /Filter [/Fl 5] >>", packed), "");
  EXPECT_EQ(ParseAndRead("<< /Length " + len + " /Filter /JPXDecode >>", packed), "");
  EXPECT_EQ(ParseAndRead("<< /Length " + len + " /Filter /FlateDecode /DecodeParms [<< /Predictor 12 >>] >>", packed),
            "deflated");
  EXPECT_EQ(ParseAndRead("<< /Length " + len + " /Filter [/FlateDecode] /DecodeParms [null] >>", packed),
            "deflated");
  std::string hexOfPacked;
  for (unsigned char c : packed) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", c);
    hexOfPacked += b;
  }
  hexOfPacked += ">";
  EXPECT_EQ(ParseAndRead("<< /Length " + std::to_string(hexOfPacked.size()) +
                             " /Filter [/AHx /Fl] >>", hexOfPacked),
            "deflated");
  // Bytes that are no JPEG or JBIG2 data read as empty through those filters.
  for (const char* undecoded : {"/DCTDecode", "/DCT", "/JBIG2Decode"})
    EXPECT_EQ(ParseAndRead(std::string("<< /Length 3 /Filter ") + undecoded + " >>", "abc"), "");
}

TEST(PdfFilterConstructionTest, PostScriptTextAndBinaryness) {
  std::string data = "00>";
  PdfObject null;
  PdfObjectInitNull(&null);
  PdfStream* hex = PdfMakeFilter("AHx", StreamOver(data), &null);
  PdfString* text = hex->PsFilterText(2, "  ");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->buffer, "  /ASCIIHexDecode filter\n");
  PdfStringFree(text);
  EXPECT_EQ(hex->PsFilterText(1, "  "), nullptr);
  EXPECT_FALSE(hex->StoredAsBinary(true));
  PdfStream* flate = PdfMakeFilter("FlateDecode", hex, &null);
  EXPECT_EQ(flate->PsFilterText(2, ""), nullptr);
  EXPECT_FALSE(flate->StoredAsBinary(true));  // the stored bytes are text
  flate->Destroy(1);
}

}  // namespace
