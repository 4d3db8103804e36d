/*
 * Lends out the bytes of an ImageData as a DibImage without copying, once type, header fields and
 * total size have been checked in that order. The result points into the data, so it lasts no
 * longer than those bytes.
 */
#include "pagemodel/document/image_data_bitmap.h"

#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "graphics/codecs/image_sniff.h"
#include "pagemodel/document/doc_records.h"

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaskBytes = 12;       // three colour masks of a 16-bit DIB
constexpr uint32_t kLastCompression = 3;  // bit fields

}  // namespace

const DibImage* ImageDataBitmap(const ImageData* data) {
  if (!data || !data->data || data->length < sizeof(DibImage)) return nullptr;
  if (ImageTypeCanonical(data->data, int32_t(data->length), int32_t(data->length)) != kImageDib) return nullptr;
  const auto* dib = reinterpret_cast<const DibImage*>(data->data);
  if (dib->biSize != kInfoHeaderSize || dib->biWidth < 1 || dib->biHeight < 1 || dib->biBitCount >= 24 ||
      (dib->biBitCount < 4 && dib->biBitCount != 1) || dib->biCompression > kLastCompression)
    return nullptr;
  // Summed in 64 bits so that large dimensions cannot wrap. A 16-bit bitmap with no palette,
  // stride 20 and 10 rows needs 40 + 12 + 200 = 252 bytes.
  uint64_t palette = uint64_t(DibPaletteCount(dib)) * 4 + (dib->biBitCount == 16 ? kMaskBytes : 0);
  uint64_t rows = uint64_t(DibRowStride(dib)) * uint64_t(dib->biHeight);
  return kInfoHeaderSize + palette + rows <= data->length ? dib : nullptr;
}
