/*
 * Builds up, looks up and takes down the workbook model: sheet slots, style tables and the objects
 * that read the file. XlsDocumentInit prepares the lists and calls XlsDocumentReset, which puts
 * the built-in number formats in their slots. The Add functions then append to the tables,
 * XlsDocFillMissingFormats and XlsDocFillDefaults cover the gaps, and XlsDocumentDestroy takes it
 * down. Cell formats name their font, number format, fill and border by index, so a slot must keep
 * its place once its index is given out. Number formats are compiled while g_CurrentXlsDocument
 * points to the document that takes them.
 */
#include "workbook/model/xls_document.h"

#include <cstdio>

#include "workbook/input/cfb_reader.h"
#include "workbook/input/formula.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/numfmt/numfmt_format.h"
#include "workbook/input/xls_input.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"

XlsDocument* g_CurrentXlsDocument = nullptr;

namespace {

// Indexed by built-in format id in XlsDocumentReset. Ids from 27 on get 0 there, so the bound of
// 26 in that loop must follow the length of this table.
const int32_t kBuiltInIdentities[27] = {0,    1,   257, 513, 769, 1025, 1281, 1537, 1793, 2,   258, 514, 770, 5,
                                        261, 7,   6,   262, 3,   259,  515,  771,  4,    260, 516, 772, 1028};

// Deletes no elements itself, so a document that already holds some must go through
// XlsDocumentDestroy first.
void ClearLists(XlsDocument* doc) {
  doc->sheets.Init();
  doc->entries.Init();
  doc->hiddenEntries.Init();
  doc->fonts.Init();
  doc->numFormats.Init();
  doc->styleFormats.Init();
  doc->cellFormats.Init();
  doc->fills.Init();
  doc->borders.Init();
  doc->pictures.Init();
  doc->formatWorkspace = nullptr;
}

}  // namespace

XlsSheetEntry* XlsDocument::AddSheetEntry() {
  auto* e = new XlsSheetEntry;
  e->position = -1;
  StrEmpty(&e->name);
  entries.Append(e);
  // The null slot keeps sheets and entries in step: entry n describes sheet n even before that
  // sheet is loaded.
  sheets.Append(nullptr);
  return e;
}

void XlsDocumentInit(XlsDocument* doc, int32_t xlsxFlag) {
  ClearLists(doc);
  // Must be set before the reset, which chooses the palette by it.
  doc->xlsxFlag = xlsxFlag;
  doc->initialised = 1;
  XlsDocumentReset(doc);
}

// Drops the factory, input, stream, compound file and reader without deleting them, so a document
// that still owns any must be destroyed first, not just reset.
void XlsDocumentReset(XlsDocument* doc) {
  doc->activeSheet = 0;
  doc->biff8 = 0;
  doc->dates1904 = 0;
  doc->factory = nullptr;
  doc->input = nullptr;
  doc->stream = nullptr;
  doc->compound = nullptr;
  doc->reader = nullptr;
  doc->styledPages = nullptr;
  doc->fontStyles = 0;
  doc->locale = XlsLocale();
  doc->palette.Init(uint8_t(doc->xlsxFlag ? 1 : 0));
  NumFormatKeywordsInit(&doc->locale);
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = doc;
  // Read only after the locale has been replaced above, since the count and the codes in the loop
  // come from it.
  int32_t count = doc->locale.builtInCount;
  for (int32_t i = 0; i < count; i++) {
    NumFormat* f = NumFormatFromCString(i <= 26 ? kBuiltInIdentities[i] : 0, XlsLocaleBuiltInFlag(&doc->locale, i),
                                        XlsLocaleBuiltInCode(&doc->locale, i));
    f->currencyFlag = XlsLocaleCurrencyFlag(&doc->locale, i);
    // Id 14 is the file format's built-in short date.
    if (i == 14) f->fourDigitYear = 1;
    doc->numFormats.Set(i, f);
  }
  (void)previous;
  g_CurrentXlsDocument = nullptr;
}

