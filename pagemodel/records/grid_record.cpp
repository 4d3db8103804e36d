/*
 * Reads, writes, measures and queries a sheet grid kept as nested tagged sub-records. While
 * reading, the information record fixes the number of row slots and the row records after it fill
 * them in order. Writing produces the same layout, and the size methods must add up to the bytes
 * written, so a change to one needs the same change in the other. Format lookups go from the cell
 * to its row and column records, then to the grid's default. The grid owns its rows, cells and
 * ranges through raw pointers, with null for an empty slot.
 */
#include "pagemodel/records/grid_record.h"

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/source_kinds.h"

// ---- cells ----

CellRecord::CellRecord() { PmStrInit(&text); }

CellRecord::~CellRecord() {
  PmStrDrop(&text);
  delete runPairs;
}

// The stored length has 16 bits, so longer text counts as 65535 units. Write and Size both take
// the length from here and so agree on where the text is cut.
uint32_t CellRecord::Units() const {
  uint32_t n = PmStrLength(&text);
  return n < 0xFFFF ? n : 0xFFFF;
}

uint32_t CellRecord::Read(EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  uint16_t n = 0;
  r.U16(&format);
  r.U16(&n);
  r.U8(&value);
  if (!r.Text(&text, n)) {
    // Text longer than the payload: the cell keeps no text.
    r.Finish();
    return len;
  }
  length = n;
  uint32_t c = 0;
  if (r.U32(&c) && c > 0) {
    PmArray<CellRunPair>* pairs = new PmArray<CellRunPair>;
    // A pair takes 4 bytes, so the count is checked against the payload before memory is asked
    // for. The product is formed in 64 bits: in 32 bits a count of 0x40000001 would wrap to 4
    // bytes and pass.
    if (pairs && r.Has(uint64_t(c) * 4) && pairs->Resize(c)) {
      for (uint32_t i = 0; i < c; i++) {
        r.U16(&(*pairs)[i].first);
        r.U16(&(*pairs)[i].second);
      }
      // The old pairs go only once the new ones are filled in; a refused count leaves runPairs as
      // it was.
      delete runPairs;
      runPairs = pairs;
    } else {
      delete pairs;
    }
  }
  r.Finish();
  return r.used();
}

uint32_t CellRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  length = uint16_t(Units());
  StreamWriteU16(s, format);
  StreamWriteU16(s, length);
  StreamWriteU8(s, value);
  StreamWriteText(s, &text, length);
  uint32_t c = runPairs ? runPairs->Count() : 0;
  StreamWriteU32(s, c);
  for (uint32_t i = 0; i < c; i++) {
    StreamWriteU16(s, (*runPairs)[i].first);
    StreamWriteU16(s, (*runPairs)[i].second);
  }
  return EndRecord(s, p, kTagGridCell);
}

// The 4 is the header; the 9 is format (2), length (2), value (1) and pair count (4). Three units
// of text and one pair make 4 + 9 + 6 + 4 = 23.
uint32_t CellRecord::Size() const { return 4 + 9 + 2 * Units() + 4 * (runPairs ? runPairs->Count() : 0); }

GridRow::~GridRow() {
  for (CellRecord* c : cells) delete c;
}

// ---- grid ----

GridRecord::~GridRecord() { GridRecordFree(this); }

