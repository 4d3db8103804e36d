#pragma once
// Moves the horizontal line at the bottom of a table cell: finds the
// cell's row and column, how far the line may move down (capped by the
// page) or up (as far as the least shrinkable cell across it allows), and
// moves it, growing or shrinking the frames that reach it and moving every
// frame below it and the table frame's bottom by the same amount.
#include <cstdint>

#include "richtext/table/pointer_list.h"

class DocEngine;
class DocFrame;
struct DocTable;
struct DocTableCell;

// Twips kept above a row that begins inside a vertically merged cell.
constexpr int32_t kMergedRowKeep = 360;

// How the layout refits a row after a cell's text was laid out.
enum : int {
  kRowFitBoth = 0,
  kRowFitGrow = 1,
  kRowFitShrink = 2,
  kRowFitBothAlso = 3,
};

class TableRowCursor {
 public:
  virtual ~TableRowCursor() = default;
  void Init();
  void Destroy();
  void Bind(DocTableCell* toCell);
  // 1 when the cell is in its table's rows (rowIndex, columnIndex set).
  int Locate();
  // -1 when the cell's text fits, else how far its bottom line must move
  // down (never past the page's height, never negative).
  int32_t GrowRoom();
  // How far the line may move up; lineSlack how far the cells that end on
  // it could go on their own.
  int32_t ShrinkRoom(int keepMinimum, int32_t* lineSlack);
  // Minus ShrinkRoom's answer (0 for none); rest the slack left beyond it.
  int32_t ShrinkBy(int32_t* rest);
  void AdjustLine(int32_t y, int32_t delta, int keepMinimum, int32_t extra, int32_t moveUp);
  void CollectAtLine(int32_t y);
  void ShiftLine(int32_t delta, int setMinimum, int32_t extra);
  void MoveLine(int32_t delta);
  void RelayoutCellFrame(DocFrame* frame, int32_t dy);

  DocEngine* engine = nullptr;
  DocFrame* tableFrame = nullptr;
  DocFrame* cellFrame = nullptr;
  DocTable* table = nullptr;
  DocTableCell* cell = nullptr;
  int32_t rowIndex = 0;
  int32_t columnIndex = 0;
  PointerList endingCells;
  PointerList startingCells;
};

// The cell frame's text was just laid out: its row grows, shrinks or both
// (kRowFit*) to fit it. Nothing moves for a table frame without a page.
void TableRowFitAfterLayout(DocEngine* engine, DocFrame* cellFrame, int mode);
