// The sheet page builder: one loaded sheet becomes one page holding a grid
// record (row and column sizes, rows of cells with their display texts,
// merged ranges); the page-model document's text styles and cell formats
// follow the workbook's fonts and XFs index for index.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/canvas/canvas.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/source_kinds.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/screen.h"
#include "workbook/model/cell.h"
#include "workbook/numfmt/numfmt_format.h"
#include "sheet/page/sheet_draw_context.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/merged_range_index.h"
#include "sheet/page/sheet_drawings.h"
#include "sheet/page/sheet_font_face.h"
#include "sheet/page/sheet_page.h"
#include "sheet/view/sheet_view.h"
#include "sheet/xls/xls_workbook.h"

namespace {

// The last column the walks in Overflow may reach. Hidden columns add no width, so without this
// bound a text over a run of them would keep the walk going.
constexpr int32_t kMaxColumn = 0x7FFE;
constexpr int32_t kProgressStepMax = 50;
// The least page the sheet view gives a grid, in pixels at 96 dpi (an A5
// portrait page, sheet_view_geometry.cpp): a smaller one is shown at the
// zoom that fits that page instead.
constexpr double kLeastPageWidthPx = 5953 / 15.0, kLeastPageHeightPx = 8419 / 15.0;

// A chart sheet's chart is the view's size, grown with its proportions
// until it covers the least page, so that the fit of the page is its own.
void ChartSheetSize(int32_t* w, int32_t* h) {
  // Keeps the divisions below away from zero. The 1.0 in the maximum means the size only grows:
  // 300 by 600 gets the scale 396.87 / 300 = 1.323 and becomes 397 by 794.
  if (*w < 1) *w = 1;
  if (*h < 1) *h = 1;
  double scale = std::max({1.0, kLeastPageWidthPx / *w, kLeastPageHeightPx / *h});
  *w = int32_t(std::ceil(*w * scale));
  *h = int32_t(std::ceil(*h * scale));
}

// Null stands both for an index out of range and for an empty slot. BorderOf and FillOf accept
// that null, so the lookups can be chained without a test between them.
XlsCellFormat* XfAt(XlsDocument* doc, int32_t index) {
  return index >= 0 && index < doc->cellFormats.Count() ? doc->cellFormats.At(index) : nullptr;
}

XlsBorder* BorderOf(XlsDocument* doc, const XlsCellFormat* xf) {
  if (!xf || xf->borderIndex < 0 || xf->borderIndex >= doc->borders.Count()) return nullptr;
  return doc->borders.At(xf->borderIndex);
}

XlsFill* FillOf(XlsDocument* doc, const XlsCellFormat* xf) {
  if (!xf || xf->fillIndex < 0 || xf->fillIndex >= doc->fills.Count()) return nullptr;
  return doc->fills.At(xf->fillIndex);
}

void MakeDocument(XlsDocument* doc, ConvertRequest* request, uint16_t pages, uint16_t active) {
  // A document already in the request is kept, so later pages join the same styles and formats.
  // For a new one, styledPages and fontStyles are set together, because XlsAddTextStylesForFonts
  // reads them as a pair.
  if (request->document) return;
  auto* d = new PageModelDocument;
  d->info.sourceKind = kSourceSheet;
  d->info.pageCount = pages;
  d->info.dpi = 96;
  d->info.value = active;
  StrAssignCString(&d->info.encoding, "KSC-5601");
  request->document = d;
  doc->styledPages = d;
  doc->fontStyles = 0;
}

// ColourVariant uses this to find a font that already has the wanted colour, so that many negative
// cells of one look share one added font.
bool FontsEqual(const XlsFont* a, const XlsFont* b) {
  return a->height == b->height && a->bold == b->bold && a->italic == b->italic && a->underline == b->underline &&
         a->strikeout == b->strikeout && a->outline == b->outline && a->shadow == b->shadow &&
         a->colour == b->colour && StrEqual(&a->name, &b->name);
}

// The formatted text with blanks trimmed is empty.
bool BlankText(const XlsRichString& t) {
  for (int32_t i = 0; i < t.length; i++) {
    uint16_t u = t.CharAt(i);
    if (u != ' ' && u != '\t' && u != '\r' && u != '\n') return false;
  }
  return true;
}

}  // namespace