namespace {

void ReadInfo(GridRecord* g, EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  r.U16(&g->defaultColumnWidth);
  r.U16(&g->defaultRowHeight);
  r.U8(&g->gridLines);
  for (uint16_t& v : g->pane) r.U16(&v);
  r.U32(&g->rowCount);
  r.U8(&g->fixedPage);
  r.U8(&g->zeroDefault);
  r.Finish();
}

void ReadRowCol(RowColInfo* info, EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  r.U8(&info->kind);
  r.U32(&info->first);
  r.U32(&info->last);
  r.U16(&info->legacySize);
  r.U16(&info->format);
  r.U8(&info->hidden);
  // The 32-bit size only when the payload holds all four of its bytes.
  if (!r.U32(&info->size)) info->size = info->legacySize;
  r.Finish();
}

GridRow* ReadRow(EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  uint16_t k = 0;
  r.U16(&k);
  // Every cell slot takes at least its 4-byte header.
  uint32_t slots = k;
  // A stored count of 65535 with 40 bytes left is cut to 10 slots, so the allocation below is
  // bounded by the payload and not by the stored number.
  if (slots > r.left() / 4) slots = r.left() / 4;
  GridRow* row = new GridRow;
  if (!row->cells.Resize(slots)) {
    r.Finish();
    return row;
  }
  uint32_t i = 0;
  for (; i < slots; i++) {
    if (!r.Has(4)) break;
    // The header is read straight from the stream, and the reader r learns of it only through the
    // Skip further down. The position is kept so that a wrong tag or a cell longer than the
    // payload can be backed out, leaving stream and reader in step.
    uint32_t at = s->Tell();
    uint8_t tag;
    uint32_t clen;
    ReadRecordHeader(s, &tag, &clen);
    if (tag != kTagGridCell || !r.Has(4 + uint64_t(clen))) {
      s->SetPosition(at);
      break;
    }
    r.Skip(4);
    // A zero length is how Write stores an empty slot. The slot still counts, which keeps the
    // cells after it in their columns.
    if (clen > 0) {
      CellRecord* cell = new CellRecord;
      cell->Read(s, clen);
      row->cells[i] = cell;
    }
    r.Skip(clen);
  }
  row->cells.Resize(i);  // the row keeps the slots that were read
  r.Finish();
  return row;
}

void ReadRange(GridMergedRange* g, EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  r.U32(&g->firstRow);
  r.U32(&g->firstColumn);
  r.U32(&g->lastRow);
  r.U32(&g->lastColumn);
  r.Finish();
}

}  // namespace

uint32_t GridRecord::Read(EngineStream* s, uint32_t length) {
  rowSlot = 0;
  PayloadReader r(s, length);
  // Empty records count too: an empty '=' still takes a row slot.
  ForEachRecord(r, [&](uint8_t tag, uint32_t len) {
    switch (tag) {
      case kTagGridInfo: {
        ReadInfo(this, s, len);
        // Every row slot is written as a '=' of at least 4 bytes: a count
        // beyond what the rest of the payload can hold is cut to that.
        uint64_t fit = (r.left() - len) / 4;
        // The remaining bytes still include this record's own payload, hence the subtraction: with
        // 99 left and a payload of 19, 80 bytes can hold at most 20 rows.
        if (rowCount > fit) rowCount = uint32_t(fit);
        // If the list cannot be sized, the grid falls back to no rows, and the row records that
        // follow are read and dropped.
        if (!GridTruncateRows(this, rowCount)) GridTruncateRows(this, 0);
        break;
      }
      case kTagGridRowCol:
        if (len > 0) {
          RowColInfo info;
          RowColInfoInit(&info);
          ReadRowCol(&info, s, len);
          rowCols.Append(info);
        }
        break;
      case kTagGridRow:
        if (len > 0) {
          GridRow* row = ReadRow(s, len);
          // A row that comes before the information record or beyond its count finds no slot here
          // and is freed.
          if (rowSlot < rows.Count()) {
            delete rows[rowSlot];
            rows[rowSlot] = row;
          } else {
            delete row;
          }
        }
        rowSlot++;
        break;
      case kTagGridRange:
        if (len > 0) {
          GridMergedRange* g = new GridMergedRange;
          ReadRange(g, s, len);
          if (!ranges.Append(g)) delete g;
        }
        break;
      default:
        break;
    }
  });
  rowSlot = 0;
  r.Finish();
  return r.used();
}

