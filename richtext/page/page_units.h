#pragma once
// Millimetres to twips as the document tree rounds them (20 mm = 1134).
#include <cstdint>

#include "runtime/base/numbers.h"

constexpr int32_t kTwipsPerTenInches = 14400;
constexpr int32_t kMmPerTenInches = 254;

inline int32_t MmToTwips(int32_t mm) { return MulDivRoundF(mm, kTwipsPerTenInches, kMmPerTenInches); }

// One millimetre as the layout metrics hold it (57 twips; the same figure
// before the document cache has made the metrics).
int32_t LayoutMillimetreTwips();
