// Every corpus .doc end to end through paperlantern-render: opened as the
// viewer opens it (the event interface, the converted-document cache, the
// .doc loader and converter, the layout and the page drawer), every page
// drawn and its text read back. The exit code, status, page count and, page
// by page, phrases of the text in reading order are recorded below, after
// the pictures were looked at: body text, table cells row by row, notes at
// the page foot, first-page headers unlike the rest. Files that cannot be
// shown end with their status; damaged ones never crash or hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"
#include "support/shell_output.h"

namespace {

struct DocRoadCase {
  const char* name;
  int exitCode;
  const char* status;
  int pages;
  // Per page, phrases that stand on it in this order.
  std::vector<std::vector<const char*>> phrases;
};

const DocRoadCase kCases[] = {
    // Not compound files, and files older than the table stream.
    {"formatcorpus__IBM_DisplayWrite__testIBMDisplayWrite40.doc", 1, "status: -4 (Unable to show document)", 0, {}},
    {"formatcorpus__Old_Word_file__NEWSSLID.DOC", 1, "status: -4 (Unable to show document)", 0, {}},
    {"poi__document__Bug50955.doc", 1, "status: -2 (Unsupported file version)", 0, {}},
    {"poi__document__Word95.doc", 1, "status: -2 (Unsupported file version)", 0, {}},
    {"poi__document__password_password_cryptoapi.doc", 1, "status: -5 (Document encrypted)", 0, {}},
    {"poi__document__password_tika_binaryrc4.doc", 1, "status: -5 (Document encrypted)", 0, {}},
    // Its list tables run past their end: the text shows without its lists,
    // with status 16; the FILENAME field shows its stored result.
    {"poi__document__Fuzzed.doc", 0, "status: 16 (shown, cut short)", 8,
     {{"Normal", "Heading 1", "Heading 2"}, {}, {}, {}, {}, {}, {},
      {"This sentence is preceded by a manual page break.", "Office Open XML sample.doc"}}},
    {"formatcorpus__pdfCabinetOfHorrors__text_only.doc", 0, "status: 1 (ok)", 1,
     {{"This is a test document.", "Johan van der Knijff", "neighboring rights to this work."}}},
    // A table of seven empty cells.
    {"poi__document__57603-seven_columns.doc", 0, "status: 1 (ok)", 1, {{}}},
    {"poi__document__DiffFirstPageHeadFoot.doc", 0, "status: 1 (ok)", 2,
     {{"This is a sample word document.", "HEADING TEXT", "More on page one", "End of page 1",
       "I am the header on the first page", "The footer of the first page"},
      {"This is page two.", "First header column!", "Mid header", "Right header!", "Footer Left", "Footer Middle",
       "Footer Right"}}},
    {"poi__document__HeaderFooterUnicode.doc", 0, "status: 1 (ok)", 2,
     {{"This is a fairly simple word document", "GBP - \u00a3", "EUR - \u20ac", "Moli\u00e8re",
       "L'Avare ou l'\u00c9cole du mensonge", "That\u2019s it for page one",
       "This is a simple header, with a \u20ac euro symbol in it.", "The footer, with Moli\u00e8re, has Unicode in it."},
      {"This is page two. Les Pr\u00e9cieuses ridicules. The end.", "This is a simple header",
       "The footer, with Moli\u00e8re"}}},
    {"poi__document__SimpleMacro.doc", 0, "status: 1 (ok)", 1, {{"This is a macro word processing document"}}},
    // Two autoshapes, which draw once the shape subsystems land.
    {"poi__document__WithArtShapes.doc", 0, "status: 1 (ok)", 1, {{}}},
    // Its text is fourteen NULs, each the number of the page it stands on.
    {"poi__document__clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc", 0, "status: 1 (ok)", 1,
     {{"11111111111111"}}},
    // An embedded equation shown as its picture.
    {"poi__document__equation.doc", 0, "status: 1 (ok)", 1, {{}}},
    // The endnote after the text, the footnote at the page's foot, each
    // with its bare number (arabic and roman) before it.
    {"poi__document__footnote.doc", 0, "status: 1 (ok)", 1,
     {{"Test text", "1", "i", "i", "TestEndnote", "1", "TestFootnote"}}},
    {"poi__document__simple-table.doc", 0, "status: 1 (ok)", 1,
     {{"created using Word 97", "a final paragraph.", "Cell 1,1", "Cell 1,2", "Cell 1,3", "Cell 2,1", "Cell 2,2",
       "Cell 2,3", "This text is below the table."}}},
    {"poi__document__table-merges.doc", 0, "status: 1 (ok)", 1,
     {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}}},
    {"poi__document__testPictures.doc", 0, "status: 1 (ok)", 4,
     {{"Sunset:", "Jpg image (aspect ratio < 100%)", "Winter:"},
      {"Auto shape picture:", "PNG inserted from clipboard:", "Gif:"},
      {"Dino.wmf:"},
      {"Water Lilies jpg", "WordArt Object:", "Caption"}}},
    {"poi__document__vector_image.doc", 0, "status: 1 (ok)", 1, {{}}},
    {"poi__document__word_with_embeded.doc", 0, "status: 1 (ok)", 1, {{"I have lots of embedded files in me"}}},
    // Numbered paragraphs: the main list runs on across pages, its sub-lists
    // restart at a.
    {"tika__test-documents__testMSEquation-govdocs-863534.doc", 0, "status: 1 (ok)", 3,
     {{"DRAFT, May 14, 2004", "Lattice design strategy", "1.", "cost estimate", "2.", "Define output energy", "3.",
       "a)", "For RT front end", "b)", "For SC option", "4.", "Select transition energy", "called \"CDTL\"", "5.",
       "From my point of view"},
      {"6.", "7.", "Define input emittances", "10.", "a.", "should be less than 90", "b.", "c.", "d.", "11.", "a.",
       "SSR section", "b."},
      {"c.", "d.", "12.", "as a periodical solutions", "13.", "Longitudinal matching"}}},
    {"tika__test-documents__testWORD_various.doc", 0, "status: 1 (ok)", 2,
     {{"Footnote appears here", "Bold italic underline", "Here is a list:", "Bullet 1", "Bullet 3",
       "Here is a numbered list:", "1)", "Number bullet 1", "2)", "3)", "Number bullet 3", "Keyword1 Keyword2",
       "This is a hyperlink", "Subject is here", "Row 1 Col 1", "Row 1 Col 2", "Row 1 Col 3", "Row 2 Col 1",
       "Row 2 Col 3", "Suddenly some Japanese text:", "\u30be\u30eb\u30b2\u3068\u5c3e\u5d0e",
       "And then some Gothic text:", "This is a footnote.", "This is the header text.", "This is the footer text.",
       "Here is a text box"},
      {"Here is a citation:", "(Kramer)", "This is a caption for Figure 1", "Row 1 column 1", "Row 2 column 2",
       "This is the header text.", "This is the footer text."}}},
};