// The slots stay, only emptied, so sheet numbers remain valid and a sheet can be loaded into its
// slot again.
void XlsDocFreeSheets(XlsDocument* doc) {
  for (int32_t i = 0; i < doc->sheets.Count(); i++) {
    delete doc->sheets.At(i);
    doc->sheets.Set(i, nullptr);
  }
}

// Sheets go first, while the style tables and the reader still exist. Names are released by hand
// before their entry or font is deleted. The initialised flag makes a second call return at once.
void XlsDocumentDestroy(XlsDocument* doc) {
  if (!doc->initialised) return;
  if (g_CurrentXlsDocument == doc) g_CurrentXlsDocument = nullptr;
  XlsDocFreeSheets(doc);
  NumFormatWorkspaceDelete(doc->formatWorkspace);
  doc->formatWorkspace = nullptr;
  doc->sheets.Free();
  for (int32_t i = 0; i < doc->entries.Count(); i++) {
    XlsSheetEntry* e = doc->entries.At(i);
    if (!e) continue;
    StrRelease(&e->name);
    delete e;
  }
  doc->entries.Free();
  for (int32_t i = 0; i < doc->hiddenEntries.Count(); i++) {
    XlsSheetEntry* e = doc->hiddenEntries.At(i);
    if (!e) continue;
    StrRelease(&e->name);
    delete e;
  }
  doc->hiddenEntries.Free();
  for (int32_t i = 0; i < doc->fonts.Count(); i++) {
    XlsFont* f = doc->fonts.At(i);
    if (!f) continue;
    StrRelease(&f->name);
    delete f;
  }
  doc->fonts.Free();
  doc->numFormats.Free();
  doc->formatPlaceholderLimit = 0;
  for (int32_t i = 0; i < doc->styleFormats.Count(); i++) delete doc->styleFormats.At(i);
  doc->styleFormats.Free();
  for (int32_t i = 0; i < doc->cellFormats.Count(); i++) delete doc->cellFormats.At(i);
  doc->cellFormats.Free();
  for (int32_t i = 0; i < doc->fills.Count(); i++) delete doc->fills.At(i);
  doc->fills.Free();
  for (int32_t i = 0; i < doc->borders.Count(); i++) delete doc->borders.At(i);
  doc->borders.Free();
  // Blips of the drawing group: the entry and its bytes, both engine heap.
  for (int32_t i = 0; i < doc->pictures.Count(); i++)
    if (auto* blip = static_cast<XlsBlip*>(doc->pictures.At(i))) {
      // The bytes go before the entry, because the entry holds the only pointer used to reach
      // them.
      MemFree(const_cast<uint8_t*>(blip->data));
      MemFree(blip);
    }
  doc->pictures.Free();
  doc->palette.Destroy();
  delete doc->factory;
  delete doc->reader;
  // The stream opened last belongs to the compound file.
  if (doc->compound && doc->compound->lastOpened != doc->stream) delete doc->stream;
  // Comes after the stream test above, which still reads lastOpened from the compound file.
  delete doc->compound;
  delete doc->input;
  doc->factory = nullptr;
  doc->reader = nullptr;
  doc->stream = nullptr;
  doc->compound = nullptr;
  doc->input = nullptr;
  doc->initialised = 0;
}

// With 3 shown and 2 hidden entries, n = 4 gives hidden entry 1 and n = 5 gives null.
XlsSheetEntry* XlsDocSheetEntry(const XlsDocument* doc, int32_t n) {
  if (!doc || n < 0) return nullptr;
  int32_t shown = doc->entries.Count();
  if (n < shown) return doc->entries.At(n);
  return n - shown < doc->hiddenEntries.Count() ? doc->hiddenEntries.At(n - shown) : nullptr;
}

