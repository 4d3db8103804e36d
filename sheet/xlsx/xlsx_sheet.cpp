// The worksheet part: default sizes, column and row runs, cells with their
// values and formats, and merged ranges, into an XlsSheet. Cells are kept
// while the row budget and the heap's small pools allow; after that the
// rest of the part is passed over and the sheet's status says 16.
#include "sheet/xlsx/xlsx_sheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ooxml/dml/dml_base.h"
#include "ooxml/dml/dml_fill.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/wide_text_builder.h"
#include "workbook/input/xls_reader.h"
#include "workbook/numfmt/numfmt_format.h"
#include "charts/model/xlsx_chart.h"
#include "sheet/xlsx/xlsx_drawing.h"
#include "sheet/xlsx/xlsx_handlers.h"

namespace {

// Value kinds of a cell's "t".
enum : int16_t {
  kKindNone = 0,
  kKindNumber = 1,
  kKindShared = 2,
  kKindBoolean = 3,
  kKindError = 4,
  kKindFormulaString = 6,
  kKindInline = 7,
  kKindDate = 8,
};

// Days from the serial epoch (30 December 1899) to 1 January 1970.
constexpr int64_t kEpochTo1970 = 25569;
constexpr double kSecondsPerDay = 86400.0;

// Days since 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// An ISO 8601 date "YYYY-MM-DD", a time "hh:mm[:ss]" or both joined by
// "T", as a serial number of the workbook's date system (a zone after them
// is not applied); false for any other text.
bool IsoDateSerial(const char* text, bool from1904, double* serial) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  int used = 0;
  double days = 0;
  bool dated = std::sscanf(text, "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3;
  if (dated) {
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
    days = double(DaysFromCivil(y, mo, d) + kEpochTo1970);
    // The serial numbers count a 29 February 1900 that never was.
    if (days < 61) days -= 1;
    if (from1904) days -= kSerialDays1900To1904;
    text += used;
    if (*text == 'T') ++text;
  }
  if (*text) {
    // A date followed by no time (or a zone) is the date alone.
    if (std::sscanf(text, "%2d:%2d%n", &h, &mi, &used) != 2) {
      *serial = days;
      return dated;
    }
    text += used;
    if (*text == ':') sec = std::strtod(text + 1, nullptr);
    days += (h * 3600.0 + mi * 60.0 + sec) / kSecondsPerDay;
  }
  *serial = days;
  return true;
}

constexpr int32_t kBudgetStep = 50;
// A "dimension" sizes the row table up to this many rows at once; longer
// tables grow as their rows arrive.
constexpr int32_t kDimensionPresize = 65536;
constexpr int32_t kDefaultRowTwips = 330;
constexpr int32_t kDefaultColumnTwips = 1080;
constexpr int32_t kTwipsPerPoint = 20;
constexpr int32_t kRowRunLimit = 0x3FFFFFFF;
constexpr int32_t kColumnRunLimit = 0x7FFF;
constexpr int16_t kRowSecondDefault = 255;
constexpr int16_t kColumnSecondDefault = 533;
constexpr int32_t kMaxSizeTwips = 0x7FFF;

const char* FirstAttributeValue(const XmlHandlerContext* c) {
  const char** a = c->element.attributes;
  return a && a[0] && a[1] ? a[1] : nullptr;
}

int32_t AttrInt(const XmlHandlerContext* c, const char* name, int32_t fallback = 0) {
  const char* v = DmlAttr(c, name);
  if (!v) return fallback;
  long n = std::strtol(v, nullptr, 10);
  if (n > 0x7FFFFFFF) return 0x7FFFFFFF;
  if (n < -0x7FFFFFFF) return -0x7FFFFFFF;
  return int32_t(n);
}

int32_t ClampTwips(double twips) {
  if (!(twips > 0)) return 0;
  return twips > kMaxSizeTwips ? kMaxSizeTwips : int32_t(twips);
}

// A width in characters as twips: whole pixels of 8-pixel characters with
// the cell margin, at 96 dpi.
int32_t ColumnWidthTwips(double characters) {
  if (!(characters > 0)) return 0;
  if (characters > 255) characters = 255;
  int32_t pixels = int32_t((characters * 256 + 16) / 256 * 8);
  return ClampTwips(ScreenToDocUnits(pixels, 96, 100));
}

// A reference "B12": column letters, then the row number (0 when none).
void ParseCellRef(const char* text, int32_t* column, int32_t* row) {
  *column = XlsxColumnFromRef(text);
  while (*text >= 'A' && *text <= 'Z') ++text;
  while (*text == '$') ++text;
  long r = 0;
  while (*text >= '0' && *text <= '9' && r <= kXlsxMaxRows) r = r * 10 + (*text++ - '0');
  *row = int32_t(r);
}

// The worksheet or chartsheet relationship with the id names an item of the
// package.
bool SheetPartExists(OoxmlPackage* package, const char* id) {
  OoxmlPart* main = OoxmlMainPart(package);
  if (!main) return false;
  OoxmlRelationship* r = OoxmlRelationships::FindByTypeAndId(main->relationships, kRelWorksheet, id);
  if (!r) r = OoxmlRelationships::FindByTypeAndId(main->relationships, kRelChartsheet, id);
  if (!r || !r->NamesPart()) return false;
  return package->HasItem(r->target->NormalisedPath().Data());
}

}  // namespace

