// One sheet's substream: cells with their values and formats, row and
// column properties, panes, zoom, merged areas and drawing records. Cells
// are kept only while the row budget and the heap's small pools allow;
// after that the rest is still read, cell records are dropped and the
// status says 16.
#include "charts/drawings/office_art_reader.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "charts/model/chart_shape.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"

namespace {

enum : int16_t {
  kRecEof = 0x000A,
  kRecBof = 0x0809,
  kRecDimensions = 0x0200,
  kRecRow = 0x0208,
  kRecDefaultRowHeight = 0x0225,
  kRecStandardWidth = 0x0099,
  kRecColInfo = 0x007D,
  kRecWindow2 = 0x023E,
  kRecPane = 0x0041,
  kRecScl = 0x00A0,
  kRecMergedCells = 0x00E5,
  kRecFormula = 0x0006,
  kRecString = 0x0207,
  kRecNumber = 0x0203,
  kRecRk = 0x027E,
  kRecMulRk = 0x00BD,
  kRecBlank = 0x0201,
  kRecMulBlank = 0x00BE,
  kRecBoolErr = 0x0205,
  kRecLabelSst = 0x00FD,
  kRecLabel = 0x0204,
  kRecRString = 0x00D6,
  kRecObj = 0x005D,
  kRecContinue = 0x003C,
  kRecTxo = 0x01B6,
  kRecCoordList = 0x00A9,
  kRecDrawingGroup = 0x00EB,
  kRecDrawing = 0x00EC,
};

constexpr int32_t kBiffColumns = 256;
// Substream types of a sheet's BOF.
constexpr uint16_t kSubstreamWorksheet = 0x10;
constexpr uint16_t kSubstreamChart = 0x20;
// A chart sheet's chart sits over columns 1-8 and rows 1-14.
constexpr SheetCellAnchor kChartSheetAnchor = {1, 8, 1, 14, 0, 0, 0, 0};
constexpr int32_t kChartSheetFill = 0xFFFFFF;
constexpr int32_t kBudgetStep = 50;

// Reads one sheet's records in a single pass. Run dispatches by record type, and the private
// methods read the cell and row records. What one record leaves for later ones is held in the
// members: the row budget, the frozen flag for the pane, the last formula for its text and the
// last drawing for its TXO.
class WorksheetLoad {
 public:
  WorksheetLoad(XlsReader* r, XlsSheet* sheet, int32_t* status) : r_(r), sheet_(sheet), status_(status) {}

