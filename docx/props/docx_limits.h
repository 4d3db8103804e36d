#pragma once
// The bounds of the numbers a document gives, applied where they are read.
// No page is larger than 22 inches, so no margin, distance, indent, spacing,
// tab stop, column, frame or table length means more than that; held there,
// the layout's sums of them stay far inside 32 bits, and a value at the int32
// limit lands at the page's far edge instead of wrapping round.
#include <cstdint>

constexpr int32_t kDocxMaxPageTwips = 31680;  // 22 inches
// The same length in the other units of the format: border widths in
// eighths of a point, border spaces in points.
constexpr int32_t kDocxMaxPagePoints = kDocxMaxPageTwips / 20;
constexpr int32_t kDocxMaxPageEighths = kDocxMaxPagePoints * 8;
// A line spacing the grid turns into a percentage of the text size: a line
// of the smallest text as tall as a page.
constexpr int32_t kDocxMaxLinePercent = kDocxMaxPageTwips / 20 * 100;

// A decimal attribute (as DocxDecimal reads it) held within -bound..bound.
int32_t DocxBoundedDecimal(const char* text, int32_t bound);
// A length in twips (or another unit the page bound holds as well: a line
// spacing in 240ths of a line, a width in fiftieths of a percent).
inline int32_t DocxTwips(const char* text) { return DocxBoundedDecimal(text, kDocxMaxPageTwips); }
