// Every corpus .docx through the front end (paperlantern-render --text, all
// pages): the status it ends with, its exit code, its page count against the
// count the file's docProps/app.xml records, and words that must come in
// this order (body, table cells row by row, then each page's header and
// footer). The words were recorded after looking at the drawn pages; files
// whose body holds only pictures, charts or empty cells show no words. The long file opens after a first
// step that stops early and reads on as pages are asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "docx_fixture.h"
#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"
#include "support/shell_output.h"

namespace {

struct CorpusCase {
  const char* name;
  const char* status;  // the front end's last line
  int exitCode;
  std::vector<std::string> words;  // in reading order
  // Pages the file's app.xml records (for the file without one, the count
  // seen after looking at its pages); 0 for a file that does not open.
  int pages;
};

const CorpusCase kCases[] = {
    {"formatcorpus__fully-featured-pdf__PDF-Sample-Document-Fully-Featured-Layout.docx", "status: 1 (ok)", 0,
     {"Document", "(Title)", "sample", "Introduction", "strikethrough.", "SUPERCALIFRAGILISTICEXPIALIDOCIOUS",
      "X-AXIS", "Y-AXIS", "A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3", "Columns", "Billions",
      "Conclusion", "Hopefully", "header", "(footer)"}, 3},
    {"poi__document__Bug54771a.docx", "status: 1 (ok)", 0, {"BB", "Test", "Subtitle", "User"}, 1},
    {"poi__document__EmbeddedDocument.docx", "status: 1 (ok)", 0, {"Let", "me", "insert", "worksheet."}, 1},
    {"poi__document__TestTableColumns.docx", "status: 1 (ok)", 0, {}, 1},
    {"poi__document__bug53475-password-is-pass.docx", "status: -5 (Document encrypted)", 1, {}, 0},
    {"poi__document__bug56075-changeTracking_on.docx", "status: 1 (ok)", 0, {"Change", "Tracking", "ON"}, 1},
    {"poi__document__checkboxes.docx", "status: 1 (ok)", 0,
     // The framed paragraph floats where its w:framePr puts it: its text
     // follows the flow's.
     {"This", "small", "test", "for", "unchecked:", "Or", "checked:", "In", "Table:", "In", "Sequence:", "textbox:"}, 1},
    {"poi__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-5313273089884160.docx",
     "status: -4 (Unable to show document)", 1, {}, 0},
    {"poi__document__documentProtection_readonly_no_password.docx", "status: 1 (ok)", 0,
     {"Readonly", "senza", "password."}, 1},
    {"poi__document__drawing.docx", "status: 1 (ok)", 0, {"МОНИТОРИНГ", "СМИ", "12.04-13.04.06", "Источник:"}, 20},
    {"poi__document__headerFooter.docx", "status: 1 (ok)", 0, {"simple", "header…", "simple", "footer."}, 1},
    {"poi__document__issue_51265_3.docx", "status: 1 (ok)", 0, {}, 1},
    {"poi__document__testComment.docx", "status: 1 (ok)", 0, {"this", "is", "a", "comment", "paragraph!"}, 1},
    {"poi__document__truncated62886.docx", "status: -4 (Unable to show document)", 1, {}, 0},
    {"pydocx__test_files__blk-inner-content.docx", "status: 1 (ok)", 0, {"P1", "T2", "P3"}, 1},
    {"pydocx__test_files__having-images.docx", "status: 1 (ok)", 0, {}, 1},
    {"tika__test-documents__testWORD_EMFAndAttachments.docx", "status: 1 (ok)", 0,
     {"This", "is", "test", "word", "document", "for", "parser."}, 1},
    {"tika__test-documents__testWORD_charts.docx", "status: 1 (ok)", 0, {}, 1},
    {"tika__test-documents__testWORD_protected_passtika.docx", "status: -5 (Document encrypted)", 1, {}, 0},
    {"tika__test-documents__testWORD_text_box.docx", "status: 1 (ok)", 0,
     {"This", "text", "is", "directly", "in", "the", "body", "of", "the", "document.", "inside", "header", "inside",
      "footer", "inside", "body"}, 1},
};

// The words of the render's text lines (page marks and the status left out).
std::vector<std::string> Words(const std::string& out) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    at = end + 1;
    // A no-break space separates words too.
    for (size_t nb; (nb = line.find("\xC2\xA0")) != std::string::npos;) line.replace(nb, 2, " ");
    if (line.rfind("page ", 0) == 0 || line.rfind("=== page", 0) == 0 || line.rfind("status:", 0) == 0) continue;
    size_t p = 0;
    while (p < line.size()) {
      size_t q = line.find(' ', p);
      if (q == std::string::npos) q = line.size();
      if (q > p) words.push_back(line.substr(p, q - p));
      p = q + 1;
    }
  }
  return words;
}

TEST(DocxCorpus, EveryFileEndsWithItsStatusAndShowsItsWordsInOrder) {
  const std::string render = BinaryDir() + "/paperlantern-render";
  if (!std::ifstream(render)) GTEST_SKIP() << "paperlantern-render not built";
  const std::string out = ::testing::TempDir() + "/docx_corpus_out";
  CheckCorpusTable("docx", kCases, [&](const CorpusCase& c, const std::string& path) {
    std::string shown = ShellOutput("'" + render + "' --pages all --text --out '" + out + "' '" + path +
                                    "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find(std::string(c.status) + "\nexit: " + std::to_string(c.exitCode)), std::string::npos)
        << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
    std::vector<std::string> got = Words(shown);
    size_t at = 0;
    for (const std::string& w : c.words) {
      while (at < got.size() && got[at] != w) at++;
      EXPECT_LT(at, got.size()) << "missing or out of order: " << w;
      if (at < got.size()) at++;
    }
    if (c.pages > 0) {
      int pages = 0;
      for (size_t p = 0; (p = shown.find("=== page ", p)) != std::string::npos; p++) pages++;
      EXPECT_LE(std::abs(pages - c.pages) * 10, c.pages) << "pages shown: " << pages;
    }
  });
}

TEST(DocxCorpus, TheLongFileOpensAfterAShortFirstStepAndReadsOnAsPagesAreAsked) {
  PL_CORPUS_FILE_OR_SKIP(path, "docx/poi__document__drawing.docx");
  DocxSteps s(path);
  ASSERT_EQ(s.opened, 1);
  ASSERT_EQ(s.loader->Load(s.b.engine, kInitialPageTarget), 1);
  EXPECT_FALSE(s.b.engine->loadAll);
  EXPECT_EQ(s.body()->suspended, 1);
  const std::u16string first = FlowText(s.b.engine);
  int steps = 1;
  while (!s.b.engine->loadAll && steps < 1000) {
    ASSERT_EQ(s.loader->Load(s.b.engine, s.b.engine->pages->PageCount()), 1);
    steps++;
  }
  EXPECT_TRUE(s.b.engine->loadAll);
  EXPECT_GT(steps, 1);
  const std::u16string all = FlowText(s.b.engine);
  EXPECT_GT(all.size(), first.size());
  EXPECT_EQ(all.substr(0, first.size()), first);
  EXPECT_EQ(s.b.engine->statusCode, 1);
}

}  // namespace
