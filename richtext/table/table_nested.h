#pragma once
// Tables nested in the cells of a table that is being cut: the table among
// a line's cells that may be cut at a line, and cutting every table that
// the line crosses inside the cells, innermost first.
#include <cstdint>

class DocCellArray;
class DocEngine;
class DocFrame;
class LineLayout;
class PointerList;
struct DocTable;

// The first table anchored among cells, when it may be cut at *y (which
// may move up to a line end); *outIndex its cell. Mode other than 1 gives
// the first table that the lines may cut at all. Null when none.
DocFrame* DocTableFindSplittable(LineLayout* line, DocEngine* engine, DocCellArray* cells, int32_t* y,
                                 int32_t* outIndex, int mode, int withInset);
// The tables nested in the cells that the line y crosses, deepest level
// first: out holds one PointerList (of DocTable) per level.
void DocTableCollectNestedAt(DocEngine* engine, PointerList* out, DocTable* table, int32_t y);
// Cuts every nested table collected at y.
void DocTableSplitNestedAt(LineLayout* line, DocEngine* engine, DocTable* table, int32_t y);
// Cuts one nested table at y and moves its lower rows on; 1 on success.
int DocTableSplitNested(LineLayout* line, DocEngine* engine, DocTable* table, int32_t y);
// The line y less the padding and insets of each enclosing cell level.
int32_t DocTableNestedSplitOffset(DocEngine* engine, DocFrame* frame, DocFrame* host, int32_t y);
