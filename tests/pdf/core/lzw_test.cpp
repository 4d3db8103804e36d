#include <gtest/gtest.h>

#include <map>
#include <string>

#include "decoder_test_support.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_filters.h"
#include "pdf/core/pdf_lzw.h"
#include "pdf/core/pdf_parser.h"
#include "support/byte_mutations.h"
#include "support/corpus_file.h"

namespace {

// Codes written most significant bit first at the given widths.
class CodeWriter {
 public:
  void Put(int code, int width) {
    for (int b = width - 1; b >= 0; b--) bits_ += char('0' + ((code >> b) & 1));
  }
  std::string Bytes() const { return Bits(bits_); }

 private:
  std::string bits_;
};

// A plain LZW encoder: the decoder adds each entry one code after the
// encoder does, so the encoder's width follows its own count minus one.
std::string LzwEncode(const std::string& data, int earlyChange) {
  CodeWriter out;
  std::map<std::string, int> table;
  int next = 258, width = 9;
  auto clear = [&] {
    table.clear();
    for (int c = 0; c < 256; c++) table[std::string(1, char(c))] = c;
    next = 258;
    width = 9;
  };
  clear();
  out.Put(256, width);
  std::string w;
  for (char c : data) {
    std::string wc = w + c;
    if (table.count(wc)) {
      w = wc;
      continue;
    }
    out.Put(table[w], width);
    table[wc] = next++;
    int reach = next - 1 + earlyChange;
    width = reach >= 2048 ? 12 : reach >= 1024 ? 11 : reach >= 512 ? 10 : 9;
    w = std::string(1, c);
    if (next >= 4000) {
      out.Put(table[w], width);
      out.Put(256, width);
      clear();
      w.clear();
    }
  }
  if (!w.empty()) out.Put(table[w], width);
  out.Put(257, width);
  return out.Bytes();
}

std::string Lzw(const std::string& in, int earlyChange = 1, int predictor = 1, int columns = 1) {
  return DecodeAll(PdfNew<PdfLzwStream>(StreamOver(in), predictor, columns, 1, 8, earlyChange));
}

std::string SampleText(size_t n) {
  std::string s;
  uint32_t x = 12345;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    // Skewed letters repeat enough to grow long strings and fill the table.
    s += char('a' + (x >> 16) % ((x >> 28) + 3));
  }
  return s;
}

TEST(PdfLzwTest, SmallCodesAndTheRepeatedStringCase) {
  CodeWriter w;
  for (int code : {256, 65, 66, 258, 257}) w.Put(code, 9);
  EXPECT_EQ(Lzw(w.Bytes()), "ABAB");

  CodeWriter k;  // 65, then 258 before it is defined: "A" + "AA"
  for (int code : {65, 258, 259, 257}) k.Put(code, 9);
  EXPECT_EQ(Lzw(k.Bytes()), "AAAAAA");

  CodeWriter noClear;  // the table starts cleared
  for (int code : {72, 73, 257}) noClear.Put(code, 9);
  EXPECT_EQ(Lzw(noClear.Bytes()), "HI");
}

TEST(PdfLzwTest, CodeBeyondTheTableEndsTheData) {
  CodeWriter w;
  for (int code : {256, 65, 66, 300, 67, 257}) w.Put(code, 9);
  EXPECT_EQ(Lzw(w.Bytes()), "AB");
  CodeWriter first;  // the repeated-string code with no string before it
  for (int code : {256, 258, 65}) first.Put(code, 9);
  EXPECT_EQ(Lzw(first.Bytes()), "");
}

TEST(PdfLzwTest, WidthGrowsAtTheEntryEarlyChangeNames) {
  // 300 distinct pairs fill entries 258..557; the width switch lands one
  // code earlier with EarlyChange 1 than with 0, so each decodes only its
  // own encoding.
  std::string text = SampleText(30000);
  for (int early : {0, 1}) {
    std::string packed = LzwEncode(text, early);
    EXPECT_EQ(Lzw(packed, early), text) << "EarlyChange " << early;
    EXPECT_NE(Lzw(packed, 1 - early), text) << "EarlyChange " << early;
  }
}

TEST(PdfLzwTest, ResetRestartsAndPredictorRuns) {
  std::string rows = std::string("\x02\x01\x01\x01", 4) + std::string("\x02\x01\x01\x01", 4);
  std::string packed = LzwEncode(rows, 1);
  // PNG Up predictor over 3 columns: row 1 = 1 1 1, row 2 = 2 2 2.
  EXPECT_EQ(Lzw(packed, 1, 12, 3), std::string("\x01\x01\x01\x02\x02\x02", 6));
  PdfStream* s = PdfNew<PdfLzwStream>(StreamOver(packed), 1, 1, 1, 8, 1);
  EXPECT_EQ(ReadStream(s), rows);
  EXPECT_EQ(ReadStream(s), rows);
  s->Destroy(1);
}

TEST(PdfLzwTest, TruncationAtEveryByteEndsCleanly) {
  std::string text = SampleText(3000);
  std::string packed = LzwEncode(text, 1);
  ReplayDamaged(packed, {.cutEvery = 1}, [&](const std::string& cut) {
    std::string out = Lzw(cut);
    EXPECT_EQ(out, text.substr(0, out.size()));
  });
}

TEST(PdfLzwTest, FilterTableAndPostScriptText) {
  std::string packed = LzwEncode("hello", 0);
  PdfObject params;
  PdfObjectInitNull(&params);
  PdfStream* s = PdfMakeFilter("LZW", StreamOver(packed), &params);
  ASSERT_EQ(s->Kind(), PdfStreamKind::Lzw);
  PdfString* text = s->PsFilterText(2, "");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->buffer, "<< >> /LZWDecode filter\n");
  PdfStringFree(text);
  s->Destroy(1);
  PdfStream* zero = PdfNew<PdfLzwStream>(StreamOver(packed), 1, 1, 1, 8, 0);
  text = zero->PsFilterText(2, "");
  EXPECT_STREQ(text->buffer, "<< /EarlyChange 0 >> /LZWDecode filter\n");
  PdfStringFree(text);
  EXPECT_EQ(DecodeAll(zero), "hello");
}

TEST(PdfLzwTest, CorpusImageDecodesWhole) {
  std::string path = CorpusPdfPath("pypdfsamples__007-imagemagick-images__imagemagick-lzw.pdf");
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  int images = 0;
  ASSERT_TRUE(ForEachCorpusStream(path, "LZWDecode", [&](int32_t n, PdfStream* s) {
    int32_t w = DictInt(s, "Width"), h = DictInt(s, "Height");
    if (w <= 0) return;
    images++;
    std::string out = ReadStream(s);
    // 16 x 16 samples of 8 bits in a one-component ICC space.
    ASSERT_EQ(out.size(), size_t(w) * size_t(h)) << "object " << n;
    WriteSamplesPng("/tmp/lzw_corpus_" + std::to_string(n) + ".png",
                    reinterpret_cast<const uint8_t*>(out.data()), w, h, 1);
  }));
  EXPECT_GE(images, 1);
}

}  // namespace