XlsxSheet::~XlsxSheet() { delete handler; }

XlsxSheetHandler::~XlsxSheetHandler() { delete drawings; }

void XlsxSheetBuildDrawings(XlsxSheetHandler* handler) {
  if (handler && handler->drawings) XlsxBuildSheetShapes(handler->drawings, handler->sheet);
}

void XlsxSheetInit(XlsxSheet* sheet, XlsxDocument* document, OoxmlPackage* package) {
  XlsSheetInit(sheet, document, 1);
  // The "sheetFormatPr" defaults stand until the part gives its own.
  XlsSheetSetDefaultRuns(sheet);
  sheet->package = package;
}

bool XlsxSheetHandler::Keep(int32_t row) {
  if (stopped) return false;
  if (row < budget) return true;
  if (MemSmallPoolsFull() || budget > CacheLimitForHeap()) {
    stopped = 1;
    sheet->status = kXlsxStatusBudget;
    g_EngineStatus = kXlsxStatusBudget;
    return false;
  }
  budget += kBudgetStep;
  return true;
}

int XlsxSheetHandler::StartElement(XmlHandlerContext* c) {
  if (c->stateB != kXlsxSheetTop) {
    SectionElement(c);
    return 1;
  }
  const char* name = XmlLocalName(c->element.name);
  if (XmlIs(name, "dimension")) {
    const char* ref = FirstAttributeValue(c);
    const char* colon = ref ? std::strchr(ref, ':') : nullptr;
    if (colon) {
      int32_t column, last;
      ParseCellRef(colon + 1, &column, &last);
      if (last > 0 && last <= kDimensionPresize && last > sheet->rows.Count()) sheet->rows.Grow(last);
    }
  } else if (XmlIs(name, "sheetFormatPr")) {
    formatSeen = 1;
    const char* h = DmlAttr(c, "defaultRowHeight");
    const char* w = DmlAttr(c, "defaultColWidth");
    int32_t rowTwips = kDefaultRowTwips, columnTwips = kDefaultColumnTwips;
    if (h) {
      double points = std::strtod(h, nullptr);
      // Rows of no height by default would leave nothing to show.
      if (points >= 1 && points < 1639) rowTwips = int32_t(points) * kTwipsPerPoint;
    }
    if (w) {
      int32_t t = ColumnWidthTwips(std::strtod(w, nullptr));
      if (t > 0) columnTwips = t;
    }
    sheet->rowRuns.Init(kRowRunLimit, int16_t(rowTwips), kRowSecondDefault, 1);
    sheet->columnRuns.Init(kColumnRunLimit, int16_t(columnTwips), kColumnSecondDefault, 0);
  } else if (XmlIs(name, "cols")) {
    c->stateB = kXlsxSheetColumns;
  } else if (XmlIs(name, "sheetData")) {
    c->stateB = kXlsxSheetData;
  } else if (XmlIs(name, "mergeCells")) {
    c->stateB = kXlsxSheetMerged;
  } else if (XmlIs(name, "wsDr")) {
    // Every drawing part of the sheet adds its anchors to one handler.
    if (!drawings) drawings = new XlsxDrawingHandler(sheet->package);
    c->handler = drawings;
    c->stateB = 0;
  }
  return 1;
}

