// Every corpus .xlsx opened as the .xlsx front end opens it and every
// sheet loaded: whether it opens, the sheet count, and per sheet the cells
// kept, the load's status (16: past the row budget or a part too large for
// the heap) and the texts of its first rows with strings (string cells in
// column order, tab-separated), recorded after looking at the pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/state/engine_state.h"
#include "workbook/model/wide_text_builder.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "support/corpus_file.h"
#include "support/corpus_table.h"

namespace {

struct SheetFigures {
  int32_t cells;
  int32_t status;
  std::vector<std::string> rows;  // the first rows that hold strings
};

struct CorpusCase {
  const char* name;
  int32_t opens;
  std::vector<SheetFigures> sheets;
};

constexpr size_t kRowsKept = 2;

const CorpusCase kCases[] = {
#include "xlsx_corpus_figures.inc"
};

void AppendUtf8(std::string* out, uint32_t u) {
  if (u < 0x80) {
    *out += char(u);
  } else if (u < 0x800) {
    *out += char(0xC0 | u >> 6);
    *out += char(0x80 | (u & 0x3F));
  } else {
    *out += char(0xE0 | u >> 12);
    *out += char(0x80 | (u >> 6 & 0x3F));
    *out += char(0x80 | (u & 0x3F));
  }
}

std::vector<std::string> StringRows(XlsSheet* s) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < s->rows.Count() && rows.size() < kRowsKept; r++) {
    XlsRowList* row = s->rows.At(r);
    if (!row) continue;
    std::string line;
    bool any = false;
    for (int32_t c = 0; c < row->Count(); c++) {
      Cell* cell = row->At(c);
      if (!cell || cell->type != kCellString || !cell->string) continue;
      if (any) line += '\t';
      any = true;
      // Long texts are kept to their first 40 units.
      for (int32_t i = 0; i < cell->string->length && i < 40; i++) AppendUtf8(&line, cell->string->CharAt(i));
    }
    if (any) rows.push_back(line);
  }
  return rows;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += char(ch);
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else {
      out += char(ch);
    }
  }
  return out + "\"";
}

TEST(XlsxCorpusTest, EveryWorkbookOpensAndLoadsItsSheets) {
  const bool dump = std::getenv("PL_DUMP_XLSX_FIGURES") != nullptr;
  CheckCorpusTable("xlsx", kCases, [&](const CorpusCase& c, const std::string& path) {
    auto* doc = new XlsxDocument;
    XlsxDocumentInit(doc, 1);
    g_EngineStatus = 1;
    int32_t opens = doc->package.Open(path.c_str()) && XlsxReadWorkbook(doc) ? 1 : 0;
    g_CurrentXlsDocument = doc;
    std::vector<SheetFigures> seen;
    if (opens) {
      for (int32_t n = 0; n < doc->entries.Count(); n++) {
        int32_t status = 0;
        int32_t loaded = XlsxLoadSheet(doc, n, &status);
        XlsSheet* s = doc->sheets.At(n);
        seen.push_back({loaded && s ? s->CellCount() : -1, loaded ? status : 0,
                        loaded && s ? StringRows(s) : std::vector<std::string>()});
        XlsDocFreeSheets(doc);
      }
    }
    if (dump) {
      std::printf("    {\"%s\", %d, {\n", c.name, int(opens));
      for (const auto& f : seen) {
        std::printf("        {%d, %d, {", int(f.cells), int(f.status));
        for (const auto& r : f.rows) std::printf("%s, ", Quoted(r).c_str());
        std::printf("}},\n");
      }
      std::printf("    }},\n");
    } else {
      EXPECT_EQ(opens, c.opens);
      ASSERT_EQ(seen.size(), c.sheets.size());
      for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_EQ(seen[i].cells, c.sheets[i].cells) << "sheet " << i;
        EXPECT_EQ(seen[i].status, c.sheets[i].status) << "sheet " << i;
        EXPECT_EQ(seen[i].rows, c.sheets[i].rows) << "sheet " << i;
      }
    }
    XlsxDocumentDestroy(doc);
    delete doc;
    g_CurrentXlsDocument = nullptr;
  });
  g_EngineStatus = 1;
}

}  // namespace

#include "support/rendered_fixture.h"

namespace {

// The theme's twelve scheme colours as the text colours of twelve cells
// (lt1 white on white).
TEST(XlsxCorpusTest, ThemeColouredSheetAsDrawn) {
  PL_CORPUS_FILE_OR_SKIP(path, "xlsx/poi__spreadsheet__Themes.xlsx");
  ExpectRenderedPage(path, 1, std::string(PL_TEST_DATA_DIR) + "/sheet/xlsx-themes-480x640.png", 60);
}

// Fonts, borders and cell formats each written as alternate content (an
// office suite's own extensions in the choice, the plain record as the
// fallback): each counts once, so the cells' indexes hold. The bold 16-point
// title stands centred over the form and every row of the table below keeps
// its borders; they had sat one row above their cells, and the table
// below row 10 had none.
TEST(XlsxCorpusTest, StylesWrittenAsAlternateContentKeepTheirIndexes) {
  PL_CORPUS_FILE_OR_SKIP(path, "xlsx/poi__spreadsheet__style-alternate-content.xlsx");
  ExpectRenderedPage(path, 1, std::string(PL_TEST_DATA_DIR) + "/sheet/xlsx-style-alternate-content-1.png", 2000);
}

}  // namespace
