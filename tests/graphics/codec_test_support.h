#pragma once
// Helpers of the picture decoder tests: corpus files, little-endian byte
// builders, pixel reads and checksums of decoded bitmaps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "runtime/memory/heap.h"
#include "support/corpus_file.h"

namespace codec_test {

using Bytes = std::vector<uint8_t>;

inline std::string CorpusImage(const char* name) { return CorpusPath(std::string("img/") + name); }

inline bool ReadAll(const std::string& path, Bytes* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// Loads a corpus picture or skips the test.
#define PL_CORPUS_OR_SKIP(bytes, name)                                 \
  do {                                                                 \
    PL_CORPUS_FILE_OR_SKIP(picture_, std::string("img/") + (name));    \
    ASSERT_TRUE(::codec_test::ReadAll(picture_, &(bytes))) << picture_; \
  } while (0)

inline std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/pl_codec_" + std::to_string(::getpid()) + "_" + name;
}

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BMP file: file header, 40-byte info header, palette of 4-byte entries,
// then the given pixel bytes.
inline Bytes MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                     const Bytes& palette, const Bytes& pixels, bool fileHeader = true,
                     uint32_t imageSize = 0) {
  Bytes b;
  const uint32_t dataOffset = 14 + 40 + uint32_t(palette.size());
  if (fileHeader) {
    Put16(b, 0x4D42);
    Put32(b, dataOffset + uint32_t(pixels.size()));
    Put32(b, 0);
    Put32(b, dataOffset);
  }
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, imageSize);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

inline uint32_t PixelAt(const DibImage* dib, int32_t x, int32_t y) {
  const uint8_t* row = DibBits(dib) + int64_t(y) * DibRowStride(dib);
  switch (dib->biBitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    default: return uint32_t(row[2 * x] | row[2 * x + 1] << 8);
  }
}

// FNV-1a over the palette and the pixel rows.
inline uint32_t Checksum(const DibImage* dib) {
  uint32_t h = 2166136261u;
  auto mix = [&](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 16777619u;
  };
  if (const uint8_t* pal = DibPalette(dib)) mix(pal, size_t(DibPaletteCount(dib)) * 4);
  mix(DibBits(dib), size_t(DibRowStride(dib)) * size_t(dib->biHeight));
  return h;
}

// Writes the bitmap as a PNG beside the test run when PL_PICTURE_DUMP_DIR is set.
inline void DumpPicture(const DibImage* dib, const std::string& name) {
  const char* dir = std::getenv("PL_PICTURE_DUMP_DIR");
  if (dir && *dir) DibWritePng(dib, (std::string(dir) + "/" + name + ".png").c_str());
}

struct DibDeleter {
  void operator()(DibImage* d) const { MemFree(d); }
};

}  // namespace codec_test
