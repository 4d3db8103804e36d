#pragma once
// A small PostScript tokenizer over a memory block, shared by the CMap
// parser and the ToUnicode parser: names, numbers, keywords, <hex> and
// (string) tokens and the brackets, with comments skipped.
#include <cstdint>

struct PdfMemTokenizer {
  uint32_t pos;
  uint32_t end;
  const uint8_t* data;
  int32_t lookAhead;  // -1: none
};

// Room for any token the parsers compare; longer tokens are cut.
constexpr int32_t kPdfTokenSize = 256;

void PdfMemTokenizerInit(PdfMemTokenizer* t, const uint8_t* data, uint32_t length);
// 1 with the next token (zero-terminated, *length its stored bytes), 0 at
// the end of the data (the buffer then empty).
int PdfMemTokenizerNext(PdfMemTokenizer* t, char* buffer, int32_t size, int32_t* length);
