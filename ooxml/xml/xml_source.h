#pragma once
// Where a parse of the handler stack takes its bytes: a block in memory or
// an item inflated by pieces (ooxml/zip/zip_item_stream.h). The stack asks
// for the next piece only when expat has taken the last one, so a source
// never needs to hold more than a piece.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

class XmlByteSource : public EngineHeapObject {
 public:
  XmlByteSource() = default;
  virtual ~XmlByteSource() = default;
  XmlByteSource(const XmlByteSource&) = delete;
  XmlByteSource& operator=(const XmlByteSource&) = delete;
  // Up to n bytes into buffer; 0 at the end.
  virtual uint32_t Read(void* buffer, uint32_t n) = 0;
};

// A block on the engine heap, owned and freed with the source.
class XmlMemorySource : public XmlByteSource {
 public:
  XmlMemorySource(uint8_t* data, uint32_t length) : data_(data), length_(length) {}
  ~XmlMemorySource() override;
  uint32_t Read(void* buffer, uint32_t n) override;

 private:
  uint8_t* data_;
  uint32_t length_;
  uint32_t position_ = 0;
};
