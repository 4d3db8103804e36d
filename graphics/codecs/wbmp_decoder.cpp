/*
 * Reads one-bit WBMP pictures: the header, the size it implies, and the rows, which are copied
 * unchanged into a 1-bit bitmap. One header parser serves both memory blocks and streams, taking
 * its bytes from a callable that returns -1 at the end of the data. The info and test functions
 * stop at the header, while the file, memory and compound stream decoders all wrap their input as
 * a stream and end in WbmpDecode. The stream must stand at the header when WbmpDecode starts,
 * because the rows are read from wherever the header ends.
 */
#include "graphics/codecs/wbmp_decoder.h"

#include <cstring>

#include "graphics/codecs/decoded_bitmap.h"
#include "graphics/codecs/picture_source.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kSideLimit = 0xFFFF;
constexpr int32_t kHeadBytes = 256;
constexpr int32_t kMinimumFile = 4;    // type, fixed header, one byte per side
constexpr int32_t kOneByteSide = 127;  // larger sides take a second byte

// The bytes of the header, from a stream or from a block.
template <class NextByte>
int32_t ReadInt(NextByte next) {
  int32_t value = 0;
  for (;;) {
    const int b = next();
    if (b < 0) return -1;
    // Bit 7 means another byte follows. Bytes 0x83 0x10 give 3 * 128 + 16 = 400.
    value = value * 128 + (b & 0x7F);
    // Testing after every byte also keeps the next multiplication far below the 32-bit limit,
    // however long the data runs on.
    if (value > kSideLimit) return -1;
    if (!(b & 0x80)) return value;
  }
}

// The header is filled in only once everything has been read, so a failed parse leaves it as it
// was. Any type value is accepted, which makes the exact size comparison in WbmpTest and
// WbmpDecodeFile the real check that the data is a WBMP.
template <class NextByte>
int ParseHeader(WbmpHeader* h, NextByte next) {
  const int type = next();
  const int fixed = next();
  if (fixed < 0) return 0;
  if (fixed & 0x80) {  // extension headers: skipped up to the first byte without bit 7
    for (;;) {
      const int b = next();
      if (b < 0) return 0;
      if (!(b & 0x80)) break;
    }
  }
  const int32_t width = ReadInt(next);
  const int32_t height = ReadInt(next);
  if (width < 0 || height < 0) return 0;
  h->type = uint8_t(type);
  h->fixedHeader = uint8_t(fixed);
  h->width = uint16_t(width);
  h->height = uint16_t(height);
  return 1;
}

int HeaderFromBytes(WbmpHeader* h, const uint8_t* bytes, int32_t n) {
  int32_t i = 0;
  return ParseHeader(h, [&] { return i < n ? int(bytes[i++]) : -1; });
}

// Rows are padded to whole bytes. A 200 x 100 picture gives 4 + 1 + 0 + 100 * 25 = 2505.
int64_t ExpectedSize(const WbmpHeader& h) {
  return kMinimumFile + (h.width > kOneByteSide) + (h.height > kOneByteSide) +
         int64_t(h.height) * ((h.width + 7) / 8);
}

void FillInfo(const WbmpHeader& h, ImageInfo* info) {
  info->width = h.width;
  info->height = h.height;
  info->key = kNoColourKey;
  info->bits = 1;
}

}  // namespace

int32_t WbmpReadInt(InputStream* stream) {
  return ReadInt([&] {
    uint8_t b;
    return stream->Read(&b, 1) == 1 ? int(b) : -1;
  });
}

int WbmpReadHeader(WbmpHeader* header, InputStream* stream) {
  return ParseHeader(header, [&] {
    uint8_t b;
    return stream->Read(&b, 1) == 1 ? int(b) : -1;
  });
}

// Leaves g_EngineStatus alone when the data does not match, unlike the info and decode functions.
int WbmpTest(const uint8_t* bytes, int32_t available, int32_t total) {
  WbmpHeader h;
  if (!bytes || !HeaderFromBytes(&h, bytes, available)) return 0;
  return ExpectedSize(h) == total;
}

int WbmpInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  WbmpHeader h;
  if (!data || size < 1 || !HeaderFromBytes(&h, data, size)) {
    g_EngineStatus = kPictureUnreadable;
    return 0;
  }
  FillInfo(h, info);
  return 1;
}

int WbmpInfoFile(EngineFile* file, int32_t size, ImageInfo* info) {
  if (!file) return 0;
  uint8_t head[kHeadBytes];
  EngineFileSeek(file, 0, kSeekSet);
  // An empty or failed read gives a size below 1, which WbmpInfoMemory reports as unreadable.
  const int32_t got = EngineFileRead(file, head, size < kHeadBytes ? size : kHeadBytes);
  return WbmpInfoMemory(head, got, info);
}

DibImage* WbmpDecode(InputStream* stream) {
  WbmpHeader h;
  if (!WbmpReadHeader(&h, stream)) {
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  DibImage* dib = DecodedBitmapCreate(h.width, h.height, 1);
  if (!dib) return nullptr;
  uint8_t* palette = DibPalette(dib);
  std::memset(palette, 0, 8);
  // Palette entries are 4 bytes, so bytes 4 to 6 are the colour of entry 1; its fourth byte stays
  // 0.
  palette[4] = palette[5] = palette[6] = 255;
  // Source rows are packed to bytes while bitmap rows are stride bytes apart, so the two lengths
  // must stay separate.
  const int32_t rowBytes = (h.width + 7) / 8;
  const int32_t stride = DibRowStride(dib);
  uint8_t* row = DibBits(dib);
  // Data that ends early stops the copying but not the decode: the bitmap is still returned with
  // the rows read so far.
  for (int32_t y = 0; y < h.height; y++, row += stride)
    if (stream->Read(row, rowBytes) != rowBytes) break;
  return dib;
}

DibImage* WbmpDecodeFile(const char* path) {
  int32_t size = 0;
  EngineFile* file = PictureFileOpen(path, &size);
  if (!file) return nullptr;
  uint8_t head[kHeadBytes];
  const int32_t got = EngineFileRead(file, head, kHeadBytes);
  WbmpHeader h;
  DibImage* dib = nullptr;
  if (got > 0 && HeaderFromBytes(&h, head, got) && ExpectedSize(h) == size) {
    // The source starts at offset 0 again because WbmpDecode parses the header itself; the copy in
    // head served only the size check.
    dib = ReadPlain<DibImage*>(FileSource(file, 0, size), [](InputStream* s) { return WbmpDecode(s); });
  } else {
    g_EngineStatus = kPictureUnreadable;
  }
  PictureFileClose(file);
  return dib;
}

DibImage* WbmpDecodeMemory(const uint8_t* data, int32_t size, int32_t offset) {
  // These refusals return null without setting a status.
  if (!data || size < 1 || offset < 0 || offset >= size) return nullptr;
  return ReadPlain<DibImage*>(MemorySource(data, size, offset), [](InputStream* s) { return WbmpDecode(s); });
}

DibImage* WbmpDecodeStream(CompoundStream* stream, int32_t size, int32_t start) {
  if (!stream || size < 1) return nullptr;
  return ReadPlain<DibImage*>(CompoundSource(stream, start, size), [](InputStream* s) { return WbmpDecode(s); });
}
