/*
 * Builds JBIG2 Huffman tables and decodes values with them, bit by bit from a byte input.
 * Jbig2ReadTableSegment collects lines from a segment's data, and Jbig2BuildHuffmanTable then
 * sorts them and assigns their prefixes in place. Decode relies on that order and on the closing
 * end line, so it must be given built tables only. The decoder keeps the unread bits of one byte
 * between calls, so Reset is needed where coded data starts on a fresh byte.
 */
#include "pdf/core/jbig2/jbig2_huffman.h"

#include "pdf/core/jbig2/jbig2_input.h"
#include "runtime/memory/heap.h"

bool Jbig2BuildHuffmanTable(PdfJbig2HuffmanLine* lines, int32_t count) {
  // Stable insertion order by prefix length, lines of length 0 dropped.
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (lines[i].prefixLength <= 0) continue;
    if (lines[i].prefixLength > kJbig2MaxPrefixLength) return false;
    // Copied first, because the shift below may overwrite lines[i] when nothing has been dropped
    // so far.
    PdfJbig2HuffmanLine line = lines[i];
    int32_t j = kept;
    while (j > 0 && lines[j - 1].prefixLength > line.prefixLength) {
      lines[j] = lines[j - 1];
      --j;
    }
    lines[j] = line;
    ++kept;
  }
  uint64_t code = 0;
  for (int32_t i = 0; i < kept; ++i) {
    // Each prefix is the previous one plus 1, widened to the new length. Lengths 1, 2, 3, 3 give
    // 0, 10, 110, 111 in binary.
    if (i > 0) code = (code + 1) << (lines[i].prefixLength - lines[i - 1].prefixLength);
    // The prefix no longer fits its length, so the table is over-full: three lines of length 1
    // would get 0, 1 and 2, and 2 needs two bits.
    if (code >> lines[i].prefixLength) return false;
    lines[i].prefix = uint32_t(code);
  }
  lines[kept] = PdfJbig2HuffmanLine{0, 0, kJbig2RangeEnd, 0};
  return true;
}

uint32_t PdfJbig2HuffmanDecoder::ReadBit() {
  if (bitsLeft_ == 0) {
    int b = input_->ReadByte();
    byte_ = b < 0 ? 0 : uint32_t(b);
    bitsLeft_ = 8;
  }
  --bitsLeft_;
  return (byte_ >> bitsLeft_) & 1;
}

uint32_t PdfJbig2HuffmanDecoder::ReadBits(int32_t n) {
  uint64_t v = 0;
  for (int32_t i = 0; i < n; ++i) v = v << 1 | ReadBit();
  return uint32_t(v);
}

bool PdfJbig2HuffmanDecoder::Decode(const PdfJbig2HuffmanTable& table, int32_t* value, bool* outOfBand) {
  if (outOfBand) *outOfBand = false;
  if (!table.lines) return false;
  uint32_t code = 0;
  int32_t length = 0;
  // Lengths never decrease along the table, so the code is only ever extended, and no bit past the
  // matching prefix is consumed before its range bits.
  for (const PdfJbig2HuffmanLine* line = table.lines; line->rangeLength != kJbig2RangeEnd; ++line) {
    while (length < line->prefixLength) {
      code = code << 1 | ReadBit();
      ++length;
    }
    if (code != line->prefix) continue;
    int64_t v;
    if (line->rangeLength == kJbig2RangeOutOfBand) {
      // This flag tells the out-of-band line apart from the other false results; value is left
      // untouched in all of them.
      if (outOfBand) *outOfBand = true;
      return false;
    } else if (line->rangeLength == kJbig2RangeLower) {
      v = int64_t(line->value) - int64_t(ReadBits(32));
    } else if (line->rangeLength == 0) {
      v = line->value;
    } else {
      v = int64_t(line->value) + int64_t(ReadBits(line->rangeLength));
    }
    // A 32-bit offset can carry the sum outside int32_t, so it is clamped rather than wrapped.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *value = int32_t(v);
    return true;
  }
  return false;
}

