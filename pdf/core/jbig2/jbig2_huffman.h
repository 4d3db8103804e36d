#pragma once
// Huffman decoding of JBIG2 (T.88 Annex B): table lines, the standard tables
// B.1-B.15, tables of code-table segments and the bit reader.
#include <cstdint>

#include "pdf/core/jbig2/jbig2_bitmap.h"

class Jbig2Input;

// Range lengths beside 0-32.
constexpr int32_t kJbig2RangeEnd = -1;
constexpr int32_t kJbig2RangeOutOfBand = -2;
constexpr int32_t kJbig2RangeLower = -3;
// Longest prefix a table may have; longer ones make the table unusable.
constexpr int32_t kJbig2MaxPrefixLength = 32;

struct PdfJbig2HuffmanLine {
  int32_t value;
  int32_t prefixLength;
  int32_t rangeLength;
  uint32_t prefix;
};

// Lines ordered by prefix length with their prefixes assigned, ended by a
// line of range length kJbig2RangeEnd.
struct PdfJbig2HuffmanTable {
  const PdfJbig2HuffmanLine* lines = nullptr;
};

// Assigns prefixes (T.88 B.3) to count lines in place: lines of prefix
// length 0 are dropped, the rest ordered by prefix length (stable), and an
// end line written after the last (lines must have room for count + 1).
// False when the lengths do not make a prefix code (over-full, or longer
// than kJbig2MaxPrefixLength).
bool Jbig2BuildHuffmanTable(PdfJbig2HuffmanLine* lines, int32_t count);

// T.88 Table B.n, n = 1..15.
PdfJbig2HuffmanTable Jbig2StandardTable(int n);

class PdfJbig2HuffmanDecoder {
 public:
  void SetInput(Jbig2Input* input) { input_ = input; }
  // Drops the rest of the current byte.
  void Reset() { bitsLeft_ = 0; }
  // n bits (0-32), most significant first; bytes past the end read as 0.
  uint32_t ReadBits(int32_t n);
  uint32_t ReadBit();
  // false for out-of-band, and for data that reaches the end line.
  bool Decode(const PdfJbig2HuffmanTable& table, int32_t* value, bool* outOfBand = nullptr);

 private:
  Jbig2Input* input_ = nullptr;
  uint32_t byte_ = 0;
  int32_t bitsLeft_ = 0;
};

// A code-table segment (type 53).
struct PdfJbig2TableSegment : PdfJbig2Segment {
  explicit PdfJbig2TableSegment(uint32_t number) : PdfJbig2Segment(number) {}
  ~PdfJbig2TableSegment() override;
  Jbig2SegmentKind Kind() const override { return Jbig2SegmentKind::kTable; }
  PdfJbig2HuffmanTable Table() const { return PdfJbig2HuffmanTable{lines}; }

  PdfJbig2HuffmanLine* lines = nullptr;
};

// Reads a code-table segment's data; null when the data ends early or the
// table is not a prefix code.
PdfJbig2TableSegment* Jbig2ReadTableSegment(uint32_t number, Jbig2Input* input, PdfJbig2HuffmanDecoder* huffman);
