/*
 * Reads one picture record from a stream: the record header, one or two 16-byte identifiers, a
 * 34-byte metafile header or a single tag byte, then the data. The parts are read in file order,
 * each starting where the one before ended. The data size is what the record length leaves after
 * these parts, and it is checked against the rest of the stream before memory is allocated.
 */
#include "doc/draw/doc_picture.h"

#include <cstring>

#include "doc/draw/doc_drawing.h"
#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint16_t kFirstBlipType = 0xF018;
constexpr uint16_t kLastBlipType = 0xF117;
constexpr int32_t kUidSize = 16;
constexpr int32_t kMetafileHeaderSize = 34;
constexpr uint16_t kSingleUidInstances[] = {0, 0x216, 0x3D4, 0x46A, 0x542, 0x6E0, 0x7A8, 0x800};

bool SingleUid(uint16_t instance) {
  for (uint16_t i : kSingleUidInstances)
    if (i == instance) return true;
  return false;
}

int32_t Decoder(uint8_t winType) {
  switch (winType) {
    case 2: return kPictureDecoderEmf;
    case 3: return kPictureDecoderWmf;
    case 5: return kPictureDecoderJpeg;
    case 6: return kPictureDecoderPng;
    case 7: return kPictureDecoderDib;
    default: return kPictureDecoderNone;
  }
}

}  // namespace

int DocReadPictureData(CompoundStream* stream, const DocBlipEntry* blip, bool atPosition, bool readBytes,
                       DocPictureData* out) {
  std::memset(out, 0, sizeof *out);
  if (!stream || !blip) return 0;
  if (!atPosition && !stream->Seek(blip->offset)) return 0;
  uint8_t header[kRecordHeaderSize];
  if (stream->Read(header, kRecordHeaderSize) != kRecordHeaderSize) return 0;
  DocRecordHeader h;
  DocRecordHeaderRead(&h, header);
  if (h.type < kFirstBlipType || h.type > kLastBlipType) return 0;
  // The blip entry, not the record's own type, decides which layout is read.
  bool metafile = blip->winType == 2 || blip->winType == 3;
  int32_t uids = SingleUid(h.instance) ? 1 : 2;
  uint8_t skip[kUidSize * 2 + kMetafileHeaderSize];
  if (stream->Read(skip, kUidSize * uids) != kUidSize * uids) return 0;
  // A bitmap with one identifier has 16 + 1 bytes before its data, so a record length of 1017
  // leaves 1000; a metafile with two has 32 + 34.
  int32_t overhead = kUidSize * uids;
  if (metafile) {
    uint8_t* m = skip + kUidSize * uids;
    if (stream->Read(m, kMetafileHeaderSize) != kMetafileHeaderSize) return 0;
    out->metafileSize = int32_t(LoadLe32(m));
    out->width = int32_t(LoadLe32(m + 20));
    out->height = int32_t(LoadLe32(m + 24));
    overhead += kMetafileHeaderSize;
  } else {
    uint8_t tag;
    if (stream->Read(&tag, 1) != 1) return 0;
    overhead += 1;
  }
  int64_t size = int64_t(h.length) - overhead;
  // The data must lie in what is left of the stream: a size in the file is
  // never a reason to read, or allocate, more.
  int64_t left = int64_t(stream->size) - stream->Tell();
  if (size <= 0 || size > left) return 0;
  if (metafile) {
    int32_t saved = int32_t(LoadLe32(skip + kUidSize * uids + 28));
    if (saved != size) return 0;  // compressed
  }
  out->decoder = Decoder(blip->winType);
  out->dataSize = int32_t(size);
  out->dataPosition = stream->MapOffset(uint32_t(stream->Tell()));
  // The position and size are filled in even when the bytes are not wanted.
  if (!readBytes) return 1;
  out->bytes = static_cast<uint8_t*>(MemAlloc(size_t(size)));
  if (!out->bytes) return 0;
  if (stream->Read(out->bytes, int32_t(size)) != int32_t(size)) {
    MemFree(out->bytes);
    // Cleared so that a failed call leaves no pointer to freed memory in out.
    out->bytes = nullptr;
    return 0;
  }
  return 1;
}