// Appends exactly one style, also for a null font, which becomes Arial at size 200. Skipping the
// null would shift the styles after it away from their font indexes.
void XlsAddTextStyleForFont(XlsDocument* doc, PageModelDocument* pages, const XlsFont* font) {
  TextStyleRecord style;
  std::memset(&style, 0, sizeof style);
  TextStyleRecordInit(&style);
  std::memset(style.fontName, 0, sizeof style.fontName);
  const char* fallback = "Arial";
  if (font && StrLength(&font->name) > 0) {
    int32_t n = StrLength(&font->name);
    const uint16_t* units = StrData(&font->name);
    for (int32_t i = 0; i < n && i < 32; i++) style.fontName[i] = units[i];
  } else {
    for (int32_t i = 0; fallback[i]; i++) style.fontName[i] = uint8_t(fallback[i]);
  }
  style.size = uint16_t(font ? font->height : 200);
  style.bold = font ? font->bold : 0;
  style.italic = font ? font->italic : 0;
  style.underline = font ? font->underline : 0;
  style.strike = font ? font->strikeout : 0;
  style.colour = font ? doc->palette.GetColourSwapped(font->colour) : 0;
  style.scale = 100;
  // Chinese and Japanese fonts draw in a face of their script when the glyph
  // engine can draw it; the rest stays in the UI font.
  style.face = SheetFontTextFace(style.fontName, int32_t(sizeof style.fontName / sizeof style.fontName[0]));
  // Has to come after bold and italic are set, since SheetFaceDraws builds its request from them
  // as well as from the face byte.
  if (style.face && !SheetFaceDraws(&style)) style.face = 0;
  pages->textStyles.Append(style);
}

// Can be called again whenever fonts were added; only the fonts from fontStyles on get new styles.
// With 3 font styles, 1 trailing style and 5 fonts, the trailing style is set aside, fonts 3 and 4
// take indexes 3 and 4, and the trailing style returns at index 5.
void XlsAddTextStylesForFonts(XlsDocument* doc, PageModelDocument* pages) {
  uint32_t have = pages->textStyles.Count();
  // A page document first seen here holds font styles only (or none).
  uint32_t first = doc->styledPages == pages ? uint32_t(doc->fontStyles) : have;
  // The recorded count may exceed what the array holds if styles were removed since, and the copy
  // and Resize below must stay within the array.
  if (first > have) first = have;
  doc->styledPages = pages;
  if (int32_t(first) >= doc->fonts.Count()) {
    doc->fontStyles = int32_t(first);
    return;
  }
  // Styles the viewer appended after the font styles move behind the new
  // ones: a cell's font index is its style index.
  PmArray<TextStyleRecord> trailing;
  // The copies must be taken before Resize cuts these styles off.
  for (uint32_t i = first; i < have; i++) trailing.Append(pages->textStyles[i]);
  pages->textStyles.Resize(first);
  for (int32_t i = int32_t(first); i < doc->fonts.Count(); i++) XlsAddTextStyleForFont(doc, pages, doc->fonts.At(i));
  doc->fontStyles = doc->fonts.Count();
  for (const TextStyleRecord& t : trailing) pages->textStyles.Append(t);
}

