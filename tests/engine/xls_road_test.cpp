// Every corpus .xls end to end through paperlantern-render: files without a
// compound file (BIFF3, BIFF4) end with -4, password-protected ones with
// -5, each exiting 1; every other workbook opens and shows one page per
// listed sheet (16: a sheet cut short by the row budget). Damaged files
// never crash or hang.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"
#include "support/rendered_fixture.h"
#include "support/shell_output.h"

namespace {

struct XlsRoadCase {
  const char* name;
  int exitCode;
  const char* status;
  int pages;
};

const XlsRoadCase kCases[] = {
    {"calamine__tests__OOM_alloc.xls", 0, "status: 1 (ok)", 1},
    {"calamine__tests__biff5-rich-text-string.xls", 0, "status: 1 (ok)", 1},
    {"msoffcrypto__inputs__xor_password_123456789012345.xls", 1, "status: -5 (Document encrypted)", 0},
    {"poi__spreadsheet__1904DateWindowing.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__44593.xls", 0, "status: 16 (shown, cut short)", 2},
    {"poi__spreadsheet__ConditionalFormattingSamples.xls", 0, "status: 1 (ok)", 16},
    {"poi__spreadsheet__DrawingAndComments.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__SimpleMacro.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__SimpleWithImages.xls", 0, "status: 1 (ok)", 3},
    // Its first sheet comes whole out of the open; the later two lie at the
    // margin of the row budget (the small pools two-thirds full), where
    // what the ticks allocated meanwhile decides whether the last rows stay.
    {"poi__spreadsheet__StringContinueRecords.xls", 0, "status: 1 (ok)|status: 16 (shown, cut short)", 3},
    {"poi__spreadsheet__WithEmbeddedObjects.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__WithThreeCharts.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__testEXCEL_3.xls", 1, "status: -4 (Unable to show document)", 0},
    {"poi__spreadsheet__testEXCEL_4.xls", 1, "status: -4 (Unable to show document)", 0},
    {"poi__spreadsheet__testEXCEL_95.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__xor-encryption-abc.xls", 1, "status: -5 (Document encrypted)", 0},
    {"sheetjs__merge_cells.xls", 0, "status: 1 (ok)", 1},
    {"sheetjs__number_format.xls", 0, "status: 1 (ok)", 5},
    {"sheetjs__phonetic_text.xls", 0, "status: 1 (ok)", 1},
    {"sheetjs__rich_text_stress.xls", 0, "status: 1 (ok)", 1},
    {"tika__test-documents__testEXCEL_textbox.xls", 0, "status: 1 (ok)", 3},
    {"xlrd__samples__corrupted_error.xls", 0, "status: 16 (shown, cut short)", 9},
};

TEST(XlsRoadTest, EveryCorpusWorkbookShowsItsSheetsOrItsStatus) {
  const std::string bin = BinaryDir();
  const std::string out = ::testing::TempDir() + "/xls_road_out";
  CheckCorpusTable("xls", kCases, [&](const XlsRoadCase& c, const std::string& path) {
    const std::string shown = ShellOutput("timeout 300 '" + bin + "/paperlantern-render' --pages all --out '" + out +
                                          "' '" + path + "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find("exit: " + std::to_string(c.exitCode) + "\n"), std::string::npos) << shown;
    // "A|B": either outcome.
    const std::string status = c.status;
    const size_t bar = status.find('|');
    EXPECT_TRUE(shown.find(status.substr(0, bar)) != std::string::npos ||
                (bar != std::string::npos && shown.find(status.substr(bar + 1)) != std::string::npos))
        << shown;
    int pages = 0;
    for (size_t at = shown.find("page "); at != std::string::npos; at = shown.find("\npage ", at + 1)) ++pages;
    EXPECT_EQ(pages, c.pages) << shown;
    ShellOutput("rm -rf '" + out + "'");
  });
}

// Display texts as --text prints them (a tab between a row's cells), lines
// recorded after looking at the pages; each must begin a row (whole cells),
// in this order.
struct XlsTextCase {
  const char* name;
  const char* pages;
  std::vector<std::string> lines;
};

TEST(XlsRoadTest, CellTextsRowByRow) {
  PL_CORPUS_FILE_OR_SKIP(first, std::string("xls/") + kCases[0].name);
  const std::string dir = CorpusPath("xls");
  const XlsTextCase cases[] = {
      {"poi__spreadsheet__testEXCEL_95.xls",
       "1",
       {"Sample Excel Worksheet - Numbers and their Squares", "Number\tSquare\tFormatted", "1\t1\t100.00%",
        "2\t4\t155.00%", "3\t9", "5\t25\t1,125", "9\t81\t189,945", "10\t100\t1,234,500"}},
      {"sheetjs__number_format.xls",
       "1",
       {"Format\tValue\tB Fmt\tVBA Fmt\tFmt\tMacro", "0\t12345.6789\tGeneral", "3\t12,346\t#,##0",
        "9\t1234568%\t0%", "11\t1.23E+04\t0.00E+00", "12\t12345 2/3\t# ?/?",
        "13\t12345 55/81\t# ?\?/?\?", "15\t18-Oct-33\td-mmm-yy", "17\tOct-33\tmmm-yy",
        "21\t16:17:37\th:mm:ss", "46\t296296:17:37\t[h]:mm:ss", "48\t123.5E+2\t##0.0E+0"}},
      {"sheetjs__merge_cells.xls", "1", {"A1:B2\tC1:C2\tSeparate blocks", "A3:B3\tC3"}},
      {"sheetjs__phonetic_text.xls", "1", {"\xe6\xbc\xa2\xe5\xad\x97", "\xe6\xbc\xa2\xe5\xad\x97withColor"}},
      {"calamine__tests__biff5-rich-text-string.xls",
       "1",
       {"1788\tMcNally\tHenry\tCape Police\tSalary\tGrootvlakte\tColonial Government\tE",
        "1797\tSchoeman\tJohannes Cornells\tE"}},
      {"poi__spreadsheet__StringContinueRecords.xls", "1", {".\t15-12-2006 16:02\tuntil 18:48\tX\tYes"}},
  };
  const std::string bin = BinaryDir();
  for (const XlsTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = ShellOutput("timeout 300 '" + bin + "/paperlantern-render' --pages " + c.pages +
                                          " --text --out none '" + dir + "/" + c.name + "' 2>&1");
    size_t at = 0;
    for (const std::string& line : c.lines) {
      size_t found = shown.find("\n" + line, at);
      while (found != std::string::npos && found + 1 + line.size() < shown.size() &&
             shown[found + 1 + line.size()] != '\n' && shown[found + 1 + line.size()] != '\t')
        found = shown.find("\n" + line, found + 1);
      EXPECT_NE(found, std::string::npos) << line << "\n" << shown.substr(0, 4000);
      if (found != std::string::npos) at = found + 1;
    }
  }
  // A sheet cut at the row budget still ends with its status.
  const std::string cut = ShellOutput("timeout 300 '" + bin + "/paperlantern-render' --pages 1 --out none '" + dir +
                                      "/xlrd__samples__corrupted_error.xls' 2>&1");
  EXPECT_NE(cut.find("status: 16 (shown, cut short)"), std::string::npos) << cut;
}

TEST(XlsRoadTest, FindingACellWordFramesItsCell) {
  PL_CORPUS_FILE_OR_SKIP(file, "xls/sheetjs__merge_cells.xls");
  const std::string out = ::testing::TempDir() + "/xls_find_out";
  const std::string shown = ShellOutput("timeout 300 '" + BinaryDir() + "/paperlantern-render' --find Separate --out '" +
                                        out + "' '" + file + "' 2>&1");
  // The hit lies in the merged range D1:D2, which becomes the first column;
  // the small sheet opens at 120 percent, its fit across the screen.
  EXPECT_NE(shown.find("hit: page 1 0,0,96,48"), std::string::npos) << shown;
  ShellOutput("rm -rf '" + out + "'");
}

// Looked at: grid lines and number-format texts; a merged range's labels;
// a sheet with three frozen rows, drawn as one window without a split.
TEST(XlsRoadTest, SheetPagesMatchTheirFixtures) {
  PL_CORPUS_FILE_OR_SKIP(first, std::string("xls/") + kCases[0].name);
  const std::string dir = CorpusPath("xls/");
  const std::string data = std::string(PL_TEST_DATA_DIR) + "/sheet/";
  ExpectRenderedPage(dir + "sheetjs__number_format.xls", 1, data + "number_format-1.png", 2000);
  ExpectRenderedPage(dir + "sheetjs__merge_cells.xls", 1, data + "merge_cells-1.png", 200);
  ExpectRenderedPage(dir + "poi__spreadsheet__StringContinueRecords.xls", 1, data + "frozen_rows-1.png", 2000);
}

}  // namespace
