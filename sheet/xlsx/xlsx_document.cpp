// The .xlsx workbook: the model with its package, the sheet entries with
// their relationship ids, and the reading of the workbook-wide parts.
#include "ooxml/dml/dml_colour.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/walks/part_walks.h"
#include "sheet/model/xls_sheet.h"
#include "sheet/xlsx/xlsx_handlers.h"

XlsSheetEntry* XlsxDocument::AddSheetEntry() {
  XlsSheetEntry* e = XlsDocument::AddSheetEntry();
  sheetIds.Append(new OoxText);
  return e;
}

void XlsxDocumentInit(XlsxDocument* doc, int32_t xlsxFlag) {
  XlsDocumentInit(doc, xlsxFlag);
  doc->partHandler = nullptr;
  doc->sheetIds.Init();
}

void XlsxDocumentDestroy(XlsxDocument* doc) {
  // Sheets first: they point into the package and the strings.
  XlsDocFreeSheets(doc);
  delete doc->partHandler;
  doc->partHandler = nullptr;
  for (int32_t i = 0; i < doc->sheetIds.Count(); i++) delete doc->sheetIds.At(i);
  doc->sheetIds.Free();
  XlsDocumentDestroy(doc);
}

namespace {

// The twelve scheme colours in slot order at palette indexes 66 to 77; a
// slot the theme left empty is black, so later indexes keep their meaning.
void AppendThemeColours(XlsxDocument* doc, const DmlTheme* theme) {
  XlsPalette* palette = &doc->palette;
  // Only over the default palette: the indexes of "theme" attributes count
  // from its end.
  if (palette->count != kXlsxThemePaletteBase) return;
  for (int32_t slot = 0; slot < kXlsxThemeColours; slot++) {
    uint8_t r = 0, g = 0, b = 0;
    if (theme->scheme && !theme->scheme->ResolveSlot(slot, &r, &g, &b)) r = g = b = 0;
    XlsPaletteAppendRgb(palette, r, g, b);
  }
}

}  // namespace

int32_t XlsxReadWorkbook(XlsxDocument* doc) {
  doc->biff8 = 1;
  delete doc->partHandler;
  auto* handler = new XlsxWorkbookPartHandler(doc, &doc->package);
  doc->partHandler = handler;
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = doc;
  int32_t result = 0;
  if (OoxmlHasMainPart(&doc->package) && XlsxParseWorkbookAndTheme(&doc->package, handler)) {
    if (handler->theme) AppendThemeColours(doc, handler->theme);
    result = XlsxParseStringsAndStyles(&doc->package, handler) ? 1 : 0;
  }
  if (result) {
    XlsDocFillMissingFormats(doc);
    XlsDocFillDefaults(doc);
  }
  g_CurrentXlsDocument = result ? doc : previous;
  return result;
}
