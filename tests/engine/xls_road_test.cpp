// Every corpus .xls end to end through paperlantern-render: files without a
// compound file (BIFF3, BIFF4) end with -4, password-protected ones with
// -5, each exiting 1; every other workbook opens and shows one page per
// listed sheet (16: a sheet cut short by the row budget). Damaged files
// never crash or hang.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/binary_dir.h"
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
    {"poi__spreadsheet__44593.xls", 0, "status: 16 (ok)", 2},
    {"poi__spreadsheet__ConditionalFormattingSamples.xls", 0, "status: 1 (ok)", 16},
    {"poi__spreadsheet__DrawingAndComments.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__SimpleMacro.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__SimpleWithImages.xls", 0, "status: 1 (ok)", 3},
    {"poi__spreadsheet__StringContinueRecords.xls", 0, "status: 16 (ok)", 3},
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
    {"xlrd__samples__corrupted_error.xls", 0, "status: 16 (ok)", 9},
};

TEST(XlsRoadTest, EveryCorpusWorkbookShowsItsSheetsOrItsStatus) {
  const std::string dir = std::string(PL_CORPUS_DIR) + "/xls";
  if (!std::ifstream(dir + "/" + kCases[0].name)) GTEST_SKIP() << "no corpus in " << dir;
  const std::string bin = BinaryDir();
  const std::string out = ::testing::TempDir() + "/xls_road_out";
  for (const XlsRoadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string shown = ShellOutput("timeout 300 '" + bin + "/paperlantern-render' --pages all --out '" + out +
                                          "' '" + dir + "/" + c.name + "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find("exit: " + std::to_string(c.exitCode) + "\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.status), std::string::npos) << shown;
    int pages = 0;
    for (size_t at = shown.find("page "); at != std::string::npos; at = shown.find("\npage ", at + 1)) ++pages;
    EXPECT_EQ(pages, c.pages) << shown;
    ShellOutput("rm -rf '" + out + "'");
  }
}

}  // namespace
