#include "ooxml/zip/zip_item_stream.h"

#include "ooxml/zip/zip_items.h"

ZipItemStream* ZipItemStream::Open(ZipHandle* archive, int32_t index) {
  ZipHandle* sibling = archive ? ZipOpenSiblingAt(archive, index) : nullptr;
  if (!sibling) return nullptr;
  if (ZipOpenItem(sibling, index) != kZipOk) {
    ZipCloseHandle(sibling);
    return nullptr;
  }
  auto* stream = new ZipItemStream(sibling, index);
  if (!stream) ZipCloseHandle(sibling);
  return stream;
}

ZipItemStream::~ZipItemStream() { ZipCloseHandle(sibling_); }

uint32_t ZipItemStream::Read(void* buffer, uint32_t n) {
  if (ended_ || n == 0 || !buffer) return 0;
  uint32_t r = ZipExtractToMemory(sibling_, index_, buffer, n);
  uint32_t got = ZipLastExtracted(sibling_);
  // Once ended, the handle is never asked again: a new call would open the
  // item afresh and give its bytes a second time.
  if (r != kZipMoreData) ended_ = true;
  if (r != kZipOk && r != kZipMoreData) failed_ = true;
  delivered_ += got;
  return got;
}
