#include "graphics/codecs/bmp_decoder.h"

#include <climits>
#include <cstring>

#include "graphics/codecs/bmp_stages.h"
#include "graphics/codecs/decoded_colour_key.h"
#include "graphics/codecs/decoded_bitmap.h"
#include "graphics/codecs/picture_source.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr uint16_t kBmpMagic = 0x4D42;  // "BM"
constexpr int32_t kFileHeaderSize = 14;
constexpr int32_t kInfoHeaderSize = 40;
constexpr int32_t kCoreHeaderSize = 12;
// Later info headers: the same first 40 bytes, then the masks and more.
constexpr int32_t kLargestHeaderSize = 124;
constexpr int32_t kMaskBytes = 12;
// Headers of 56 bytes and up hold an alpha mask after the three colour masks.
constexpr int32_t kAlphaHeaderSize = 56;
constexpr int32_t kMasksWithAlphaBytes = 16;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitFields = 3;

struct BmpHeaders {
  BITMAPINFOHEADER info;
  int32_t base;          // where the picture starts in the stream
  bool fileHeader;
  uint32_t dataOffset;   // from the file header
  int32_t headerSize;    // 12, 40 or one of the later sizes
  bool padded;
  bool topDown;
  bool headerMasks;      // the masks are inside the header
  uint32_t masks[3];
  uint32_t alphaMask;    // 0 when the header has none
};

bool SupportedBitCount(int32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The core header as an info header: planes 1, no compression, image size of
// byte-aligned rows.
void BmpCoreToInfoHeader(const uint8_t* core, BITMAPINFOHEADER* info) {
  std::memset(info, 0, sizeof *info);
  info->biSize = kCoreHeaderSize;
  info->biWidth = LoadLe16(core + 4);
  info->biHeight = LoadLe16(core + 6);
  info->biPlanes = 1;
  info->biBitCount = LoadLe16(core + 10);
  info->biCompression = kCompressionNone;
  info->biSizeImage =
      uint32_t(int64_t(info->biHeight) * ((int64_t(info->biBitCount) * info->biWidth + 7) / 8));
}

// Reads the file header (when there is one) and the info or core header.
// 0 with status -4 for a header of another size or a picture this decoder
// cannot lay out (no width or height, an unknown bit count or compression).
int ReadHeaders(InputStream* s, int32_t base, BmpHeaders* h) {
  std::memset(h, 0, sizeof *h);
  h->base = base;
  uint8_t fileHeader[kFileHeaderSize];
  s->SetPosition(base);
  if (s->Read(fileHeader, kFileHeaderSize) == kFileHeaderSize && LoadLe16(fileHeader) == kBmpMagic) {
    h->fileHeader = true;
    h->dataOffset = LoadLe32(fileHeader + 10);
  } else {
    s->SetPosition(base);
  }
  uint8_t raw[kInfoHeaderSize] = {};
  const int32_t got = s->Read(raw, kInfoHeaderSize);
  const uint32_t size = got >= 4 ? LoadLe32(raw) : 0;
  BITMAPINFOHEADER& info = h->info;
  h->headerMasks = false;
  const bool later = size == 52 || size == 56 || size == 108 || size == kLargestHeaderSize;
  if ((size == kInfoHeaderSize || later) && got == kInfoHeaderSize) {
    std::memcpy(&info, raw, sizeof info);  // the header is little-endian, as the host
    h->headerSize = int32_t(size);
    if (later) {
      uint8_t m[kMasksWithAlphaBytes] = {};
      const int32_t maskBytes = int32_t(size) >= kAlphaHeaderSize ? kMasksWithAlphaBytes : kMaskBytes;
      if (s->Read(m, maskBytes) != maskBytes) {
        g_EngineStatus = kPictureUnreadable;
        return 0;
      }
      for (int c = 0; c < 3; ++c) h->masks[c] = LoadLe32(m + 4 * c);
      h->alphaMask = LoadLe32(m + kMaskBytes);
      h->headerMasks = true;
      info.biSize = kInfoHeaderSize;
      s->SetPosition(base + (h->fileHeader ? kFileHeaderSize : 0) + int32_t(size));
    }
    const int64_t rowBytes = (int64_t(info.biBitCount) * info.biWidth + 7) / 8;
    int64_t unpadded = 0;
    h->padded = __builtin_mul_overflow(int64_t(info.biHeight), rowBytes, &unpadded) ||
                int64_t(info.biSizeImage) != unpadded;
  } else if (size == kCoreHeaderSize && got >= kCoreHeaderSize) {
    BmpCoreToInfoHeader(raw, &info);
    h->headerSize = kCoreHeaderSize;
    h->padded = true;
  } else {
    g_EngineStatus = kPictureUnreadable;
    return 0;
  }
  if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == INT32_MIN ||
      !SupportedBitCount(info.biBitCount) || info.biCompression > kCompressionBitFields) {
    g_EngineStatus = kPictureUnreadable;
    return 0;
  }
  h->topDown = info.biHeight < 0;
  if (h->topDown) info.biHeight = -info.biHeight;
  return 1;
}

