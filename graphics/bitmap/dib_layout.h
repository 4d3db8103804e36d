#pragma once
// Sizes of device-independent bitmaps: row stride, pixel area and whole
// block, from the 40-byte header that starts every DibImage.
#include <cstdint>

struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;  // 3: three colour masks follow the header
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  // Up to 256: a colour count. Above 256: names a DibSurface that holds the
  // pixels outside the block (see DibSurfaceAttach).
  uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the header is 40 bytes in every DIB");

constexpr uint32_t kDibBitFields = 3;

// Pixels that live outside the bitmap's own block.
struct DibSurface {
  int32_t width;
  int32_t height;
  int32_t stride;  // bytes per row
  uint16_t unused;
  uint16_t bitsPerPixel;
  void* pixels;
};

// biClrImportant is 32 bits wide and cannot carry an address here, so a
// surface is registered and the header gets a token above 256 naming it.
// Attach returns the token (also stored into the header), or 0 when the
// table of surfaces is full; Detach clears the registration and the field.
uint32_t DibSurfaceAttach(BITMAPINFOHEADER* header, DibSurface* surface);
void DibSurfaceDetach(BITMAPINFOHEADER* header);

// The surface that the header names, or null (also for a null header and
// for a value above 256 that names no registered surface).
DibSurface* BitmapSurfaceInfo(const BITMAPINFOHEADER* header);
// Bytes per row with rows rounded to alignment bits (8, 16 or 32; any other
// alignment gives 0); the surface's stride when there is one.
int32_t BitmapRowStride(const BITMAPINFOHEADER* header, int32_t alignment);
// Row stride times height (the surface's height when there is one).
int32_t BitmapImageSize(const BITMAPINFOHEADER* header, int32_t alignment);
// Header (52 with bit fields, else 40) + 4 * colour count + image size.
int32_t BitmapDibSize(const BITMAPINFOHEADER* header, int32_t alignment);
// The colour count of BitmapDibSize: biClrUsed, or 2^bits for 1-8 bits
// per pixel (1 for 0 bits), 0 above 8.
int32_t BitmapColourCount(const BITMAPINFOHEADER* header);
