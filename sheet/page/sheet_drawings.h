#pragma once
// The drawing objects of a sheet on its page: each object's cell anchor
// becomes a pixel rectangle at 96 dpi, and the object becomes page records
// in twips: an 'e' shape record with its properties, a '9' frame for a text
// box, '7' text blocks for its text, or an '8' image of a bitmap it drew
// itself into (charts, pictures of BIFF5 workbooks).
#include <cstdint>

#include "runtime/base/geometry.h"

class Canvas;
class PageModelDocument;
class PageModelPage;
class SheetDrawingObject;
class TextBlockRecord;
class XlsDocument;
class XlsSheet;
class ShapeRecord;

struct XlsAnchorSums {
  int64_t top, bottom, left, right;  // twips
};

// Pixels of row (rowFlag 1) or column n at 96 dpi; 0 when hidden.
int32_t XlsSheetLinePixels(XlsSheet* sheet, int32_t index, int32_t rowFlag);
// Twips above the first row, to the end of the last row, left of the first
// column and to the end of the last column (hidden ones count 0).
void XlsSheetAnchorSums(XlsSheet* sheet, int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn,
                        XlsAnchorSums* sums);
// The object's pixel rectangle from its anchor.
void XlsAnchorToRect(EngineRect* out, XlsSheet* sheet, const SheetDrawingObject* object);
// Places a group's children inside its rectangle and rewrites their anchors.
void XlsPlaceGroupChildren(XlsSheet* sheet, SheetDrawingObject* group, int32_t left, int32_t top, int32_t right,
                           int32_t bottom);
// The records of one object.
void XlsAddDrawingRecords(XlsDocument* doc, PageModelDocument* pages, PageModelPage* page, Canvas* canvas,
                          SheetDrawingObject* object, const EngineRect& r);
// The index of the object's line style record (made when missing).
int32_t XlsFindOrAddLineStyle(PageModelDocument* pages, XlsDocument* doc, const SheetDrawingObject* object);
// BLIP instance value to page-model picture type.
int32_t BlipTypeToPictureType(int32_t instance);
// Marks the Hebrew and Arabic runs of a text block as right-to-left ranges.
void MarkRightToLeftRuns(TextBlockRecord* block);
// A chart sheet's page is its chart alone, whole: the sheet becomes one
// cell of the view's size (pixels at 100 percent) and every drawing fills it.
void XlsLayChartSheet(XlsSheet* sheet, int32_t widthPx, int32_t heightPx);
// Every drawing object of the sheet onto the page; widens *rows (a count)
// and *lastColumn (an index) to cover them.
void XlsAddSheetDrawings(XlsDocument* doc, XlsSheet* sheet, PageModelDocument* pages, PageModelPage* page,
                         Canvas* canvas, int32_t* rows, int32_t* lastColumn);