void XlsAddCellFormatForXf(XlsDocument* doc, PageModelDocument* pages, const XlsCellFormat* xf) {
  CellFormatRecord f;
  std::memset(&f, 0, sizeof f);
  CellFormatInitDefault(&f);
  XlsPalette* palette = &doc->palette;
  // A null xf leaves the defaults of CellFormatInitDefault in place, and the record is still
  // appended.
  if (xf) {
    f.align1 = uint8_t(xf->horizontalAlign);
    f.align2 = uint8_t(xf->verticalAlign);
    // This field carries the XF's font index, which is also the index of its text style in
    // pages->textStyles.
    f.numberFormat = uint16_t(xf->fontIndex);
    f.formatByte1 = xf->hidden;
    f.formatByte2 = xf->wrap;
    f.value16 = uint16_t(xf->rotation);
    f.value8 = xf->shrinkToFit;
    if (XlsFill* fill = FillOf(doc, xf)) {
      f.fillPattern = fill->pattern;
      f.fillColour = palette->GetColourSwapped(fill->colourA);
      f.fillBackground = palette->GetColourSwapped(fill->colourB);
    }
    f.spare = 0;
    if (XlsBorder* b = BorderOf(doc, xf)) {
      // Styles and colours share one order, left, top, right, bottom; the diagonal has fields of
      // its own.
      f.borderStyles[0] = b->leftStyle;
      f.borderStyles[1] = b->topStyle;
      f.borderStyles[2] = b->rightStyle;
      f.borderStyles[3] = b->bottomStyle;
      f.diagonalStyle = b->diagonalStyle;
      f.diagonalFlags = b->diagonalFlags;
      f.borderColours[0] = palette->GetColourSwapped(b->leftColour);
      f.borderColours[1] = palette->GetColourSwapped(b->topColour);
      f.borderColours[2] = palette->GetColourSwapped(b->rightColour);
      f.borderColours[3] = palette->GetColourSwapped(b->bottomColour);
      f.diagonalColour = palette->GetColourSwapped(b->diagonalColour);
    }
  }
  pages->cellFormats.Append(f);
}

void XlsAddCellFormats(XlsDocument* doc, PageModelDocument* pages) {
  // Formats are filled once per page document. A later sheet finds them present and must not
  // append a second set, which no XF index would reach; variants made meanwhile are added singly
  // by ColourVariant.
  if (pages->cellFormats.Count() != 0) return;
  // An empty XF slot still gets a record, so that format indexes stay XF indexes.
  for (int32_t i = 0; i < doc->cellFormats.Count(); i++) XlsAddCellFormatForXf(doc, pages, doc->cellFormats.At(i));
}

// Builds the page for a workbook without entries: one row with one empty cell, a bold Arial style
// and sixteen white formats. It needs no sheet and always returns 1.
int32_t XlsBuildEmptyPage(XlsDocument* doc, ConvertRequest* request) {
  MakeDocument(doc, request, 1, 0);
  PageModelDocument* pages = request->document;
  TextStyleRecord style;
  std::memset(&style, 0, sizeof style);
  TextStyleRecordInit(&style);
  std::memset(style.fontName, 0, sizeof style.fontName);
  const char* arial = "Arial";
  for (int i = 0; arial[i]; i++) style.fontName[i] = uint8_t(arial[i]);
  style.size = 200;
  style.bold = 1;
  style.scale = 100;
  // Drops styles the document may already hold, so that the one appended next has index 0.
  pages->textStyles.Resize(0);
  pages->textStyles.Append(style);
  for (int i = 0; i < 16; i++) {
    CellFormatRecord f;
    std::memset(&f, 0, sizeof f);
    f.fillColour = 0xFFFFFF;
    for (auto& c : f.borderColours) c = 0xFFFFFF;
    f.diagonalColour = 0xFFFFFF;
    pages->cellFormats.Append(f);
  }
  PageModelPage* page = PageObjectInit();
  page->header.width = 15360;
  page->header.height = 11520;
  GridRecord* grid = GridRecordInit();
  grid->gridLines = 1;
  grid->defaultRowHeight = 255;
  grid->defaultColumnWidth = 800;
  // One run covers all the rows and one all the columns, with the same sizes as the grid's
  // defaults.
  RowColInfo rows{kRowColRow, 0, 0x3FFFFFFF, 0, 0, 0, 255};
  RowColInfo columns{kRowColColumn, 0, 0x7FFF, 0, 0, 0, 800};
  grid->rowCols.Append(rows);
  grid->rowCols.Append(columns);
  auto* row = new GridRow;
  row->cells.Append(new CellRecord);
  grid->rows.Append(row);
  grid->rowCount = 1;
  page->records.Append(grid);
  request->page = page;
  return 1;
}

