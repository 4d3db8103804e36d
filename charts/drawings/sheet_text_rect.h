#pragma once
// The text rectangle of a sheet shape by its preset type: where in the
// 1000 by 1000 box over its bounds the text of the shape goes, from its
// adjust values (21600 units, each with a set flag) and, for the types whose
// insets keep one length on both sides, from the bounds in page pixels.
#include <cstdint>

// out = left, top, right, bottom. False when the type keeps the rectangle
// it has (the types without a rule, and a scroll whose adj1 is set to 0).
bool SheetTextRectRule(int32_t type, const int32_t adjust[10], const uint8_t adjustSet[10], int32_t left, int32_t top,
                       int32_t right, int32_t bottom, double out[4]);
