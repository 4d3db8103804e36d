#pragma once
// An item of an archive inflated by pieces: each Read gives the next bytes
// of the item, so a part of any size is parsed through a fixed buffer and
// never held whole. The stream reads through a handle of its own over the
// archive's source, so that the archive's other items (pictures,
// relationships, headers) can be read while it waits between pieces, as a
// suspended parse does.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

struct ZipHandle;

class ZipItemStream : public EngineHeapObject {
 public:
  // Item index of archive opened for reading; null when it does not open
  // (an index outside the archive, a damaged header, an encrypted item the
  // archive's password does not open). The stream must not outlive the
  // archive's handle.
  static ZipItemStream* Open(ZipHandle* archive, int32_t index);
  ~ZipItemStream();
  ZipItemStream(const ZipItemStream&) = delete;
  ZipItemStream& operator=(const ZipItemStream&) = delete;

  // Up to n bytes into buffer; 0 once the item has ended (all of its
  // declared size given, or its compressed data ended) or failed.
  uint32_t Read(void* buffer, uint32_t n);
  // The item's data could not be read on at some point (damaged deflate
  // data, a read error): what came before it stands.
  bool Failed() const { return failed_; }
  bool Ended() const { return ended_; }
  uint64_t Delivered() const { return delivered_; }

 private:
  ZipItemStream(ZipHandle* sibling, int32_t index) : sibling_(sibling), index_(index) {}
  ZipHandle* sibling_;  // owned
  int32_t index_;
  bool ended_ = false;
  bool failed_ = false;
  uint64_t delivered_ = 0;
};
