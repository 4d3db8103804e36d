// Worksheet parts far larger than any block the heap could give them: the
// part is inflated and parsed by pieces, the rows within the budget are
// kept, and a part of one 500 MB cell ends with a clean status, the cell's
// text cut at the parser's store.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ooxml/xml/xml_handler.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/wide_text_builder.h"
#include "sheet/xlsx/xlsx_handlers.h"
#include "sheet/xlsx/xlsx_sheet.h"
#include "workbook/input/xls_reader.h"
#include "support/xlsx_builder.h"

namespace {

constexpr const char* kStyles = "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>";
constexpr const char* kBigPart = "xl/worksheets/big.xml";
constexpr size_t kMegabyte = size_t(1) << 20;

// Writes the part piece by piece into the package at `path`: the head, then
// `fill(n)` called until it gives an empty piece, then the tail. Nothing of
// the part is ever held whole.
void AppendPart(const std::string& path, const std::string& head, const std::function<std::string(size_t)>& fill,
                const std::string& tail) {
  zipFile z = zipOpen(path.c_str(), APPEND_STATUS_ADDINZIP);
  ASSERT_NE(z, nullptr);
  zip_fileinfo info = {};
  ASSERT_EQ(zipOpenNewFileInZip(z, kBigPart, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED), ZIP_OK);
  zipWriteInFileInZip(z, head.data(), unsigned(head.size()));
  for (size_t n = 0;; n++) {
    std::string piece = fill(n);
    if (piece.empty()) break;
    zipWriteInFileInZip(z, piece.data(), unsigned(piece.size()));
  }
  zipWriteInFileInZip(z, tail.data(), unsigned(tail.size()));
  zipCloseFileInZip(z);
  zipClose(z, nullptr);
}

class XlsxLargePartTest : public ::testing::Test {
 protected:
  void TearDown() override { Close(); }

  void Close() {
    if (doc_) {
      XlsxDocumentDestroy(doc_);
      delete doc_;
      doc_ = nullptr;
    }
    if (!path_.empty()) std::remove(path_.c_str());
    path_.clear();
    g_CurrentXlsDocument = nullptr;
  }

  // A workbook whose one sheet is the streamed part; the sheet it loaded,
  // or null.
  XlsSheet* Load(const std::string& head, const std::function<std::string(size_t)>& fill, const std::string& tail,
                 int32_t* status) {
    XlsxBuilder b;
    b.SheetTarget("Big", "worksheets/big.xml", false).Styles(kStyles);
    path_ = b.WriteFile("big.xlsx");
    AppendPart(path_, std::string("<?xml version=\"1.0\"?><worksheet ") + XlsxBuilder::kNs + ">" + head, fill,
               tail + "</worksheet>");
    doc_ = new XlsxDocument;
    XlsxDocumentInit(doc_, 1);
    if (!doc_->package.Open(path_.c_str())) return nullptr;
    g_CurrentXlsDocument = doc_;
    if (XlsxReadWorkbook(doc_) != 1) return nullptr;
    if (!XlsxLoadSheet(doc_, 0, status)) return nullptr;
    return doc_->sheets.At(0);
  }

  static int32_t TextLength(XlsSheet* s, int32_t row, int32_t column) {
    XlsRowList* r = row < s->rows.Count() ? s->rows.At(row) : nullptr;
    Cell* c = r && column < r->Count() ? r->At(column) : nullptr;
    return c && c->string ? c->string->length : -1;
  }

  XlsxDocument* doc_ = nullptr;
  std::string path_;
};

// 500 MB of one cell, as its text and as one attribute: the text is cut at
// the parser's store; the attribute, which the parser must hold whole, runs
// its buffer into the heap's limit and ends the part there. Either way the
// load ends with what came before, in bounded memory.
TEST_F(XlsxLargePartTest, APartOfOneHugeCellEndsCleanly) {
  constexpr size_t kPieces = 500;
  const std::string filler(kMegabyte, 'a');
  auto fill = [&](size_t n) { return n < kPieces ? filler : std::string(); };
  struct Case {
    const char* what;
    std::string head, tail;
    int32_t firstRowText;  // length of A1's text, -1 none
  } cases[] = {
      {"text", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>",
       "</t></is></c></row></sheetData>", int32_t(kXmlTextStore - 1)},
      {"attribute", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>before</t></is></c>"
       "<c r=\"B1\" s=\"", "\"/></row></sheetData>", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    int32_t status = 0;
    XlsSheet* s = Load(c.head, fill, c.tail, &status);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(status, kXlsxStatusOk);
    EXPECT_EQ(TextLength(s, 0, 0), c.firstRowText);
  }
}

// A part past the 64 MB a whole item could be: its first rows are kept up
// to the row budget, the sheet says 16, and nothing of the part after them
// is lost for want of a block.
TEST_F(XlsxLargePartTest, RowsWithinTheBudgetOfAPartPast64MbAreKept) {
  constexpr size_t kRows = 90000;
  const std::string padding(900, 'p');
  auto fill = [&](size_t n) {
    if (n >= kRows) return std::string();
    std::string r = std::to_string(n + 1);
    return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>" + padding + "</t></is></c></row>";
  };
  int32_t status = 0;
  XlsSheet* s = Load("<sheetData>", fill, "</sheetData><mergeCells><mergeCell ref=\"B1:C2\"/></mergeCells>", &status);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(status, kXlsxStatusBudget);
  EXPECT_EQ(TextLength(s, 0, 0), int32_t(padding.size()));
  EXPECT_EQ(TextLength(s, 99, 0), int32_t(padding.size()));
  // Rows past the budget hold nothing; the part was read to its end.
  EXPECT_EQ(TextLength(s, int32_t(kRows) - 1, 0), -1);
  EXPECT_EQ(s->merged.Count(), 1);
}

}  // namespace
