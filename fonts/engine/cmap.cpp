/*
 * Turns a character code into a glyph number straight from the bytes of a cmap table. CmapSelect
 * returns the offset of a subtable, and CmapLookup cuts the table at that offset and hands the
 * rest to the reader for the format named in its first word. The readers keep no state and count
 * their offsets from the subtable's start.
 */
#include "fonts/engine/cmap.h"

namespace {

constexpr uint32_t kNotMapped = 0xFFFF;

uint32_t Format0(ByteSpan t, uint32_t code) {
  if (code > 255 || !t.Has(6 + code, 1)) return kNotMapped;
  return t.U8(6 + code);
}

uint32_t Format2(ByteSpan t, uint32_t code) {
  uint32_t high = code >> 8, low = code & 0xFF;
  if (!t.Has(6, 512)) return kNotMapped;
  uint32_t key = t.U16(6 + 2 * high);
  uint32_t byte = key ? low : high;
  // Keys are byte offsets of 8-byte records that follow the 6-byte header and the 512-byte key
  // array: key 16 gives 518 + 16 = 534.
  uint64_t sub = 6 + 512 + uint64_t(key / 8) * 8;
  if (!t.Has(sub, 8)) return kNotMapped;
  uint32_t first = t.U16(sub), entries = t.U16(sub + 2);
  int16_t delta = t.S16(sub + 4);
  uint32_t rangeOffset = t.U16(sub + 6);
  uint32_t index = byte - first;  // wraps for bytes below the first code
  if (byte < first || index >= entries) return kNotMapped;
  // The range offset counts from its own field, at sub + 6.
  uint64_t at = sub + 6 + rangeOffset + 2 * uint64_t(index);
  if (!t.Has(at, 2)) return kNotMapped;
  uint32_t glyph = t.U16(at);
  if (glyph == 0) return kNotMapped;
  return (glyph + uint32_t(int32_t(delta))) & 0xFFFF;
}

uint32_t Format4(ByteSpan t, uint32_t code) {
  uint32_t segX2 = t.U16(6);
  uint32_t segs = segX2 / 2;
  // Four arrays of segs words and one padding word must fit after the 14-byte header; with 2
  // segments they start at 14, 20, 24 and 28.
  if (segs == 0 || !t.Has(14, 8 * uint64_t(segs) + 2)) return kNotMapped;
  uint64_t ends = 14, starts = 16 + 2 * uint64_t(segs), deltas = starts + 2 * uint64_t(segs),
           ranges = deltas + 2 * uint64_t(segs);
  // Binary search on endCode for the first segment ending at or after code.
  uint32_t lo = 0, hi = segs;
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    if (t.U16(ends + 2 * mid) < code) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= segs) return kNotMapped;
  uint32_t start = t.U16(starts + 2 * lo);
  if (code < start) return kNotMapped;
  uint32_t delta = t.U16(deltas + 2 * lo);
  uint32_t range = t.U16(ranges + 2 * lo);
  // The sum wraps at 16 bits, so a delta can act as a negative number: code 0x41 with delta 0xFFE3
  // gives glyph 0x24.
  if (range == 0) return (code + delta) & 0xFFFF;
  uint64_t at = ranges + 2 * uint64_t(lo) + range + 2 * uint64_t(code - start);
  if (!t.Has(at, 2)) return kNotMapped;
  uint32_t v = t.U16(at);
  if (v == 0xFFFF) return kNotMapped;
  return (v + delta) & 0xFFFF;
}

uint32_t Format6(ByteSpan t, uint32_t code) {
  uint32_t first = t.U16(6), entries = t.U16(8);
  uint32_t index = code - first;
  if (code < first || index >= entries || !t.Has(10 + 2 * uint64_t(index), 2)) return kNotMapped;
  return t.U16(10 + 2 * uint64_t(index));
}

}  // namespace

int32_t CmapSelect(ByteSpan cmap, uint32_t platform, uint32_t encoding) {
  uint32_t count = cmap.U16(2);
  if (!cmap.Has(4, 8 * uint64_t(count))) count = cmap.size > 4 ? (cmap.size - 4) / 8 : 0;
  for (uint32_t i = count; i-- > 0;) {
    uint64_t r = 4 + 8 * uint64_t(i);
    if ((platform == 0xFFFF || cmap.U16(r) == platform) &&
        (encoding == 0xFFFF || cmap.U16(r + 2) == encoding)) {
      uint32_t off = cmap.U32(r + 4);
      // A record pointing past the table is passed over, so an earlier match can still serve.
      if (off >= cmap.size) continue;
      return int32_t(off);
    }
  }
  return -1;
}

uint32_t CmapLookup(ByteSpan cmap, uint32_t subtable, uint32_t code) {
  if (subtable >= cmap.size) return kNotMapped;
  ByteSpan t{cmap.data + subtable, cmap.size - subtable};
  switch (t.U16(0)) {
    case 0: return Format0(t, code);
    case 2: return Format2(t, code);
    case 4: return Format4(t, code);
    case 6: return Format6(t, code);
    default: return kNotMapped;  // no character map in other formats
  }
}
