/*
 * Builds a small workbook in memory, turns it into a page and paints that page where single pixels
 * can be read back. A test sets formats and cells on the book, calls Build(), and only then makes
 * a View, whose constructor reads the page header at once. The view borrows the book's document
 * and page, so the book must outlive it and not be rebuilt while it is in use.
 */
#pragma once
// Workbooks made in memory for the page builder and sheet view tests, and a
// view that draws a built page into a 16-bit bitmap.
#include <string>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/memory/heap.h"
#include "workbook/model/cell.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_page.h"
#include "sheet/view/sheet_view.h"
#include "workbook/model/xls_document.h"

namespace sheet_test {

// Each 16-bit unit is cut to its low byte, so only ASCII text compares reliably: 0x4E2D comes back
// as 0x2D, a hyphen.
inline std::string Text(const CellRecord* c) {
  std::string s;
  const uint16_t* u = StrData(&c->text);
  for (int32_t i = 0; i < StrLength(&c->text); i++) s += char(u[i]);
  return s;
}

// A workbook of one sheet entry with the default styles; cells are added by
// the tests and the page is built by Build().
struct Book {
  Book() {
    XlsDocumentInit(&doc, 0);
    XlsDocFillDefaults(&doc);
    doc.AddSheetEntry();
    NewSheet();
  }
  ~Book() {
    delete request.page;
    delete request.document;
    XlsDocumentDestroy(&doc);
  }
  void NewSheet() {
    sheet = new XlsSheet;
    XlsSheetInit(sheet, &doc, 0);
    doc.sheets.Set(0, sheet);
  }
  Cell* At(int32_t row, int32_t column) { return XlsRowCell(sheet->Row(row), column); }
  Cell* Number(int32_t row, int32_t column, double v, int32_t xf = 0) {
    Cell* c = At(row, column);
    c->type = kCellNumber;
    c->value = v;
    c->SetXf(uint16_t(xf));
    return c;
  }
  Cell* String(int32_t row, int32_t column, const char* text, int32_t xf = 0) {
    Cell* c = At(row, column);
    XlsCellMakeString(c, 0);
    c->string->AppendCString(text);
    c->SetXf(uint16_t(xf));
    return c;
  }
  int32_t AddXf(int16_t format, int16_t align = 0, uint8_t wrap = 0, int32_t border = 0, int32_t fill = 0) {
    auto* xf = new XlsCellFormat;
    xf->Set(0, format, 0, align, wrap, 2, 0, 0);
    xf->borderIndex = border;
    xf->fillIndex = fill;
    doc.cellFormats.Append(xf);
    return doc.cellFormats.Count() - 1;
  }
  int32_t Build() {
    delete request.page;
    // Cleared first, so a build that sets no page leaves null here, not a deleted page that the
    // destructor would delete again.
    request.page = nullptr;
    int32_t r = XlsBuildSheetPage(&doc, 0, &request);
    // After this At() has no sheet to work on, so adding cells for another build needs NewSheet()
    // first.
    sheet = nullptr;
    return r;
  }
  GridRecord* Grid() { return request.page ? PageGetGrid(request.page, request.document) : nullptr; }

  XlsDocument doc;
  XlsSheet* sheet = nullptr;
  ConvertRequest request{};
};

// A view over a built page, drawing into a 16-bit bitmap.
struct View {
  explicit View(Book* book, int32_t w = 480, int32_t h = 640) {
    pv.dpiX = pv.dpiY = 96;
    pv.zoom = 100;
    pv.canvas = &canvas;
    BitmapHolderInit(&holder);
    holder.dib = DibCreate(w, h, 16);
    DibFill(holder.dib, 0xFFFFFF, 255);
    canvas.SelectDib(&holder);
    s.view = &pv;
    s.document = book->request.document;
    s.page = book->request.page;
    s.width = w;
    s.height = h;
    s.rowCount = int32_t(s.page->header.height);
    s.columnCount = int32_t(s.page->header.width);
  }
  ~View() {
    canvas.Dispose(0);
    MemFree(holder.dib);
  }
  uint16_t Pixel(int32_t x, int32_t y) {
    // The row offset is added before the cast and x after it, so x counts 16-bit pixels; neither
    // is checked against the bitmap's size.
    return reinterpret_cast<uint16_t*>(DibBits(holder.dib) + y * DibRowStride(holder.dib))[x];
  }
  PageView pv{};
  Canvas canvas;
  BitmapHolder holder;
  SheetViewState s;
};

// Red takes the low five bits and blue the high five: (255, 0, 0) gives 0x001F, (0, 0, 255) gives
// 0xF800.
inline uint16_t Packed565(int r, int g, int b) { return uint16_t((r >> 3) | ((g >> 2) << 5) | ((b >> 3) << 11)); }

}  // namespace sheet_test
