#pragma once
// The GIF decoder's own LZW decompressor and its data sub-block reader.
#include <cstdint>

#include "runtime/io/input_stream.h"

constexpr int32_t kGifLzwTableSize = 4096;
constexpr int32_t kGifLzwStackSize = 8192;
constexpr int32_t kGifCodeBufferSize = 280;
constexpr int32_t kGifMaxMinimumCodeSize = 11;  // a clear code of 4096 would not fit the tables

// Results of GifLzwReadByte besides pixel indices.
constexpr int32_t kGifLzwDataEnded = -1;
constexpr int32_t kGifLzwEndCode = -2;

// Per-frame decompressor state; all counters 16-bit as the tables need no more.
struct GifLzwState {
  int16_t fresh;
  int16_t codeSize;
  int16_t minimumCodeSize;
  int16_t nextFree;
  int16_t codeLimit;
  int16_t firstCode;
  int16_t oldCode;
  int16_t clearCode;
  int16_t endCode;
  int16_t prefix[kGifLzwTableSize];
  int16_t suffix[kGifLzwTableSize];
  int16_t stack[kGifLzwStackSize];
  int16_t stackTop;  // entries in the stack
  // The bit reader.
  uint8_t codeBuffer[kGifCodeBufferSize];
  int16_t currentBit;
  int16_t lastBit;
  int16_t done;
  int16_t lastByte;
  uint8_t invalid;   // a minimum code size the tables cannot hold
};

// The reading context of one GIF: its stream and the zero-block flag (set
// when the last data sub-block read was the terminator).
struct GifReader {
  InputStream* stream;
  uint8_t zeroBlock;
};

// Reads one data sub-block into buffer (255 bytes at most), or skips it
// without a buffer; its size, or 0 for the terminator or a failed read.
int32_t GifGetDataBlock(GifReader* reader, uint8_t* buffer);
// Skips sub-blocks up to and including the terminator.
void GifSkipDataBlocks(GifReader* reader);

// The next code of size bits, or -1 when the data ended; init resets.
int32_t GifGetCode(GifReader* reader, GifLzwState* state, int32_t size, bool init);
// The next pixel index, -1 when the data ran out (or was found corrupt), -2
// at the end code; init (with the minimum code size) returns 0.
int32_t GifLzwReadByte(GifReader* reader, GifLzwState* state, bool init, int32_t minimumCodeSize);
