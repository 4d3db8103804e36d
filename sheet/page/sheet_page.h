#pragma once
// The sheet page builder: one loaded sheet becomes one page holding a grid
// record, with the page-model document's text styles and cell formats
// following the workbook's fonts and XFs; automatic rows are fitted to their
// fonts and wrapped text first.
#include <cstdint>

struct ConvertRequest;
class NumFormatReader;
class PageModelDocument;
class XlsDocument;
class XlsSheet;
struct SheetDrawContext;
struct XlsCellFormat;
struct XlsFont;

// Builds the page of one sheet into the request and then frees the loaded
// sheets; 0 when the sheet is not loaded.
int32_t XlsBuildSheetPage(XlsDocument* doc, int32_t index, ConvertRequest* request);
int32_t XlsBuildEmptyPage(XlsDocument* doc, ConvertRequest* request);
void XlsAddTextStyleForFont(XlsDocument* doc, PageModelDocument* pages, const XlsFont* font);
// Gives every font without one its text style at the font's index; styles
// the viewer appended after the font styles stay after them.
void XlsAddTextStylesForFonts(XlsDocument* doc, PageModelDocument* pages);
void XlsAddCellFormatForXf(XlsDocument* doc, PageModelDocument* pages, const XlsCellFormat* xf);
void XlsAddCellFormats(XlsDocument* doc, PageModelDocument* pages);
// Fits the rows whose automatic flag is automaticValue to their fonts and
// wrapped text, measured through the context's canvas; tokens is lent to the
// number formats.
void XlsSheetFitRowHeights(XlsSheet* sheet, SheetDrawContext* context, NumFormatReader* tokens, int32_t firstRow,
                           int32_t firstColumn, int32_t lastRow, int32_t lastColumn, int32_t atLeastDefault,
                           uint8_t automaticValue);