  // 1 when the sheet's EOF was reached, 0 when a record could not be read.
  int32_t Run(int32_t position) {
    // The loop starts on an EOF that was not read from the stream: its case seeks to the sheet and
    // reads the BOF there. The next EOF is the real one and ends the sheet. Otherwise a pending
    // type is that of a record already read, handled without reading again.
    bool pending = true;
    int16_t pendingType = kRecEof;
    bool eofSeen = false;
    for (;;) {
      int16_t type;
      if (pending) {
        type = pendingType;
        pending = false;
      } else {
        if (!r_->ReadRecordChecked()) return 0;
        ++records_;
        type = r_->recordType;
      }
      ++loops_;
      XlsLoopStep(loops_, &step_, 50);
      switch (type) {
        case kRecEof: {
          if (eofSeen) return 1;
          eofSeen = true;
          if (position < 0) return 1;  // no stream position: the sheet stays empty
          if (position > 0 && !r_->stream->Seek(position)) return 0;
          if (!r_->ReadRecordChecked()) return 0;
          ++records_;
          r_->ReadUInt16();
          uint16_t kind = r_->ReadUInt16();
          // A worksheet goes on in the loop. A chart sheet is read by ChartSheet, and other kinds
          // leave the sheet empty but still count as success.
          if (kind == kSubstreamWorksheet) break;
          if (kind == kSubstreamChart) {
            sheet_->chartSheet = 1;
            ChartSheet();
          }
          return 1;
        }
        case kRecBof:
          // The sheet's own BOF was counted as record 1 in the EOF case, so a BOF met here opens
          // an embedded substream. It is passed over up to its EOF, which would otherwise end the
          // sheet early.
          if (records_ > 1) {
            for (;;) {
              if (!r_->ReadRecordChecked()) return 0;
              if (r_->recordType == kRecEof) break;
            }
          }
          break;
        case kRecDimensions: {
          int64_t lastPlusOne;
          if (r_->biff8) {
            r_->ReadUInt32();
            lastPlusOne = r_->ReadUInt32();
          } else {
            r_->ReadUInt16();
            lastPlusOne = r_->ReadUInt16();
          }
          // The last row is made ahead of the cells, but at most one row past the budget: with a
          // budget of 50, 20 announced rows make row 19 and 1000 make row 50. An empty sheet makes
          // none.
          int64_t t = budget_ < lastPlusOne ? budget_ + 1 : lastPlusOne;
          if (t >= 1) sheet_->Row(int32_t(t - 1));
          break;
        }
        case kRecRow: Row(); break;
        case kRecDefaultRowHeight: {
          uint16_t options = r_->ReadUInt16();
          int32_t height = r_->ReadUInt16();
          sheet_->rowRuns.SetDefault(height, (options & 1) == 0);
          break;
        }
        case kRecStandardWidth:
          sheet_->columnRuns.SetDefault(SheetMetricsConvertWidth(&metrics_, r_->ReadUInt16(), 1), 0);
          break;
        case kRecColInfo: {
          int32_t first = r_->ReadUInt16(), last = r_->ReadUInt16();
          int32_t width = r_->ReadUInt16(), xf = r_->ReadUInt16();
          uint16_t options = r_->ReadUInt16();
          if (last > 255) last = 255;
          uint8_t hidden = options & 1;
          int32_t twips = hidden ? 0 : SheetMetricsConvertWidth(&metrics_, width, 1);
          // Bits 8 to 10 hold the outline level and bit 12 the collapsed mark: options of 0x1201
          // give level 2, collapsed and hidden.
          sheet_->columnRuns.SetRange(first, last, 0, 0, twips, xf, uint8_t((options >> 8) & 7),
                                      uint8_t((options >> 12) & 1), hidden);
          break;
        }
        case kRecWindow2: {
          uint16_t options = r_->ReadUInt16();
          sheet_->gridLines = (options >> 1) & 1;
          sheet_->topRow = r_->ReadUInt16();
          sheet_->leftColumn = r_->ReadUInt16();
          frozen_ = (options >> 3) & 1;
          break;
        }
        case kRecPane: {
          int32_t x = r_->ReadUInt16(), y = r_->ReadUInt16();
          int32_t lowerTop = r_->ReadUInt16(), rightLeft = r_->ReadUInt16();
          // The pane's x and y count columns and rows only when the panes are frozen, which an
          // earlier WINDOW2 record must have said. A plain split is ignored.
          if (!frozen_) break;
          sheet_->paneLeftColumn = sheet_->leftColumn;
          sheet_->paneTopRow = sheet_->topRow;
          sheet_->frozenColumns = x;
          sheet_->frozenRows = y;
          if (x > 0) sheet_->leftColumn = rightLeft;
          if (y > 0) sheet_->topRow = lowerTop;
          break;
        }
        case kRecScl: {
          int32_t numerator = r_->ReadUInt16(), denominator = r_->ReadUInt16();
          // Half the denominator is added to round the result: 3/8 gives (300 + 4) / 8 = 38
          // percent. A zero denominator leaves the zoom as it is.
          if (denominator) sheet_->zoom = int16_t((numerator * 100 + denominator / 2) / denominator);
          break;
        }
        case kRecMergedCells: {
          int32_t count = r_->ReadUInt16();
          if (count > r_->BytesLeft() / 8) count = r_->BytesLeft() / 8;
          for (int32_t i = 0; i < count; i++) {
            int32_t fr = r_->ReadUInt16(), lr = r_->ReadUInt16(), fc = r_->ReadUInt16(), lc = r_->ReadUInt16();
            auto* range = new CellRange;
            CellRangeSet(range, fr, fc, lr, lc);
            XlsSheetAddMerged(sheet_, range);
          }
          break;
        }
        case kRecFormula: FormulaRecord(); break;
        case kRecString:
          // A STRING record carries the text result of the last formula. When that formula's cell
          // was dropped the pointer is null and the text is passed over.
          if (lastFormula_) {
            int32_t n = r_->ReadUInt16();
            XlsCellMakeString(lastFormula_, n);
            XlsReadStringChars(r_, lastFormula_->string, n);
            r_->DropRuns();
          }
          lastFormula_ = nullptr;
          break;
        case kRecNumber:
          if (Cell* c = CellRecord()) {
            c->value = r_->ReadDouble();
            c->type = kCellNumber;
          }
          break;
        case kRecRk:
          if (Cell* c = CellRecord()) {
            c->value = r_->ReadRk();
            c->type = kCellNumber;
          }
          break;
        case kRecMulRk:
        case kRecMulBlank: Multiple(type == kRecMulRk); break;
        case kRecBlank: CellRecord(); break;
        case kRecBoolErr:
          if (Cell* c = CellRecord()) {
            // Both bytes are read before either is used, because the second tells whether the
            // first is an error code or a boolean.
            uint8_t v = r_->ReadUInt8(), e = r_->ReadUInt8();
            if (e)
              c->SetError(v);
            else
              c->SetBoolean(v);
          }
          break;
        case kRecLabelSst:
          if (Cell* c = CellRecord()) {
            int32_t index = int32_t(r_->ReadUInt32());
            r_->keepRuns = 1;
            EngineString s;
            // An index past the table (a damaged record) leaves a blank cell.
            if (XlsSharedString(r_, &s, index)) {
              c->SetString(&s);
              c->TakeRuns(r_->TakeRuns());
            }
            StrRelease(&s);
            r_->keepRuns = 0;
          }
          break;
        case kRecLabel:
        case kRecRString: Label(type == kRecRString); break;
        case kRecObj: {
          // Becomes null when no object is kept. The TXO case then passes over the text, and its
          // CONTINUE records end in the default case.
          lastDrawing_ = XlsReadObject(r_, sheet_);
          if (!r_->ReadRecordChecked()) return 0;
          ++records_;
          // In BIFF8 a CONTINUE after the OBJ record carries on the Office Art data. Any other
          // record has already been read, so it goes back to the loop as pending.
          if (r_->biff8 && r_->recordType == kRecContinue) {
            r_->drawingPresent = 1;
            SheetOfficeArtRead(OfficeArtState(r_));
          } else {
            pending = true;
            pendingType = r_->recordType;
          }
          break;
        }
        case kRecTxo: {
          if (!lastDrawing_) break;
          int16_t next = 0;
          int32_t read = XlsReadTxo(r_, lastDrawing_, &next);
          if (!read) return 0;
          if (read == 1) {
            pending = true;
            pendingType = next;
          }
          break;
        }
        case kRecCoordList:
          if (lastDrawing_) lastDrawing_->ReadCoordinates(r_, 0);
          break;
        case kRecDrawingGroup:
        case kRecDrawing:
          if (r_->biff8) {
            r_->drawingPresent = 1;
            SheetOfficeArtRead(OfficeArtState(r_));
          }
          break;
        default: break;
      }
    }
  }

