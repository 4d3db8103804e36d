#pragma once
// Positions in the flow and the engine's selection, which node operations
// keep pointing at the same characters while text moves between nodes.
#include <cstdint>

class DocNode;

// {node, cell index}.
struct DocPosition {
  DocNode* node = nullptr;
  int32_t index = 0;
};

enum : uint8_t {
  kSelectionNone = 0,
  kSelectionPoint = 1,
  kSelectionRange = 2,
};

struct DocSelection {
  DocPosition start;
  DocPosition end;
  uint8_t state = kSelectionNone;
};

// 1 and the position set, or cleared and 0 without a node.
int DocPositionSet(DocPosition* position, DocNode* node, int32_t index);
// The node has cells and the index is at most their count.
int DocPositionIsValid(const DocPosition* position);
