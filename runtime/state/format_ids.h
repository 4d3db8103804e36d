#pragma once
// Format ids of the documents the engine opens, as the open's extension table
// gives them. The heap's memory mode follows the format id (MemSetModeForFormat)
// and a few view rules read it. Ids 3, 4, 7 to 17, 26 and 27 are not used.
#include <cstdint>

enum : uint8_t {
  kFormatPageModel = 0,  // ".krx"
  kFormatPpt = 1,
  kFormatDoc = 2,
  kFormatXls = 5,
  kFormatPdf = 6,
  kFormatDocx = 18,
  kFormatPptx = 19,
  kFormatXlsx = 20,
  kFormatJpg = 21,
  kFormatJpeg = 22,
  kFormatBmp = 23,
  kFormatGif = 24,
  kFormatPng = 25,
  kFormatWmf = 28,
  kFormatEmf = 29,
  kFormatWbmp = 30,
  kFormatDrmDm = 31,   // rights-managed containers
  kFormatDrmDcf = 32,
};

// Pictures are the ids from kFormatJpg to kFormatWbmp.
constexpr bool IsPictureFormat(int32_t formatId) {
  return formatId >= kFormatJpg && formatId <= kFormatWbmp;
}