void XlsxSheetHandler::SectionElement(XmlHandlerContext* c) {
  const char* name = XmlLocalName(c->element.name);
  switch (c->stateB) {
    case kXlsxSheetColumns: {
      if (!XmlIs(name, "col")) return;
      int32_t first = AttrInt(c, "min") - 1, last = AttrInt(c, "max") - 1;
      if (first < 0) first = 0;
      if (last >= kXlsxMaxColumns) last = kXlsxMaxColumns - 1;
      if (last < first) return;
      const char* w = DmlAttr(c, "width");
      int32_t width = w ? ColumnWidthTwips(std::strtod(w, nullptr)) : 0;
      int32_t outline = AttrInt(c, "outlineLevel");
      sheet->columnRuns.SetRange(first, last, 0, 0, width, AttrInt(c, "style") & 0xFFFF,
                                 uint8_t(outline < 0 ? 0 : outline > 7 ? 7 : outline),
                                 uint8_t(DmlAttrBool(c, "collapsed", 0)), uint8_t(DmlAttrBool(c, "hidden", 0)));
      return;
    }
    case kXlsxSheetData:
      if (XmlIs(name, "row")) Row(c);
      return;
    case kXlsxSheetMerged: {
      if (!XmlIs(name, "mergeCell")) return;
      const char* ref = FirstAttributeValue(c);
      if (!ref) return;
      int32_t firstColumn, firstRow, lastColumn, lastRow;
      ParseCellRef(ref, &firstColumn, &firstRow);
      const char* colon = std::strchr(ref, ':');
      if (colon) {
        ParseCellRef(colon + 1, &lastColumn, &lastRow);
      } else {
        lastColumn = firstColumn;
        lastRow = firstRow;
      }
      if (firstRow < 1 || lastRow < firstRow || lastColumn < firstColumn || lastColumn >= kXlsxMaxColumns) return;
      auto* range = new CellRange;
      CellRangeSet(range, firstRow - 1, firstColumn, lastRow - 1, lastColumn);
      XlsSheetAddMerged(sheet, range);
      return;
    }
    default:
      return;
  }
}

void XlsxSheetHandler::Row(XmlHandlerContext* c) {
  int32_t row = DmlAttr(c, "r") ? AttrInt(c, "r") - 1 : nextRow;
  if (row < 0 || row >= kXlsxMaxRows || !Keep(row)) {
    c->flags |= XmlFlagSkip;
    return;
  }
  nextRow = row + 1;
  const char* ht = DmlAttr(c, "ht");
  int32_t hidden = DmlAttrBool(c, "hidden", 0);
  int32_t xf = AttrInt(c, "s") & 0xFFFF;
  if (ht || hidden || xf) {
    int32_t height = ht ? ClampTwips(std::strtod(ht, nullptr) * kTwipsPerPoint) : sheet->rowRuns.defaultSize;
    uint8_t automatic = DmlAttrBool(c, "customHeight", 0) ? 0 : 1;
    int32_t outline = AttrInt(c, "outlineLevel");
    sheet->rowRuns.SetRange(row, row, 0, automatic, height, xf, uint8_t(outline < 0 ? 0 : outline > 7 ? 7 : outline),
                            uint8_t(DmlAttrBool(c, "collapsed", 0)), uint8_t(hidden));
  }
  cells.sheet = sheet;
  cells.row = sheet->Row(row);
  cells.cell = nullptr;
  cells.nextColumn = 0;
  if (!cells.row) {
    c->flags |= XmlFlagSkip;
    return;
  }
  c->handler = &cells;
}

int XlsxCellHandler::StartElement(XmlHandlerContext* c) {
  const char* name = XmlLocalName(c->element.name);
  if (c->stateA == kXlsxInCell) {
    if (XmlIs(name, "v") || XmlIs(name, "t")) c->flags |= XmlFlagWantEnd;
    // Formulas are not evaluated; their cached values are the "v".
    if (XmlIs(name, "f")) c->flags |= XmlFlagSkip;
    return 1;
  }
  if (!XmlIs(name, "c")) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
  // A cell without "r" follows the previous one.
  int32_t column = nextColumn;
  if (const char* ref = DmlAttr(c, "r")) column = XlsxColumnFromRef(ref);
  if (column >= kXlsxMaxColumns) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
  nextColumn = column + 1;
  cell = XlsRowCell(row, column);
  if (!cell) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
  cell->type = kCellEmpty;
  if (DmlAttr(c, "s")) cell->SetXf(uint16_t(AttrInt(c, "s") & 0x0FFF));
  kind = kKindNone;
  if (const char* t = DmlAttr(c, "t")) {
    if (XmlIs(t, "n"))
      kind = kKindNumber;
    else if (XmlIs(t, "s"))
      kind = kKindShared;
    else if (XmlIs(t, "b"))
      kind = kKindBoolean;
    else if (XmlIs(t, "e"))
      kind = kKindError;
    else if (XmlIs(t, "str"))
      kind = kKindFormulaString;
    else if (XmlIs(t, "inlineStr"))
      kind = kKindInline;
    else if (XmlIs(t, "d"))
      kind = kKindDate;
  }
  valueSeen = 0;
  c->stateA = kXlsxInCell;
  return 1;
}

