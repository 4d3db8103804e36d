#pragma once
// The engine's table bookkeeping: table ids, the table that holds the
// insertion point, the neighbouring parts of a table cut across pages, and
// the table pass that fits the rows of every newly loaded table to its
// cells' text. Each table frame goes through the pass once (frame flag
// kFrameTableTaken).
#include <cstdint>

#include "runtime/base/geometry.h"
#include "richtext/table/pointer_list.h"
#include "runtime/containers/ptr_array.h"

class DocEngine;
class DocFrame;
class DocView;
struct DocTable;
struct DocTableCell;
struct DocTableRow;

// Table frames nested deeper than this are not climbed by the pass: an
// anchor chain that loops or runs on without end stops here.
constexpr int32_t kMaxTableNesting = 64;

class TableTracker {
 public:
  virtual ~TableTracker();
  void Init();
  // Forgets everything; ids count from 0 again.
  void Reset();
  int32_t NewTableId();

  int SetCurrent(int32_t id, DocFrame* frame);
  int SetCurrentFromCellFrame(DocFrame* frame);
  void ClearCurrent();
  void DeleteOwned();

  // The part of an in-line table just before (previous 1) or after it in
  // the flow that carries the same table id, or null.
  DocTable* AdjacentPart(DocTable* table, int previous);
  // The cell of row or of an earlier row (then of earlier parts) whose
  // column holds the left edge of cell.
  DocTableCell* FindCellAbove(DocTableRow* row, DocTableCell* cell);

  // The room a part of an in-line table has in the frame that holds it
  // and in the frame after it (the next column, or the next page's first),
  // each less the heading rows. 0 when the table is not anchored in text.
  int PartRoom(DocEngine* engine, DocTable* table, int32_t* room, int32_t* nextRoom);

  // The pass over the tables added since the last one.
  void RunPass();
  void RefitPending();
  void RefitUpwards(DocEngine* engine, DocFrame* frame);

  DocView* view = nullptr;
  DocTable* currentTable = nullptr;
  int32_t currentTableId = -1;
  int32_t trackMode = 0;
  int32_t nextTableId = 0;
  int32_t lastTableId = 0;
  int32_t carried[2] = {0, 0};
  uint8_t trackFlag = 0;
  PointerList pendingCells;    // DocTableCell, not owned
  PlainPtrArray ownedObjects;  // EngineHeapObject-derived, owned
  EngineRect area = {0, 0, 0, 0};
  // The first part of a table cut across pages, as last found (its frame
  // is looked up by id before use).
  int32_t firstPartTableId = -1;
  int32_t firstPartFrameId = 0;
  DocFrame* firstPartFrame = nullptr;
};
