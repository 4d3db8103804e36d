/*
 * Reconciles the colour a caller wants transparent with the key a decoder found in the picture.
 * ApplyColourKey takes one of two routes by bit depth: 16-bit pixels are rewritten to a marker
 * value, while palette bitmaps end up with a key naming a palette index. DibReplaceIndex does the
 * pixel work of the palette route by merging one index into another. The caller's key is read
 * first and may then be overwritten with the form that fits the bitmap.
 */
#include "graphics/codecs/decoded_colour_key.h"

#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/image_info.h"

namespace {

constexpr uint8_t kKeyedEntryGrey = 240;

bool IsPlainColour(ColourKey key) { return key >= 0 && !(uint32_t(key) & kColourKeyPixel); }

// Palette entries are stored blue, green, red, while a plain key holds red in its low byte, so the
// comparison runs crosswise.
bool EntryMatches(const uint8_t* entry, ColourKey key) {
  const uint32_t c = uint32_t(key);
  return entry[2] == (c & 0xFF) && entry[1] == ((c >> 8) & 0xFF) && entry[0] == ((c >> 16) & 0xFF);
}

void MarkPixels16(DibImage* dib, uint16_t from) {
  uint8_t* row = DibBits(dib);
  const int32_t stride = DibRowStride(dib);
  for (int32_t y = 0; y < dib->biHeight; y++, row += stride) {
    uint16_t* p = reinterpret_cast<uint16_t*>(row);
    for (int32_t x = 0; x < dib->biWidth; x++)
      if (p[x] == from) p[x] = kTransparentPixel;
  }
}

}  // namespace

void ApplyColourKey(DibImage* dib, ColourKey* key, ColourKey decoderKey) {
  if (!dib || !key) return;
  const ColourKey wanted = *key;
  if (dib->biBitCount == 16) {
    if (decoderKey != kNoColourKey || wanted == kNoColourKey) return;
    uint16_t pixel;
    if (uint32_t(wanted) & kColourKeyPixel)
      pixel = uint16_t(wanted);
    else if (wanted >= 0)
      pixel = PixelFromPacked(uint32_t(wanted));
    else
      return;  // an index means nothing to a 16-bit bitmap
    MarkPixels16(dib, pixel);
    *key = kTransparentPixelKey;
    return;
  }
  const int32_t count = DibPaletteCount(dib);
  uint8_t* palette = DibPalette(dib);
  if (!palette || count <= 0) return;
  if (decoderKey == kNoColourKey) {
    if (!IsPlainColour(wanted)) return;
    int32_t first = -1;
    for (int32_t i = 0; i < count; i++) {
      uint8_t* e = palette + 4 * i;
      if (!EntryMatches(e, wanted)) continue;
      // All entries of the wanted colour collapse into the first, because a key can name only one
      // index. If entries 3 and 7 match, pixels of 7 become 3, both entries turn grey and the key
      // becomes index 3.
      if (first < 0)
        first = i;
      else
        DibReplaceIndex(dib, i, first);
      e[0] = e[1] = e[2] = kKeyedEntryGrey;
    }
    if (first >= 0) *key = ColourKey(kColourKeyIndex | uint32_t(first));
    return;
  }
  if (IsPlainColour(wanted)) {
    // The mask strips the flag bit from the key: 0x80000005 with 16 entries gives 5.
    const int32_t index = int32_t(uint32_t(decoderKey) & uint32_t(count - 1));
    for (int32_t i = 0; i < count; i++) {
      if (!EntryMatches(palette + 4 * i, wanted)) continue;
      DibReplaceIndex(dib, i, index);
      break;
    }
  }
  *key = decoderKey;
}

void DibReplaceIndex(DibImage* dib, int32_t from, int32_t to) {
  if (!dib || from == to) return;
  const int32_t bits = dib->biBitCount;
  if (bits != 8 && bits != 4) return;
  uint8_t* row = DibBits(dib);
  const int32_t stride = DibRowStride(dib);
  for (int32_t y = 0; y < dib->biHeight; y++, row += stride) {
    if (bits == 8) {
      for (int32_t x = 0; x < dib->biWidth; x++)
        if (row[x] == from) row[x] = uint8_t(to);
      continue;
    }
    for (int32_t x = 0; x < dib->biWidth; x++) {
      uint8_t& b = row[x >> 1];
      // Even columns sit in the high nibble and odd ones in the low; the neighbour's nibble must
      // be preserved.
      if (x & 1) {
        if ((b & 0x0F) == from) b = uint8_t((b & 0xF0) | (to & 0x0F));
      } else if ((b >> 4) == from) {
        b = uint8_t((b & 0x0F) | (to & 0x0F) << 4);
      }
    }
  }
}
