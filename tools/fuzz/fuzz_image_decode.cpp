// The image front end on arbitrary bytes: information and decoding from
// memory with the type sniffed, at full size and reduced, with all frames
// off and on; and every decoder forced on the bytes after the first, which
// picks the type; and the bytes as the masks and pixels of a bit-field BMP.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/codecs/gif_decoder.h"
#include "graphics/codecs/image_front_end.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kTypes[] = {kImageNone, kImageJpeg, kImageGif, kImagePng, kImageBmp,
                              kImageWbmp, kImageWmf,  kImageEmf, kImageDib, kImagePackedBmp,
                              kImagePackedWmf, kImagePackedDib};

void Release(DibImage* result) {
  if (!result) return;
  if (result->biSize == uint32_t(kGifAnimationMarker))
    GifAnimationFree(reinterpret_cast<GifAnimation*>(result));
  else
    MemFree(result);
}

void Decode(const uint8_t* data, int32_t size, int32_t type) {
  ImageInfo info{};
  ImageGetInfoMemory(data, size, &info);
  ColourKey key = 0xFFFFFF;
  Release(ImageDecodeMemory(data, size, 0, 0, type, &key, nullptr, nullptr, 100, 0));
  Release(ImageDecodeMemory(data, size, 24, 16, type, nullptr, nullptr, nullptr, 100, 0));
  Release(ImageDecodeMemory(data, size, 0, 0, type, nullptr, nullptr, nullptr, 0, 1));
  ImageTypeSniff(data, size, size);
}

// The bytes as the masks and pixels of a bit-field BMP (16 or 32 bits, the
// first byte's low bit choosing), so that masks of any bits, zero and
// overlapping ones among them, reach the channel placing often.
void DecodeBitFields(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bmp(14 + 40);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  const uint16_t bits = (data[0] & 1) ? 32 : 16;
  const uint32_t width = 1 + data[1] % 16;
  put(0, 0x4D42, 2);
  put(2, uint32_t(bmp.size() + size), 4);
  put(10, 14 + 40 + 12, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, uint32_t(-int32_t(1 + (size / 8) % 32)), 4);  // top-down rows
  put(26, 1, 2);
  put(28, bits, 2);
  put(30, 3, 4);
  bmp.insert(bmp.end(), data + 2, data + size);
  Release(ImageDecodeMemory(bmp.data(), int32_t(bmp.size()), 0, 0, kImageBmp, nullptr, nullptr, nullptr, 100, 0));
  Release(ImageDecodeMemory(bmp.data(), int32_t(bmp.size()), 3, 2, kImageBmp, nullptr, nullptr, nullptr, 100, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  Decode(data, int32_t(size), kImageNone);
  DecodeBitFields(data, size);
  const int32_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  Decode(data + 1, int32_t(size - 1), type);
  return 0;
}
