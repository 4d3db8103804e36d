/*
 * Keeps five node and index pairs of the engine in step with edits to the cells. Slots gathers
 * their addresses, and each function loops over them and rewrites the pairs that stand on the node
 * concerned. When cells are moved and then removed from the old node, the move must be reported
 * first, since TrackedPositionsRemove pulls positions inside the range back to its start.
 */
#include "richtext/ops/tracked_positions.h"

#include "richtext/edit/doc_cursor.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr int32_t kTracked = 5;

// Holds addresses, so writing through a slot changes the engine itself.
struct Slot {
  DocNode** node;
  int32_t* index;
};

int32_t Slots(DocEngine* engine, Slot* out) {
  if (!engine) return 0;
  out[0] = {&engine->cursor.node, &engine->cursor.index};
  out[1] = {&engine->cursor.node2, &engine->cursor.index2};
  out[2] = {&engine->selection.start.node, &engine->selection.start.index};
  out[3] = {&engine->selection.end.node, &engine->selection.end.index};
  out[4] = {&engine->marked.node, &engine->marked.index};
  return kTracked;
}

}  // namespace

void TrackedPositionsMove(DocEngine* engine, DocNode* node, int32_t from, int32_t end, DocNode* to,
                          int32_t toIndex) {
  Slot slots[kTracked];
  int32_t n = Slots(engine, slots);
  for (int32_t i = 0; i < n; i++) {
    if (*slots[i].node != node) continue;
    // Moving [3, 6) to index 10 takes position 5 to 12 and position 6 to 13; position 7 stays on
    // the old node unchanged.
    int32_t at = *slots[i].index;
    // A position at the very end follows the last moved cell.
    if (at < from || at > end) continue;
    *slots[i].node = to;
    *slots[i].index = toIndex + (at - from);
  }
  // The cursor keeps the frame of its node.
  DocCursor& cursor = engine->cursor;
  if (n && cursor.node == to && to->Frame() != cursor.frame)
    cursor.SetPosition(to, cursor.index, kCursorKeepMode, 0, 1);
}

void TrackedPositionsShift(DocEngine* engine, DocNode* node, int32_t index, int32_t n) {
  Slot slots[kTracked];
  int32_t count = Slots(engine, slots);
  // A position exactly at index moves too, which keeps it in front of the same cell.
  for (int32_t i = 0; i < count; i++)
    if (*slots[i].node == node && *slots[i].index >= index) *slots[i].index += n;
}

void TrackedPositionsRemove(DocEngine* engine, DocNode* node, int32_t from, int32_t n) {
  Slot slots[kTracked];
  int32_t count = Slots(engine, slots);
  for (int32_t i = 0; i < count; i++) {
    if (*slots[i].node != node) continue;
    int32_t& at = *slots[i].index;
    // Removing 3 cells from 4 takes position 9 to 6, and 5 or 7 to 4; position 4 stays.
    if (at >= from + n)
      at -= n;
    else if (at > from)
      at = from;
  }
}

void TrackedPositionsForget(DocEngine* engine, const DocNode* node) {
  Slot slots[kTracked];
  int32_t count = Slots(engine, slots);
  for (int32_t i = 0; i < count; i++)
    if (*slots[i].node == node) {
      *slots[i].node = nullptr;
      *slots[i].index = 0;
    }
}