namespace {

// Builds the page of one sheet in a single Run. The steps share state: pages_ and grid_ are set
// early in Run and the helpers rely on them, rich_ holds the text of the cell formatted last, and
// columns_ only grows, as cells, merged ranges, overflowing texts and drawings ask for more width.
class PageBuilder {
 public:
  PageBuilder(XlsDocument* doc, XlsSheet* sheet, int32_t index, ConvertRequest* request, Canvas* canvas)
      : doc_(doc), sheet_(sheet), index_(index), request_(request), canvas_(canvas), merged_(&sheet->merged) {
    tokens_.Init();
    rich_.Init();
  }
  ~PageBuilder() {
    tokens_.Destroy();
    rich_.Destroy();
  }

  // The order matters. Styles and formats come before the cells because Overflow measures text
  // through pages_, and a chart sheet is laid out before its runs are copied into the grid.
  int32_t Run() {
    pages_ = request_->document;
    SchedulerYield(&g_Scheduler);
    XlsAddTextStylesForFonts(doc_, pages_);
    SchedulerYield(&g_Scheduler);
    XlsAddCellFormats(doc_, pages_);
    SchedulerYield(&g_Scheduler);
    SheetDrawContext::Init(&context_, doc_, canvas_);
    // A chart sheet shows its chart alone, the size of the view, so that it
    // is whole at the zoom the sheet opens at.
    if (sheet_->chartSheet) {
      int32_t w = ScreenWidth(), h = ScreenHeight();
      ChartSheetSize(&w, &h);
      XlsLayChartSheet(sheet_, w, h);
    }
    if (!sheet_->rowHeightsFitted && !sheet_->chartSheet)
      XlsSheetFitRowHeights(sheet_, &context_, &tokens_, 0, 0, sheet_->RowCount() - 1, 0x7FFF, 1, 1);
    PageModelPage* page = PageObjectInit();
    request_->page = page;
    grid_ = GridRecordInit();
    page->records.Append(grid_);
    grid_->zeroDefault = sheet_->xlsxFlag;
    grid_->defaultRowHeight = 255;
    grid_->defaultColumnWidth = 800;
    grid_->gridLines = sheet_->gridLines ? 1 : 0;
    // Its one cell is the view's size: whole only at the zoom it opens at.
    grid_->wholePage = sheet_->chartSheet ? 1 : 0;
    grid_->pane[0] = uint16_t(sheet_->paneTopRow);
    grid_->pane[1] = uint16_t(sheet_->frozenRows);
    grid_->pane[2] = uint16_t(sheet_->paneLeftColumn);
    grid_->pane[3] = uint16_t(sheet_->frozenColumns);
    grid_->working = uint16_t(index_);
    // The runs must be in the grid before any row is built: ColumnWidthPx and FormatOfSlot look up
    // sizes and formats there.
    AddRuns(&sheet_->rowRuns, kRowColRow);
    AddRuns(&sheet_->columnRuns, kRowColColumn);
    int32_t rows = TrimmedRows();
    for (int32_t i = 0; i < sheet_->merged.Count(); i++) {
      XlsLoopStep(i + 1, &step_, kProgressStepMax);
      CellRange* m = sheet_->merged.At(i);
      if (!m) continue;
      // A range that ends at the last row or column of the sheet does not widen the page;
      // otherwise merging a whole column would ask for 65536 or 1048576 rows. A range ending at
      // row 9 on a page of 4 rows does make it 10. The range itself is stored in either case.
      if (m->lastRow != 0xFFFF && m->lastRow != 0xFFFFF && rows <= m->lastRow) rows = m->lastRow + 1;
      if (m->lastColumn != 255 && m->lastColumn != 0x3FFF && columns_ <= m->lastColumn) columns_ = m->lastColumn + 1;
      auto* g = new GridMergedRange;
      g->firstColumn = uint32_t(m->firstColumn);
      g->firstRow = uint32_t(m->firstRow);
      g->lastColumn = uint32_t(m->lastColumn);
      g->lastRow = uint32_t(m->lastRow);
      grid_->ranges.Append(g);
    }
    // BuildRow stores into grid_->rows by index, so the row count has to be settled first. Rows
    // that exist only because of a merged range get no cells.
    GridTruncateRows(grid_, uint32_t(rows));
    for (int32_t k = 0; k < rows; k++) {
      XlsLoopStep(k + 1, &step_, kProgressStepMax);
      XlsRowList* row = k < sheet_->rows.Count() ? sheet_->rows.At(k) : nullptr;
      if (row) BuildRow(k, row);
    }
    // Drawings may still raise both counts, so the page size is written after this call.
    XlsAddSheetDrawings(doc_, sheet_, pages_, page, canvas_, &rows, &columns_);
    // Both are tested because a sheet that uses only column A also leaves columns_ at 0, but has
    // rows.
    if (columns_ == 0 && rows == 0) grid_->fixedPage = 1;
    page->header.width = uint32_t(columns_ + 1);
    // A chart sheet's page is its one cell, no row beyond it.
    page->header.height = uint32_t(sheet_->chartSheet && rows > 0 ? rows : rows + 1);
    SheetDrawContext::Destroy(&context_);
    return 1;
  }

