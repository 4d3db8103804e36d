/*
 * Sets and checks positions in a node; setting stores the index unchecked, and the check rejects
 * even index 0 without cells.
 */
#include "richtext/edit/doc_selection.h"

#include "richtext/tree/doc_node.h"

int DocPositionSet(DocPosition* position, DocNode* node, int32_t index) {
  if (!node) {
    *position = DocPosition();
    return 0;
  }
  position->node = node;
  position->index = index;
  return 1;
}

int DocPositionIsValid(const DocPosition* position) {
  return position->node && position->node->CellCount() > 0 && position->index >= 0 &&
         position->index <= position->node->CellCount();
}
