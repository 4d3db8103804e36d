#pragma once
// The highlight lists the canvas's text runs take: [first, last] pairs of
// positions in the drawn text, one list for the characters marked as hits
// (mark 1) and one for the current hit (mark 2).
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

struct HitRanges {
  ByteBuffer lists[2];   // mark 1, mark 2
  int32_t next = 0;      // the position of the next character
  uint8_t previous = 0;  // the mark of the character before it

  HitRanges();
  ~HitRanges();
  HitRanges(const HitRanges&) = delete;
  HitRanges& operator=(const HitRanges&) = delete;

  // The next drawn character, from position 0 on, carries mark: the mark of
  // the character before extends its range, any other opens one; 0 marks
  // nothing.
  void Append(uint8_t mark);
  // The list of a mark, or null while it is empty (the canvas then draws
  // no highlight of that kind).
  const ByteBuffer* Of(uint8_t mark) const;
  bool Any() const;
};