int XlsxCellHandler::EndElement(XmlHandlerContext* c) {
  if (!cell || c->stateA != kXlsxInCell) return 1;
  const char* name = XmlLocalName(c->element.name);
  if (!XmlIs(name, "v") && !XmlIs(name, "t")) return 1;
  const char* text = c->element.text ? c->element.text : "";
  switch (kind) {
    case kKindNone:
    case kKindNumber:
      cell->value = std::strtod(text, nullptr);
      cell->type = kCellNumber;
      break;
    case kKindShared: {
      const XlsxStringItem* s = XlsxSharedString(static_cast<XlsxDocument*>(sheet->document), std::atoi(text));
      // An index past the table leaves the cell without text.
      if (!s) break;
      cell->SetString(&s->text);
      if (s->runs) cell->TakeRuns(XlsRunBufferCopy(s->runs));
      break;
    }
    case kKindBoolean:
      cell->SetBoolean(std::strtod(text, nullptr) == 1.0 ? 1 : 0);
      break;
    case kKindDate: {
      // A date written as text is the serial number its format shows.
      double serial = 0;
      if (IsoDateSerial(text, sheet->document->dates1904 != 0, &serial)) {
        cell->value = serial;
        cell->type = kCellNumber;
      }
      break;
    }
    default: {
      // Error values, formula strings and inline strings become text; the
      // runs of a rich inline string join into one text.
      EngineString s;
      StrEmpty(&s);
      XlsxStrAppendEscapedUtf8(&s, text);
      if (valueSeen && kind == kKindInline && cell->type == kCellString) {
        EngineString joined;
        StrEmpty(&joined);
        WideTextBuilder* held = cell->string;
        if (held) StrInsertUnits(&joined, 0, held->Units(), uint32_t(held->length));
        StrAppend(&joined, &s);
        cell->SetString(&joined);
        StrRelease(&joined);
      } else {
        cell->SetString(&s);
      }
      StrRelease(&s);
      break;
    }
  }
  valueSeen = 1;
  return 1;
}

int32_t XlsxLoadSheet(XlsxDocument* doc, int32_t n, int32_t* status) {
  if (status) *status = kXlsxStatusOk;
  int32_t visible = doc ? doc->entries.Count() : 0;
  if (!doc || n < 0 || n >= visible + doc->hiddenEntries.Count() || n >= doc->sheets.Count()) return 0;
  if (auto* loaded = static_cast<XlsxSheet*>(doc->sheets.At(n))) {
    if (status) *status = loaded->status;
    return 1;
  }
  auto* sheet = new XlsxSheet;
  XlsxSheetInit(sheet, doc, &doc->package);
  doc->sheets.Set(n, sheet);
  XlsSheetEntry* e = XlsDocSheetEntry(doc, n);
  if (e) StrAssign(&sheet->name, &e->name);
  sheet->handler = new XlsxSheetHandler;
  sheet->handler->sheet = sheet;
  sheet->handler->budget = kBudgetStep;
  const OoxText* id = n < visible ? doc->sheetIds.At(n) : doc->hiddenIds.At(n - visible);
  uint8_t chartsheet = 0;
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = doc;
  // Pictures of the drawing parts load from this package.
  OoxmlPackage* previousPictures = g_DmlPicturePackage;
  g_DmlPicturePackage = &doc->package;
  int ok = id && !id->Empty() && XlsxParseSheetById(&doc->package, sheet->handler, id->Data(), &chartsheet);
  g_DmlPicturePackage = previousPictures;
  if (chartsheet) sheet->rowHeightsFitted = sheet->chartSheet = 1;
  if (ok) {
    XlsxSheetBuildDrawings(sheet->handler);
    XlsxSheetLoadCharts(sheet, &doc->package, id->Data());
  }
  g_CurrentXlsDocument = previous ? previous : doc;
  if (!ok) {
    // A part that is there but cannot be loaded (larger than the heap
    // allows) gives its sheet empty, cut short as an .xls sheet is.
    if (id && SheetPartExists(&doc->package, id->Data())) {
      sheet->status = kXlsxStatusBudget;
      g_EngineStatus = kXlsxStatusBudget;
      if (status) *status = kXlsxStatusBudget;
      return 1;
    }
    if (status) *status = kXlsxStatusUnreadable;
    return 0;
  }
  if (status) *status = sheet->status;
  return 1;
}