 private:
  void AddRuns(RangeRunList* list, uint8_t kind) {
    for (RangeRun* r = list->first; r; r = r->next) {
      SchedulerYield(&g_Scheduler);
      RowColInfo info;
      RowColInfoInit(&info);
      info.kind = kind;
      info.first = uint32_t(r->first);
      info.last = uint32_t(r->last);
      info.format = uint16_t(r->xf);
      info.hidden = r->hidden;
      // Hidden lines and negative sizes are stored as 0, so a hidden column adds nothing when
      // Overflow sums widths.
      info.size = r->hidden || r->size < 0 ? 0 : uint32_t(r->size);
      grid_->rowCols.Append(info);
    }
  }

  // Formats the cell into rich_; false when it has no text to show.
  void Format(Cell* cell) {
    rich_.Reset();
    XlsFormatCellText(cell, &rich_, &tokens_);
  }

  // Decides whether a row at the end of the sheet is worth keeping. Borders and fills are tested
  // before the text, as formatting a string is the costly step; that step overwrites rich_.
  bool RowInUse(XlsRowList* row) {
    for (int32_t j = 0; j < row->Count(); j++) {
      Cell* cell = row->At(j);
      if (!cell) continue;
      XlsCellFormat* xf = XfAt(doc_, cell->GetXf());
      // Only border styles above 1 keep a row; a row whose cells have nothing but styles 0 and 1
      // is dropped.
      if (XlsBorder* b = BorderOf(doc_, xf))
        if (b->leftStyle > 1 || b->topStyle > 1 || b->rightStyle > 1 || b->bottomStyle > 1 || b->diagonalStyle > 1)
          return true;
      if (XlsFill* f = FillOf(doc_, xf))
        if (f->pattern != 0) return true;
      if (cell->type == kCellNumber || cell->type == kCellBoolean || cell->type == kCellError) return true;
      if (cell->type == kCellString && cell->string && cell->string->length > 0 && XlsCellNumFormat(cell)) {
        Format(cell);
        if (!BlankText(rich_)) return true;
      }
    }
    return false;
  }

  // Walks up from the bottom and stops at the first row in use, so only trailing rows go and gaps
  // inside the sheet stay. The result is a count: when row index 41 is the last in use, it returns
  // 42.
  int32_t TrimmedRows() {
    int32_t r = sheet_->RowCount(), counter = 0;
    while (r > 0) {
      XlsLoopStep(++counter, &step_, kProgressStepMax);
      XlsRowList* row = sheet_->rows.At(r - 1);
      if (row && RowInUse(row)) break;
      r--;
    }
    return r;
  }