  // A chart sheet: one chart object over its substream.
  void ChartSheet() {
    SheetObjectMaker maker = SheetInstalledObjectMaker();
    SheetDrawingObject* o = maker ? maker(kXlsObjectChart, sheet_) : SheetObjectCreate(kXlsObjectChart, sheet_);
    if (!o) return;
    XlsSheetAddDrawing(sheet_, o);
    o->document = sheet_->document;
    // The chart's BOF has just been read, so the reader stands at the start of the chart's own
    // records. The settings below come afterwards and stand over what ReadEmbedded may have set.
    if (o->ShapeType() == kSheetShapeChart) static_cast<ChartShape*>(o)->ReadEmbedded(r_);
    o->anchor = kChartSheetAnchor;
    o->fill.foreColour = kChartSheetFill;
    if (o->fill.kind == kXlsBrushNone) o->fill.automatic = 1;
    if (o->line.style == kXlsPenNone) o->line.automatic = 1;
  }

 private:
  // False when the record's row lies past the budget: from the first such
  // record on no cell is kept.
  bool Keep(int32_t row) {
    // The budget grows by 50 when a row reaches it: row 49 fits a budget of 50, row 50 raises it
    // to 100. Growth is refused when the small pools are full or the budget has passed the heap's
    // limit; stopped_ then drops the later cell records too, even those of low rows.
    if (stopped_) return false;
    if (row < budget_) return true;
    if (MemSmallPoolsFull() || budget_ > CacheLimitForHeap()) {
      stopped_ = true;
      *status_ = kXlsStatusBudget;
      g_EngineStatus = kXlsStatusBudget;
      return false;
    }
    budget_ += kBudgetStep;
    return true;
  }

