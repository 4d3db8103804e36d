#include "worddoc/draw/doc_picture.h"

#include <cstring>

#include "runtime/formats/office_art_names.h"
#include "worddoc/draw/doc_drawing.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/picture_effects.h"
#include "graphics/codecs/image_front_end.h"
#include "graphics/codecs/image_info.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/tree/doc_frame.h"
#include "runtime/base/little_endian.h"
#include "runtime/formats/office_art_metafile.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kUidSize = 16;
constexpr int32_t kMetafileHeaderSize = 34;
constexpr int32_t kMetafileCompressionAt = 32;
constexpr uint16_t kSingleUidInstances[] = {0,
                                            OfficeArt::kBlipWmf,
                                            OfficeArt::kBlipEmf,
                                            OfficeArt::kBlipJpeg,
                                            OfficeArt::kBlipPict,
                                            OfficeArt::kBlipPng,
                                            OfficeArt::kBlipDib,
                                            0x800};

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

constexpr int64_t kTwipsPerInch = 1440;
constexpr int64_t kScreenDpi = 96;
constexpr int32_t kDocumentClassDoc = 1;
constexpr uint32_t kBitFields = 3;
constexpr int32_t kMaskBytes = 12;

// Twips at 96 dpi, rounded; 0 (no target) for sizes that are not positive.
int32_t Pixels(int32_t twips) {
  if (twips <= 0) return 0;
  return int32_t((int64_t(twips) * kScreenDpi + kTwipsPerInch / 2) / kTwipsPerInch);
}

// The bitmap as one block: header, masks when it has them, palette, and
// rows padded to 32 bits (top row first, as the engine keeps them). Null
// when the block cannot be had.
void* BitmapBlock(const DibImage* dib) {
  int32_t width = dib->biWidth, height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  int64_t padded = ((int64_t(dib->biBitCount) * width + 31) / 32) * 4;
  int64_t masks = dib->biBitCount == 16 || dib->biCompression == kBitFields ? kMaskBytes : 0;
  int64_t palette = int64_t(DibPaletteCount(dib)) * 4;
  int64_t head = int64_t(sizeof(DibImage)) + masks + palette;
  int64_t total = head + padded * height;
  if (width <= 0 || height <= 0 || total > 0x7FFFFFFF) return nullptr;
  auto* block = static_cast<uint8_t*>(MemAlloc(size_t(total)));
  if (!block) return nullptr;
  std::memset(block, 0, size_t(total));
  std::memcpy(block, dib, size_t(head));
  const uint8_t* rows = DibBits(dib);
  int32_t stride = DibRowStride(dib);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(block + head + padded * y, rows + int64_t(stride) * y, size_t(stride < padded ? stride : padded));
  return block;
}

int32_t DecodeType(int32_t decoder) {
  // Picture-store bitmaps are DIBs without a file header.
  return decoder == kPictureDecoderDib ? int32_t(kImageDib) : decoder;
}

// Reads the picture's dataSize bytes at the stream's position (where its
// record left it) into out->bytes, a deflated metafile inflated. 0 when they
// cannot be had.
int ReadPictureBytes(CompoundStream* stream, DocPictureData* out) {
  auto* bytes = static_cast<uint8_t*>(MemAlloc(size_t(out->dataSize)));
  if (!bytes || stream->Read(bytes, out->dataSize) != out->dataSize) {
    MemFree(bytes);
    return 0;
  }
  out->bytes = bytes;
  if (!out->deflated) return 1;
  int32_t length = 0;
  if (uint8_t* metafile = OfficeArtInflateMetafile(bytes, out->dataSize, uint32_t(out->metafileSize), &length)) {
    MemFree(bytes);
    out->bytes = metafile;
    out->dataSize = length;
  } else {
    // Bytes that do not inflate are taken as they are, as before the
    // compression byte was read.
    out->deflated = 0;
  }
  return 1;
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
  if (!OfficeArt::IsBlipRecord(h.type)) return 0;
  bool metafile = blip->winType == 2 || blip->winType == 3;
  int32_t uids = SingleUid(h.instance) ? 1 : 2;
  uint8_t skip[kUidSize * 2 + kMetafileHeaderSize];
  if (stream->Read(skip, kUidSize * uids) != kUidSize * uids) return 0;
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
    const uint8_t* m = skip + kUidSize * uids;
    int32_t saved = int32_t(LoadLe32(m + 28));
    if (saved != size) return 0;  // the saved size disagrees with the record
    // Word deflates large metafiles; the header's compression byte says so.
    out->deflated = m[kMetafileCompressionAt] == kOfficeArtMetafileDeflated ? 1 : 0;
  }
  out->decoder = Decoder(blip->winType);
  out->dataSize = int32_t(size);
  out->streamOffset = stream->Tell();
  out->dataPosition = stream->MapOffset(uint32_t(stream->Tell()));
  return readBytes ? ReadPictureBytes(stream, out) : 1;
}

BufferTriple* DocReadPicture(DocPictureFrame* frame, const DocBlipEntry* blip, CompoundStream* stream,
                             bool atPosition, int32_t width, int32_t height, const PictureEffects* options,
                             bool decode, const DocPictureCrop* crop) {
  DocPictureData data;
  bool bytes = !frame && !decode;
  if (!DocReadPictureData(stream, blip, atPosition, bytes, &data)) return nullptr;
  // A deflated metafile is decoded from its inflated bytes.
  if (!frame && decode && data.deflated && !ReadPictureBytes(stream, &data)) return nullptr;
  if (frame) {
    bool metafile = data.decoder == kPictureDecoderWmf || data.decoder == kPictureDecoderEmf;
    frame->sourceType = metafile ? blip->winType : data.decoder;
    frame->sourceOffset = data.dataPosition;
    frame->sourceSize = data.dataSize;
    frame->sourceFullSize = metafile ? data.metafileSize : 0;
    return nullptr;
  }
  BufferTriple* holder = BufferTripleNew();
  if (!decode) {
    ByteBuffer buffer;
    buffer.Init();
    buffer.Attach(data.bytes, data.dataSize);
    holder->SetObject(&buffer);
    buffer.Destroy();
    return holder;
  }
  if (!crop || crop->mode != kPictureCropFractions) {
    MemFree(data.bytes);
    return holder;
  }
  int32_t type = DecodeType(data.decoder);
  int32_t w = Pixels(width), h = Pixels(height);
  double limit = ImageDecodeScaleLimit(w, h, kDocumentClassDoc, type);
  DibImage* dib = data.bytes ? ImageDecodeMemory(data.bytes, data.dataSize, int32_t(w * limit), int32_t(h * limit),
                                                  type, nullptr, options, nullptr, 0, 0)
                             : ImageDecodeStream(stream, data.streamOffset, data.dataSize, type, int32_t(w * limit),
                                                 int32_t(h * limit), nullptr, options, nullptr, 0);
  MemFree(data.bytes);
  if (!dib) return holder;
  dib = DibCrop(dib, crop->left, crop->right, crop->top, crop->bottom, nullptr);
  holder->bitmap = BitmapBlock(dib);
  MemFree(dib);
  return holder;
}
