#include "richtext/ops/node_split.h"

#include "richtext/ops/tracked_positions.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr uint32_t kSplitCopiedFlags = kNodeReaderValue;

void MarkChanged(DocNode* node) {
  node->flags &= ~kNodeCellXValid;
  node->flags |= kNodeNeedsLayout;
}

// Cells [from, to) of node appended to out (1), or 0 when the heap refused.
int TakeRange(DocCellArray* out, const DocNode* node, int32_t from, int32_t to) {
  return DocCellArrayCopyRange(out, node->cells, from, to, 1) == to - from;
}

}  // namespace

DocNode* DocNodeSplitInto(DocNode* node, int32_t index, DocNode* next, DocEngine* engine) {
  if (!node || next == node) return nullptr;
  int32_t count = node->CellCount();
  if (count == 0 || index < 0 || index >= count) return nullptr;
  if (!next && !node->owner) return nullptr;
  int32_t moved = count - index;

  DocCellArray tail;
  tail.Init();
  if (!TakeRange(&tail, node, index, count)) {
    tail.Destroy();
    return nullptr;
  }
  DocNode* receiving = next;
  if (!receiving) {
    receiving = new DocNode;
    if (!receiving) {
      tail.Destroy();
      return nullptr;
    }
    receiving->paraFormat = node->paraFormat;
    receiving->paraWord = node->paraWord;
    receiving->listNumber = node->listNumber;
    receiving->noteNumber = node->noteNumber;
    receiving->paraWord2 = node->paraWord2;
    // The tail now holds the paragraph's end.
    receiving->flags = kNodeNeedsLayout | (node->flags & (kSplitCopiedFlags | kNodeEndsParagraph));
    node->flags &= ~kNodeEndsParagraph;
    node->owner->InsertAfter(node, receiving);
  }
  int32_t before = receiving->CellCount();
  DocCellArrayInsertArray(receiving->EnsureCells(), 0, &tail);
  tail.Destroy();
  if (receiving->CellCount() != before + moved) return nullptr;
  DocCellArrayRemove(node->cells, index, moved);

  TrackedPositionsShift(engine, receiving, 0, moved);
  TrackedPositionsMove(engine, node, index, count, receiving, 0);
  MarkChanged(node);
  MarkChanged(receiving);
  return receiving;
}

DocNode* DocNodeMoveHeadTo(DocNode* node, int32_t n, DocNode* to, DocEngine* engine) {
  if (!node || !to || node == to || n <= 0 || node->CellCount() < n) return nullptr;
  int32_t at = to->CellCount();
  if (!TakeRange(to->EnsureCells(), node, 0, n)) return nullptr;
  DocCellArrayRemove(node->cells, 0, n);
  // Positions at the cut itself stay with the node's remaining cells.
  TrackedPositionsMove(engine, node, 0, n - 1, to, at);
  TrackedPositionsRemove(engine, node, 0, n);
  MarkChanged(node);
  MarkChanged(to);
  return to;
}

int DocEngineCutCells(DocEngine* engine, DocNode* node, int32_t index, int32_t n, DocCellArray* out) {
  if (!node || !out || n < 0 || index < 0) return 0;
  int32_t needed = n;
  int32_t from = index;
  for (DocNode* at = node; at && needed > 0; at = at->NextInFlow(), from = 0) {
    int32_t count = at->CellCount();
    if (from >= count) continue;
    int32_t take = count - from < needed ? count - from : needed;
    if (!TakeRange(out, at, from, from + take)) return 0;
    DocCellArrayRemove(at->cells, from, take);
    TrackedPositionsRemove(engine, at, from, take);
    MarkChanged(at);
    needed -= take;
  }
  return needed == 0;
}
