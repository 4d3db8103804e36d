#pragma once
// The highlight lists the canvas's text runs take: [first, last] pairs of
// positions in the drawn text, one list for the characters marked as hits
// (mark 1) and one for the current hit (mark 2).
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

struct HitRanges {
  ByteBuffer lists[2];  // mark 1, mark 2

  HitRanges();
  ~HitRanges();
  HitRanges(const HitRanges&) = delete;
  HitRanges& operator=(const HitRanges&) = delete;

  // The drawn character at position carries mark after a character that
  // carried previous: a mark equal to the one before extends its range, any
  // other opens one; 0 marks nothing.
  void Add(int32_t position, uint8_t mark, uint8_t previous);
  // The list of a mark, or null while it is empty (the canvas then draws
  // no highlight of that kind).
  const ByteBuffer* Of(uint8_t mark) const;
  bool Any() const { return Of(1) || Of(2); }
};