PdfJbig2TableSegment::~PdfJbig2TableSegment() { MemFree(lines); }

namespace {

constexpr int32_t kInitialTableLines = 8;
// A code-table segment of more lines than this is refused: every line takes
// at least two bits, and no real table comes near.
constexpr int32_t kMaxTableLines = 1 << 16;

// Appends a line, doubling the array as needed; false when refused.
bool AppendLine(PdfJbig2HuffmanLine** lines, int32_t* count, int32_t* capacity, PdfJbig2HuffmanLine line) {
  // Grows while one slot is still free, at 7 lines of 8, so the end line has room later.
  if (*count + 1 >= *capacity) {
    if (*capacity >= kMaxTableLines) return false;
    int32_t grown = *capacity * 2;
    auto* moved = static_cast<PdfJbig2HuffmanLine*>(MemRealloc(*lines, size_t(grown) * sizeof(PdfJbig2HuffmanLine)));
    // *lines still holds the old array here, and the caller frees it.
    if (!moved) return false;
    *lines = moved;
    *capacity = grown;
  }
  (*lines)[(*count)++] = line;
  return true;
}

}  // namespace

PdfJbig2TableSegment* Jbig2ReadTableSegment(uint32_t number, Jbig2Input* input, PdfJbig2HuffmanDecoder* huffman) {
  uint32_t flags;
  int32_t lowest, highest;
  if (!input->ReadU8(&flags) || !input->ReadS32(&lowest) || !input->ReadS32(&highest)) return nullptr;
  bool hasOutOfBand = flags & 1;
  // Both field widths are 1 to 8 bits. Flags 0x42 give prefixSize 2 and rangeSize 5.
  int32_t prefixSize = int32_t((flags >> 1) & 7) + 1;
  int32_t rangeSize = int32_t((flags >> 4) & 7) + 1;
  huffman->Reset();
  int32_t capacity = kInitialTableLines;
  int32_t count = 0;
  auto* lines = static_cast<PdfJbig2HuffmanLine*>(MemAlloc(size_t(capacity) * sizeof(PdfJbig2HuffmanLine)));
  bool ok = true;
  // Kept in 64 bits so that stepping past highest cannot wrap. A line at 0 with rangeLength 3
  // covers 0 to 7, and the next starts at 8.
  int64_t value = lowest;
  while (ok && value < highest) {
    int32_t prefixLength = int32_t(huffman->ReadBits(prefixSize));
    int32_t rangeLength = int32_t(huffman->ReadBits(rangeSize));
    if (rangeLength > 32 || input->Starved()) {
      ok = false;
      break;
    }
    ok = AppendLine(&lines, &count, &capacity, PdfJbig2HuffmanLine{int32_t(value), prefixLength, rangeLength, 0});
    value += int64_t(1) << rangeLength;
  }
  // The lower, upper and out-of-band lines must be appended in this order: the sort is stable, so
  // position decides the prefixes among equal lengths.
  if (ok) {
    int32_t lowerLength = int32_t(huffman->ReadBits(prefixSize));
    ok = AppendLine(&lines, &count, &capacity,
                    PdfJbig2HuffmanLine{int32_t(int64_t(lowest) - 1), lowerLength, kJbig2RangeLower, 0});
  }
  if (ok) {
    int32_t upperLength = int32_t(huffman->ReadBits(prefixSize));
    ok = AppendLine(&lines, &count, &capacity, PdfJbig2HuffmanLine{highest, upperLength, 32, 0});
  }
  if (ok && hasOutOfBand) {
    int32_t oobLength = int32_t(huffman->ReadBits(prefixSize));
    ok = AppendLine(&lines, &count, &capacity, PdfJbig2HuffmanLine{0, oobLength, kJbig2RangeOutOfBand, 0});
  }
  // The end line needs one more slot; AppendLine keeps one free.
  if (!ok || input->Starved() || !Jbig2BuildHuffmanTable(lines, count)) {
    MemFree(lines);
    return nullptr;
  }
  auto* segment = new PdfJbig2TableSegment(number);
  segment->lines = lines;
  return segment;
}
