#pragma once
// The paper of a page: width and height in twips, a size kind and a flag.
// A plain record, copied whole.
#include <cstdint>

constexpr int32_t kA4WidthTwips = 11906;
constexpr int32_t kA4HeightTwips = 16838;
constexpr uint8_t kPageSizeA4 = 4;

struct PageSize {
  int32_t width;
  int32_t height;
  uint8_t sizeKind;
  uint8_t sizeFlag;
};

inline void PageSizeInit(PageSize* size) { *size = {kA4WidthTwips, kA4HeightTwips, kPageSizeA4, 0}; }
inline void PageSizeCopy(PageSize* dst, const PageSize* src) { *dst = *src; }
