#pragma once
// XlsDocument: the workbook model of an .xls file (and the base of the
// .xlsx document): the input, compound file and workbook stream, the BIFF
// reader, the sheet entries and loaded sheets, and the workbook-wide style
// tables (fonts, number formats, cell formats, fills, borders, palette).
// Model objects, the drawing layer and the charts reach the current one
// through g_CurrentXlsDocument. The record loops that fill it live in
// sheet/xls/.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/text/engine_string.h"
#include "workbook/model/cell_format.h"
#include "workbook/numfmt/numfmt.h"
#include "workbook/numfmt/numfmt_locale.h"
#include "workbook/numfmt/numfmt_table.h"
#include "workbook/model/palette.h"
#include "workbook/model/range_run.h"
#include "runtime/containers/typed_ptr_list.h"

class XlsSheet;
class XlsInput;
class CfbStream;
class CfbReader;
class XlsReader;
class XlsFormulaFactory;
class ThemeColourScheme;
struct NumFormatWorkspace;

struct XlsSheetEntry : EngineHeapObject {
  int32_t position = -1;  // stream position of the sheet's BOF
  EngineString name;
  // The sheet's place among the workbook's BOUNDSHEET records, hidden ones
  // counted: the sheet number of formula references (-1 for .xlsx sheets,
  // which references name).
  int32_t fileIndex = -1;
};

// Hidden sheets kept for the references into them, per workbook.
constexpr int32_t kXlsMaxHiddenSheets = 4096;

struct XlsFont : EngineHeapObject {
  int32_t colour = 0;  // palette index 8..63, else 0
  uint8_t bold = 0, italic = 0, outline = 0, shadow = 0, strikeout = 0, underline = 0;
  EngineString name;
  int32_t height = 200;  // twips
};

struct XlsFill : EngineHeapObject {
  int32_t colourA = 0;
  int32_t colourB = 0;
  uint8_t pattern = 0;
};

class XlsDocument {
 public:
  XlsDocument() = default;
  XlsDocument(const XlsDocument&) = delete;
  XlsDocument& operator=(const XlsDocument&) = delete;
  virtual ~XlsDocument() = default;
  // Appends an entry {-1, empty name} and a null sheet slot.
  virtual XlsSheetEntry* AddSheetEntry();
  // What a chart asks of the workbook that holds it; the .xlsx document
  // answers with its package's parts. The sheet index of a sheet name, -1
  // for none (a binary workbook's charts name sheets by reference).
  virtual int32_t SheetIndexByName(const EngineString*) const { return -1; }
  // A number format code (UTF-8) compiled into a new slot of the format
  // table, or -1 (a binary workbook's formats are its FORMAT records).
  virtual int32_t AddNumFormat(const char*) { return -1; }
  // The theme's colours that DrawingML colours resolve with; null without
  // a theme.
  virtual const ThemeColourScheme* ThemeColours() const { return nullptr; }

  int32_t xlsxFlag = 0;
  int32_t activeSheet = 0;
  uint8_t biff8 = 0;
  // Serial dates count days from 1904-01-01 (DATEMODE, workbookPr/@date1904)
  // instead of the 1900 system's 1899-12-31.
  uint8_t dates1904 = 0;
  // One slot per sheet: the shown ones (entries, one page each), then the
  // hidden ones (hiddenEntries), which show no page but stay readable for
  // the charts whose values lie on them.
  TypedPtrList<XlsSheet> sheets;
  TypedPtrList<XlsSheetEntry> entries;
  TypedPtrList<XlsSheetEntry> hiddenEntries;
  TypedPtrList<XlsFont> fonts;
  NumFormatTable numFormats;  // by format id, sparse
  // Ids from the built-in count below this that hold no format show a
  // placeholder (XlsDocNumFormat).
  int32_t formatPlaceholderLimit = 0;
  TypedPtrList<XlsCellFormat> styleFormats;
  TypedPtrList<XlsCellFormat> cellFormats;
  XlsLocale locale;
  XlsPalette palette;
  XlsFormulaFactory* factory = nullptr;
  XlsInput* input = nullptr;
  CfbStream* stream = nullptr;
  CfbReader* compound = nullptr;
  XlsReader* reader = nullptr;
  TypedPtrList<XlsFill> fills;
  TypedPtrList<XlsBorder> borders;
  TypedPtrList<void> pictures;
  NumFormatWorkspace* formatWorkspace = nullptr;
  // The page document whose text styles begin with one style per font, and
  // how many fonts have theirs: the viewer may keep styles of its own after
  // them, and fonts added later must still find their style at their index.
  const void* styledPages = nullptr;
  int32_t fontStyles = 0;
  uint8_t initialised = 0;
};

