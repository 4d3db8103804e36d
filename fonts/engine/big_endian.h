#pragma once
// Big-endian loads of font data (both font file kinds store numbers this way).
#include <cstdint>

inline uint16_t LoadU16BE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline int16_t LoadS16BE(const uint8_t* p) { return int16_t(LoadU16BE(p)); }
inline uint32_t LoadU32BE(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline int32_t LoadS32BE(const uint8_t* p) { return int32_t(LoadU32BE(p)); }
inline void StoreU32BE(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void StoreU16BE(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

// A bounded view of font bytes: every read checks the range first, so that
// offsets and counts taken from a font never reach outside its data.
struct ByteSpan {
  const uint8_t* data = nullptr;
  uint32_t size = 0;

  bool Has(uint64_t offset, uint64_t n) const { return data && offset <= size && n <= size - offset; }
  const uint8_t* At(uint64_t offset, uint64_t n) const { return Has(offset, n) ? data + offset : nullptr; }
  uint8_t U8(uint64_t o) const { return Has(o, 1) ? data[o] : 0; }
  uint16_t U16(uint64_t o) const { return Has(o, 2) ? LoadU16BE(data + o) : 0; }
  int16_t S16(uint64_t o) const { return int16_t(U16(o)); }
  uint32_t U32(uint64_t o) const { return Has(o, 4) ? LoadU32BE(data + o) : 0; }
  int32_t S32(uint64_t o) const { return int32_t(U32(o)); }
};
