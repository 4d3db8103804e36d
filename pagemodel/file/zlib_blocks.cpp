// One-call compression and inflation of page-file contents; zlib's working
// state comes from the engine heap.
#include <zlib.h>

#include "pagemodel/file/page_file.h"

namespace {

// Deflate cannot expand data by more than about 1032 to 1; a stated length
// beyond that cannot come from the stored bytes.
constexpr uint64_t kMaxInflateRatio = 1032;

voidpf HeapAlloc(voidpf, uInt items, uInt size) {
  uint64_t n = uint64_t(items) * size;
  return n > 0x7FFFFFF0 ? Z_NULL : MemAlloc(size_t(n));
}
void HeapFree(voidpf, voidpf p) { MemFree(p); }

void UseEngineHeap(z_stream* z) {
  z->zalloc = HeapAlloc;
  z->zfree = HeapFree;
  z->opaque = Z_NULL;
}

}  // namespace

int32_t PageFileCompress(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t capacity, uint32_t* outLength) {
  z_stream z{};
  UseEngineHeap(&z);
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return 0;
  z.next_in = const_cast<Bytef*>(src);
  z.avail_in = n;
  z.next_out = dst;
  z.avail_out = capacity;
  int rc = deflate(&z, Z_FINISH);
  *outLength = uint32_t(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? 1 : 0;
}

uint8_t* PageFileInflate(const uint8_t* src, uint32_t n, uint32_t length, uint32_t* outLength, int32_t* refused) {
  *refused = 1;
  if (length == 0 || uint64_t(length) > uint64_t(n) * kMaxInflateRatio + 1024) return nullptr;
  uint8_t* dst = static_cast<uint8_t*>(MemAlloc(length));
  if (!dst) return nullptr;
  *refused = 0;
  z_stream z{};
  UseEngineHeap(&z);
  if (inflateInit(&z) != Z_OK) {
    MemFree(dst);
    *refused = 1;  // no memory for zlib's state
    return nullptr;
  }
  z.next_in = const_cast<Bytef*>(src);
  z.avail_in = n;
  z.next_out = dst;
  z.avail_out = length;
  int rc = inflate(&z, Z_FINISH);
  *outLength = uint32_t(z.total_out);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    MemFree(dst);
    return nullptr;
  }
  return dst;
}
