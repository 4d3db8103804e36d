#include "runtime/formats/office_art_metafile.h"

#include <zlib.h>

#include "runtime/io/zlib_heap.h"
#include "runtime/memory/heap.h"

uint8_t* OfficeArtInflateMetafile(const uint8_t* packed, int32_t size, uint32_t statedSize, int32_t* got) {
  *got = 0;
  if (!packed || size <= 0 || statedSize == 0 || statedSize > kOfficeArtMaxMetafileBytes) return nullptr;
  auto* out = static_cast<uint8_t*>(MemAlloc(statedSize));
  if (!out) return nullptr;
  z_stream z{};
  z.zalloc = ZlibHeapAlloc;
  z.zfree = ZlibHeapFree;
  if (inflateInit(&z) == Z_OK) {
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = uInt(size);
    z.next_out = out;
    z.avail_out = uInt(statedSize);
    // Damaged data keeps what came before the damage, as a metafile cut
    // short keeps its first records.
    inflate(&z, Z_FINISH);
    *got = int32_t(z.total_out);
    inflateEnd(&z);
  }
  if (*got > 0) return out;
  MemFree(out);
  return nullptr;
}
