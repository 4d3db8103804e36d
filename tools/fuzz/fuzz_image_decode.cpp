// The image front end on arbitrary bytes: information and decoding from
// memory with the type sniffed, at full size and reduced, with all frames
// off and on; and every decoder forced on the bytes after the first, which
// picks the type.
#include <cstddef>
#include <cstdint>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  Decode(data, int32_t(size), kImageNone);
  const int32_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  Decode(data + 1, int32_t(size - 1), type);
  return 0;
}
