#pragma once
// The 8 x 8 fill patterns that the office formats number from 1: eight row
// bytes each, top row first, the most significant bit the leftmost pixel.
#include <cstdint>

constexpr int32_t kFillPatternCount = 54;
extern const uint8_t kFillPatterns[kFillPatternCount][8];

// The rows of pattern `number` (1 to kFillPatternCount), or null.
const uint8_t* FillPatternRows(int32_t number);