uint32_t GridRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);

  uint32_t q = BeginRecord(s);
  StreamWriteU16(s, defaultColumnWidth);
  StreamWriteU16(s, defaultRowHeight);
  StreamWriteU8(s, gridLines);
  for (uint16_t v : pane) StreamWriteU16(s, v);
  StreamWriteU32(s, rowCount);
  StreamWriteU8(s, fixedPage);
  StreamWriteU8(s, zeroDefault);
  EndRecord(s, q, kTagGridInfo);

  // An empty list is still written as one record without payload. Read ignores it by its zero
  // length, and AddRowColSize counts its 4 bytes.
  if (rowCols.Empty()) WriteRecordHeader(s, kTagGridRowCol, 0);
  for (const RowColInfo& info : rowCols) {
    q = BeginRecord(s);
    StreamWriteU8(s, info.kind);
    StreamWriteU32(s, info.first);
    StreamWriteU32(s, info.last);
    StreamWriteU16(s, info.legacySize);
    StreamWriteU16(s, info.format);
    StreamWriteU8(s, info.hidden);
    StreamWriteU32(s, info.size);
    EndRecord(s, q, kTagGridRowCol);
  }

  for (GridRow* row : rows) {
    if (!row) {
      WriteRecordHeader(s, kTagGridRow, 0);
      continue;
    }
    q = BeginRecord(s);
    // The cell count is a 16-bit field, so cells past 65535 are not written. AddRowsSize applies
    // the same limit.
    uint32_t k = row->cells.Count() < 0xFFFF ? row->cells.Count() : 0xFFFF;
    StreamWriteU16(s, uint16_t(k));
    for (uint32_t i = 0; i < k; i++) {
      CellRecord* cell = row->cells[i];
      if (cell)
        cell->Write(s);
      else
        WriteRecordHeader(s, kTagGridCell, 0);
    }
    EndRecord(s, q, kTagGridRow);
  }

  if (ranges.Empty()) WriteRecordHeader(s, kTagGridRange, 0);
  for (GridMergedRange* g : ranges) {
    if (!g) {
      WriteRecordHeader(s, kTagGridRange, 0);
      continue;
    }
    q = BeginRecord(s);
    StreamWriteU32(s, g->firstRow);
    StreamWriteU32(s, g->firstColumn);
    StreamWriteU32(s, g->lastRow);
    StreamWriteU32(s, g->lastColumn);
    EndRecord(s, q, kTagGridRange);
  }
  return EndRecord(s, p, kTagGrid);
}

void GridRecord::AddSize(uint32_t* total) const {
  *total += 4;
  AddGridInfoSize(total);
  AddRowColSize(total);
  AddRowsSize(total);
  AddRangesSize(total);
}

// Each entry is a 4-byte header and 18 bytes of fields: 1 + 4 + 4 + 2 + 2 + 1 + 4.
void GridRecord::AddRowColSize(uint32_t* total) const {
  *total += rowCols.Empty() ? 4 : 22 * rowCols.Count();
}

// An empty slot costs 4 bytes. A row costs its header, 2 bytes of cell count and its cells, so a
// row with one empty cell takes 4 + 2 + 4 = 10.
void GridRecord::AddRowsSize(uint32_t* total) const {
  for (const GridRow* row : rows) {
    *total += 4;
    if (!row) continue;
    *total += 2;
    uint32_t k = row->cells.Count() < 0xFFFF ? row->cells.Count() : 0xFFFF;
    for (uint32_t i = 0; i < k; i++) {
      const CellRecord* cell = row->cells[i];
      *total += cell ? cell->Size() : 4;
    }
  }
}

void GridRecord::AddRangesSize(uint32_t* total) const {
  if (ranges.Empty()) {
    *total += 4;
    return;
  }
  for (const GridMergedRange* g : ranges) *total += g ? 20 : 4;
}

GridRecord* GridRecordInit() { return new GridRecord; }

// Frees what the grid holds but not the grid object. The destructor calls it too; because the
// lists are left empty, an earlier call does no harm.
void GridRecordFree(GridRecord* grid) {
  for (GridRow* row : grid->rows) delete row;
  grid->rows.Clear();
  grid->rowCols.Clear();
  for (GridMergedRange* g : grid->ranges) delete g;
  grid->ranges.Clear();
}

void RowColInfoInit(RowColInfo* info) { *info = RowColInfo{0, 0, 0, 0, 0, 0, 0}; }

uint32_t GridRowColCount(const GridRecord* grid) { return grid->rowCols.Count(); }
uint32_t GridRowCount(const GridRecord* grid) { return grid->rows.Count(); }
uint32_t GridRangeCount(const GridRecord* grid) { return grid->ranges.Count(); }

GridMergedRange* GridRangeAt(GridRecord* grid, uint32_t index) {
  return index < grid->ranges.Count() ? grid->ranges[index] : nullptr;
}

bool GridRowColResize(GridRecord* grid, uint32_t n) { return grid->rowCols.Resize(n); }

bool GridTruncateRows(GridRecord* grid, uint32_t n) {
  // Each freed slot is set to null before the resize, so a refused resize leaves no dangling
  // pointers in the list. When n is larger than the present count the loop does nothing and the
  // list just grows.
  for (uint32_t i = n; i < grid->rows.Count(); i++) {
    delete grid->rows[i];
    grid->rows[i] = nullptr;
  }
  if (!grid->rows.Resize(n)) {
    grid->rowCount = grid->rows.Count();
    return false;
  }
  grid->rowCount = n;
  return true;
}