  Cell* CellAt(int32_t row, int32_t column) {
    if (column >= kBiffColumns) return nullptr;
    return XlsRowCell(sheet_->Row(row), column);
  }

  // Row, column and format of a cell record; null when it is dropped.
  Cell* CellRecord() {
    if (stopped_) return nullptr;
    int32_t row = r_->ReadUInt16(), column = r_->ReadUInt16();
    uint16_t xf = r_->ReadUInt16();
    if (!Keep(row)) return nullptr;
    Cell* c = CellAt(row, column);
    // The format is set even when no value follows, which is all that a BLANK record needs.
    if (c) c->SetXf(xf);
    return c;
  }

  void Row() {
    if (stopped_) return;
    int32_t row = r_->ReadUInt16();
    r_->Skip(2);
    int32_t columns = r_->ReadUInt16();
    int32_t height = r_->ReadUInt16();
    r_->Skip(4);
    uint8_t options = uint8_t(r_->ReadUInt16());
    uint16_t xfWord = r_->ReadUInt16();
    if (!Keep(row)) return;
    // A row holds at most the 256 columns of the format, whatever it says.
    if (columns > kBiffColumns) columns = kBiffColumns;
    if (columns > 0) {
      XlsRowList* list = sheet_->Row(row);
      if (list) list->Grow(columns);
    }
    RangeRunList& runs = sheet_->rowRuns;
    uint8_t automatic = (options & 0x40) == 0;
    int32_t size = height & 0x7FFF;
    // Bit 7 says that the row has a format of its own, in the low 12 bits of the word. Without it
    // the row gets format 15, the default cell format of BIFF.
    int32_t xf = (options & 0x80) ? (xfWord & 0x0FFF) : 15;
    // A row follows the sheet's default when both are automatic, whatever the size, or when both
    // are set by hand to the same size: against a default of 300 set by hand, a row of 300 follows
    // and one of 400 does not.
    uint8_t follows = automatic == runs.automaticDefault && (automatic || size == runs.defaultSize);
    runs.SetRange(row, row, follows, automatic, size, xf, options & 7, (options >> 4) & 1, (options >> 5) & 1);
  }

  void FormulaRecord() {
    // Cleared first, so that a dropped formula cannot leave its STRING record to the formula
    // before it.
    lastFormula_ = nullptr;
    Cell* c = CellRecord();
    if (!c) return;
    r_->ReadBytes(r_->valueScratch, 8);
    c->SetFormulaResult(r_->valueScratch);
    lastFormula_ = c;
  }

