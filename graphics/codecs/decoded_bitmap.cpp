/*
 * Gives decoders a cleared bitmap to fill, checking the requested size before allocating and
 * reporting failure through the engine status.
 */
#include "graphics/codecs/decoded_bitmap.h"

#include <cstring>

#include "graphics/codecs/image_info.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

DibImage* DecodedBitmapCreate(int32_t width, int32_t height, int32_t bits) {
  DibImage* dib = nullptr;
  if (width > 0 && height > 0) {
    const int32_t depth = (bits == 1 || bits == 4 || bits == 8) ? bits : 16;
    const int64_t rowBytes = (int64_t(depth) * width + 7) / 8;
    const int64_t total = MemTotalSize();
    // A heap total of 0 or less switches the size check off, leaving DibCreate to decide.
    if (total <= 0 || rowBytes * height <= total) dib = DibCreate(width, height, bits);
  }
  if (!dib) {
    g_EngineStatus = kPictureOutOfMemory;
    return nullptr;
  }
  std::memset(DibBits(dib), 0, size_t(DibRowStride(dib)) * size_t(dib->biHeight));
  return dib;
}
