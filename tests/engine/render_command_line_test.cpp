// The headless front end's command line as a user meets it: values read
// whole and refused by their flag, pages past the document's end, paths that
// cannot be read, pages that are not drawn, and --find over a page range
// with its frames capped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/docx_builder.h"
#include "support/engine_heap_scope.h"
#include "support/krx_text_pages.h"
#include "support/shell_output.h"

namespace {

struct RenderRun {
  int exitCode = -1;
  std::string out, err;
};

std::string Temp(const std::string& name) { return ::testing::TempDir() + "/cli_" + std::to_string(getpid()) + "_" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs the front end with args (shell words), its standard output and
// error apart.
RenderRun Render(const std::string& args) {
  const std::string err = Temp("stderr.txt");
  const std::string cmd = "TMPDIR='" + ::testing::TempDir() + "' '" + BinaryDir() + "/paperlantern-render' " + args +
                          " 2>'" + err + "'; echo \"exit $?\"";
  RenderRun r;
  r.out = ShellOutput(cmd);
  const size_t at = r.out.rfind("exit ");
  if (at != std::string::npos) {
    r.exitCode = std::atoi(r.out.c_str() + at + 5);
    r.out.erase(at);
  }
  r.err = ReadFile(err);
  std::remove(err.c_str());
  return r;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string SampleKrx() { return std::string(PL_TEST_DATA_DIR) + "/sample.krx"; }  // two pages

TEST(RenderCommandLine, BadValuesAreRefusedNamingTheirFlag) {
  // Each was taken before: cut to 16 bits (65537 became zoom 1), or read up
  // to the first character that is no digit.
  const char* const cases[] = {
      "--zoom 65537",   "--zoom 50abc", "--zoom 0",      "--zoom -5",      "--zoom 40000", "--size 240x320x",
      "--size 240x",    "--size 8x8",   "--size 99999x320", "--rotate 90abc", "--rotate 45", "--rotate -90",
      "--pages 0",      "--pages 3-2",  "--pages 1-",    "--pages 2x",     "--pages -1",  "--pages 99999999999",
  };
  for (const char* args : cases) {
    const RenderRun r = Render(std::string(args) + " --out none " + Quoted(SampleKrx()));
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.out;
    EXPECT_NE(r.err.find(std::string("paperlantern-render: ") + args + ":"), std::string::npos) << args << "\n" << r.err;
    EXPECT_NE(r.err.find("usage: paperlantern-render"), std::string::npos) << args;
    EXPECT_EQ(r.out.find("page "), std::string::npos) << args << ": nothing is drawn";
  }
  const RenderRun none = Render("--out none --zoom");
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("--zoom needs a value"), std::string::npos) << none.err;
}

TEST(RenderCommandLine, AZoomTheViewHoldsIsSaidWithTheZoomShown) {
  const RenderRun held = Render("--zoom 5000 --pages 1 --out none " + Quoted(SampleKrx()));
  EXPECT_EQ(held.exitCode, 0) << held.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(held.err, m, std::regex("--zoom 5000: outside the view's [0-9]+ to ([0-9]+) % for this page; shown at ([0-9]+) %")))
      << held.err;
  EXPECT_EQ(m[1], m[2]) << "held at the view's largest zoom";
  EXPECT_EQ(held.out.find("page 1/2: frame 480x640"), 0u) << held.out;
  const RenderRun taken = Render("--zoom 150 --pages 1 --out none " + Quoted(SampleKrx()));
  EXPECT_EQ(taken.err, "") << "a zoom the view takes is not reported";
}

TEST(RenderCommandLine, PagesPastTheLastAreRefusedWithThePageCount) {
  for (const char* pages : {"3", "3-5", "400"}) {
    const RenderRun r = Render(std::string("--pages ") + pages + " --out none " + Quoted(SampleKrx()));
    EXPECT_EQ(r.exitCode, 2) << pages << "\n" << r.out;
    EXPECT_NE(r.err.find(std::string("--pages ") + pages + ": the document has 2 pages"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("page "), std::string::npos) << r.out;
  }
  // A range running past the end shows the pages there are.
  const RenderRun r = Render("--pages 2-9 --out none " + Quoted(SampleKrx()));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.find("page 2/2: frame"), 0u) << r.out;
  EXPECT_EQ(r.out.find("page 3"), std::string::npos) << r.out;
}

TEST(RenderCommandLine, PathsThatCannotBeReadAreSaid) {
  const std::string folder = Temp("folder.pdf");
  ASSERT_EQ(std::system(("mkdir -p " + Quoted(folder)).c_str()), 0);
  struct Case {
    std::string path;
    const char* said;
  } cases[] = {
      {Temp("missing.pdf"), "no such file"},
      {SampleKrx() + "/below-a-file.krx", "no such file"},
      {folder, "a folder, not a file"},
  };
  for (const Case& c : cases) {
    const RenderRun r = Render("--out none " + Quoted(c.path));
    EXPECT_EQ(r.err, "paperlantern-render: " + c.path + ": " + c.said + "\n") << c.path;
    // The status word stays the engine's.
    EXPECT_EQ(r.out, "status: -4 (Unable to show document)\n") << c.path;
    EXPECT_EQ(r.exitCode, 1);
  }
  EXPECT_EQ(Render("--out none " + Quoted(SampleKrx())).err, "") << "a readable file is not remarked on";
}

// Long tables of a word processor's markup (about 2 KB a row), broken into
// tables of 500 rows: the engine's heap runs out a few pages in, while the
// pages are shown.
std::string TableRowsDocument(int rows) {
  const std::string props =
      "<w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"Calibri\" w:hAnsi=\"Calibri\" w:cs=\"Arial\"/>"
      "<w:color w:val=\"000000\"/><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>"
      "<w:lang w:val=\"en-GB\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/></w:rPr>";
  const std::string border = " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
  const std::string cellProps = "<w:tcPr><w:tcW w:w=\"4500\" w:type=\"dxa\"/><w:tcBorders><w:top" + border +
                                "<w:left" + border + "<w:bottom" + border + "<w:right" + border +
                                "</w:tcBorders><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFFFF\"/>"
                                "<w:vAlign w:val=\"center\"/></w:tcPr>";
  const std::string table =
      "<w:tbl><w:tblPr><w:tblW w:w=\"9000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4500\"/>"
      "<w:gridCol w:w=\"4500\"/></w:tblGrid>";
  std::string body = table;
  for (int i = 0; i < rows; ++i) {
    if (i && i % 500 == 0) body += "</w:tbl><w:p/>" + table;
    body += "<w:tr w:rsidR=\"00A41C2E\" w:rsidTr=\"00A41C2E\"><w:trPr><w:trHeight w:val=\"300\"/></w:trPr>";
    for (int c = 0; c < 2; ++c)
      body += "<w:tc>" + cellProps +
              "<w:p w:rsidR=\"00A41C2E\" w:rsidRDefault=\"00A41C2E\" w:rsidP=\"00A41C2E\"><w:pPr>"
              "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:jc w:val=\"left\"/>" +
              props + "</w:pPr><w:r w:rsidRPr=\"00A41C2E\">" + props + "<w:t xml:space=\"preserve\">Row " +
              std::to_string(i) + " cell " + std::to_string(c) + "</w:t></w:r></w:p></w:tc>";
    body += "</w:tr>";
  }
  return body + "</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
                "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" "
                "w:gutter=\"0\"/></w:sectPr>";
}

// A page the engine did not draw (its page change failed and the frame that
// came showed the page before) had been printed with a rectangle of zeros
// and written as a copy of the page before.
TEST(RenderCommandLine, APageThatIsNotDrawnIsSaidAndGetsNoFile) {
  const std::string file = Temp("table_rows.docx");
  DocxBuilder().Body(TableRowsDocument(6577)).WriteTo(file);
  const std::string out = Temp("table_rows");
  const RenderRun r = Render("--out " + Quoted(out) + " " + Quoted(file));
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("status: -1 (Out of memory, Document ended.)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" page 0,0,0,0 "), std::string::npos) << r.out;
  int drawn = 0, notShown = 0;
  std::string previous;
  const std::regex line("page ([0-9]+)/[0-9]+: (frame .* -> (.*)|not shown)");
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.png", std::atoi((*it)[1].str().c_str()));
    if ((*it)[2] == "not shown") {
      ++notShown;
      EXPECT_FALSE(Exists(out + name)) << name;
      continue;
    }
    ++drawn;
    EXPECT_EQ((*it)[3], out + name);
    const std::string png = ReadFile(out + name);
    EXPECT_FALSE(png.empty()) << name;
    EXPECT_NE(png, previous) << name << " is the page before";
    previous = png;
  }
  EXPECT_GE(drawn, 2) << r.out;
  EXPECT_GE(notShown, 1) << r.out;
  std::system(("rm -rf " + Quoted(out) + " " + Quoted(file)).c_str());
}

// Pages of lines of text; page p (from 1) holds perPage lines with "cat".
std::string CatPages(const std::string& name, int pages, int perPage) {
  std::vector<KrxTextPage> written;
  for (int p = 1; p <= pages; ++p) {
    KrxTextPage page;
    for (int i = 0; i < perPage; ++i) page.lines.push_back(u"a cat on page " + std::u16string(1, char16_t(u'0' + p)));
    page.lines.push_back(u"and a dog");
    written.push_back(page);
  }
  const std::string file = Temp(name);
  EngineHeapScope heap;  // the page model is written from the engine's heap
  EXPECT_EQ(WriteKrxTextPages(file, written), 1);
  return file;
}

std::vector<int> HitPages(const std::string& out) {
  std::vector<int> pages;
  const std::regex hit("hit: page ([0-9]+) ");
  for (std::sregex_iterator it(out.begin(), out.end(), hit), end; it != end; ++it)
    pages.push_back(std::atoi((*it)[1].str().c_str()));
  return pages;
}

TEST(RenderCommandLine, FindKeepsToThePagesAsked) {
  const std::string file = CatPages("cats.krx", 6, 2);
  struct Case {
    const char* pages;
    std::vector<int> hitPages;
  } cases[] = {
      {"all", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
      {"2-3", {2, 2, 3, 3}},
      {"5-6", {5, 5, 6, 6}},  // the walk wraps to page 1 after the last
      {"4", {4, 4}},
      {"1", {1, 1}},
  };
  for (const Case& c : cases) {
    const RenderRun r = Render(std::string("--pages ") + c.pages + " --find cat --out none " + Quoted(file));
    EXPECT_EQ(r.exitCode, 0) << c.pages << "\n" << r.out;
    EXPECT_EQ(HitPages(r.out), c.hitPages) << c.pages << "\n" << r.out;
    EXPECT_NE(r.out.find("status: 1 (ok)"), std::string::npos) << r.out;
  }
  const RenderRun none = Render("--pages 3 --find zebra --out none " + Quoted(file));
  EXPECT_TRUE(HitPages(none.out).empty()) << none.out;
  std::remove(file.c_str());
}

TEST(RenderCommandLine, FindListsEveryHitAndWritesTheFramesOfTheFirstHundred) {
  const std::string file = CatPages("many_cats.krx", 5, 25);
  const std::string out = Temp("many_cats");
  const RenderRun r = Render("--find cat --out " + Quoted(out) + " " + Quoted(file));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(HitPages(r.out).size(), 125u) << r.out;
  EXPECT_NE(r.out.find("hit frames: the first 100 of 125 hits written, 25 left out\n"), std::string::npos) << r.out;
  EXPECT_TRUE(Exists(out + "/hit-001.png"));
  EXPECT_TRUE(Exists(out + "/hit-100.png"));
  EXPECT_FALSE(Exists(out + "/hit-101.png"));
  // Within the cap nothing is said.
  const RenderRun few = Render("--pages 2 --find cat --out " + Quoted(out + "_few") + " " + Quoted(file));
  EXPECT_EQ(HitPages(few.out).size(), 25u) << few.out;
  EXPECT_EQ(few.out.find("hit frames:"), std::string::npos) << few.out;
  EXPECT_TRUE(Exists(out + "_few/hit-025.png"));
  std::system(("rm -rf " + Quoted(out) + " " + Quoted(out + "_few") + " " + Quoted(file)).c_str());
}

// A corpus PDF cut short: its catalog does not read, which had been taken
// for a type the engine does not open.
TEST(RenderCommandLine, ACutPdfIsUnableToShowNotOfAnotherType) {
  PL_CORPUS_FILE_OR_SKIP(source, "pdf/pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf");
  const std::string whole = ReadFile(source);
  ASSERT_FALSE(whole.empty());
  for (int percent : {10, 50}) {
    const std::string cut = Temp("cut" + std::to_string(percent) + ".pdf");
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() * size_t(percent) / 100);
    const RenderRun r = Render("--out none " + Quoted(cut));
    EXPECT_EQ(r.out, "status: -4 (Unable to show document)\n") << percent << " %";
    EXPECT_EQ(r.exitCode, 1);
    std::remove(cut.c_str());
  }
}

}  // namespace
