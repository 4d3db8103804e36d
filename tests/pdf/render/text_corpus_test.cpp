// Corpus PDFs: which way each file's text goes (text blocks for fonts
// without a usable program and for simple fonts that may be device text;
// glyph bitmaps for the rest), and words of its content in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "text_test_support.h"
#include "support/corpus_file.h"
#include "support/utf8_text.h"

namespace {

enum class Way { Text, Glyph, Mixed };

struct CorpusText {
  const char* file;
  Way way;
  std::vector<std::string> words;
};

const CorpusText kCorpusText[] = {
    {"formatcorpus__pdf-handbuilt-test-corpus__T03_001_no-cross-reference-table", Way::Text, {"Hello", "PDF-world!"}},
    {"formatcorpus__pdfCabinetOfHorrors__corruptionOneByteMissing", Way::Text,
     {"This", "test", "document.", "Creative", "Commons", "Knijff"}},
    // Its heading font has no ToUnicode map: those glyphs are drawn.
    {"pdfminer__samples__zen_of_python_corrupted", Way::Mixed, {"Beautiful", "better", "ugly.", "Readability"}},
    {"pdf20ex__pdf20-utf8-test", Way::Text, {"PDF", "2.0", "UTF-8", "Heading", "paragraph"}},
    {"pdfminer__samples__jo", Way::Text, {}},
    // Its last line is in a built-in font without a program.
    {"fpdf2__tutorial__unicode", Way::Mixed, {"standard", "built-in", "font"}},
    {"pypdfsamples__002-trivial-libre-office-writer__002-trivial-libre-office-writer", Way::Glyph,
     {"Lorem", "ipsum", "dolor", "takimata"}},
    {"pypdfsamples__021-pdfa__crazyones-pdfa", Way::Glyph, {"The", "Crazy", "Ones", "misfits."}},
    {"pypdfsamples__015-arabic__habibi", Way::Glyph, {"habibi"}},
    {"pypdfsamples__025-attachment__with-attachment", Way::Glyph, {"Lorem", "ipsum", "sadipscing"}},
    {"tika__test-documents__testPDF_JBIG2", Way::Glyph, {"sample", "file", "JBIG2."}},
    {"tika__test-documents__testPDF_incrementalUpdates", Way::Glyph, {"Testing", "Incremental"}},
    {"pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert", Way::Glyph, {"Geometrie", "Topologie", "Thoma"}},
};

// Whether the words occur in the text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& words, std::string* missing) {
  size_t at = 0;
  for (const std::string& w : words) {
    size_t found = text.find(w, at);
    if (found == std::string::npos) {
      *missing = w;
      return false;
    }
    at = found + w.size();
  }
  return true;
}

// The device may hand a character to its own fonts when the font has no
// program, or is a simple font that allows device text, has a ToUnicode map
// and is filled.
bool GoesAsText(const DrawnChar& c) {
  if (!c.embedded) return true;
  return c.deviceText && c.toUnicode && (c.unicode.empty() || c.unicode[0] <= 0xFFFC) && c.renderMode % 2 == 0;
}

TEST(PdfTextCorpusTest, EachFileGoesItsWayAndShowsItsWordsInOrder) {
  PL_CORPUS_FILE_OR_SKIP(dir, "pdf/");
  PdfConfigScope config;
  for (const CorpusText& row : kCorpusText) {
    std::string path = dir + row.file + ".pdf";
    if (!std::filesystem::exists(path)) {
      ADD_FAILURE() << "corpus file missing: " << path;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    OpenedPdf pdf(bytes.str());
    ASSERT_EQ(pdf.ok, 1) << row.file;
    Shown shown = ShowPage(&pdf, 1, 100);
    ASSERT_FALSE(shown.chars.empty()) << row.file;
    std::vector<uint32_t> all;
    size_t asText = 0;
    for (const DrawnChar& c : shown.chars) {
      all.insert(all.end(), c.unicode.begin(), c.unicode.end());
      if (GoesAsText(c)) ++asText;
    }
    Way way = asText == shown.chars.size() ? Way::Text : asText == 0 ? Way::Glyph : Way::Mixed;
    EXPECT_EQ(int(way), int(row.way)) << row.file << ": " << asText << " of " << shown.chars.size() << " as text";
    std::string missing;
    EXPECT_TRUE(InOrder(Utf8(all), row.words, &missing)) << row.file << ": " << missing;
    if (row.way == Way::Glyph) continue;
    // What reaches the text collector is what the text blocks hold (the
    // words of mixed files are in their text fonts).
    DisplayedPage page(bytes.str(), 100);
    std::string blocks;
    for (uint32_t i = 0; i < page.Count(); ++i)
      if (page.At(i)->Tag() == kTagTextBlock) {
        EngineString t = TextBlockGetText(static_cast<TextBlockRecord*>(page.At(i)));
        std::vector<uint32_t> units(StrData(&t), StrData(&t) + StrLength(&t));
        blocks += Utf8(units) + "\n";
        StrRelease(&t);
      }
    EXPECT_TRUE(InOrder(blocks, row.words, &missing)) << row.file << ": " << missing << "\n" << blocks;
  }
}

}  // namespace