  void Multiple(bool rk) {
    if (stopped_) return;
    int32_t row = r_->ReadUInt16(), column = r_->ReadUInt16();
    if (!Keep(row)) return;
    // The record ends with two bytes for its last column, so the loop stops there. Three RK cells
    // make 4 bytes of row and column, 3 * 6 bytes of cells and those 2.
    while (r_->BytesLeft() > 2) {
      uint16_t xf = r_->ReadUInt16();
      double value = rk ? r_->ReadRk() : 0;
      // The column moves on even when no cell is made, and the value has been read by then, so
      // later entries keep their own columns.
      Cell* c = CellAt(row, column++);
      if (!c) continue;
      c->SetXf(xf);
      if (rk) {
        c->value = value;
        c->type = kCellNumber;
      }
    }
  }

  void Label(bool rich) {
    Cell* c = CellRecord();
    if (!c) return;
    int32_t n = r_->ReadUInt16();
    r_->keepRuns = 1;
    XlsCellMakeString(c, n);
    XlsReadStringChars(r_, c->string, n);
    if (r_->biff8) {
      c->TakeRuns(r_->TakeRuns());
    } else if (rich) {
      // Before BIFF8 the runs follow the text as a count byte and then two bytes for each run,
      // position and font.
      int32_t count = r_->ReadUInt8();
      if (count > r_->BytesLeft() / 2) count = r_->BytesLeft() / 2;
      auto* runs = new XlsRunBuffer;
      runs->data = count ? static_cast<uint8_t*>(MemAlloc(size_t(count) * 4)) : nullptr;
      runs->count = runs->data ? count : 0;
      for (int32_t i = 0; i < runs->count; i++) {
        int32_t bytePosition = r_->ReadUInt8();
        uint16_t font = r_->ReadUInt8();
        // The record counts bytes but the kept run counts characters, and the two differ in text
        // of a double-byte code page. The four bytes written have the same layout as the runs of a
        // TXO.
        auto position = uint16_t(XlsBytePosToCharPos(c->string, bytePosition));
        runs->data[4 * i] = uint8_t(font);
        runs->data[4 * i + 1] = uint8_t(font >> 8);
        runs->data[4 * i + 2] = uint8_t(position);
        runs->data[4 * i + 3] = uint8_t(position >> 8);
      }
      c->TakeRuns(runs);
    }
    r_->keepRuns = 0;
  }

  XlsReader* r_;
  XlsSheet* sheet_;
  int32_t* status_;
  SheetMetrics metrics_{nullptr, 96, 96, 9, 0};
  int32_t budget_ = kBudgetStep;
  bool stopped_ = false;
  bool frozen_ = false;
  Cell* lastFormula_ = nullptr;
  SheetDrawingObject* lastDrawing_ = nullptr;
  int32_t step_ = 3;
  int32_t loops_ = 0;
  int32_t records_ = 0;
};

}  // namespace

int32_t XlsReadWorksheet(XlsReader* r, int32_t n, int32_t* status) {
  XlsDocument* doc = r->document;
  // Hidden sheets load too: charts read their values from them.
  XlsSheetEntry* entry = XlsDocSheetEntry(doc, n);
  if (!entry || n >= doc->sheets.Count()) return 0;
  if (doc->sheets.At(n)) return 1;
  auto* sheet = new XlsSheet;
  XlsSheetInit(sheet, doc, 0);
  StrAssign(&sheet->name, &entry->name);
  // The document holds the sheet before its records are read, so what was read before a failure
  // stays there.
  doc->sheets.Set(n, sheet);
  // A read failure in an earlier sheet must not carry over to this one.
  r->readFailed = 0;
  WorksheetLoad load(r, sheet, status);
  return load.Run(entry->position);
}
