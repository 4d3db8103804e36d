/*
 * Serves an owned memory block in pieces and frees it at the end.
 */
#include "ooxml/xml/xml_source.h"

#include <cstring>

#include "runtime/memory/heap.h"

XmlMemorySource::~XmlMemorySource() { MemFree(data_); }

uint32_t XmlMemorySource::Read(void* buffer, uint32_t n) {
  // position_ never passes length_, so this cannot wrap.
  uint32_t left = length_ - position_;
  if (n > left) n = left;
  if (n) std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return n;
}
