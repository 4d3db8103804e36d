#pragma once
// Little-endian loads and stores: every file format the engine reads or writes
// keeps its numbers little-endian whatever the host, so the byte order is
// spelled out here once.
#include <cstdint>

inline uint16_t LoadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void StoreLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

// A number of n bytes (1-4) in either order.
inline uint32_t LoadNumber(const uint8_t* p, int32_t n, bool littleEndian) {
  uint32_t v = 0;
  for (int32_t i = 0; i < n; i++) v = v << 8 | p[littleEndian ? n - 1 - i : i];
  return v;
}
inline void StoreNumber(uint8_t* p, uint32_t v, int32_t n, bool littleEndian) {
  for (int32_t i = 0; i < n; i++) p[i] = uint8_t(v >> (8 * (littleEndian ? i : n - 1 - i)));
}

// n UTF-16 units from and to their bytes, low byte first unless the store
// is asked to swap.
inline void LoadLe16Units(uint16_t* out, const uint8_t* p, uint32_t n) {
  for (uint32_t i = 0; i < n; i++) out[i] = LoadLe16(p + 2 * i);
}
inline void StoreUnits(uint8_t* p, const uint16_t* units, uint32_t n, bool littleEndian) {
  for (uint32_t i = 0; i < n; i++) StoreNumber(p + 2 * i, units[i], 2, littleEndian);
}
