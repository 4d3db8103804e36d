#pragma once
// Damaged copies of good inputs for the fuzz replays: bits flipped, bytes
// changed, lengths cut short. Each takes the generator it draws from, so a
// replay repeats itself.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The bytes with `flips` bits flipped at places the generator picks.
template <typename Bytes>
Bytes FlipBits(Bytes bytes, std::mt19937* rng, int flips) {
  if (bytes.empty()) return bytes;
  for (int j = 0; j < flips; j++)
    bytes[(*rng)() % bytes.size()] ^= static_cast<typename Bytes::value_type>(1u << ((*rng)() % 8));
  return bytes;
}

// The bytes with 1 to maxChanges of them replaced by any value.
inline std::vector<uint8_t> ChangeBytes(std::vector<uint8_t> bytes, std::mt19937* rng, int maxChanges) {
  if (bytes.empty()) return bytes;
  const int changes = 1 + int((*rng)() % unsigned(maxChanges));
  for (int e = 0; e < changes; e++) bytes[(*rng)() % bytes.size()] = uint8_t((*rng)());
  return bytes;
}

// The first `length` bytes.
template <typename Bytes>
Bytes CutShort(const Bytes& bytes, size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + long(length < bytes.size() ? length : bytes.size()));
}
