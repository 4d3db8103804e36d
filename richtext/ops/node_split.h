#pragma once
// Splitting and joining nodes while text reflows. The engine's cursor,
// selection and marked position follow the cells they stand on.
#include <cstdint>

class DocCellArray;
class DocEngine;
class DocNode;

// Cuts the cells from index on off node: in front of next's cells, or
// without next into a new node after node that takes node's paragraph
// attributes and its paragraph-end mark. Both need layout. The node that
// took the cells; null when node has no cells, index is not inside it, or
// there is nowhere to put them.
DocNode* DocNodeSplitInto(DocNode* node, int32_t index, DocNode* next, DocEngine* engine);
// Moves the first n cells of node to the end of to; to, or null when node
// holds fewer than n cells (n > 0).
DocNode* DocNodeMoveHeadTo(DocNode* node, int32_t n, DocNode* to, DocEngine* engine);
// Cuts n cells into out (appended), from index in node and on from the
// first cell of the following nodes in reading order. 1 when all n were cut,
// 0 when the flow ended first.
int DocEngineCutCells(DocEngine* engine, DocNode* node, int32_t index, int32_t n, DocCellArray* out);
