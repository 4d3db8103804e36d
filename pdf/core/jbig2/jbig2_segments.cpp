#include "pdf/core/jbig2/jbig2_segments.h"

#include "pdf/core/jbig2/jbig2_input.h"
#include "runtime/memory/heap.h"

bool Jbig2ReadSegmentHeader(Jbig2Input* input, Jbig2SegmentHeader* header) {
  *header = Jbig2SegmentHeader{};
  uint32_t flags, countByte;
  if (!input->ReadU32(&header->number) || !input->ReadU8(&flags) || !input->ReadU8(&countByte)) return false;
  header->type = int32_t(flags & 0x3F);
  const bool longPage = flags & 0x40;
  uint32_t count = countByte >> 5;
  if (count == 7) {
    // Long form: a 29-bit count, then a retention bit for the segment and
    // one per referred-to segment.
    uint32_t rest = 0;
    for (int k = 0; k < 3; ++k) {
      uint32_t b;
      if (!input->ReadU8(&b)) return false;
      rest = rest << 8 | b;
    }
    count = ((countByte << 24) | rest) & 0x1FFFFFFF;
    for (uint64_t k = 0; k < (uint64_t(count) + 8) / 8; ++k) {
      uint32_t b;
      if (!input->ReadU8(&b)) return false;
    }
  }
  header->referredCount = count;
  const int32_t numberSize = header->number <= 256 ? 1 : header->number <= 65536 ? 2 : 4;
  const uint32_t kept = count < kJbig2MaxReferred ? count : kJbig2MaxReferred;
  if (kept > 0) header->referred = static_cast<uint32_t*>(MemAlloc(kept * sizeof(uint32_t)));
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t v = 0;
    bool ok = numberSize == 1 ? input->ReadU8(&v) : numberSize == 2 ? input->ReadU16(&v) : input->ReadU32(&v);
    if (!ok) {
      MemFree(header->referred);
      header->referred = nullptr;
      return false;
    }
    if (k < kept) header->referred[k] = v;
  }
  uint32_t page;
  bool ok = longPage ? input->ReadU32(&page) : input->ReadU8(&page);
  if (!ok || !input->ReadU32(&header->dataLength)) {
    MemFree(header->referred);
    header->referred = nullptr;
    return false;
  }
  return true;
}

bool Jbig2ReadRegionInfo(Jbig2Input* input, Jbig2RegionInfo* info) {
  uint32_t flags;
  if (!input->ReadU32(&info->width) || !input->ReadU32(&info->height) || !input->ReadS32(&info->x) ||
      !input->ReadS32(&info->y) || !input->ReadU8(&flags))
    return false;
  info->op = int32_t(flags & 7);
  return true;
}
