/*
 * Turns per-character marks into [first, last] position pairs, one byte buffer per mark. Append
 * must see every drawn character in order, unmarked ones too, because it counts the positions
 * itself; Of and Any then read the lists.
 */
#include "engine/render/hit_ranges.h"

#include "pagemodel/records/text_block.h"

namespace {

constexpr int32_t kPairBytes = int32_t(2 * sizeof(int32_t));

}  // namespace

HitRanges::HitRanges() {
  lists[0].Init();
  lists[1].Init();
}

HitRanges::~HitRanges() {
  lists[0].Destroy();
  lists[1].Destroy();
}

void HitRanges::Append(uint8_t mark) {
  const int32_t position = next++;
  const bool extends = mark == previous;
  previous = mark;
  if (mark != kMarkHit && mark != kMarkCurrent) return;
  ByteBuffer* list = &lists[mark - 1];
  int32_t size = list->Size();
  // Marks 1, 1, 0, 1 give the pairs [0, 1] and [3, 3].
  if (extends && size >= kPairBytes) {
    reinterpret_cast<int32_t*>(list->At(size - int32_t(sizeof(int32_t))))[0] = position;
    return;
  }
  if (list->Resize(size + kPairBytes) != 1) return;
  auto* pair = reinterpret_cast<int32_t*>(list->At(size));
  pair[0] = position;
  pair[1] = position;
}

const ByteBuffer* HitRanges::Of(uint8_t mark) const {
  if (mark != kMarkHit && mark != kMarkCurrent) return nullptr;
  return lists[mark - 1].Size() ? &lists[mark - 1] : nullptr;
}

bool HitRanges::Any() const { return Of(kMarkHit) || Of(kMarkCurrent); }
