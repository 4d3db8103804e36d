/*
 * Stores and checks flow positions; the setters take any index as it comes, and only DocPosIsValid
 * compares it with the node's cells.
 */
#include "richtext/arrange/doc_pos.h"

#include "richtext/tree/doc_node.h"

int DocPosSet(DocPos* pos, DocNode* node, int32_t index) {
  if (!node) {
    *pos = {nullptr, 0};
    return 0;
  }
  *pos = {node, index};
  return 1;
}

void DocPosSetAlways(DocPos* pos, DocNode* node, int32_t index) { *pos = {node, node ? index : 0}; }

int DocPosIsValid(const DocPos* pos) {
  // The end position counts as valid: with 3 cells, indexes 0 to 3 pass.
  return pos && pos->node && pos->node->cells && pos->index >= 0 && pos->index <= pos->node->CellCount();
}
