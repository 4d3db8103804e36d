// A refused open names its reason through the headless front end, whatever
// road it ended on: the status word is never left at 0 ("Unable to show
// document" without a reason).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/corpus_file.h"
#include "support/render_front_end.h"

TEST(RefusedOpen, EveryRoadNamesItsReason) {
  const std::string missing = ::testing::TempDir() + "/pl_refused_missing";
  struct Case {
    std::string path;
    const char* status;
  } cases[] = {
      // Files that are not there, of every kind the readers open.
      {missing + ".doc", "status: -4 (Unable to show document)"},
      {missing + ".docx", "status: -4 (Unable to show document)"},
      {missing + ".xlsx", "status: -4 (Unable to show document)"},
      {missing + ".ppt", "status: -4 (Unable to show document)"},
      {missing + ".pptx", "status: -4 (Unable to show document)"},
      {missing + ".pdf", "status: -4 (Unable to show document)"},
      {missing + ".krx", "status: -4 (Unable to show document)"},
  };
  for (const Case& c : cases) {
    RenderOutcome o = RenderPages(c.path, "1");
    EXPECT_EQ(o.exitCode, 1) << c.path << "\n" << o.output;
    EXPECT_EQ(StatusLine(o.output), c.status) << c.path;
  }
}

// A workbook whose number-format table runs the heap out ends with the
// engine's out-of-memory notice: the front end says -1, as the shell's
// message does, not 0. (Once such a workbook opens, it shows.)
TEST(RefusedOpen, RunningTheHeapOutSaysOutOfMemory) {
  for (const char* name : {"limit01_xls_one_format_index_ffff.xls", "limit02_xlsx_one_numFmtId_10000.xlsx"}) {
    PL_CORPUS_FILE_OR_SKIP(path, std::string("regress/") + name);
    RenderOutcome o = RenderPages(path, "1");
    const std::string status = StatusLine(o.output);
    EXPECT_NE(status.compare(0, 9, "status: 0"), 0) << name;
    if (o.exitCode != 0) {
      EXPECT_EQ(status, "status: -1 (Out of memory, Document ended.)") << name;
    }
  }
}
