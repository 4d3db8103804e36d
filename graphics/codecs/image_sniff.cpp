/*
 * Tells picture types apart by fixed signatures near the start of the data, or by a file name's
 * extension. Memory data is tried in stages: header signatures, then the WBMP test, then the same
 * header rules on the first 108 bytes of its inflated form. Stream ranges have their head copied
 * into a buffer and go through the memory path, with a second inflating pass over the range if
 * that finds nothing. No state is kept between calls, and an unrecognised picture gives
 * kImageNone.
 */
#include "graphics/codecs/image_sniff.h"

#include <cstring>

#include "graphics/codecs/picture_source.h"
#include "graphics/codecs/wbmp_decoder.h"
#include "runtime/base/little_endian.h"

namespace {

constexpr int32_t kMinimumTotal = 4;
constexpr int32_t kInflatedHead = 108;
constexpr int32_t kStreamHead = 256;
constexpr int32_t kStreamMinimum = 109;
constexpr int32_t kHeadBytes = 44;  // every rule looks within the first 44 bytes
constexpr uint32_t kPlaceableWmfKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// A size field of 12 alone is weak evidence, so the plane count must also be 1 and the depth one
// that core bitmaps use.
bool IsCoreHeader(const uint8_t* b) {
  const uint16_t bits = LoadLe16(b + 10);
  return LoadLe32(b) == 12 && LoadLe16(b + 8) == 1 && (bits == 1 || bits == 4 || bits == 8 || bits == 24);
}

bool IsPlainWmfHeader(const uint8_t* b) {
  const uint16_t kind = LoadLe16(b);
  return (kind == 1 || kind == 2) && LoadLe16(b + 2) == 9 && LoadLe16(b + 4) == 0x300;
}

bool IsBmpFileHeader(const uint8_t* b) { return LoadLe16(b) == 0x4D42; }
bool IsInfoHeader(const uint8_t* b) { return LoadLe32(b) == 40; }
bool IsPlaceableWmf(const uint8_t* b) { return LoadLe32(b) == kPlaceableWmfKey; }
bool IsEmf(const uint8_t* b) { return LoadLe32(b + 40) == kEmfSignature; }

// The plain types by their header bytes; 0 when none matches.
int32_t SniffHeader(const uint8_t* b) {
  if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return kImageJpeg;
  if (std::memcmp(b, "GIF8", 4) == 0) return kImageGif;
  if (IsBmpFileHeader(b)) return kImageBmp;
  if (IsInfoHeader(b) || IsCoreHeader(b)) return kImageDib;
  if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return kImagePng;
  if (IsPlaceableWmf(b) || IsPlainWmfHeader(b)) return kImageWmf;
  // An EMF opens with record type 1, which also passes as a WMF kind, but its next word is 0
  // rather than 9, so the plain WMF rule lets it through to here.
  if (IsEmf(b)) return kImageEmf;
  // Both byte orders are read little-endian: the big-endian bytes 00 2A load as 0x2A00, and the
  // little-endian 2A 00 as 42.
  if ((b[0] == 'M' && b[1] == 'M' && LoadLe16(b + 2) == 0x2A00) ||
      (b[0] == 'I' && b[1] == 'I' && LoadLe16(b + 2) == 42))
    return kImageTiff;
  return kImageNone;
}

// The packed type of an inflated head (a placeable WMF keeps the plain code).
int32_t SniffInflated(const uint8_t* b) {
  if (IsEmf(b)) return kImagePackedEmf;
  if (IsPlaceableWmf(b)) return kImageWmf;
  if (IsPlainWmfHeader(b)) return kImagePackedWmf;
  if (IsBmpFileHeader(b)) return kImagePackedBmp;
  if (IsInfoHeader(b) || IsCoreHeader(b)) return kImagePackedDib;
  return kImageNone;
}

// Reads up to n bytes of the stream into out; the count read.
int32_t ReadHead(InputStream* s, uint8_t* out, int32_t n) {
  int32_t total = 0;
  // A read may return fewer bytes than asked for, so the loop continues until n is reached or the
  // stream ends. A result below n therefore means the data ran out.
  while (total < n) {
    const int32_t got = s->Read(out + total, n - total);
    if (got <= 0) break;
    total += got;
  }
  return total;
}

}  // namespace

