#pragma once
// The text region decoding procedure (T.88 6.4), used by text region
// segments and by symbol dictionaries that aggregate symbols.
#include <cstdint>

#include "pdf/core/jbig2/jbig2_bitmap.h"
#include "pdf/core/jbig2/jbig2_coders.h"

struct Jbig2TextParams {
  bool huffman = false;
  bool refine = false;
  int64_t width = 0;
  int64_t height = 0;
  uint32_t instances = 0;
  int32_t logStrips = 0;
  PdfJbig2Bitmap* const* symbols = nullptr;
  uint32_t symbolCount = 0;
  int32_t codeLength = 0;
  // Huffman symbol-number codes; null: symbol numbers of codeLength bits.
  const PdfJbig2HuffmanTable* symbolCodes = nullptr;
  int32_t defaultPixel = 0;
  int32_t op = 0;
  bool transposed = false;
  int32_t corner = 0;  // 0 bottom-left, 1 top-left, 2 bottom-right, 3 top-right
  int32_t sOffset = 0;
  // Huffman tables (unused with arithmetic coding).
  const PdfJbig2HuffmanTable* fs = nullptr;
  const PdfJbig2HuffmanTable* ds = nullptr;
  const PdfJbig2HuffmanTable* dt = nullptr;
  const PdfJbig2HuffmanTable* rdw = nullptr;
  const PdfJbig2HuffmanTable* rdh = nullptr;
  const PdfJbig2HuffmanTable* rdx = nullptr;
  const PdfJbig2HuffmanTable* rdy = nullptr;
  const PdfJbig2HuffmanTable* rsize = nullptr;
  int32_t refTemplate = 0;
  int32_t refAtX[2] = {-1, -1};
  int32_t refAtY[2] = {-1, -1};
};

// Instances in one region beyond this are not decoded.
constexpr uint32_t kJbig2MaxInstances = 1u << 24;

// The caller has prepared the statistics and started the decoder. Null when
// the region's size is out of limits or the heap refuses it; a symbol number
// beyond the symbols ends the decoding (what was placed stays).
PdfJbig2Bitmap* Jbig2DecodeText(PdfJbig2Coders* coders, const Jbig2TextParams& params);

// The symbol code length: the smallest n with 2^n >= count (0 for 0 or 1).
int32_t Jbig2CodeLength(uint64_t count);
