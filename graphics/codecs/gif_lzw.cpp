/*
 * Turns the LZW data of a GIF image into pixel indices, one per call. GifLzwReadByte must first be
 * called with init; later calls pop pixels from a stack and, when it is empty, expand the next
 * code onto it. Codes come from GifGetCode, which refills its bit buffer through GifGetDataBlock.
 * The reader's zero-block flag is shared by all of them and tells whether the terminator has been
 * passed.
 */
#include "graphics/codecs/gif_lzw.h"

namespace {

constexpr int32_t kMaxBlock = 255;

// Codes below the clear code stand for themselves. With a minimum size of 2 the clear code is 4,
// the end code 5, the first free entry 6, and codes start 3 bits wide with the limit at 8.
void ResetTables(GifLzwState* s) {
  for (int32_t i = 0; i < s->clearCode; i++) {
    s->prefix[i] = 0;
    s->suffix[i] = int16_t(i);
  }
  for (int32_t i = s->clearCode; i < kGifLzwTableSize; i++) s->prefix[i] = s->suffix[i] = 0;
  s->codeSize = int16_t(s->minimumCodeSize + 1);
  s->codeLimit = int16_t(2 * s->clearCode);
  s->nextFree = int16_t(s->clearCode + 2);
  s->stackTop = 0;
}

bool Push(GifLzwState* s, int32_t value) {
  if (s->stackTop >= kGifLzwStackSize) return false;
  s->stack[s->stackTop++] = int16_t(value);
  return true;
}

// The first code after a clear code (clear codes in a row are skipped).
int32_t ReadFirstCode(GifReader* r, GifLzwState* s) {
  int32_t code;
  do {
    code = GifGetCode(r, s, s->codeSize, false);
  } while (code == s->clearCode);
  if (code < 0) return code;
  if (code == s->endCode) {
    if (!r->zeroBlock) GifSkipDataBlocks(r);
    return kGifLzwEndCode;
  }
  // The first code is a pixel by itself and adds no table entry, as there is no earlier string to
  // extend.
  s->firstCode = s->oldCode = int16_t(code);
  return code;
}

}  // namespace

int32_t GifGetDataBlock(GifReader* r, uint8_t* buffer) {
  uint8_t count;
  if (r->stream->Read(&count, 1) != 1) {
    r->zeroBlock = 1;  // nothing more can be read either way
    return 0;
  }
  r->zeroBlock = count == 0;
  if (count == 0) return 0;
  uint8_t skip[kMaxBlock];
  const int32_t got = r->stream->Read(buffer ? buffer : skip, count);
  // A partly read block is useless to the bit reader and counts as 0. When skipping, the size is
  // returned anyway, and the next call meets the end of the data.
  if (buffer && got != count) return 0;
  return count;
}

void GifSkipDataBlocks(GifReader* r) {
  while (GifGetDataBlock(r, nullptr) > 0) {
  }
}

int32_t GifGetCode(GifReader* r, GifLzwState* s, int32_t size, bool init) {
  if (init) {
    s->currentBit = 0;
    s->lastBit = 0;
    s->done = 0;
    s->lastByte = 2;
    return 0;
  }
  if (s->currentBit + size >= s->lastBit) {
    if (s->done) return kGifLzwDataEnded;
    // The last two bytes move to the front so that a code can span two blocks. With lastBit 56 and
    // currentBit 50, the six unread bits land at 10 to 15, directly before the new data at bit 16.
    s->codeBuffer[0] = s->codeBuffer[s->lastByte - 2];
    s->codeBuffer[1] = s->codeBuffer[s->lastByte - 1];
    const int32_t count = GifGetDataBlock(r, s->codeBuffer + 2);
    if (count == 0) s->done = 1;
    s->currentBit = int16_t(s->currentBit - s->lastBit + 16);
    s->lastByte = int16_t(2 + count);
    s->lastBit = int16_t((2 + count) * 8);
  }
  int32_t code = 0;
  for (int32_t i = 0; i < size; i++) {
    const int32_t bit = s->currentBit + i;
    if (bit < 0 || bit / 8 >= kGifCodeBufferSize) return kGifLzwDataEnded;
    // Codes are packed with the lowest bit first.
    code |= ((s->codeBuffer[bit / 8] >> (bit % 8)) & 1) << i;
  }
  s->currentBit = int16_t(s->currentBit + size);
  return code;
}

int32_t GifLzwReadByte(GifReader* r, GifLzwState* s, bool init, int32_t minimumCodeSize) {
  if (init) {
    s->invalid = minimumCodeSize < 0 || minimumCodeSize > kGifMaxMinimumCodeSize;
    if (s->invalid) return 0;
    s->minimumCodeSize = int16_t(minimumCodeSize);
    s->clearCode = int16_t(1 << minimumCodeSize);
    s->endCode = int16_t(s->clearCode + 1);
    ResetTables(s);
    GifGetCode(r, s, 0, true);
    s->fresh = 1;
    return 0;
  }
  if (s->invalid) return kGifLzwDataEnded;
  if (s->fresh) {
    s->fresh = 0;
    return ReadFirstCode(r, s);
  }
  // Strings are pushed from last pixel to first, so popping delivers them in picture order.
  if (s->stackTop > 0) return s->stack[--s->stackTop];
  int32_t code;
  while ((code = GifGetCode(r, s, s->codeSize, false)) >= 0) {
    if (code == s->clearCode) {
      ResetTables(s);
      return ReadFirstCode(r, s);
    }
    if (code == s->endCode) {
      if (!r->zeroBlock) GifSkipDataBlocks(r);
      return kGifLzwEndCode;
    }
    const int32_t incoming = code;
    // A code not yet in the table can only mean the previous string plus its own first pixel. That
    // pixel is pushed first and so comes out last: after code 1, a code of 6 with 6 still free
    // yields 1, 1.
    if (code >= s->nextFree) {
      if (!Push(s, s->firstCode)) return kGifLzwDataEnded;
      code = s->oldCode;
    }
    while (code >= s->clearCode) {
      // A chain longer than the stack only comes from corrupt data.
      if (!Push(s, s->suffix[code])) return kGifLzwDataEnded;
      code = s->prefix[code];
    }
    s->firstCode = s->suffix[code];
    if (!Push(s, s->firstCode)) return kGifLzwDataEnded;
    if (s->nextFree < kGifLzwTableSize) {
      s->prefix[s->nextFree] = s->oldCode;
      s->suffix[s->nextFree] = s->firstCode;
      s->nextFree++;
      // Codes widen by one bit when the table reaches the limit: at 8 entries from 3 to 4 bits.
      // The limit stops at 4096, which holds codes at 12 bits.
      if (s->nextFree >= s->codeLimit && s->codeLimit < kGifLzwTableSize) {
        s->codeLimit = int16_t(s->codeLimit * 2);
        s->codeSize++;
      }
    }
    // Stores the code as read, because the variable code has been walked down to its root by now.
    s->oldCode = int16_t(incoming);
    return s->stack[--s->stackTop];
  }
  return code;
}