int32_t ImageTypeSniff(const uint8_t* bytes, int32_t available, int32_t total) {
  if (!bytes || total < kMinimumTotal) return kImageNone;
  if (available < 0) available = 0;
  // The zero-filled copy lets the header rules read up to offset 43 even when fewer bytes were
  // given. Clamping available first keeps a negative count from becoming a huge memcpy size.
  uint8_t head[kHeadBytes] = {};
  std::memcpy(head, bytes, size_t(available < kHeadBytes ? available : kHeadBytes));
  if (const int32_t type = SniffHeader(head)) return type;
  if (WbmpTest(bytes, available, total)) return kImageWbmp;
  if (available < 1) return kImageNone;
  uint8_t inflated[kInflatedHead];
  const int32_t got = ReadInflated<int32_t>(MemorySource(bytes, available), InflateSpan::kSmallOutput,
                                            [&](InputStream* s) { return ReadHead(s, inflated, kInflatedHead); });
  // SniffInflated reads up to offset 43 without checks, so a short result must be turned away
  // before the buffer is looked at.
  return got < kInflatedHead ? kImageNone : SniffInflated(inflated);
}

int32_t ImageTypeFromExtension(const char* path) {
  if (!path) return kImageNone;
  const char* dot = std::strchr(path, '.');
  const char* from = dot ? dot : path;
  char lower[kEnginePathMax];
  size_t n = 0;
  for (; from[n] && n + 1 < sizeof lower; n++) {
    const char c = from[n];
    lower[n] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  lower[n] = 0;
  static const struct {
    const char* extension;
    int32_t type;
  } kTable[] = {{".jpg", kImageJpeg}, {".jpeg", kImageJpeg}, {".bmp", kImageBmp},  {".gif", kImageGif},
                {".png", kImagePng},  {".wmf", kImageWmf},   {".emf", kImageEmf},  {".tif", kImageTiff},
                {".tiff", kImageTiff}, {".wbmp", kImageWbmp}};
  // The match may lie anywhere after the first dot, so "trip.old.JPG" is searched as ".old.jpg"
  // and gives JPEG. With several extensions the table order decides, not their place in the name.
  for (const auto& e : kTable)
    if (std::strstr(lower, e.extension)) return e.type;
  return kImageNone;
}

int32_t ImageTypeSniffStream(CompoundStream* stream, int32_t start, int32_t size) {
  if (!stream || size < 1) return kImageNone;
  uint8_t head[kStreamHead];
  const PictureSource src = CompoundSource(stream, start, size);
  const int32_t got = ReadPlain<int32_t>(src, [&](InputStream* s) { return ReadHead(s, head, kStreamHead); });
  if (got < kStreamMinimum) return kImageNone;
  int32_t type = ImageTypeSniff(head, got, size);
  if (type != kImageNone) return type;
  uint8_t inflated[kInflatedHead];
  // This pass reads the range again from its start, not just the 256 bytes in head. Its output is
  // sniffed as a picture of its own, so a BMP inside gives 4 here, where SniffInflated gives 14.
  const int32_t n = ReadInflated<int32_t>(src, InflateSpan::kHead,
                                          [&](InputStream* s) { return ReadHead(s, inflated, kInflatedHead); });
  if (n < kInflatedHead) return kImageNone;
  return ImageTypeSniff(inflated, kInflatedHead, kInflatedHead);
}

int32_t ImageTypeCanonical(const uint8_t* bytes, int32_t available, int32_t total) {
  const int32_t type = ImageTypeSniff(bytes, available, total);
  switch (type) {
    case kImagePackedBmp: return kImageBmp;
    case kImagePackedWmf: return kImageWmf;
    case kImagePackedEmf: return kImageEmf;
    case kImagePackedDib: return kImageDib;
    default: return type;
  }
}
