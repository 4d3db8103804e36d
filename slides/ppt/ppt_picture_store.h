#pragma once
// The picture store: one entry per OfficeArtFBSE of the drawing group,
// pointing into the "Pictures" stream; and one picture loaded on request,
// raster pictures decoded (at a reduced size when large), cropped and
// recoloured, metafiles handed on as their bytes unless cropped.
#include <cstdint>

#include "runtime/formats/office_art_names.h"
#include "slides/ppt/reader_context.h"

// A decoded raster picture is a bitmap, whatever its stored kind.
constexpr int32_t kPptPictureBitmap = OfficeArt::kBlipDib;

struct PptPictureResult {
  int32_t kind;         // kPptPictureBitmap, else the blip instance with bit 0 clear
  uint8_t* data;        // owned until taken over
  int32_t transparent;  // -1 none
  int32_t reserved[2];
  int32_t size;         // bytes of data
};

void PptReadPictureStore(PptReaderContext* ctx);
// Index from 1; crops are fractions; colour mode 1 normal, 2 greyscale,
// 3 black and white, 4 washout. Null when there is no such picture.
PptPictureResult* PptLoadPicture(PptReaderContext* ctx, int32_t index, int32_t transparent, double cropTop,
                                 double cropBottom, double cropLeft, double cropRight, int32_t brightness,
                                 int32_t contrast, int32_t colourMode, bool pattern);
void PptPictureResultFree(PptPictureResult* result);
