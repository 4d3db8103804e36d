#pragma once
// A picture of the picture store read from its stream: the blip record's
// header, identifiers and metafile header, and its data bytes.
#include <cstdint>

struct BufferTriple;
struct CompoundStream;
struct DocBlipEntry;
struct PictureEffects;
class DocPictureFrame;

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
  int32_t streamOffset;    // where the data starts in the stream
  int32_t dataSize;
  int32_t metafileSize;    // uncompressed size of a metafile, 0 for bitmaps
  int32_t width, height;   // of a metafile, from its header
  uint8_t deflated;        // a deflated metafile: bytes and dataSize are the inflated ones
  uint8_t* bytes;          // dataSize bytes (MemFree them), null when not asked for
};

// Reads the picture of blip from stream (seeking to its offset unless
// atPosition is set). With readBytes the data is read into out->bytes, a
// deflated metafile inflated. 1, or 0 for a record that is no picture, a
// metafile whose saved size disagrees or that does not inflate, data that
// runs past the stream, or no memory.
int DocReadPictureData(CompoundStream* stream, const DocBlipEntry* blip, bool atPosition, bool readBytes,
                       DocPictureData* out);

// How a decoded picture is cut: with mode 1 the fractions of its width
// (left, right) and height (top, bottom) are cut off.
struct DocPictureCrop {
  int32_t mode;
  double left, right, top, bottom;
};
enum : int32_t { kPictureCropFractions = 1 };

// The picture of blip. With a picture frame the frame records where its data
// lies (decoder, file position, sizes) and the result is null. Without one
// the result is a new holder (BufferTripleDelete it): with decode clear it
// holds the data bytes; with decode set and crop mode 1 one bitmap block,
// decoded at 96 dpi for width x height twips (shrunk to what the heap
// allows), cropped, with rows padded to 32 bits; else it stays empty. Null
// when the record is no picture or its data cannot be had.
BufferTriple* DocReadPicture(DocPictureFrame* frame, const DocBlipEntry* blip, CompoundStream* stream,
                             bool atPosition, int32_t width, int32_t height, const PictureEffects* options,
                             bool decode, const DocPictureCrop* crop);
