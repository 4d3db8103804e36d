#include <zlib.h>

#include "pagemodel/file/page_file.h"

namespace {
// Deflate cannot expand data by more than about 1032 to 1; a stated length
// beyond that cannot come from the stored bytes.
constexpr uint64_t kMaxInflateRatio = 1032;
}  // namespace

int32_t PageFileCompress(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t capacity, uint32_t* outLength) {
  uLongf out = capacity;
  if (compress(dst, &out, src, n) != Z_OK) return 0;
  *outLength = uint32_t(out);
  return 1;
}

uint8_t* PageFileInflate(const uint8_t* src, uint32_t n, uint32_t length, uint32_t* outLength, int32_t* refused) {
  *refused = 1;
  if (length == 0 || uint64_t(length) > uint64_t(n) * kMaxInflateRatio + 1024) return nullptr;
  uint8_t* dst = static_cast<uint8_t*>(MemAlloc(length));
  if (!dst) return nullptr;
  *refused = 0;
  uLongf out = length;
  if (uncompress(dst, &out, src, n) != Z_OK) {
    MemFree(dst);
    return nullptr;
  }
  *outLength = uint32_t(out);
  return dst;
}