  int32_t ColumnWidthPx(int32_t column) {
    RowColInfo* info = GridFindRowCol(grid_, uint32_t(column), kRowColColumn);
    int32_t twips = info ? int32_t(info->size) : grid_->defaultColumnWidth;
    return TwipsToScreen(twips, 96, 100);
  }

  // A slot without a cell takes the format of its row or column run. The mask keeps the 12 bits
  // that are the XF index.
  const XlsCellFormat* FormatOfSlot(XlsRowList* row, int32_t k, int32_t column) {
    Cell* c = column < row->Count() ? row->At(column) : nullptr;
    int32_t xf = c ? c->GetXf() : GridRowColFormat(grid_, uint32_t(k), uint32_t(column)) & 0x0FFF;
    return XfAt(doc_, xf);
  }

  // A cell that has a format but no value counts as empty, so text may run across it.
  bool EmptySlot(XlsRowList* row, int32_t column) {
    Cell* c = column < row->Count() ? row->At(column) : nullptr;
    return !c || c->type == kCellEmpty;
  }

  bool InMerged(int32_t k, int32_t j) { return merged_.Holds(k, j); }

  // Gives the record a format whose font has the colour chosen by the number format. A matching
  // font and XF are reused where they exist, otherwise new ones are appended to the workbook and
  // the page document alike. It reads rich_.colourCode, so it must run right after Format for the
  // same cell.
  void ColourVariant(Cell* cell, CellRecord* record) {
    XlsCellFormat* xf = XfAt(doc_, cell->GetXf());
    if (!xf) return;
    XlsFont* font = xf->fontIndex >= 0 && xf->fontIndex < doc_->fonts.Count() ? doc_->fonts.At(xf->fontIndex) : nullptr;
    if (!font) return;
    XlsCellFormat* copy = xf->Clone();
    XlsFont* fontCopy = XlsFontClone(font);
    fontCopy->colour = rich_.colourCode;
    int32_t found = -1;
    for (int32_t i = 0; i < doc_->fonts.Count(); i++) {
      XlsFont* f = doc_->fonts.At(i);
      if (f && FontsEqual(f, fontCopy)) {
        found = i;
        break;
      }
    }
    // The upper four bits of the format word are kept and only the index is replaced: 0x200F with
    // index 0x51 becomes 0x2051.
    uint16_t flags = uint16_t(cell->formatWord & 0xF000);
    if (found >= 0) {
      // The existing font serves, so the clone's name is released and the clone deleted.
      StrRelease(&fontCopy->name);
      delete fontCopy;
      copy->fontIndex = int16_t(found);
      for (int32_t i = 0; i < doc_->cellFormats.Count(); i++) {
        XlsCellFormat* x = doc_->cellFormats.At(i);
        if (x && x->Equals(*copy)) {
          record->format = uint16_t(flags | (i & 0x0FFF));
          delete copy;
          return;
        }
      }
    } else {
      int32_t index = XlsDocAddFont(doc_, fontCopy);
      copy->fontIndex = int16_t(index);
      // The new font needs its text style at once, as the format added below refers to it by
      // index.
      XlsAddTextStylesForFonts(doc_, pages_);
    }
    int32_t x = doc_->cellFormats.Count();
    // Giving up here leaves the record with the cell's own format, which BuildRow had already set.
    if (x > 0x0FFF) {  // the record's format field holds 12 bits
      delete copy;
      return;
    }
    // The XF and its page record are appended together, so that x is the index in both arrays.
    doc_->cellFormats.Append(copy);
    record->format = uint16_t(flags | (x & 0x0FFF));
    XlsAddCellFormatForXf(doc_, pages_, copy);
  }

