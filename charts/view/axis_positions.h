#pragma once
// Positions along an axis line of length L in pixels: the start of
// category i of n (n at least 1), its band, and a value's place from the
// scale's fraction.
#include <cstdint>

int32_t CategoryOffset(int32_t i, int32_t length, int32_t n);
int32_t CategoryBandWidth(int32_t i, int32_t length, int32_t n);
// Offset of the band's centre, rounded up.
int32_t CategoryBandCentre(int32_t i, int32_t length, int32_t n);
// trunc(L * fraction) clamped to the line; a non-finite fraction gives 0.
int32_t ValueOffset(double fraction, int32_t length);
