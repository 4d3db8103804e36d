// The .xlsx workbook: the model with its package, the sheet entries with
// their relationship ids, and the reading of the workbook-wide parts.
#include "ooxml/dml/dml_colour.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/walks/part_walks.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xlsx/xlsx_handlers.h"

XlsSheetEntry* XlsxDocument::AddSheetEntry() {
  XlsSheetEntry* e = XlsDocument::AddSheetEntry();
  sheetIds.Append(new OoxText);
  return e;
}

int32_t XlsxDocument::SheetIndexByName(const EngineString* name) const { return XlsxSheetIndexByName(this, name); }

int32_t XlsxDocument::AddNumFormat(const char* code) { return XlsxAddNumFormat(this, code); }

const ThemeColourScheme* XlsxDocument::ThemeColours() const {
  DmlTheme* theme = partHandler ? partHandler->theme : nullptr;
  return theme ? theme->scheme : nullptr;
}

void XlsxDocumentInit(XlsxDocument* doc, int32_t xlsxFlag) {
  XlsDocumentInit(doc, xlsxFlag);
  doc->partHandler = nullptr;
  doc->sheetIds.Init();
  doc->hiddenIds.Init();
}

void XlsxDocumentDestroy(XlsxDocument* doc) {
  // Sheets first: they point into the package and the strings.
  XlsDocFreeSheets(doc);
  delete doc->partHandler;
  doc->partHandler = nullptr;
  for (int32_t i = 0; i < doc->sheetIds.Count(); i++) delete doc->sheetIds.At(i);
  doc->sheetIds.Free();
  for (int32_t i = 0; i < doc->hiddenIds.Count(); i++) delete doc->hiddenIds.At(i);
  doc->hiddenIds.Free();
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

int32_t XlsxSheetIndexByName(const XlsxDocument* doc, const EngineString* name) {
  if (!doc || !name) return -1;
  for (int32_t n = 0; n < doc->entries.Count(); n++)
    if (XlsSheetEntry* e = doc->entries.At(n); e && StrEqual(&e->name, name)) return n;
  for (int32_t k = 0; k < doc->hiddenEntries.Count(); k++)
    if (XlsSheetEntry* e = doc->hiddenEntries.At(k); e && StrEqual(&e->name, name)) return doc->entries.Count() + k;
  return -1;
}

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
    // Slots for the hidden sheets after the visible ones.
    doc->sheets.Grow(doc->entries.Count() + doc->hiddenEntries.Count());
  }
  g_CurrentXlsDocument = result ? doc : previous;
  return result;
}