// Searches shown and hidden entries as one sequence. If the shown entries have places 0 and 2 and
// the hidden one has place 1, then place 1 gives slot 2 and place 3 gives -1. Without places the
// number comes back unchecked, so the caller must still test it against the slots.
int32_t XlsDocSheetOfFileIndex(const XlsDocument* doc, int32_t fileIndex) {
  if (!doc || fileIndex < 0) return -1;
  int32_t total = doc->entries.Count() + doc->hiddenEntries.Count();
  bool placed = false;
  for (int32_t n = 0; n < total; n++) {
    const XlsSheetEntry* e = XlsDocSheetEntry(doc, n);
    if (!e || e->fileIndex < 0) continue;
    if (e->fileIndex == fileIndex) return n;
    placed = true;
  }
  // Entries without places (a model built without sheet records) are
  // numbered by their slots.
  return placed ? -1 : fileIndex;
}

// Adds only the entry. Unlike AddSheetEntry it appends no slot to sheets, so the caller has to
// provide that.
XlsSheetEntry* XlsDocAddHiddenEntry(XlsDocument* doc) {
  if (doc->hiddenEntries.Count() >= kXlsMaxHiddenSheets) return nullptr;
  auto* e = new XlsSheetEntry;
  StrEmpty(&e->name);
  if (!doc->hiddenEntries.Append(e)) {
    StrRelease(&e->name);
    delete e;
    return nullptr;
  }
  return e;
}

// An empty slot, such as index 4, falls back to font 0. The result is still null when font 0 is
// missing too.
XlsFont* XlsDocGetFont(XlsDocument* doc, int32_t n) {
  XlsFont* f = doc->fonts.At(n);
  return f ? f : doc->fonts.At(0);
}

XlsFont* XlsFontClone(const XlsFont* font) {
  auto* f = new XlsFont;
  f->colour = font->colour;
  f->bold = font->bold;
  f->italic = font->italic;
  f->outline = font->outline;
  f->shadow = font->shadow;
  f->strikeout = font->strikeout;
  f->underline = font->underline;
  // The name is built anew from its units, so each font has a string of its own to release.
  StrFromUnits(&f->name, StrData(&font->name), uint32_t(StrLength(&font->name)));
  f->height = font->height;
  return f;
}

// With 4 fonts in the list an empty slot 4 is added first and the new font gets index 5, so the
// indexes used in the file match the list.
int32_t XlsDocAddFont(XlsDocument* doc, XlsFont* font) {
  // Font index 4 is never used by the file format.
  if (doc->fonts.Count() == 4) doc->fonts.Append(nullptr);
  int32_t index = doc->fonts.Count();
  doc->fonts.Append(font);
  return index;
}

XlsPalette* XlsDocGetPalette(XlsDocument* doc) { return &doc->palette; }

// Made on first use. The containers are created together with the factory, so callers can add to
// its lists straight away.
XlsFormulaFactory* XlsDocGetFactory(XlsDocument* doc) {
  if (!doc->factory) {
    doc->factory = new XlsFormulaFactory;
    doc->factory->CreateContainers();
  }
  return doc->factory;
}

void XlsDocEnsureFormatSlots(XlsDocument* doc, int32_t n) { doc->numFormats.Extend(n); }

void XlsDocSetNumFormat(XlsDocument* doc, int32_t index, NumFormat* format) { doc->numFormats.Set(index, format); }

// With 50 built-in formats and a limit of 170, an empty id 165 gets the code "Hide 165", in quotes
// so that it shows as literal text; id 170 gives null. The placeholder is stored, so later
// requests return the same object.
NumFormat* XlsDocNumFormat(XlsDocument* doc, int32_t id) {
  if (!doc) return nullptr;
  if (NumFormat* f = doc->numFormats.At(id)) return f;
  if (id < doc->locale.builtInCount || id >= doc->formatPlaceholderLimit) return nullptr;
  // An id the list reaches but no format defined shows its placeholder,
  // made when a cell or chart first asks for it.
  char code[32];
  std::snprintf(code, sizeof code, "\"Hide %d\"", int(id));
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = doc;
  NumFormat* placeholder = NumFormatFromCString(0, 1, code);
  // Put back, since this can run in the middle of work on another document.
  g_CurrentXlsDocument = previous;
  // A refused index deletes the format, so the pointer must not be returned then.
  return doc->numFormats.Set(id, placeholder) ? placeholder : nullptr;
}