bool IsPlainKind(InputStream* s) {
  const int32_t k = s->Kind();
  return k == InputStream::kMemory || k == InputStream::kFile || k == InputStream::kCompound;
}

// The position in SetPosition's terms: plain kinds tell source offsets,
// inflating kinds offsets into the inflated data.
int32_t StreamBase(InputStream* s) { return IsPlainKind(s) ? s->Tell() - s->start : s->Tell(); }

// Palette of 1 << bits entries after the header: into the bitmap, or for a
// reduced decode into a blue-green-red table for the converter.
void ReadPalette(InputStream* s, const BmpHeaders& h, DibImage* dib, uint8_t* table, bool reduced) {
  const int32_t bits = h.info.biBitCount;
  const int32_t entries = 1 << bits;
  const int32_t entrySize = h.headerSize == kCoreHeaderSize ? 3 : 4;
  uint8_t raw[256 * 4] = {};
  s->SetPosition(h.base + (h.fileHeader ? kFileHeaderSize : 0) + h.headerSize);
  s->Read(raw, entries * entrySize);
  if (reduced) {
    for (int32_t i = 0; i < entries; i++) std::memcpy(table + 3 * i, raw + entrySize * i, 3);
    return;
  }
  uint8_t* palette = DibPalette(dib);
  const int32_t count = DibPaletteCount(dib);
  for (int32_t i = 0; i < entries && i < count; i++) {
    std::memcpy(palette + 4 * i, raw + entrySize * i, 3);
    palette[4 * i + 3] = 0;
  }
}

// Bit-field pixels with an alpha mask: blended by it, clear ones keyed.
bool HasAlpha(const BmpHeaders& h) {
  return h.info.biCompression == kCompressionBitFields && (h.info.biBitCount == 16 || h.info.biBitCount == 32) &&
         h.alphaMask != 0;
}

}  // namespace

int BmpReadInfo(InputStream* stream, ImageInfo* info) {
  BmpHeaders h;
  if (!ReadHeaders(stream, StreamBase(stream), &h)) return 0;
  info->width = h.info.biWidth;
  info->height = h.info.biHeight;
  info->key = HasAlpha(h) ? kTransparentPixelKey : kNoColourKey;
  info->bits = uint8_t(h.info.biBitCount);
  return 1;
}

