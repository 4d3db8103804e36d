#pragma once
// The parts of a table cut across pages: table frames whose tables share
// one id, in the reading order of their anchor cells. Finding a part's
// neighbours, the pieces of a cut cell in other parts, the frame that holds
// a part, and anchoring a new part after its predecessor or removing one.
#include <cstdint>

struct DocCell;
class DocEngine;
class DocFrame;
class DocNode;
struct DocTable;
struct DocTableCell;

// A walk over the parts of one table stops after this many hops: anchors
// that lead round in a circle end there.
constexpr int32_t kMaxTableParts = 4096;

// The table frame an object cell anchors, or null.
DocFrame* DocCellTableFrame(DocEngine* engine, const DocCell* cell);

// The first object cell after (before) the cell at index in reading order
// whose frame is a table; the walk ends at the first cell that is not an
// object cell. The frame found gets that position as its anchor. Walking
// back, object cells whose frame is gone are deleted.
DocTable* DocTableNextAnchoredAfter(DocEngine* engine, DocNode* node, int32_t index);
DocTable* DocTablePrevAnchoredBefore(DocEngine* engine, DocNode* node, int32_t index);
// The part before (backward 1) or after an in-line table, or null.
DocTable* DocTableNeighbour(DocEngine* engine, DocTable* table, int backward);
DocTable* DocTablePrevPart(DocEngine* engine, DocTable* table);
DocTable* DocTableNextPart(DocEngine* engine, DocTable* table);
// The table itself when it is not anchored in text.
DocTable* DocTableFirstPart(DocEngine* engine, DocTable* table);
DocTable* DocTableLastPart(DocEngine* engine, DocTable* table);
// The table frame anchored in the next non-empty node after node, when it
// is a part of tableFrame's table with rows (moved to that node's page).
DocFrame* DocTableContinuationAfter(DocEngine* engine, DocFrame* tableFrame, DocNode* node);
// The piece in an earlier (later) part that a cut cell continues (is
// continued in), or null.
DocTableCell* DocTableCellContinuedFrom(DocEngine* engine, const DocTableCell* cell);
DocTableCell* DocTableCellContinuedIn(DocEngine* engine, const DocTableCell* cell);
// The same origin: the frame's originId, or its id when it has none.
int32_t DocTableCellOrigin(const DocTableCell* cell);
// The page column, note area or other text frame that holds an in-line
// table (through the cells of the tables it is nested in); the insets
// passed on the way are added to *extra. Null when not anchored in text.
DocFrame* DocTableHostFrame(DocTable* table, int32_t* extra);
// 0 for a part with no rows or a single empty cell (which then closes the
// piece it continues), else 1.
int DocTableHasContent(DocEngine* engine, DocTable* table);

// Anchors the new part tableFrame after the cell at index - 1 of node:
// at the start of the next node when that begins the following frame of
// the flow, else in a node split off after the cell. The node holding the
// anchor; null when it could not be anchored.
DocNode* DocTableAnchorContinuation(DocEngine* engine, DocNode* node, DocFrame* tableFrame, int32_t index);
// Deletes the part holding table with its anchor cell (the cell at index,
// or the node's cell anchoring table when index < 0).
void DocTableRemoveAnchor(DocEngine* engine, DocNode* node, int32_t index, DocTable* table);
// For a node whose only cell anchors a part: the tracker's references move
// to previousPart (the part's previous part when null), the frame leaves
// the anchored list and the emptied node is removed. The frame is returned,
// not deleted: callers still read the part's table, then delete it.
DocFrame* DocTableRemoveAnchorNode(DocEngine* engine, DocNode* node, DocTable* previousPart, int flag);

// Both are table frames of one table (parts share the table's id).
int DocEngineSameTable(const DocFrame* a, const DocFrame* b);
// The table frame anchored by node's last cell when next's first cell
// anchors a part of the same table; else null.
DocFrame* DocEngineTableContinues(DocEngine* engine, DocNode* node, DocNode* next);
// The previous node's last cell and node's first cell anchor two parts of one table.
int DocEngineContinuedTable(DocEngine* engine, DocNode* previous, DocNode* node);
// Where a node's table anchors split: the second of the first two
// neighbouring anchors that are parts of one table; else the first table
// of the next node with cells when it continues the node's last one; else null.
DocFrame* DocEngineSplitTableFrame(DocEngine* engine, DocNode* node);
// The first table anchored in the node that has more than one row.
DocFrame* DocEngineFirstMultiRowTable(DocEngine* engine, DocNode* node);
int DocEngineHasMultiRowTable(DocEngine* engine, DocNode* node);
