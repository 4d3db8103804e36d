// Workbooks whose only oddity is one number-format id far past the others
// open and show their cells: the formats are kept by id, so one high id
// neither grows a slot (and a placeholder) for every id below it nor runs
// the heap out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/corpus_file.h"
#include "support/render_front_end.h"

namespace {

struct HighIdCase {
  const char* file;
  const char* text;  // a line of the first page
};

const HighIdCase kHighIds[] = {
    {"limit01_xls_one_format_index_ffff.xls", "A1:B2\tC1:C2\tSeparate blocks"},
    {"limit02_xlsx_one_numFmtId_10000.xlsx", "GROSS\tPRSI Liability\tLevy Liability"},
};

TEST(FormatIdLimits, OneHighFormatIdLeavesTheWorkbookReadable) {
  PL_CORPUS_FILE_OR_SKIP(first, std::string("regress/") + kHighIds[0].file);
  const std::string dir = CorpusPath("regress");
  for (const HighIdCase& c : kHighIds) {
    SCOPED_TRACE(c.file);
    RenderOutcome r = RenderPages(dir + "/" + c.file, "1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(StatusLine(r.output), "status: 1 (ok)");
    EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
  }
}

}  // namespace
