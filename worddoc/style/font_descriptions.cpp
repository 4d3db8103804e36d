// The font table (SttbfFfn): raw font records kept for the converter.
#include <cstring>

#include "worddoc/file/doc_file.h"
#include "worddoc/style/font_descriptions.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int32_t kFontFaceName = 40;      // UTF-16 face name in the record
constexpr int32_t kFaceNameUnits = 32;     // in the description, terminator included
constexpr uint32_t kCountNone = 0x80000000u;
}  // namespace

int DocFile::LoadFonts() {
  int32_t fc = FibLong(kFibFonts);
  const uint8_t* head = TableRange(fc, 4);
  if (!head) return 0;
  uint32_t count = LoadLe32(head);
  if (count == 0) return 0;
  if (count & kCountNone) return 1;
  int32_t p = fc + 4;
  // Every font takes at least a byte: a count beyond the bytes left overruns.
  if (count > uint32_t(tableLength - p)) return 0;
  // The slots are made once (growing them one font at a time costs a copy
  // per 50 fonts).
  if (!fonts.Resize(int32_t(count))) return 0;
  for (uint32_t i = 0; i < count; i++) {
    if (p >= tableLength) return 0;
    int32_t size = table[p] + 1;
    const uint8_t* bytes = TableRange(p, size);
    if (!bytes) return 0;
    auto* font = static_cast<DocFontEntry*>(MemAlloc(sizeof(DocFontEntry) + size_t(size)));
    if (!font) return 0;
    font->length = size;
    std::memcpy(font->bytes, bytes, size_t(size));
    if (!fonts.Set(int32_t(i), font)) {
      MemFree(font);
      return 0;
    }
    p += size;
  }
  return 1;
}

uint8_t* DocFontDescription(DocFile* file, int32_t fontIndex) {
  if (!file->fontDescription || fontIndex < 0 || fontIndex >= file->fonts.Size()) return nullptr;
  auto* font = static_cast<DocFontEntry*>(file->fonts.Get(fontIndex));
  if (!font || font->length < 5) return nullptr;
  uint8_t* d = file->fontDescription;
  std::memset(d, 0, kFontDescriptionSize);
  StoreLe32(d + kFontDescWeight, uint32_t(int32_t(int16_t(LoadLe16(font->bytes + 2)))));
  d[kFontDescCharSet] = font->bytes[4];
  d[kFontDescPitchFamily] = font->bytes[1];
  // The face name without its commas ("Arial,Bold" is the face "ArialBold").
  int32_t out = 0;
  for (int32_t at = kFontFaceName; at + 1 < font->length && out < kFaceNameUnits - 1; at += 2) {
    uint16_t unit = LoadLe16(font->bytes + at);
    if (unit == 0) break;
    if (unit == ',') continue;
    StoreLe16(d + kFontDescFaceName + 2 * out++, unit);
  }
  StoreLe16(d + kFontDescFaceName + 2 * out, 0);
  return d;
}

int32_t DocFontFaceName(DocFile* file, int32_t fontIndex, uint16_t* out, int32_t capacity) {
  uint8_t* d = DocFontDescription(file, fontIndex);
  if (!d || capacity <= 0) return -1;
  int32_t n = 0;
  while (n < capacity - 1 && n < kFaceNameUnits - 1) {
    uint16_t unit = LoadLe16(d + kFontDescFaceName + 2 * n);
    if (!unit) break;
    out[n++] = unit;
  }
  out[n] = 0;
  return n;
}
