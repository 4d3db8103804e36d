#pragma once
// A position in the flow: a node and a cell index.
#include <cstdint>

class DocNode;

struct DocPos {
  DocNode* node;
  int32_t index;
};

// Stores both and gives 1; a null node clears both and gives 0.
int DocPosSet(DocPos* pos, DocNode* node, int32_t index);
// Node and index, or null and 0.
void DocPosSetAlways(DocPos* pos, DocNode* node, int32_t index);
inline void DocPosCopy(DocPos* dst, const DocPos* src) { *dst = *src; }
// The node exists, has cells and holds at least index of them.
int DocPosIsValid(const DocPos* pos);
