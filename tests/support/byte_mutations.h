#pragma once
// Damaged copies of good inputs for the replays of readers: cut short, bits
// flipped, bytes changed. A replay says which copies it wants and reads each
// under a trace naming it, so a failure says which copy broke the reader;
// the places come from a generator of a fixed seed, so a replay repeats
// itself.
//
//   ReplayDamaged(file, {.cutEvery = 97, .flippedCopies = 40, .bitsFlipped = 6},
//                 [&](const Bytes& copy) { ... read copy, check what holds ... });
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

// The copies a replay reads besides the good input itself.
struct Damage {
  // Cut short at lengths cutFrom, cutFrom + cutEvery, ... below cutTo (and
  // below the whole length); none when cutEvery is 0.
  size_t cutEvery = 0;
  size_t cutFrom = 0;
  size_t cutTo = std::numeric_limits<size_t>::max();
  // Copies with exactly bitsFlipped bits flipped.
  int flippedCopies = 0;
  int bitsFlipped = 1;
  // Copies with 1 to bytesChanged bytes set to any value.
  int changedCopies = 0;
  int bytesChanged = 1;
  // Flips and changes fall on the bytes from damageFrom up to damageTo, so
  // that a header or a leading selector byte can stay as it is.
  size_t damageFrom = 0;
  size_t damageTo = std::numeric_limits<size_t>::max();
  uint32_t seed = 1;
};

// One copy a replay reads.
struct DamagedCopy {
  enum Kind { kWhole, kCut, kFlipped, kChanged };
  Kind kind;
  size_t number;  // the length of a whole or cut copy, the count of the others

  std::string Name() const {
    switch (kind) {
      case kWhole: return "whole, " + std::to_string(number) + " bytes";
      case kCut: return "cut to " + std::to_string(number) + " bytes";
      case kFlipped: return "copy " + std::to_string(number) + " with bits flipped";
      case kChanged: return "copy " + std::to_string(number) + " with bytes changed";
    }
    return "";
  }
};

// The first `length` bytes.
template <typename Bytes>
Bytes CutShort(const Bytes& bytes, size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + long(std::min(length, bytes.size())));
}

// Reads `good` whole, then every copy `damage` asks for, each under a trace
// naming it, until one read fails fatally. `read` takes the copy's bytes,
// and the DamagedCopy as well when it wants to know which copy it reads.
// Bytes is a std::vector<uint8_t> or a std::string.
template <typename Bytes, typename Read>
void ReplayDamaged(const Bytes& good, const Damage& damage, Read read) {
  using Unit = typename Bytes::value_type;
  auto replay = [&](const Bytes& bytes, DamagedCopy copy) {
    SCOPED_TRACE(copy.Name());
    if constexpr (std::is_invocable_v<Read&, const Bytes&, const DamagedCopy&>) {
      read(bytes, copy);
    } else {
      read(bytes);
    }
    return !::testing::Test::HasFatalFailure();
  };
  if (!replay(good, {DamagedCopy::kWhole, good.size()})) return;
  if (damage.cutEvery > 0) {
    const size_t end = std::min(damage.cutTo, good.size());
    for (size_t n = damage.cutFrom; n < end; n += damage.cutEvery)
      if (!replay(CutShort(good, n), {DamagedCopy::kCut, n})) return;
  }
  const size_t from = std::min(damage.damageFrom, good.size());
  const size_t to = std::min(damage.damageTo, good.size());
  if (from >= to) return;
  std::mt19937 rng(damage.seed);
  auto place = [&] { return from + rng() % (to - from); };
  for (int k = 0; k < damage.flippedCopies; k++) {
    Bytes copy = good;
    for (int j = 0; j < damage.bitsFlipped; j++) {
      const size_t at = place();
      copy[at] = static_cast<Unit>(copy[at] ^ (1u << (rng() % 8)));
    }
    if (!replay(copy, {DamagedCopy::kFlipped, size_t(k)})) return;
  }
  for (int k = 0; k < damage.changedCopies; k++) {
    Bytes copy = good;
    const int changes = 1 + int(rng() % unsigned(std::max(damage.bytesChanged, 1)));
    for (int j = 0; j < changes; j++) {
      const size_t at = place();
      copy[at] = static_cast<Unit>(rng());
    }
    if (!replay(copy, {DamagedCopy::kChanged, size_t(k)})) return;
  }
}