  // Fills grid row k slot by slot; a missing cell leaves its slot empty, so the position in the
  // row remains the column index. The record needs its format and text before Overflow looks at
  // it.
  void BuildRow(int32_t k, XlsRowList* row) {
    auto* g = new GridRow;
    g->cells.Resize(uint32_t(row->Count()));
    grid_->rows[uint32_t(k)] = g;
    for (int32_t j = 0; j < row->Count(); j++) {
      Cell* cell = row->At(j);
      if (!cell) continue;
      auto* record = new CellRecord;
      g->cells[uint32_t(j)] = record;
      record->format = cell->formatWord;
      record->value = cell->type == kCellNumber ? 1 : 0;
      Format(cell);
      // Longer texts are cut to 32767 units, the same limit RepeatText keeps.
      int32_t n = rich_.length > 0x7FFF ? 0x7FFF : rich_.length;
      StrFromUnits(&record->text, rich_.Units(), n);
      record->length = uint16_t(n);
      // Only negative numbers with a colour from their number format, as a [Red] section gives,
      // need a format of their own.
      if (n > 0 && cell->type == kCellNumber && cell->GetNumber() < 0 && rich_.hasColour) ColourVariant(cell, record);
      if (cell->runs && cell->runs->count > 0 && cell->runs->data) {
        record->runPairs = new PmArray<CellRunPair>;
        for (int32_t i = 0; i < cell->runs->count; i++) {
          // Each run is four bytes, two little-endian 16-bit values: 05 00 03 00 gives the pair 5
          // and 3.
          const uint8_t* e = cell->runs->data + 4 * i;
          CellRunPair p{uint16_t(e[0] | e[1] << 8), uint16_t(e[2] | e[3] << 8)};
          record->runPairs->Append(p);
        }
        // The runs are released once copied, so a row can be built with its runs only once.
        delete cell->runs;
        cell->runs = nullptr;
      }
      if (j > columns_) columns_ = j;
      Overflow(k, j, row, record);
    }
  }

  // Widens columns_ so that text running past its own cell still lies on the page. Merged cells
  // and empty texts are left out. What happens depends on the alignment: some texts are measured,
  // one kind is repeated, and one spans its neighbours without measuring.
  void Overflow(int32_t k, int32_t j, XlsRowList* row, CellRecord* record) {
    if (InMerged(k, j) || record->length == 0) return;
    Cell* cell = row->At(j);
    const XlsCellFormat* xf = XfAt(doc_, record->format & 0x0FFF);
    int32_t align = xf ? xf->horizontalAlign : 0;
    // With alignment 0 a number stays in its cell, while other values run to the right as with
    // alignment 1.
    if (align == 0) {
      if (cell->type == kCellNumber) return;
      align = 1;
    }
    if (align == 1 || align == 5 || align == 2) {
      const XlsCellFormat* own = XfAt(doc_, cell->GetXf());
      if (own && own->wrap) return;
      int32_t w = SheetViewMeasureCellText(pages_, record, 100, 96, canvas_);
      int32_t sum = align == 2 ? ColumnWidthPx(j) / 2 : 0;
      int32_t l = j;
      // Centred text spreads both ways, so half the text is set against half its own column plus
      // the columns to the right. At 200 px over 64 px columns, 101 is compared with 32, 96 and
      // 160, and the walk ends at j + 2.
      if (align == 2) {
        while ((w + 2) / 2 >= sum && l < kMaxColumn) sum += ColumnWidthPx(++l);
      } else {
        // Here the whole text must fit from the left edge of its column. The same 200 px text
        // compares 202 with 64, 128, 192 and 256 and ends at j + 3.
        sum = ColumnWidthPx(j);
        while (w + 2 >= sum && l < kMaxColumn) sum += ColumnWidthPx(++l);
      }
      if (l + 1 > columns_ + 1 && l > j) columns_ = l;
    } else if (align == 4) {
      if (j >= 0x7FFF) return;
      int32_t sum = 0;
      int32_t c = j;
      // Gathers the cell and the empty slots after it that share alignment 4. The first slot is
      // exempt from the emptiness test because it holds the text itself.
      for (; c <= kMaxColumn; c++) {
        if (c != j && !EmptySlot(row, c)) break;
        const XlsCellFormat* f = FormatOfSlot(row, k, c);
        if (!f || f->horizontalAlign != 4) break;
        sum += ColumnWidthPx(c);
      }
      if (c - 1 > columns_) columns_ = c - 1;
      int32_t w = SheetViewMeasureCellText(pages_, record, 100, 96, canvas_);
      // A text without width repeats once: nothing to divide by.
      int32_t m = w > 0 ? (sum - 2) / w : 1;
      // Three columns of 64 px give a sum of 192, so a text 40 px wide is repeated (192 - 2) / 40
      // = 4 times.
      if (m > 1) RepeatText(record, m);
    } else if (align == 6) {
      // The span runs over the empty slots that follow with the same alignment; a filled cell or
      // another alignment ends it.
      int32_t c = j + 1;
      for (; c <= kMaxColumn; c++) {
        if (!EmptySlot(row, c)) break;
        const XlsCellFormat* f = FormatOfSlot(row, k, c);
        if (!f || f->horizontalAlign != 6) break;
      }
      if (c - 1 > columns_) columns_ = c - 1;
    }
  }

