#pragma once
// The .xlsx reader: an XlsxDocument is the workbook model of an Office Open
// XML spreadsheet package. XlsxReadWorkbook reads the workbook part (the
// sheet list), the theme (its scheme colours join the palette), the styles
// and the shared strings into the same tables the .xls reader fills, and
// XlsxLoadSheet reads one worksheet part into an XlsSheet, so the page
// builder and the view work on one model.
#include <cstdint>

#include "ooxml/package/package.h"
#include "runtime/text/string_utf8.h"
#include "workbook/model/xls_document.h"

class XlsxWorkbookPartHandler;

// Status words of the reader (the .xls reader's values).
enum : int32_t {
  kXlsxStatusOk = 1,
  kXlsxStatusBudget = 16,
  kXlsxStatusUnreadable = -4,
};

// Palette index of theme colour 0 (lt1): the twelve scheme colours follow
// the 66 entries of the .xlsx default palette.
constexpr int32_t kXlsxThemePaletteBase = 66;
constexpr int32_t kXlsxThemeColours = 12;

class XlsxDocument : public XlsDocument {
 public:
  XlsxDocument() = default;
  // Appends {-1, empty name} with an empty relationship id and a null slot.
  XlsSheetEntry* AddSheetEntry() override;
  int32_t SheetIndexByName(const EngineString* name) const override;
  int32_t AddNumFormat(const char* code) override;
  const ThemeColourScheme* ThemeColours() const override;

  XlsxWorkbookPartHandler* partHandler = nullptr;
  OoxmlPackage package;
  // The relationship id of each sheet entry (same index), as written.
  TypedPtrList<OoxText> sheetIds;
  // The relationship id of each hidden sheet's entry (same index): charts
  // may take their values from them, loaded as sheets entries.Count() + k
  // on demand.
  TypedPtrList<OoxText> hiddenIds;
};

// The model with the .xlsx flag; an empty package, no part handler.
void XlsxDocumentInit(XlsxDocument* doc, int32_t xlsxFlag);
// Releases the part handler, the ids and the model (the package closes with
// the object).
void XlsxDocumentDestroy(XlsxDocument* doc);
// Workbook, theme, styles and shared strings; 1 on success, 0 when the
// package has no workbook part, a part that exists cannot be read, or there
// is neither a styles nor a shared-strings part.
int32_t XlsxReadWorkbook(XlsxDocument* doc);
// Loads sheet n once; 1 when loaded (status 16 in *status when the sheet
// was cut short for the heap), 0 when its part is missing or unreadable.
int32_t XlsxLoadSheet(XlsxDocument* doc, int32_t n, int32_t* status = nullptr);
// The sheet index of a sheet name: a visible sheet's entry, or a hidden
// sheet after them; -1 for no sheet of that name.
int32_t XlsxSheetIndexByName(const XlsxDocument* doc, const EngineString* name);

// Shared string n of the open workbook, null past the table.
struct XlsxStringItem;
const XlsxStringItem* XlsxSharedString(const XlsxDocument* doc, int32_t n);
int32_t XlsxSharedStringCount(const XlsxDocument* doc);

// A number format code (UTF-8) compiled into a new slot of the workbook's
// format table after the styles part's ids; its index, -1 when no slot is
// left.
int32_t XlsxAddNumFormat(XlsxDocument* doc, const char* code);

// UTF-8 text of cell strings as UTF-16 (StrAppendUtf8), with "_xHHHH_"
// escapes decoded.
void XlsxStrAppendEscapedUtf8(EngineString* out, const char* text);
// Zero-based column of the capital letters that start a cell reference
// ("A" 0, "AA" 26); the first other character ends them.
int32_t XlsxColumnFromRef(const char* ref);
// Hexadecimal digits as a value; any other character gives 0, as does null.
uint32_t HexToInt(const char* text);