RowColInfo* GridFindRowCol(GridRecord* grid, uint32_t index, uint8_t kind) {
  for (RowColInfo& info : grid->rowCols) {
    if (info.kind != kind) continue;
    // Relies on the records of one kind being sorted by first. With records for 0 to 2 and 5 to 9,
    // index 3 passes the first and stops at the second with null. The pointer returned below
    // points into rowCols, so don't keep it while that list is resized.
    if (info.first > index) return nullptr;
    if (index <= info.last) return &info;
  }
  return nullptr;
}

uint16_t GridRowColFormat(GridRecord* grid, uint32_t row, uint32_t column) {
  uint16_t def = grid->zeroDefault ? 0 : 15;
  RowColInfo* ri = GridFindRowCol(grid, row, kRowColRow);
  RowColInfo* ci = GridFindRowCol(grid, column, kRowColColumn);
  uint16_t r = ri ? ri->format : def;
  uint16_t c = ci ? ci->format : def;
  // The row's format wins unless it is the default and the column's is not. With default 15, row 4
  // and column 7 give 4, row 15 and column 7 give 7, and no record on either side gives 15.
  if (c == def || (r != def && r != c)) return r;
  return c;
}

CellRecord* GridCellAt(GridRecord* grid, uint32_t row, uint32_t column) {
  if (row >= grid->rows.Count() || !grid->rows[row]) return nullptr;
  GridRow* r = grid->rows[row];
  return column < r->cells.Count() ? r->cells[column] : nullptr;
}

uint16_t GridCellFormat(GridRecord* grid, uint32_t row, uint32_t column) {
  CellRecord* cell = GridCellAt(grid, row, column);
  // An existing cell decides alone, even one without text. The mask drops the flag bits: 0x2005
  // gives format 5.
  if (cell) return cell->format & 0x0FFF;
  return GridRowColFormat(grid, row, column);
}

void GridClearHits(GridRecord* grid) {
  for (GridRow* row : grid->rows) {
    if (!row) continue;
    for (CellRecord* cell : row->cells) {
      if (!cell) continue;
      cell->hitSpans.Clear();
      // With both ends at -1, SpanContains is false for any index from 0 up.
      cell->currentFirst = cell->currentLast = -1;
    }
  }
}

// The column comes before the row here, the reverse of the cell lookups above. Both ends of the
// range are inclusive.
int32_t CellRangeContains(const GridMergedRange* g, uint32_t column, uint32_t row) {
  return (row >= g->firstRow && row <= g->lastRow && column >= g->firstColumn && column <= g->lastColumn) ? 1 : 0;
}

int32_t SpanContains(const CellRecord* cell, int32_t index) {
  return (cell->currentFirst <= index && index <= cell->currentLast) ? 1 : 0;
}

int32_t RangeListContains(const CellRecord* cell, int32_t index) {
  for (const HitSpan& h : cell->hitSpans)
    if (h.first <= index && index <= h.last) return 1;
  return 0;
}

GridRecord* PageGetGrid(PageModelPage* page, const PageModelDocument* doc) {
  if (!page) return nullptr;
  // An index that is negative, too large or on a record of another tag is not an error: the search
  // below then takes the first grid on the page. The tag check is what makes the cast valid.
  if (doc && page->gridIndex >= 0 && uint32_t(page->gridIndex) < page->records.Count() &&
      SourceShownAsSheet(doc->info.sourceKind)) {
    PageRecord* rec = page->records[uint32_t(page->gridIndex)];
    if (rec && rec->Tag() == kTagGrid) return static_cast<GridRecord*>(rec);
  }
  for (PageRecord* rec : page->records)
    if (rec && rec->Tag() == kTagGrid) return static_cast<GridRecord*>(rec);
  return nullptr;
}

RowColInfo* PageFindRowCol(PageModelPage* page, uint32_t index, uint8_t kind, const PageModelDocument* doc) {
  GridRecord* g = PageGetGrid(page, doc);
  return g ? GridFindRowCol(g, index, kind) : nullptr;
}

uint16_t PageCellFormatIndex(PageModelPage* page, uint32_t row, uint32_t column, const PageModelDocument* doc) {
  GridRecord* g = PageGetGrid(page, doc);
  // Without a grid the answer is 0, which is also a format a cell can have. A caller that must
  // tell the two apart has to ask PageGetGrid first.
  return g ? GridCellFormat(g, row, column) : 0;
}