// The text of each page of the renderer's --text output.
std::vector<std::string> Pages(const std::string& shown) {
  std::vector<std::string> pages;
  size_t pos = 0;
  while ((pos = shown.find("=== page ", pos)) != std::string::npos) {
    size_t start = shown.find('\n', pos);
    if (start == std::string::npos) break;
    size_t end = shown.find("\npage ", start);
    size_t status = shown.find("\nstatus: ", start);
    if (end == std::string::npos || (status != std::string::npos && status < end)) end = status;
    pages.push_back(shown.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
    pos = start;
  }
  return pages;
}

TEST(DocRoadTest, EveryCorpusDocumentShowsItsPagesOrItsStatus) {
  const std::string bin = BinaryDir();
  const std::string out = ::testing::TempDir() + "/doc_road_out";
  CheckCorpusTable("doc", kCases, [&](const DocRoadCase& c, const std::string& path) {
    const std::string shown = ShellOutput("timeout 120 '" + bin + "/paperlantern-render' --pages all --text --out '" + out +
                                    "' '" + path + "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find("exit: " + std::to_string(c.exitCode) + "\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.status), std::string::npos) << shown;
    std::vector<std::string> pages = Pages(shown);
    ASSERT_EQ(int(pages.size()), c.pages) << shown;
    for (size_t p = 0; p < c.phrases.size() && p < pages.size(); p++) {
      // Lines of the text output end with the line's last space; phrases
      // are looked for with line ends read as spaces.
      std::string text;
      for (char ch : pages[p]) {
        if (ch == '\n') ch = ' ';
        if (!(ch == ' ' && !text.empty() && text.back() == ' ')) text += ch;
      }
      size_t at = 0;
      for (const char* phrase : c.phrases[p]) {
        size_t found = text.find(phrase, at);
        EXPECT_NE(found, std::string::npos) << "page " << p + 1 << ": \"" << phrase << "\" in order in:\n" << pages[p];
        if (found != std::string::npos) at = found + 1;
      }
    }
    ShellOutput("rm -rf '" + out + "'");
  });
}

TEST(DocRoadTest, FuzzedFilesWithPiecesBeforeTheTextEndWithTheirStatus) {
  // Their pieces start at negative character positions: once the text walk
  // went back to them for ever; now the open fails at once, as a file whose
  // tables do not read.
  PL_CORPUS_FILE_OR_SKIP(first, "regress/doc-negative-cp-1.doc");
  const std::string dir = CorpusPath("regress");
  const std::string bin = BinaryDir();
  const std::string out = ::testing::TempDir() + "/doc_road_regress_out";
  for (const char* name : {"doc-negative-cp-1.doc", "doc-negative-cp-2.doc", "doc-negative-cp-3.doc",
                           "doc-negative-cp-4.doc"}) {
    SCOPED_TRACE(name);
    // timeout's own exit status (124) tells a hang from the status.
    const std::string shown = ShellOutput("timeout 20 '" + bin + "/paperlantern-render' --pages all --out '" + out +
                                          "' '" + dir + "/" + name + "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find("status: -4 (Unable to show document)\nexit: 1\n"), std::string::npos) << shown;
    ShellOutput("rm -rf '" + out + "'");
  }
}

}  // namespace
