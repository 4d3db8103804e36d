#pragma once
// The one door through which the engine turns encoded pictures into
// bitmaps: information and decoding from a file, a memory block or a
// compound-file stream, with the type recognised by content (and, for files,
// extension), the caller's colour key and picture effects applied, and the
// status word kept meaningful.
//
// Status word: information from files and memory puts the entry value back
// on success and keeps the reader's status on failure; information from
// streams always puts it back. Memory and stream decodes put it back on
// success and set 16 when no bitmap results; file decodes keep the
// decoder's status (-1, -4 or 0).
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "graphics/codecs/image_sniff.h"
#include "runtime/base/geometry.h"

class Canvas;
struct CompoundStream;

// Picture adjustments a reader passes with a decode request (12 bytes; all
// zero: no effect).
struct PictureEffects {
  int16_t brightness;  // percent
  int16_t contrast;    // percent
  uint16_t sharpen;    // percent; 0 none
  uint16_t fourth;     // carried along, not applied
  uint8_t negative;
  uint8_t colourMode;  // carried along, not applied
  uint8_t blackWhite;
  uint8_t greyscale;
};
static_assert(sizeof(PictureEffects) == 12);

// Metafiles only: play into the canvas's bitmap instead of a new bitmap.
struct ImageDrawTarget {
  Canvas* canvas;
  EngineRect rect;
};

// Office drawing picture codes the stream entries accept besides the types.
enum : int32_t {
  kOfficeWmf = 0x216,
  kOfficeEmf = 0x3D4,
  kOfficeJpeg = 0x46A,
  kOfficeJpegInfo = 0x542,  // information only
  kOfficePng = 0x6E0,
  kOfficeDib = 0x7A8,
};

int ImageGetInfoFile(const char* path, ImageInfo* info);
int ImageGetInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);
// type 0: sniffed from 108 bytes at the stream's position; the stream is
// left where it was.
int ImageGetInfoStream(CompoundStream* stream, int32_t type, int32_t start, int32_t size,
                       ImageInfo* info);

// Targets of 0 mean none; percent 0 takes the engine's decode percentage;
// key (in/out) and effects may be null.
DibImage* ImageDecodeFile(const char* path, int32_t targetWidth, int32_t targetHeight,
                          int32_t offset, ColourKey* key, const PictureEffects* effects,
                          int32_t percent);
DibImage* ImageDecodeFileAs(const char* path, int32_t targetWidth, int32_t targetHeight,
                            int32_t offset, ColourKey* key, int32_t type,
                            const PictureEffects* effects, int32_t percent);
// With allFrames a GIF yields its GifAnimation record (first word 0x12345)
// in place of a bitmap.
DibImage* ImageDecodeMemory(const uint8_t* data, int32_t size, int32_t targetWidth,
                            int32_t targetHeight, int32_t type, ColourKey* key,
                            const PictureEffects* effects, const ImageDrawTarget* drawTarget,
                            int32_t percent, int allFrames);
DibImage* ImageDecodeStream(CompoundStream* stream, int32_t start, int32_t size, int32_t type,
                            int32_t targetWidth, int32_t targetHeight, ColourKey* key,
                            const PictureEffects* effects, const ImageDrawTarget* drawTarget,
                            int32_t percent);

// The factor by which a picture must shrink to fit the engine heap for the
// document class (1 .doc, 2 .xls, 4 .ppt, 8 PDF, 16 picture document; low 12
// bits compared); 1.0 when none is needed and for animated GIFs.
double ImageDecodeScaleLimit(int32_t width, int32_t height, int32_t documentClass, int32_t type);
// The size of width x height fitted into the box, aspect kept.
void ImageFitScale(ImageSize* out, int32_t width, int32_t height, int32_t boxWidth,
                   int32_t boxHeight);

// Brightness and contrast, sharpening, then one of negative, black and white,
// greyscale; pixels of key stay. Returns the bitmap.
DibImage* ImageApplyEffects(DibImage* bitmap, const PictureEffects* effects, ColourKey key);
