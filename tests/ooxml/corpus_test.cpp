/*
 * Opens every package in the corpus table, checks its item count and main part, and then parses
 * each XML part inside it. The folders on disk are compared with the table first, so a file added
 * without a row fails the test instead of going unread. Each row then drives one package through
 * opening, finding and parsing the main part, and a walk over the items by index. A short set of
 * parts known to be malformed reverses the expected outcome for those parts.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <set>
#include <string>

#include "ooxml/package_fixture.h"
#include "support/corpus_file.h"

namespace {

// Every package of the corpus: its item count (-1: no zip at all), whether it
// opens, and the main part it reaches ("" when none: a damaged root
// relationships part; a strict package reaches its parts through the
// strict names of the same relationship types).
struct CorpusPackage {
  // Relative to the corpus root and starting with the folder, in the same spelling the directory
  // walk builds ("docx/" plus the file name), because the two are compared as strings.
  const char* path;
  // Counts the items of the package, not just the XML parts. A negative value also ends the checks
  // for that row early.
  int32_t items;
  // The expected result of Open. Opening and having a main part are separate questions: the
  // corrupted xlsx opens with 15 items and still has none.
  int opens;
  // Never null, since the test reads its first character to tell an empty name from a real one.
  const char* mainPart;
};

// The keys of kMalformedParts begin with these same path strings, so renaming a file means
// changing both places.
const CorpusPackage kCorpus[] = {
      {"docx/formatcorpus__fully-featured-pdf__PDF-Sample-Document-Fully-Featured-Layout.docx", 21, 1, "word/document.xml"},
      {"docx/poi__document__Bug54771a.docx", 27, 1, "word/document.xml"},
      {"docx/poi__document__EmbeddedDocument.docx", 13, 1, "word/document.xml"},
      {"docx/poi__document__TestTableColumns.docx", 11, 1, "word/document.xml"},
      {"docx/poi__document__bug53475-password-is-pass.docx", -1, 0, ""},
      {"docx/poi__document__bug56075-changeTracking_on.docx", 12, 1, "word/document.xml"},
      {"docx/poi__document__checkboxes.docx", 24, 1, "word/document.xml"},
      {"docx/poi__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-5313273089884160.docx", -1, 0, ""},
      {"docx/poi__document__documentProtection_readonly_no_password.docx", 11, 1, "word/document.xml"},
      {"docx/poi__document__drawing.docx", 22, 1, "word/document.xml"},
      {"docx/poi__document__headerFooter.docx", 18, 1, "word/document.xml"},
      {"docx/poi__document__issue_51265_3.docx", 22, 1, "word/document.xml"},
      {"docx/poi__document__testComment.docx", 17, 1, "word/document.xml"},
      {"docx/poi__document__truncated62886.docx", -1, 0, ""},
      {"docx/pydocx__test_files__blk-inner-content.docx", 11, 1, "word/document.xml"},
      {"docx/pydocx__test_files__having-images.docx", 20, 1, "word/document.xml"},
      {"docx/tika__test-documents__testWORD_EMFAndAttachments.docx", 17, 1, "word/document.xml"},
      {"docx/tika__test-documents__testWORD_charts.docx", 15, 1, "word/document.xml"},
      {"docx/tika__test-documents__testWORD_protected_passtika.docx", -1, 0, ""},
      {"docx/tika__test-documents__testWORD_text_box.docx", 16, 1, "word/document.xml"},
      {"xlsx/calamine__tests__issue_530.xlsx", 43, 1, "xl/workbook.xml"},
      {"xlsx/calamine__tests__issue_553.xlsx", 10, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__123233_charts.xlsx", 20, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__1_NoIden.xlsx", 12, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__58325_db.xlsx", 27, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__ConditionalFormattingSamples.xlsx", 132, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__ExcelPivotTableSample.xlsx", 27, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__SampleSS.strict.xlsx", 13, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__Tables.xlsx", 46, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__Themes.xlsx", 12, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__WithTextBox.xlsx", 13, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__WithThreeCharts.xlsx", 21, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__commentTest.xlsx", 14, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__picture.xlsx", 15, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__right-to-left.xlsx", 20, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__style-alternate-content.xlsx", 10, 1, "xl/workbook.xml"},
      {"xlsx/poi__spreadsheet__xlsx-corrupted.xlsx", 15, 1, ""},
      {"xlsx/sheetjs__comments_stress_test.xlsx", 31, 1, "xl/workbook.xml"},
      {"xlsx/sheetjs__hyperlink_stress_test_2011.xlsx", 12, 1, "xl/workbook.xml"},
      {"xlsx/sheetjs__large_strings.xlsx", 13, 1, "xl/workbook.xml"},
      {"xlsx/tika__test-documents__testEXCEL_signed.xlsx", 13, 1, "xl/workbook.xml"},
      {"pptx/poi__integration__stress021.pptx", 219, 1, "ppt/presentation.xml"},
      {"pptx/poi__integration__stress022.pptx", 382, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__ArtisticEffectSample.pptx", 58, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__EmbeddedVideo.pptx", 39, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__SampleShow.pptx", 46, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__SmartArt.pptx", 42, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__bar-chart.pptx", 40, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__clusterfuzz-testcase-minimized-POIXSLFFuzzer-6254434927378432.pptx", -1, 0, ""},
      {"pptx/poi__slideshow__keyframes.pptx", 127, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__minimal-gradient-fill-issue.pptx", 37, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__pie-chart.pptx", 40, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__radar-chart.pptx", 40, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__shapes.pptx", 48, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__smartart-rotated-text.pptx", 42, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__table_test.pptx", 37, 1, "ppt/presentation.xml"},
      {"pptx/poi__slideshow__themes.pptx", 212, 1, "ppt/presentation.xml"},
      {"pptx/pypptx__test_files__cht-series.pptx", 71, 1, "ppt/presentation.xml"},
      {"pptx/pypptx__test_files__dml-fill.pptx", 21, 1, "ppt/presentation.xml"},
      {"pptx/pypptx__test_files__shp-freeform.pptx", 18, 1, "ppt/presentation.xml"},
      {"pptx/pypptx__test_files__shp-groupshape.pptx", 18, 1, "ppt/presentation.xml"},
      {"pptx/pypptx__test_files__txt-font-props.pptx", 26, 1, "ppt/presentation.xml"},
      {"pptx/tika__test-documents__testPPT_protected_passtika.pptx", -1, 0, ""},
};

// XML parts that are not well-formed and end their parse early, quietly.
const std::set<std::string> kMalformedParts = {
    "xlsx/poi__spreadsheet__xlsx-corrupted.xlsx:_rels/.rels",           // deliberately damaged
    "pptx/poi__slideshow__keyframes.pptx:ppt/drawings/vmlDrawing1.vml",  // conditional markup "<![if ...]>"
    "pptx/poi__slideshow__keyframes.pptx:ppt/drawings/vmlDrawing2.vml",
};

// Decides by the end of the name alone and is case-sensitive: "word/_rels/document.xml.rels"
// passes, "word/media/image1.png" and "A.XML" do not.
bool IsXmlItem(const std::string& n) {
  auto ends = [&](const char* s) {
    std::string x(s);
    // The length test has to come first: for the name "a" and ".xml" the unsigned subtraction 1 -
    // 4 would wrap, and compare would throw for a position past the end.
    return n.size() >= x.size() && n.compare(n.size() - x.size(), x.size(), x) == 0;
  };
  // VML drawings count as XML here; the two keyframes entries among the malformed parts are
  // reached through this ending.
  return ends(".xml") || ends(".rels") || ends(".vml");
}

}  // namespace

// A missing main part, a null item or a part that cannot be parsed at all ends the whole test, so
// later packages go unread. Plain mismatches only add a failure naming the package, and the loop
// goes on.
TEST(OoxmlCorpus, EveryPackageOpensToItsMainPartAndEveryXmlPartParses) {
  PL_CORPUS_FILE_OR_SKIP(manifest, "MANIFEST.tsv");
  std::string root = PL_CORPUS_DIR;
  std::set<std::string> listed;
  // Strings rather than pointers go into the set, so the lookup below compares text.
  for (const CorpusPackage& c : kCorpus) listed.insert(c.path);
  // The table covers every package of the corpus.
  for (const char* folder : {"docx", "xlsx", "pptx"}) {
    DIR* d = opendir((root + "/" + folder).c_str());
    // Stops here because readdir needs an open directory.
    ASSERT_NE(d, nullptr) << folder;
    while (dirent* e = readdir(d)) {
      // Passes over "." and ".." as well as hidden files, none of which are packages.
      if (e->d_name[0] == '.') continue;
      // This finds files without a row, not rows without a file.
      EXPECT_TRUE(listed.count(std::string(folder) + "/" + e->d_name)) << "not in the table: " << e->d_name;
    }
    closedir(d);
  }
  for (const CorpusPackage& c : kCorpus) {
    std::string path = root + "/" + c.path;
    auto* p = new OoxmlPackage();
    EXPECT_EQ(p->Open(path.c_str()), c.opens) << c.path;
    // A file that is no zip must leave the object empty: no zip, no items, no main part. The early
    // continue skips the delete at the end of the loop, so the package is deleted here.
    if (c.items < 0) {
      EXPECT_EQ(p->zip, nullptr) << c.path;
      EXPECT_EQ(p->itemCount, 0) << c.path;
      EXPECT_EQ(OoxmlHasMainPart(p), 0) << c.path;
      delete p;
      continue;
    }
    EXPECT_EQ(p->itemCount, c.items) << c.path;
    OoxmlPart* main = OoxmlMainPart(p);
    if (*c.mainPart) {
      ASSERT_NE(main, nullptr) << c.path;
      EXPECT_STREQ(main->name->ToString().Data(), c.mainPart) << c.path;
      CountingHandler body;
      EXPECT_EQ(OoxmlParseMainPart(p, &body), 1) << c.path;
      // Guards against a parse that reports success without having delivered a single element.
      EXPECT_GT(body.elements, 0) << c.path;
      XmlEndParse(&body);
    } else {
      EXPECT_EQ(main, nullptr) << c.path;
    }
    // Goes by index rather than through relationships, so parts that nothing refers to are parsed
    // as well.
    for (int32_t i = 0; i < p->itemCount; i++) {
      const ZipItemInfo* item = p->Item(i);
      ASSERT_NE(item, nullptr);
      if (!IsXmlItem(item->name)) continue;
      // A new handler and outcome for each part, so nothing carries over from the one before.
      CountingHandler h;
      XmlParseOutcome o;
      // A malformed part still returns 1 here; only the finished flag below tells that its parse
      // ended early.
      ASSERT_EQ(p->ParsePart(item->name, &h, 0, &o), 1) << c.path << ":" << item->name;
      bool malformed = kMalformedParts.count(std::string(c.path) + ":" + item->name) > 0;
      // Works in both directions: a listed part that suddenly parses to its end fails just like an
      // unlisted one that does not.
      EXPECT_EQ(o.finished, malformed ? 0 : 1) << c.path << ":" << item->name << " " << XML_ErrorString(o.error);
    }
    delete p;
  }
}
