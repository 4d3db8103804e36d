#pragma once
// A picture of the picture store read from its stream: the blip record's
// header, identifiers and metafile header, and its data bytes.
#include <cstdint>

struct CompoundStream;
struct DocBlipEntry;

enum : int32_t {
  kPictureDecoderNone = 0,
  kPictureDecoderJpeg = 1,
  kPictureDecoderPng = 3,
  kPictureDecoderDib = 4,
  kPictureDecoderWmf = 10,
  kPictureDecoderEmf = 11,
};

struct DocPictureData {
  int32_t decoder;         // kPictureDecoder*
  int32_t dataPosition;    // file position of the data (the stream's map of it)
  int32_t dataSize;
  int32_t metafileSize;    // uncompressed size of a metafile, 0 for bitmaps
  int32_t width, height;   // of a metafile, from its header
  uint8_t* bytes;          // dataSize bytes (MemFree them), null when not asked for
};

// Reads the picture of blip from stream (seeking to its offset unless
// atPosition is set). With readBytes the data is read into out->bytes. 1, or
// 0 for a record that is no picture, a compressed metafile, data that runs
// past the stream, or no memory.
int DocReadPictureData(CompoundStream* stream, const DocBlipEntry* blip, bool atPosition, bool readBytes,
                       DocPictureData* out);
