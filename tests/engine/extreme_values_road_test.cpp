// Office files whose numbers stand at the ends of the 32-bit range, through
// paperlantern-render: header and footer distances, paragraph and cell
// spacing, indents, line spacing, every number of a table, a chart's line
// width, a table's text size and cell spans. Each value is held to what a
// page can hold where it is read, and the sums the layout makes of them
// saturate; the suite runs with the sanitizer build's halt on error, so an
// overflow ends the renderer before its status. Every file shows its pages:
// the status, the page count and the words of each page were recorded after
// looking at the drawn pages, and the search finds the words that used to
// land outside the page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"
#include "support/shell_output.h"

namespace {

// A word the search must find on a page, the hit's left edge at fromX or
// right of it.
struct Hit {
  const char* word;
  int page;
  int fromX;  // frame pixels
};

struct ExtremeCase {
  const char* name;
  const char* pages;  // the renderer's --pages
  int pageCount;
  // Per page, words that stand on it in this order.
  std::vector<std::vector<const char*>> words;
  std::vector<Hit> hits;
};

const ExtremeCase kCases[] = {
    // Header distance 2^31 - 1: the header stands halfway down the page and
    // the body follows it (the header was dropped below the page).
    {"ubsan01_header_distance_max.docx", "all", 1, {{"x", "head", "foot"}}, {{"head", 1, 0}, {"x", 1, 0}}},
    // Footer distance -2^31: the footer stands at the page's bottom edge.
    {"ubsan02_footer_distance_min.docx", "all", 1, {{"x", "head", "foot"}}, {{"foot", 1, 0}}},
    // Header distance -2^31: the header stands at the page's top edge.
    {"ubsan03_header_distance_min.docx", "all", 1, {{"x", "head", "foot"}}, {{"head", 1, 0}}},
    // Three cell paragraphs each followed by 22 inches: the row runs over
    // six pages, the paragraph after the table on the seventh.
    {"ubsan04_cell_spacing_after_half.docx", "all", 7,
     {{"x", "head", "foot"}, {"x", "head", "foot"}, {"x", "head", "foot"}, {"head", "foot"}, {"head", "foot"},
      {"head", "foot"}, {"x", "head", "foot"}},
     {}},
    // 22 inches after (before) each paragraph: one paragraph a page.
    {"ubsan05_para_spacing_after_max.docx", "all", 2, {{"x", "head", "foot"}, {"x", "head", "foot"}},
     {{"x", 1, 0}, {"x", 2, 0}}},
    {"ubsan06_para_spacing_before_max.docx", "all", 2, {{"x", "head", "foot"}, {"x", "head", "foot"}},
     {{"x", 1, 0}, {"x", 2, 0}}},
    // Left, right and first-line indents at the limit: the text keeps to
    // the column's right edge, a letter a line.
    {"ubsan07_indent_max.docx", "all", 1, {{"x", "y", "z", "head", "foot"}}, {{"x", 1, 240}}},
    // Every number 2^32 - 1: a 22-inch page whose empty table runs on, its
    // rows as tall as its style's 22-inch cell margins above and below.
    {"ubsan08_table_gap_TestTableColumns_hugenum.docx", "all", 11, {}, {}},
    // Chart lines as wide as the widest line.
    {"ubsan09_xlsx_chart_line_width_max.xlsx", "all", 1, {{"Aug 20, 2013"}}, {}},
    // The long news digest with a run size, a cell width, indents and line
    // spacing at the limits: its first pages.
    {"ubsan10_next_baseline_drawing_m2_07.docx", "1-3", 3, {{"МОНИТОРИНГ СМИ", "Источник:"}}, {}},
    {"ubsan12_indent_right_min_drawing.docx", "1-3", 3, {{"Источ", "ник:"}}, {}},
    {"ubsan13_line_spacing_max_drawing.docx", "1-3", 3, {{"МОНИТОРИНГ СМИ", "Источник:"}}, {}},
    // Table text of size 2^31 - 1 points: the rows are fitted to 4000-point
    // text, the largest the format knows.
    {"ubsan11_pptx_table_font_size_max.pptx", "all", 1, {}, {}},
    // A cell spanning 2^31 - 1 columns covers the columns the grid has.
    {"ubsan14_pptx_table_gridSpan-2147483647.pptx", "all", 6,
     {{"Learning PPTX", "Column1", "Column2", "Column3", "data1", "data2", "data3"}, {}, {},
      {"header 1", "A1", "B1", "C1", "A2", "A3", "B3 and C3 are merged", "A4", "A5"}},
     {}},
};

// The text of each page of the renderer's --text output, line ends read as
// spaces.
std::vector<std::string> Pages(const std::string& shown) {
  std::vector<std::string> pages;
  for (size_t pos = 0; (pos = shown.find("=== page ", pos)) != std::string::npos;) {
    size_t start = shown.find('\n', pos);
    if (start == std::string::npos) break;
    size_t end = shown.find("\npage ", start);
    size_t status = shown.find("\nstatus: ", start);
    if (end == std::string::npos || (status != std::string::npos && status < end)) end = status;
    std::string text = shown.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    for (char& ch : text)
      if (ch == '\n') ch = ' ';
    pages.push_back(text);
    pos = start;
  }
  return pages;
}

// Whether the search output has a hit of the page whose left edge is at
// least fromX.
bool HasHit(const std::string& found, int page, int fromX) {
  const std::string mark = "hit: page " + std::to_string(page) + " ";
  for (size_t at = 0; (at = found.find(mark, at)) != std::string::npos; at += mark.size())
    if (std::stoi(found.substr(at + mark.size())) >= fromX) return true;
  return false;
}

TEST(ExtremeValuesRoad, NumbersAtTheInt32LimitsShowTheirPages) {
  const std::string render = "timeout 120 '" + BinaryDir() + "/paperlantern-render' ";
  CheckCorpusTable("regress", kCases, [&](const ExtremeCase& c, const std::string& path) {
    const std::string file = " '" + path + "' 2>&1; echo \"exit: $?\"";
    const std::string shown = ShellOutput(render + "--pages " + c.pages + " --text --out none" + file);
    EXPECT_NE(shown.find("status: 1 (ok)\nexit: 0\n"), std::string::npos) << shown;
    const std::vector<std::string> pages = Pages(shown);
    EXPECT_EQ(int(pages.size()), c.pageCount) << shown;
    for (size_t p = 0; p < c.words.size() && p < pages.size(); p++) {
      size_t at = 0;
      for (const char* word : c.words[p]) {
        size_t found = pages[p].find(word, at);
        EXPECT_NE(found, std::string::npos) << "page " << p + 1 << ": \"" << word << "\" in order in:\n" << pages[p];
        if (found != std::string::npos) at = found + 1;
      }
    }
    for (const Hit& h : c.hits) {
      const std::string found = ShellOutput(render + "--find " + h.word + " --out none" + file);
      EXPECT_TRUE(HasHit(found, h.page, h.fromX)) << "\"" << h.word << "\" on page " << h.page << ":\n" << found;
    }
  });
}

}  // namespace
