// Automatic row heights: every row whose height follows its content gets
// the height of its tallest font and of its wrapped text, written into the
// sheet's row runs in runs of equal height.
#include "runtime/memory/scheduler.h"
#include "workbook/model/cell.h"
#include "sheet/page/cell_text_painter.h"
#include "workbook/numfmt/numfmt_format.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_page.h"
#include "sheet/xls/xls_workbook.h"

namespace {

constexpr int32_t kMaxRowPixels = 28800;
constexpr int32_t kRowProgressStep = 50;

int32_t TwipsToPx96(int32_t twips) { return (twips * 96 + 720) / 1440; }
int32_t PxToTwips96(int32_t px) { return (px * 1440 + 48) / 96; }

class RowFitter {
 public:
  RowFitter(XlsDocument* doc, XlsSheet* sheet, SheetDrawContext* context, NumFormatReader* tokens)
      : doc_(doc), sheet_(sheet), painter_(context), tokens_(tokens) {
    rich_.Init();
  }
  ~RowFitter() { rich_.Destroy(); }

  int32_t LineHeightOfXf(int32_t xfIndex) {
    XlsCellFormat* xf = doc_->cellFormats.At(xfIndex);
    SelectFont(xf ? xf->fontIndex : 0);
    return painter_.lineHeight;
  }

  // The height in pixels an automatic row needs.
  int32_t Needed(int32_t row, RangeRun* run, int32_t firstColumn, int32_t lastColumn) {
    int32_t h = LineHeightOfXf(run->xf) + 1;
    XlsRowList* cells = sheet_->rows.At(row);
    if (!cells) return h;
    int32_t current = TwipsToPx96(sheet_->rowRuns.SizeAt(row));
    int32_t end = cells->Count() - 1 < lastColumn ? cells->Count() - 1 : lastColumn;
    for (int32_t j = end; j >= firstColumn && j >= 0; j--) {
      Cell* cell = cells->At(j);
      if (!cell) continue;
      XlsCellFormat* xf = doc_->cellFormats.At(cell->GetXf());
      SelectFont(xf ? xf->fontIndex : 0);
      int32_t c = painter_.lineHeight + 1;
      // A filled cell keeps the row at least as tall as it is: a refit
      // never grows a row that already fits.
      if (!cell->IsEmpty() && current > c) c = current;
      if (cell->type == kCellString && xf && (xf->wrap || xf->horizontalAlign == 5) && sheet_->merged.Count() == 0) {
        rich_.Reset();
        if (XlsFormatCellText(cell, &rich_, tokens_)) {
          EngineRect box;
          RectSet(&box, 0, 0, TwipsToPx96(sheet_->columnRuns.SizeAt(j)) - 4, 0);
          if (box.right > 0) {
            painter_.Layout(&rich_, &box, kPainterWrap | kPainterWriteHeight);
            int32_t t = box.bottom;
            if (t + 1 > c) c = int32_t((t + 1) * 1.7);
          }
        }
      }
      if (c > h) h = c;
    }
    return h;
  }

  XlsCellTextPainter* Painter() { return &painter_; }

 private:
  void SelectFont(int32_t font) {
    if (font != selected_) {
      painter_.SelectFontRecord(font);
      selected_ = font;
    }
  }

  XlsDocument* doc_;
  XlsSheet* sheet_;
  XlsCellTextPainter painter_;
  NumFormatReader* tokens_;
  XlsRichString rich_;
  int32_t selected_ = -1;
};

}  // namespace

void XlsSheetFitRowHeights(XlsSheet* sheet, SheetDrawContext* context, NumFormatReader* tokens, int32_t firstRow,
                           int32_t firstColumn, int32_t lastRow, int32_t lastColumn, int32_t atLeastDefault,
                           uint8_t automaticValue) {
  XlsDocument* doc = sheet->document ? sheet->document : g_CurrentXlsDocument;
  if (!doc || !context || !tokens || lastRow < firstRow) return;
  if (firstRow < 0) firstRow = 0;
  if (lastRow > sheet->rowRuns.limit) lastRow = sheet->rowRuns.limit;
  RowFitter fitter(doc, sheet, context, tokens);
  // The tallest font of the column formats is the floor of every row.
  int32_t tallest = 0;
  for (RangeRun* r = sheet->columnRuns.first; r; r = r->next) {
    if (r->last < firstColumn || r->first > lastColumn) continue;
    int32_t l = fitter.LineHeightOfXf(r->xf);
    if (l > tallest) tallest = l;
  }
  int32_t minimum = (tallest * 1440 + 1488) / 96;
  int32_t skipLimit = sheet->RowCount() - 1 < lastRow ? sheet->RowCount() - 1 : lastRow;
  RangeRunList* runs = &sheet->rowRuns;
  uint8_t follows = runs->automaticDefault && automaticValue ? 1 : 0;
  int32_t pendingStart = -1, pendingHeight = 0, step = 3;
  auto flush = [&](int32_t end) {
    if (pendingStart >= 0 && end >= pendingStart)
      runs->SetRangeSize(pendingStart, end, pendingHeight, follows, automaticValue);
    pendingStart = -1;
  };
  int32_t row = firstRow, counter = 0;
  for (; row <= lastRow; row++) {
    XlsLoopStep(++counter, &step, kRowProgressStep);
    RangeRun* run = runs->Find(row);
    if (!run) break;
    bool fits = !run->hidden && run->automatic == automaticValue;
    int32_t height;
    if (run->hidden) {
      height = 0;
    } else if (!fits) {
      height = run->size;
    } else {
      int32_t h = fitter.Needed(row, run, firstColumn, lastColumn);
      if (h > kMaxRowPixels) h = kMaxRowPixels;
      height = PxToTwips96(h);
      if (height < minimum) height = minimum;
      if (atLeastDefault && height < runs->defaultSize) height = runs->defaultSize;
    }
    if (fits && pendingStart >= 0 && height == pendingHeight) {
      if (row > skipLimit) row = run->last < lastRow ? run->last : lastRow;
    } else {
      // A run whose height was set by hand never joins a fitted run.
      flush(row - 1);
      if (fits && height != runs->SizeAt(row)) {
        pendingStart = row;
        pendingHeight = height;
      }
    }
    if (!fits) {
      row = run->last < lastRow ? run->last : lastRow;
      continue;
    }
    if (!sheet->rows.At(row)) {
      // Rows without cells in an automatic run join the pending run unseen.
      while (row + 1 <= skipLimit && row + 1 <= run->last && !sheet->rows.At(row + 1)) row++;
    }
  }
  flush(row - 1 < lastRow ? row - 1 : lastRow);
  sheet->rowHeightsFitted = 1;
}