extern XlsDocument* g_CurrentXlsDocument;

void XlsDocumentInit(XlsDocument* doc, int32_t xlsxFlag);
void XlsDocumentReset(XlsDocument* doc);
// Releases everything the document holds; it can be initialised again.
void XlsDocumentDestroy(XlsDocument* doc);
// Deletes the loaded sheets and clears their slots.
void XlsDocFreeSheets(XlsDocument* doc);

// The entry of sheet slot n: shown sheets first, then hidden ones; null
// past both.
XlsSheetEntry* XlsDocSheetEntry(const XlsDocument* doc, int32_t n);
// The sheet slot of the sheet at that place among the BOUNDSHEET records;
// -1 when no sheet has it (a module sheet, a number past the workbook). In
// a workbook whose entries have no places the number is the slot.
int32_t XlsDocSheetOfFileIndex(const XlsDocument* doc, int32_t fileIndex);
// Appends a hidden sheet's entry (at most kXlsMaxHiddenSheets); null when
// no more are kept.
XlsSheetEntry* XlsDocAddHiddenEntry(XlsDocument* doc);

XlsFont* XlsDocGetFont(XlsDocument* doc, int32_t n);
// Appends the font (owned by the list from then on) and gives its index;
// index 4, which the file format never uses, stays empty.
int32_t XlsDocAddFont(XlsDocument* doc, XlsFont* font);
// A copy of the font on the engine heap.
XlsFont* XlsFontClone(const XlsFont* font);
XlsPalette* XlsDocGetPalette(XlsDocument* doc);
XlsFormulaFactory* XlsDocGetFactory(XlsDocument* doc);
// The format ids reach at least to n - 1 (those without a format show
// placeholders once the missing formats are filled).
void XlsDocEnsureFormatSlots(XlsDocument* doc, int32_t n);
int32_t XlsDocAddFill(XlsDocument* doc, int32_t pattern, int32_t colourA, int32_t colourB);
int32_t XlsDocAddBorder(XlsDocument* doc, uint8_t leftStyle, uint8_t topStyle, uint8_t rightStyle,
                        uint8_t bottomStyle, uint8_t diagonalStyle, uint8_t leftColour, uint8_t topColour,
                        uint8_t rightColour, uint8_t bottomColour, uint8_t diagonalColour, uint8_t diagonalFlags);
// Every id from the built-in count up to the highest one the workbook gave
// that holds no format shows "Hide N" from now on (the placeholder is made
// when first asked for, so one high id costs nothing for the ids below).
void XlsDocFillMissingFormats(XlsDocument* doc);
// Default fill, cell formats 0-20 and fonts 0-4 where the file gave none.
void XlsDocFillDefaults(XlsDocument* doc);
// Replaces the number format at index (the ids then reach index); an index
// the table refuses deletes the format.
void XlsDocSetNumFormat(XlsDocument* doc, int32_t index, NumFormat* format);
// The format of an id: the one stored, a placeholder for a missing id below
// the ids' end (after XlsDocFillMissingFormats), else null.
NumFormat* XlsDocNumFormat(XlsDocument* doc, int32_t id);
// The value as decimal text (15 significant digits).
void XlsDocAppendNumberText(XlsDocument* doc, double value, WideTextBuilder* text, int32_t flag);
void XlsDocSetNumberText(XlsDocument* doc, double value, WideTextBuilder* text, int32_t flag);
