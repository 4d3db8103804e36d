#pragma once
// Tables as the tree needs them: rows of cells, each cell owning its cell
// frame (kind 16), the cells of a vertical merge chained by a merge id, and
// the table id that the parts of a table split across pages share.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/draw/frame_elements.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/owning_ptr_array.h"

class DocFrame;
struct DocTable;
struct DocTableRow;

// Vertical merge states
enum : uint8_t {
  kMergeNone = 0,
  kMergeStart = 1,
  kMergeContinue = 2,
  kMergeEnd = 3,
};

// Cell flags
enum : uint8_t {
  kCellExactHeight = 0x1,  // the row keeps its height whatever the text needs
};

// What a reader attaches to a cell; deleted with it.
struct DocCellExtra : EngineHeapObject {
  virtual ~DocCellExtra() = default;
};

// diagonalMask bits
enum : uint8_t {
  kCellDiagonalFalling = 0x1,  // top-left to bottom-right, diagonals[0]
  kCellDiagonalRising = 0x2,   // top-right to bottom-left, diagonals[1]
};

struct DocTableCell : EngineHeapObject {
  virtual ~DocTableCell();
  DocFrame* frame = nullptr;  // owned
  DocTableRow* row = nullptr;
  uint8_t mergeState = kMergeNone;
  int32_t mergeId = 0;
  int32_t minHeight = 0;  // twips the layout never goes below; 0 none
  uint8_t cellFlags = 0;
  // Side borders left, top, right, bottom and the two diagonals (falling,
  // rising): style is the cap kind, secondStyle the dash style; a cleared
  // line (dash style 0) draws nothing.
  DocBorderLine borders[4] = {};
  DocBorderLine diagonals[2] = {};
  uint8_t diagonalMask = 0;  // kCellDiagonal* bits
  DocCellExtra* extra = nullptr;  // owned

  DocTableCell* NextMerged() const;
  DocTableCell* PrevMerged() const;
};

// The top of a row (its first cell's), 0 for a row without cells.
int32_t DocTableRowTop(const DocTableRow* row);
// The largest cell bottom of the rows from index from on (the top of that
// row when none lies lower).
int32_t DocTableRowsBottom(const DocTable* table, int32_t from);

// The borders, diagonals and exact-height bit of src (not its merge state).
void DocTableCellCopyBorders(DocTableCell* dst, const DocTableCell* src);

class DocTableCellArray : public OwningPtrArray {
 public:
  void DeleteItem(void* item) override;
};

struct DocTableRow : EngineHeapObject {
  DocTableRow();
  virtual ~DocTableRow();
  DocTable* table = nullptr;
  int32_t index = 0;
  DocTableCellArray cells;

  DocTableCell* CellAt(int32_t i) const;
  // A new cell with its cell frame at the end of the row.
  DocTableCell* AppendCell();
  // Links cell (of no row) in at index (0..count); 0 when it could not.
  int InsertCell(int32_t at, DocTableCell* cell);
  // Unlinks the cell (not deleted).
  int RemoveCell(DocTableCell* cell);
  int32_t IndexOf(const DocTableCell* cell) const;
};

class DocTableRowArray : public OwningPtrArray {
 public:
  void DeleteItem(void* item) override;
};

// Table flags
enum : uint32_t {
  kTablePlacementMask = 0x3,
  kTablePositioned = 0x2,  // in the placement bits: never split nor measured by the lines
  kTableNoRefit = 0x8,     // rows keep their heights
};

struct DocTable : EngineHeapObject {
  DocTable();
  virtual ~DocTable();
  int32_t id = 0;  // shared by the parts of a table cut across pages
  DocFrame* frame = nullptr;  // the table frame whose content this is
  uint32_t tableFlags = 0;
  int32_t headingRows = 0;  // rows repeated at the top of every later part
  EngineRect outerRect = {0, 0, 0, 0};
  DocTableRowArray rows;

  int32_t RowCount() const { return rows.Size(); }
  DocTableRow* RowAt(int32_t i) const;
  DocTableRow* AppendRow();
  // Unlinks the row (not deleted) and renumbers the rows after it.
  int RemoveRow(DocTableRow* row);
  // Links row (of no table) in at index (0..count) and renumbers.
  int InsertRow(int32_t at, DocTableRow* row);
  // The rows of from from index first on moved to this table at index at
  // (in order); the number moved.
  int32_t TakeRows(DocTable* from, int32_t first, int32_t at);
  // Deletes the rows without cells; the number deleted.
  int32_t DropEmptyRows();
  DocTableRow* FirstRow() const { return RowAt(0); }
  DocTableRow* LastRow() const { return RowAt(RowCount() - 1); }
  DocTableRow* After(const DocTableRow* row) const {
    return row && row->table == this ? RowAt(row->index + 1) : nullptr;
  }
};