int32_t XlsDocAddFill(XlsDocument* doc, int32_t pattern, int32_t colourA, int32_t colourB) {
  auto* f = new XlsFill;
  f->pattern = uint8_t(pattern);
  f->colourA = colourA;
  f->colourB = colourB;
  // Taken before the append, so it is the index of the new fill.
  int32_t index = doc->fills.Count();
  doc->fills.Append(f);
  return index;
}

int32_t XlsDocAddBorder(XlsDocument* doc, uint8_t leftStyle, uint8_t topStyle, uint8_t rightStyle,
                        uint8_t bottomStyle, uint8_t diagonalStyle, uint8_t leftColour, uint8_t topColour,
                        uint8_t rightColour, uint8_t bottomColour, uint8_t diagonalColour, uint8_t diagonalFlags) {
  auto* b = new XlsBorder;
  b->Set(leftStyle, topStyle, rightStyle, bottomStyle, diagonalStyle, leftColour, topColour, rightColour, bottomColour,
         diagonalColour, diagonalFlags);
  int32_t index = doc->borders.Count();
  doc->borders.Append(b);
  return index;
}

// Only records where the ids end now. A format stored later at a higher id does not move this
// limit until the next call.
void XlsDocFillMissingFormats(XlsDocument* doc) { doc->formatPlaceholderLimit = doc->numFormats.Limit(); }

void XlsDocFillDefaults(XlsDocument* doc) {
  // On an empty list this becomes fill 0, the one the default cell formats below refer to.
  if (!doc->xlsxFlag) XlsDocAddFill(doc, 0, 0, 1);
  doc->cellFormats.Grow(21);
  for (int32_t i = 0; i < 21; i++) {
    // Formats read from the file are kept; only empty slots get defaults.
    if (doc->cellFormats.At(i)) continue;
    auto* xf = new XlsCellFormat;
    int16_t font = i == 1 || i == 2 ? 1 : i == 3 || i == 4 ? 2 : 0;
    // Formats 16 to 20 serve the comma, comma without decimals, currency, currency without
    // decimals and percent styles, in that order.
    int16_t format = i == 16 ? 43 : i == 17 ? 41 : i == 18 ? 44 : i == 19 ? 42 : i == 20 ? 9 : 0;
    xf->Set(font, format, 0, 0, 0, 2, 0, 0);
    xf->fillIndex = 0;
    xf->borderIndex = 0;
    doc->cellFormats.Set(i, xf);
  }
  doc->fonts.Grow(5);
  for (int32_t i = 0; i < 5; i++) {
    if (doc->fonts.At(i)) continue;
    auto* f = new XlsFont;
    StrFromCString(&f->name, "Arial");
    f->colour = 0;
    if (i < 4) {
      f->height = 200;
      // Fonts 0 to 3 are plain, bold, italic and bold italic, at 200 twips or 10 points. Slot 4,
      // which XlsDocAddFont leaves empty, gets a bold font of 7 points.
      f->bold = i == 1 || i == 3;
      f->italic = i == 2 || i == 3;
    } else {
      f->height = 140;
      f->bold = 1;
    }
    doc->fonts.Set(i, f);
  }
}

void XlsDocAppendNumberText(XlsDocument* doc, double value, WideTextBuilder* text, int32_t flag) {
  (void)doc;
  XlsNumberTextAppend(value, text, flag);
}

void XlsDocSetNumberText(XlsDocument* doc, double value, WideTextBuilder* text, int32_t flag) {
  // Clear only sets the length to 0, so the buffer's capacity is used again.
  text->Clear();
  XlsDocAppendNumberText(doc, value, text, flag);
}
