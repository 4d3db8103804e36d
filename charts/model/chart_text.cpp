/*
 * Formats a cell through a temporary rich text and hands back the plain string.
 */
#include "charts/model/chart_text.h"

#include "workbook/model/cell.h"
#include "workbook/model/cell_format.h"
#include "workbook/numfmt/numfmt_format.h"
#include "workbook/numfmt/numfmt_reader.h"

void ChartFormatCellText(Cell* cell, NumFormat* format, EngineString* out) {
  // The output is emptied first, so a null cell yields an empty text.
  StrRelease(out);
  StrEmpty(out);
  if (!cell) return;
  NumFormatReader tokens;
  tokens.Init();
  XlsRichString text;
  text.Init();
  if (format)
    NumFormatApply(format, &tokens, cell, &text);
  else
    XlsFormatCellText(cell, &text, &tokens);
  text.ToString(out);
  text.Destroy();
  tokens.Destroy();
}
