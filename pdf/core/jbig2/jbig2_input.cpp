/*
 * Assembles header fields from single bytes and moves the read position. The field readers go
 * through ReadByte, so the segment limit and the past-end count apply to them; a failed read
 * leaves the output untouched but keeps the bytes consumed.
 */
#include "pdf/core/jbig2/jbig2_input.h"

bool Jbig2Input::ReadU8(uint32_t* value) {
  int b = ReadByte();
  if (b < 0) return false;
  *value = uint32_t(b);
  return true;
}

bool Jbig2Input::ReadU16(uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < 2; ++i) {
    int b = ReadByte();
    if (b < 0) return false;
    v = v << 8 | uint32_t(b);
  }
  *value = v;
  return true;
}

bool Jbig2Input::ReadU32(uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    int b = ReadByte();
    if (b < 0) return false;
    v = v << 8 | uint32_t(b);
  }
  *value = v;
  return true;
}

bool Jbig2Input::ReadS8(int32_t* value) {
  int b = ReadByte();
  if (b < 0) return false;
  *value = int32_t(int8_t(uint8_t(b)));
  return true;
}

bool Jbig2Input::ReadS32(int32_t* value) {
  uint32_t v;
  if (!ReadU32(&v)) return false;
  *value = int32_t(v);
  return true;
}

bool Jbig2Input::SkipRest() {
  while (limited_ && remaining_ > 0) {
    // Pending bytes go first, since Unread added them back to remaining_.
    if (unread_ > 0) {
      --unread_;
    } else if (Fetch() < 0) {
      remaining_ = 0;
      return false;
    }
    --remaining_;
  }
  return true;
}

bool Jbig2Input::MoveTo(uint64_t target) {
  while (position_ < target) {
    if (ReadByte() < 0) return false;
  }
  uint64_t back = position_ - target;
  if (back > uint64_t(historyCount_) || back > uint64_t(kJbig2MaxUnread - unread_)) return false;
  // Unread steps historyNext_ back itself, so each turn takes the next older byte. From position 3
  // to 1 it returns byte 3, then byte 2, which is read next.
  for (uint64_t k = 0; k < back; ++k) Unread(history_[(historyNext_ - 1) & (kJbig2MaxUnread - 1)]);
  return true;
}