  // The text itself is repeated (up to what a 16-bit length holds), so that
  // the length never outruns it.
  void RepeatText(CellRecord* record, int32_t m) {
    int32_t n = StrLength(&record->text);
    if (n <= 0) return;
    // The product is taken in 64 bits so that it cannot overflow. For 10 units and 5000 repeats,
    // 50000 is too long, so m becomes 3276 and the text 32760 units.
    if (int64_t(n) * m > 0x7FFF) m = 0x7FFF / n;
    if (m <= 1) return;
    WideTextBuilder t;
    t.Init();
    for (int32_t i = 0; i < m; i++) t.AppendStringRef(&record->text);
    // The old text is the source of every repeat, so it is released only after the loop.
    StrRelease(&record->text);
    t.ToString(&record->text);
    record->length = uint16_t(t.length);
    t.Destroy();
  }

  XlsDocument* doc_;
  XlsSheet* sheet_;
  int32_t index_;
  ConvertRequest* request_;
  PageModelDocument* pages_ = nullptr;
  GridRecord* grid_ = nullptr;
  int32_t columns_ = 0;
  NumFormatReader tokens_;
  // Scratch text shared by RowInUse, BuildRow and ColourVariant; each call of Format replaces it.
  XlsRichString rich_;
  Canvas* canvas_;
  SheetDrawContext context_;
  MergedRangeIndex merged_;
  int32_t step_ = 3;  // progress every step_ elements, doubling to the maximum
};

}  // namespace

// Returns 1 with the page in the request, or 0 when the index names no loaded sheet, in which case
// the request is left untouched. A workbook without entries gets the empty page whatever the
// index.
int32_t XlsBuildSheetPage(XlsDocument* doc, int32_t index, ConvertRequest* request) {
  if (doc->entries.Count() == 0) return XlsBuildEmptyPage(doc, request);
  XlsSheet* sheet = index >= 0 && index < doc->sheets.Count() ? doc->sheets.At(index) : nullptr;
  if (!sheet) return 0;
  int32_t count = doc->entries.Count();
  // The page count field has 16 bits, so larger counts are held at 0xFFFF instead of wrapping
  // around.
  MakeDocument(doc, request, uint16_t(count < 0x10000 ? count : 0xFFFF), uint16_t(doc->activeSheet));
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = doc;
  int32_t result;
  {
    // Text is measured with the fonts of a canvas of its own.
    Canvas canvas;
    PageBuilder builder(doc, sheet, index, request, &canvas);
    result = builder.Run();
    canvas.Dispose(0);
  }
  // Puts back the workbook that was current before; if there was none, this one stays current.
  g_CurrentXlsDocument = previous ? previous : doc;
  // The sheet pointer must not be used from here on; the page keeps its own records of the cells.
  XlsDocFreeSheets(doc);
  return result;
}

