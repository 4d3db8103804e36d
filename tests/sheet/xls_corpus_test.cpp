// Every corpus .xls opened as the engine opens it (the workbook of the
// .xls front end, the file read whole or from disk) and every sheet
// loaded: the open status, the sheet count and, per sheet, the rows that
// hold cells, the cells kept and the load's status (16: past the row
// budget). Damaged files give a status or load what they can.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/cell.h"
#include "workbook/model/xls_sheet.h"
#include "workbook/numfmt/numfmt_format.h"
#include "sheet/xls/xls_workbook.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"

namespace {

struct SheetFigures {
  int32_t rows;    // rows with at least one cell
  int32_t cells;
  int32_t status;  // 1, or 16 past the budget
};

struct CorpusCase {
  const char* name;
  int32_t openStatus;  // 1 when the workbook opens
  std::vector<SheetFigures> sheets;
};

const CorpusCase kCases[] = {
#include "xls_corpus_figures.inc"
};

int32_t RowsWithCells(const XlsSheet* s) {
  int32_t n = 0;
  for (int32_t r = 0; r < s->rows.Count(); r++) {
    XlsRowList* row = s->rows.At(r);
    if (!row) continue;
    for (int32_t c = 0; c < row->Count(); c++)
      if (row->At(c)) {
        ++n;
        break;
      }
  }
  return n;
}

TEST(XlsCorpusTest, EveryWorkbookOpensWithItsStatusAndLoadsItsSheets) {
  const bool dump = std::getenv("PL_DUMP_XLS_FIGURES") != nullptr;
  CheckCorpusTable("xls", kCases, [&](const CorpusCase& c, const std::string& path) {
    XlsDocument doc;
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    g_EngineStatus = 1;
    int32_t status = 1;
    int32_t opened = XlsDocumentOpen(&doc, path.c_str(), &status);
    std::vector<SheetFigures> seen;
    if (opened) {
      for (int32_t n = 0; n < doc.entries.Count(); n++) {
        int32_t sheetStatus = 1;
        int32_t loaded = XlsDocLoadSheet(&doc, n, &sheetStatus);
        XlsSheet* s = doc.sheets.At(n);
        seen.push_back({loaded && s ? RowsWithCells(s) : -1, loaded && s ? s->CellCount() : -1, sheetStatus});
        XlsDocFreeSheets(&doc);
      }
    }
    if (dump) {
      std::printf("    {\"%s\", %d, {", c.name, int(opened ? 1 : status));
      for (const auto& f : seen) std::printf("{%d, %d, %d}, ", int(f.rows), int(f.cells), int(f.status));
      std::printf("}},\n");
      XlsDocumentDestroy(&doc);
      return;
    }
    EXPECT_EQ(opened ? 1 : status, c.openStatus);
    ASSERT_EQ(seen.size(), c.sheets.size());
    for (size_t i = 0; i < seen.size(); i++) {
      EXPECT_EQ(seen[i].rows, c.sheets[i].rows) << "sheet " << i;
      EXPECT_EQ(seen[i].cells, c.sheets[i].cells) << "sheet " << i;
      EXPECT_EQ(seen[i].status, c.sheets[i].status) << "sheet " << i;
    }
    XlsDocumentDestroy(&doc);
    g_CurrentXlsDocument = nullptr;
  });
  g_EngineStatus = 1;
}

}  // namespace

namespace {

// The strings of a table found again by position (the lazy form, forced
// here on a table of 409 strings spread over CONTINUE records) equal the
// same strings held in memory.
TEST(XlsCorpusTest, LazySharedStringsMatchTheHeldOnes) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__StringContinueRecords.xls");
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  int32_t status = 1;
  ASSERT_EQ(XlsDocumentOpen(&doc, path.c_str(), &status), 1);
  XlsReader* held = doc.reader;
  ASSERT_EQ(held->lazy, 0);
  ASSERT_GT(held->stringCount, 100);
  auto* lazy = new XlsReader;
  lazy->Init(&doc, doc.stream, doc.biff8);
  lazy->eagerLimit = 0;
  lazy->bucketLimit = 40;  // several strings per bucket
  doc.stream->Seek(0);
  ASSERT_EQ(lazy->ReadRecordChecked(), 1);  // the globals' BOF
  ASSERT_EQ(XlsReadWorkbookGlobals(lazy, &status), 1);
  ASSERT_EQ(lazy->lazy, 1);
  ASSERT_EQ(lazy->stringCount, held->stringCount);
  EXPECT_GT(lazy->stringsPerBucket, 1);
  EXPECT_GT(lazy->pieceCount, 0);  // the table goes on in CONTINUE records
  for (int32_t j = 0; j < held->stringCount; j++) {
    EngineString a, b;
    ASSERT_EQ(XlsSharedString(held, &a, j), 1);
    ASSERT_EQ(XlsSharedString(lazy, &b, j), 1);
    EXPECT_EQ(StrEqual(&a, &b), 1) << "string " << j << " of " << StrLength(&a) << " units";
    StrRelease(&a);
    StrRelease(&b);
  }
  delete lazy;
  XlsDocumentDestroy(&doc);
}

}  // namespace

namespace {

// A workbook of the 1904 date system shows its dates: the cells hold
// serials counted from 1904-01-01 (35064 and the like), which the 1900
// system would show four years and a day early.
TEST(XlsCorpusTest, The1904WorkbookShowsItsOwnDates) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__1904DateWindowing.xls");
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  g_CurrentXlsDocument = &doc;
  int32_t status = 1;
  ASSERT_EQ(XlsDocumentOpen(&doc, path.c_str(), &status), 1);
  EXPECT_EQ(doc.dates1904, 1);
  ASSERT_EQ(XlsDocLoadSheet(&doc, 0, &status), 1);
  XlsSheet* sheet = doc.sheets.At(0);
  ASSERT_NE(sheet, nullptr);
  std::vector<std::string> shown;
  NumFormatReader tokens;
  tokens.Init();
  XlsRichString text;
  text.Init();
  for (int32_t r = 0; r < sheet->rows.Count(); r++)
    if (XlsRowList* row = sheet->rows.At(r))
      for (int32_t c = 0; c < row->Count(); c++)
        if (Cell* cell = row->At(c)) {
          text.Reset();
          XlsFormatCellText(cell, &text, &tokens);
          std::string s;
          for (int32_t i = 0; i < text.length; i++) s += char(text.CharAt(i));
          shown.push_back(s);
        }
  tokens.Destroy();
  text.Destroy();
  ASSERT_EQ(shown.size(), 2u);
  for (const std::string& s : shown) EXPECT_EQ(s.substr(0, 10), "2000-01-01") << s;
  XlsDocumentDestroy(&doc);
  g_CurrentXlsDocument = nullptr;
}

}  // namespace