DibImage* BmpDecode(InputStream* stream, int32_t targetWidth, int32_t targetHeight, ColourKey* key,
                    int32_t percent, int packed) {
  BmpHeaders h;
  if (!ReadHeaders(stream, 0, &h)) return nullptr;
  const BITMAPINFOHEADER& info = h.info;
  ImageSize out;
  RowConverterSetScale(stream, &out, info.biWidth, info.biHeight, targetWidth, targetHeight, 16,
                       percent);
  const bool reduced = RowConverterReduces(stream);
  BmpLayout layout;
  layout.width = info.biWidth;
  layout.height = info.biHeight;
  layout.bits = info.biBitCount;
  layout.padded = h.padded;
  layout.topDown = packed || h.topDown;
  layout.is565 = packed != 0;
  if (!packed && info.biCompression == kCompressionBitFields &&
      (info.biBitCount == 16 || info.biBitCount == 32)) {
    // Each channel sits where its mask says. Without any mask the pixels
    // keep the plain layout of their bit count.
    uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
    if (!h.headerMasks) {
      uint8_t m[kMaskBytes] = {};
      stream->SetPosition(h.base + (h.fileHeader ? kFileHeaderSize : 0) + h.headerSize);
      if (stream->Read(m, kMaskBytes) != kMaskBytes) std::memset(m, 0, sizeof m);
      for (int c = 0; c < 3; ++c) masks[c] = LoadLe32(m + 4 * c);
    }
    if (masks[0] != 0 || masks[1] != 0 || masks[2] != 0) {
      layout.bitFields = true;
      layout.masks.Set(masks);
      if (HasAlpha(h)) layout.alpha.Set(h.alphaMask);
    }
  }

  DibImage* dib = DecodedBitmapCreate(out.width, out.height,
                                      reduced || layout.bitFields ? 16 : info.biBitCount);
  if (!dib) return nullptr;
  uint8_t table[256 * 3] = {};
  if (info.biBitCount <= 8) {
    ReadPalette(stream, h, dib, table, reduced);
    if (reduced) RowConverterSetPalette(stream, table, 1 << info.biBitCount, kPaletteBorrowed, -1);
  } else if (info.biCompression == kCompressionBitFields && !h.headerMasks) {
    stream->SetPosition(h.base + (h.fileHeader ? kFileHeaderSize : 0) + h.headerSize + kMaskBytes);
  }

  int64_t dataStart;
  if (h.fileHeader)
    dataStart = h.dataOffset;
  else if (info.biClrUsed != 0)
    dataStart = h.headerSize + 4 * int64_t(info.biClrUsed);
  else
    dataStart = StreamBase(stream);
  // Pixel data said to start beyond the data: nothing to decode.
  if (IsPlainKind(stream) && dataStart >= stream->Length()) {
    RowConverterSetPalette(stream, nullptr, 0, kPaletteBorrowed, -1);
    MemFree(dib);
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  stream->SetPosition(int32_t(dataStart));

  int done;
  if (info.biCompression == kCompressionRle4 && info.biBitCount == 4) {
    done = BmpDecodeRle4(stream, layout, dib);
  } else if (info.biCompression == kCompressionRle8 && info.biBitCount == 8) {
    done = BmpDecodeRle8(stream, layout, dib);
  } else {
    bool visible = false;
    done = BmpDecodeRows(stream, layout, dib, &visible);
    // Writers that leave the alpha of every pixel at 0 mean no alpha: such a
    // picture would show nothing.
    if (done && layout.alpha.Present() && !visible) {
      layout.alpha = BmpAlpha{};
      stream->SetPosition(int32_t(dataStart));
      done = BmpDecodeRows(stream, layout, dib);
    }
  }
  RowConverterSetPalette(stream, nullptr, 0, kPaletteBorrowed, -1);  // the table is on this stack
  if (!done) {
    MemFree(dib);
    g_EngineStatus = kPictureGaveUp;
    return nullptr;
  }
  const ColourKey own = layout.alpha.Present() ? kTransparentPixelKey : kNoColourKey;
  if (key && *key != kNoColourKey && *key != own) ApplyColourKey(dib, key, own);
  if (key && own != kNoColourKey) *key = own;
  return dib;
}

// ---- the entry family ----

namespace {

int InfoOver(const PictureSource& src, InflateSpan span, ImageInfo* info) {
  return ReadPlainOrInflated<int>(src, span, [&](InputStream* s) { return BmpReadInfo(s, info); });
}

DibImage* DecodeOver(const PictureSource& src, int32_t tw, int32_t th, ColourKey* key,
                     int32_t percent, int packed) {
  return ReadPlainOrInflated<DibImage*>(src, InflateSpan::kWhole, [&](InputStream* s) {
    return BmpDecode(s, tw, th, key, percent, packed);
  });
}

}  // namespace

int BmpInfoFile(EngineFile* file, int32_t size, ImageInfo* info) {
  if (!file) return 0;
  return InfoOver(FileSource(file, 0, size), InflateSpan::kWhole, info);
}

int BmpInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  if (!data || size < 1) return 0;
  return InfoOver(MemorySource(data, size), InflateSpan::kSmallOutput, info);
}

int BmpInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info) {
  if (!stream) return 0;
  return InfoOver(CompoundSource(stream, start, size), InflateSpan::kWhole, info);
}

DibImage* BmpDecodeFile(const char* path, int32_t offset, int32_t tw, int32_t th, ColourKey* key,
                        int32_t percent, int packed) {
  return WithPictureFile<DibImage*>(path, [&](EngineFile* file, int32_t size) {
    return BmpDecodeFileAt(file, size, offset, tw, th, key, percent, packed);
  });
}

DibImage* BmpDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t tw, int32_t th,
                          ColourKey* key, int32_t percent, int packed) {
  if (!file || offset < 0 || offset >= size) return nullptr;
  return DecodeOver(FileSource(file, offset, size), tw, th, key, percent, packed);
}

DibImage* BmpDecodeMemory(const uint8_t* data, int32_t size, int32_t offset, int32_t tw,
                          int32_t th, ColourKey* key, int32_t percent, int packed) {
  if (!data || size < 1 || offset < 0 || offset >= size) return nullptr;
  return DecodeOver(MemorySource(data, size, offset), tw, th, key, percent, packed);
}

DibImage* BmpDecodeStream(CompoundStream* stream, int32_t size, int32_t start, int32_t tw,
                          int32_t th, ColourKey* key, int32_t percent, int packed) {
  if (!stream || size < 1) return nullptr;
  return DecodeOver(CompoundSource(stream, start, size), tw, th, key, percent, packed);
}
