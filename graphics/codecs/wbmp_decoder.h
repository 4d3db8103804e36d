#pragma once
// WBMP: the one-bit wireless bitmap. Never reduced.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/io/input_stream.h"

struct CompoundStream;

struct WbmpHeader {
  uint8_t type;
  uint8_t fixedHeader;
  uint16_t width;
  uint16_t height;
};

// A multi-byte integer (7 bits per byte, most significant group first); -1
// when the data ends or the value does not fit 16 bits.
int32_t WbmpReadInt(InputStream* stream);
// 1, or 0 when the header is cut short or a side does not fit 16 bits.
int WbmpReadHeader(WbmpHeader* header, InputStream* stream);
// 1 when the first bytes hold a WBMP header whose picture size is exactly
// the total size.
int WbmpTest(const uint8_t* bytes, int32_t available, int32_t total);

int WbmpInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);
int WbmpInfoFile(EngineFile* file, int32_t size, ImageInfo* info);

// A new 1-bit bitmap (entry 0 black, 1 white), or null: status -1 when the
// bitmap cannot be made (also for a side of 0), -4 for an unreadable header.
DibImage* WbmpDecode(InputStream* stream);
// Refuses (status -4) a file whose size does not fit its header.
DibImage* WbmpDecodeFile(const char* path);
DibImage* WbmpDecodeMemory(const uint8_t* data, int32_t size, int32_t offset);
DibImage* WbmpDecodeStream(CompoundStream* stream, int32_t size, int32_t start);
