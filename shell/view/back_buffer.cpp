/*
 * Makes, clears and fills the block that holds the frame. Allocate sets the size and header that
 * Fill and CopyFrame rely on; both do nothing while there is no block.
 */
#include "shell/view/back_buffer.h"

#include <cstring>
#include <new>

bool BackBuffer::Allocate(int32_t width, int32_t height) {
  Free();
  // Tested before the size is computed, so a negative side never reaches the size_t cast below.
  if (width <= 0 || height <= 0 || width > plat::kMaxSurfaceSide || height > plat::kMaxSurfaceSide) return false;
  size_t bytes = sizeof(plat::Dib16Info) + size_t(height) * plat::DibStride(width);
  if (bytes > kMaxBackBufferBytes) return false;
  // The trailing () zeroes the block, padding included; nothrow turns a failed allocation into a
  // false answer.
  block_.reset(new (std::nothrow) uint8_t[bytes]());
  if (!block_) return false;
  bytes_ = bytes;
  width_ = width;
  height_ = height;
  plat::Dib16Info info{};
  info.header.size = sizeof(plat::DibHeader);
  info.header.width = width;
  info.header.height = height;  // positive: the window blit mirrors it upright
  info.header.planes = 1;
  info.header.bitCount = 16;
  info.header.compression = plat::kDibBitFields;
  info.masks[0] = plat::kMaskRed565;
  info.masks[1] = plat::kMaskGreen565;
  info.masks[2] = plat::kMaskBlue565;
  std::memcpy(block_.get(), &info, sizeof info);
  return true;
}

void BackBuffer::Free() {
  block_.reset();
  bytes_ = 0;
  width_ = height_ = 0;
}

void BackBuffer::Fill(uint16_t pixel) {
  if (!block_) return;
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* row = Pixels() + size_t(y) * Stride();
    for (int32_t x = 0; x < width_; ++x) std::memcpy(row + size_t(x) * 2, &pixel, 2);
  }
}

// pixels must hold width_ x height_ values without padding. For width 3 the source advances 6
// bytes a row, the destination a stride of 8.
void BackBuffer::CopyFrame(const uint16_t* pixels) {
  if (!block_ || !pixels) return;
  size_t rowBytes = size_t(width_) * 2;
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(Pixels() + size_t(y) * Stride(), pixels + size_t(y) * size_t(width_), rowBytes);
}
