// Every corpus .doc that opens, laid out as the viewer lays it out, against
// a reference office suite: its page count (../shared/corpus/REFERENCE.tsv)
// and the words of its pages (tests/data/doc/words, the suite's PDF export
// read as text, word by word with counts). Pages must come within 10 % of
// the reference, and the words of `--text` must agree with F1 of at least
// 0.95 (the harmonic mean of the shares of our words that the reference
// has and of its words that we have, counted with repeats).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/shell_output.h"

namespace {

using WordCounts = std::map<std::string, int>;

struct ReferenceCase {
  const char* name;  // without the extension
  double minF1;      // 0.95, or what a known shortfall still reaches
  const char* why;   // the shortfall, or null
};

const ReferenceCase kCases[] = {
    {"formatcorpus__pdfCabinetOfHorrors__text_only", 0.95, nullptr},
    {"poi__document__57603-seven_columns", 0.95, nullptr},
    {"poi__document__DiffFirstPageHeadFoot", 0.95, nullptr},
    {"poi__document__Fuzzed", 0.90,
     "its damaged lists are dropped with their labels; the suite shows its fields evaluated (file name, date) and curly quotation marks where 8-bit text has straight ones"},
    {"poi__document__HeaderFooterUnicode", 0.95, nullptr},
    {"poi__document__SimpleMacro", 0.95, nullptr},
    {"poi__document__WithArtShapes", 0.95, nullptr},
    {"poi__document__clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672", 0.95, nullptr},
    {"poi__document__equation", 0.95, nullptr},
    {"poi__document__footnote", 0.95, nullptr},
    {"poi__document__simple-table", 0.95, nullptr},
    {"poi__document__table-merges", 0.95, nullptr},
    {"poi__document__testPictures", 0.95, nullptr},
    {"poi__document__vector_image", 0.95, nullptr},
    {"poi__document__word_with_embeded", 0.95, nullptr},
    {"tika__test-documents__testMSEquation-govdocs-863534", 0.95, nullptr},
    {"tika__test-documents__testWORD_various", 0.95, nullptr},
};

// Words are split at white space, no-break spaces (which end the text of a
// line) included.
WordCounts Words(std::string text) {
  for (size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
  WordCounts counts;
  std::istringstream in(text);
  for (std::string w; in >> w;) counts[w]++;
  return counts;
}

WordCounts RecordedWords(const std::string& path) {
  WordCounts counts;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.rfind('\t');
    if (tab == std::string::npos) continue;
    counts[line.substr(0, tab)] += std::atoi(line.c_str() + tab + 1);
  }
  return counts;
}

double F1(const WordCounts& shown, const WordCounts& reference) {
  int common = 0, a = 0, b = 0;
  for (const auto& [w, n] : shown) {
    a += n;
    auto it = reference.find(w);
    if (it != reference.end()) common += std::min(n, it->second);
  }
  for (const auto& [w, n] : reference) b += n;
  if (a == 0 && b == 0) return 1.0;
  if (common == 0) return 0.0;
  const double p = double(common) / a, r = double(common) / b;
  return 2 * p * r / (p + r);
}

// The reference page counts by file name (without folder and extension).
std::map<std::string, int> ReferencePages(const std::string& path) {
  std::map<std::string, int> pages;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("doc/", 0) != 0) continue;
    std::istringstream fields(line);
    std::string file, count;
    fields >> file >> count;
    file = file.substr(4, file.rfind('.') - 4);
    if (count != "-") pages[file] = std::atoi(count.c_str());
  }
  return pages;
}

// The text the viewer shows, page markers and status lines left out.
std::string ShownText(const std::string& output, int* pageCount) {
  std::istringstream in(output);
  std::string text;
  *pageCount = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=== page ", 0) == 0) {
      ++*pageCount;
      continue;
    }
    if (line.rfind("status: ", 0) == 0 || line.rfind("page ", 0) == 0) continue;
    text += line + "\n";
  }
  return text;
}

TEST(DocReference, PageCountsAndWordsAgreeWithTheReferenceSuite) {
  PL_CORPUS_FILE_OR_SKIP(counts, "REFERENCE.tsv");
  const std::string corpus = PL_CORPUS_DIR;
  const std::map<std::string, int> reference = ReferencePages(counts);
  ASSERT_FALSE(reference.empty()) << counts;
  const std::string bin = BinaryDir();
  for (const ReferenceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = corpus + "/doc/" + c.name + ".doc";
    if (!std::ifstream(path)) continue;
    const std::string output =
        ShellOutput("timeout 120 '" + bin + "/paperlantern-render' --pages all --text --out none '" + path + "' 2>&1");
    int pages = 0;
    const std::string text = ShownText(output, &pages);
    auto it = reference.find(c.name);
    ASSERT_NE(it, reference.end());
    EXPECT_LE(std::abs(pages - it->second) * 10, it->second) << pages << " pages for " << it->second;
    const WordCounts recorded = RecordedWords(std::string(PL_TEST_DATA_DIR) + "/doc/words/" + c.name + ".words");
    const double f1 = F1(Words(text), recorded);
    EXPECT_GE(f1, c.minF1) << (c.why ? c.why : "") << "\n" << text;
  }
}

}  // namespace

namespace {

// The text of every page at one screen size, without the frame lines (which
// name the size).
std::string PagesAtSize(const std::string& path, const char* size) {
  const std::string output = ShellOutput("timeout 120 '" + BinaryDir() + "/paperlantern-render' --pages all --size " +
                                         size + " --text --out none '" + path + "' 2>&1");
  std::istringstream in(output);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("page ", 0) != 0) kept += line + "\n";
  return kept;
}

TEST(DocReference, PagesAndLineBreaksAreTheSameAtEveryScreenSize) {
  for (const char* name : {"tika__test-documents__testMSEquation-govdocs-863534.doc",
                           "tika__test-documents__testWORD_various.doc", "poi__document__simple-table.doc"}) {
    SCOPED_TRACE(name);
    PL_CORPUS_FILE_OR_SKIP(path, std::string("doc/") + name);
    const std::string medium = PagesAtSize(path, "480x640");
    EXPECT_NE(medium.find("=== page 1 ==="), std::string::npos);
    EXPECT_EQ(PagesAtSize(path, "240x320"), medium);
    EXPECT_EQ(PagesAtSize(path, "1240x1754"), medium);
  }
}

}  // namespace

namespace {

// The first frame is drawn before a long document is converted to its end:
// page 1 must already show the header and footer it has when finished.
TEST(DocReference, TheFirstFrameShowsPageOnesHeaderAndFooter) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__Fuzzed.doc");
  const std::string first = ShellOutput("timeout 120 '" + BinaryDir() +
                                        "/paperlantern-render' --pages 1 --text --out none '" + path + "' 2>&1");
  EXPECT_NE(first.find("This is plain text in the header."), std::string::npos) << first;
  EXPECT_NE(first.find("This is plain text in the footer."), std::string::npos) << first;
  EXPECT_NE(first.find("Page 1"), std::string::npos) << first;
}

// A word marked hidden is not shown; the quotation marks round it are.
TEST(DocReference, HiddenTextIsNotShown) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__Fuzzed.doc");
  const std::string shown = ShellOutput("timeout 120 '" + BinaryDir() +
                                        "/paperlantern-render' --pages 2 --text --out none '" + path + "' 2>&1");
  EXPECT_NE(shown.find("\"ALL CAPS\", \"\" (hidden)."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\"hidden\" (hidden)"), std::string::npos) << shown;
}

}  // namespace
