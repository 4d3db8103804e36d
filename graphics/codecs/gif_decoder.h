#pragma once
// GIF87a and GIF89a pictures: the first frame as a bitmap, or every frame of
// an animation with its place, delay, key and disposal. Never reduced: the
// target size and percentage are accepted and ignored.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/io/input_stream.h"

struct CompoundStream;

constexpr int32_t kGifAnimationMarker = 0x12345;  // a DibImage starts with 40
// Frames beyond this many are not read (the record ends there as at the trailer).
constexpr int32_t kGifFrameLimit = 4096;

struct GifFrame {
  DibImage* bitmap;  // the frame's own size, rows from the top
  int32_t left;
  int32_t top;
  int32_t delay;     // hundredths of a second
  ColourKey key;     // 0x80000000 + transparent index, or -1
  int32_t disposal;  // 0-7
};

// One heap block: this 24-byte header, then capacity frame records and a
// spare one. The caller owns the block and every frame's bitmap.
struct GifAnimation {
  int32_t marker;
  int32_t screenWidth;
  int32_t screenHeight;
  int32_t capacity;
  int32_t frameCount;
  int32_t background;  // the background index as a signed byte
  GifFrame frames[1];
};

// 13 for a GIF with a "NETSCAPE2.0" extension before its first image, 2 for
// another GIF (and for a file that cannot be opened), 0 for data that is not GIF.
int GifProbeFile(const char* path, int32_t offset);
int GifProbeMemory(const uint8_t* data, int32_t size, int32_t offset);

// Screen size, key (a graphic control extension right after the header
// gives the transparent index) and bits (the global table's bits per pixel,
// else the colour resolution); 1, or 0 with status -4.
int GifReadInfo(InputStream* stream, ImageInfo* info);
int GifInfoFile(EngineFile* file, int32_t size, ImageInfo* info);
int GifInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);

// The animation with the first frame, or every frame; null with status -4
// (not GIF) or -1 (failed read of a structural byte, short table, frame
// without bitmap).
GifAnimation* GifReadFrames(InputStream* stream, bool allFrames);
// Frees the record and its frames' bitmaps.
void GifAnimationFree(GifAnimation* animation);

// allFrames 0: the first frame's DibImage (with the caller's key merged);
// otherwise the GifAnimation. Null on failure.
void* GifDecodeFile(const char* path, int32_t offset, int32_t targetWidth, int32_t targetHeight,
                    ColourKey* key, int32_t percent, int allFrames);
void* GifDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t targetWidth,
                      int32_t targetHeight, ColourKey* key, int32_t percent, int allFrames);
void* GifDecodeMemory(const uint8_t* data, int32_t size, int32_t offset, int32_t targetWidth,
                      int32_t targetHeight, ColourKey* key, int32_t percent, int allFrames);
void* GifDecodeStream(CompoundStream* stream, int32_t size, int32_t start, int32_t targetWidth,
                      int32_t targetHeight, ColourKey* key, int32_t percent, int allFrames);

// Row packers: one byte per pixel into 1-bit rows (first pixel in the most
// significant bit) and 4-bit rows (first pixel in the high nibble).
void GifPackBits1(uint8_t* out, const uint8_t* pixels, int32_t width);
void GifPackNibbles(uint8_t* out, const uint8_t* pixels, int32_t width);
