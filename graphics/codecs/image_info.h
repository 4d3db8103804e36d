#pragma once
// What the information readers report about a picture without decoding it,
// and the picture type codes used across the program.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

enum ImageType : int32_t {
  kImageNone = 0,
  kImageJpeg = 1,
  kImageGif = 2,
  kImagePng = 3,
  kImageBmp = 4,
  kImageWbmp = 7,
  kImageTiff = 9,  // recognised only: no decoder
  kImageWmf = 10,
  kImageEmf = 11,
  kImageDib = 12,  // BITMAPINFOHEADER or BITMAPCOREHEADER first
  kImageAnimatedGif = 13,
  kImagePackedBmp = 14,
  kImagePackedWmf = 15,
  kImagePackedEmf = 16,
  kImagePackedDib = 17,
};

struct ImageSize {
  int32_t width;
  int32_t height;
};

struct ImageInfo {
  int32_t type;    // written only when the front end sniffed it
  int32_t width;
  int32_t height;  // always positive
  ColourKey key;   // the picture's own key; -1 when none
  uint8_t bits;    // bits per pixel as the format states it
};

// Status word values the picture decoders set.
enum : int32_t {
  kPictureGaveUp = 0,
  kPictureOutOfMemory = -1,
  kPictureUnreadable = -4,
  kPictureDecodeFailed = 16,
};

// The pixel that marks transparent pixels of 16-bit output, and its key.
constexpr uint16_t kTransparentPixel = 0xF7BE;
constexpr ColourKey kTransparentPixelKey = ColourKey(kColourKeyPixel | kTransparentPixel);
