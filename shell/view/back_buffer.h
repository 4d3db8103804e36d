#pragma once
// The view's back buffer: one block of a 16-bit bit-field bitmap header, its
// three colour masks and the pixels, 52 + height × stride bytes, the frame's
// rows first row first.
#include <cstdint>
#include <memory>

#include "platform/gdi/device_context.h"

constexpr uint16_t kClearPixel = 0xDEFB;
// Buffers larger than this are not made (the view then shows nothing).
constexpr size_t kMaxBackBufferBytes = size_t(64) << 20;

class BackBuffer {
 public:
  // Replaces the block; false (and no block) for a size it cannot hold.
  bool Allocate(int32_t width, int32_t height);
  void Free();
  bool Exists() const { return block_ != nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  size_t Stride() const { return plat::DibStride(width_); }
  size_t Bytes() const { return bytes_; }
  const uint8_t* Block() const { return block_.get(); }
  const plat::Dib16Info* Info() const { return reinterpret_cast<const plat::Dib16Info*>(block_.get()); }
  uint8_t* Pixels() { return block_ ? block_.get() + sizeof(plat::Dib16Info) : nullptr; }
  const uint8_t* Pixels() const { return block_ ? block_.get() + sizeof(plat::Dib16Info) : nullptr; }
  // Every pixel becomes the value (the rows' padding stays zero).
  void Fill(uint16_t pixel);
  // Copies a frame of the buffer's size row by row into its stride.
  void CopyFrame(const uint16_t* pixels);

 private:
  std::unique_ptr<uint8_t[]> block_;
  size_t bytes_ = 0;
  int32_t width_ = 0, height_ = 0;
};
