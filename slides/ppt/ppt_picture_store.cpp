/*
 * Builds the table of a presentation's pictures and loads one of them on request.
 * PptReadPictureStore walks the drawing group in the document stream and notes where each blip
 * lies; it must run first, because PptLoadPicture looks its index up in that table. Loading steps
 * over the fields in front of the picture data, then either hands on a metafile's bytes or decodes
 * to a bitmap, which Finish crops and recolours. The caller owns the result and gives it back
 * through PptPictureResultFree.
 */
#include "slides/ppt/ppt_picture_store.h"

#include <cstring>

#include "graphics/bitmap/picture_effects.h"
#include "graphics/codecs/image_front_end.h"
#include "runtime/formats/office_art_metafile.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kFbseMinimum = 32;
constexpr int32_t kDecodeClassPpt = 4;
// Asked of the decoder when the picture's own size cannot be read; otherwise kMaxDecodeSide limits
// each side.
constexpr int32_t kDefaultDecodeSide = 320;
constexpr int32_t kMaxDecodeSide = 4096;

// Bit 0 of the instance only tells whether 16 or 32 bytes come first in the blip, so it is cleared
// before the kinds are compared.
bool IsMetafile(uint16_t instance) {
  const uint16_t i = instance & 0xFFFE;
  return i == OfficeArt::kBlipWmf || i == OfficeArt::kBlipEmf || i == OfficeArt::kBlipPict;
}

// These kinds carry one more byte just before the picture data.
bool HasTagByte(uint16_t instance) {
  const uint16_t i = instance & 0xFFFE;
  return i == OfficeArt::kBlipJpeg || i == OfficeArt::kBlipPng || i == OfficeArt::kBlipDib;
}



// Crop and effects on a decoded picture, then the result of kind bitmap.
PptPictureResult* Finish(PptPictureResult* r, DibImage* dib, double cropTop, double cropBottom, double cropLeft,
                         double cropRight, int32_t brightness, int32_t contrast, int32_t colourMode,
                         int32_t transparent) {
  const bool cropped = cropTop != 0 || cropBottom != 0 || cropLeft != 0 || cropRight != 0;
  // DibCrop takes left and right before top and bottom, the reverse of this function's own
  // parameters.
  if (cropped) dib = DibCrop(dib, cropLeft, cropRight, cropTop, cropBottom, nullptr);
  if (brightness != 0 || contrast != 0 || colourMode != 1) {
    PictureEffects fx{};
    fx.brightness = int16_t(brightness);
    fx.contrast = int16_t(contrast);
    fx.greyscale = colourMode == 2 ? 1 : 0;
    fx.blackWhite = colourMode == 3 ? 1 : 0;
    fx.colourMode = uint8_t(colourMode);
    // Washout replaces the caller's brightness and contrast with fixed values.
    if (colourMode == 4) {
      fx.brightness = 70;
      fx.contrast = -70;
    }
    dib = ImageApplyEffects(dib, &fx, transparent);
  }
  r->kind = kPptPictureBitmap;
  // The bitmap block itself becomes the result's data, without a copy, so the result now owns it.
  r->data = reinterpret_cast<uint8_t*>(dib);
  r->size = int32_t(DibBlockSize(dib));
  r->transparent = transparent;
  return r;
}

}  // namespace

// Leaves the document stream where the caller had it and with its error cleared, so a file without
// pictures ends as a count of zero and not as a failure. An array from an earlier call is used
// again.
void PptReadPictureStore(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  const uint32_t back = s->Tell();
  ctx->pictureCount = 0;
  PptRecordHeader doc, group, dgg, bstore;
  // Without a readable document header the whole stream is searched for the store.
  uint32_t start = 0;
  uint32_t end = s->size;
  if (PptReadDocumentHeader(ctx, &doc)) {
    s->Seek(doc.Body());
    const uint32_t docEnd = doc.End() > s->size ? s->size : doc.End();
    if (PptFindChild(s, kRtDrawingGroup, docEnd, &group, 0) &&
        PptFindChild(s, OfficeArt::kDggContainer, group.End() > docEnd ? docEnd : group.End(), &dgg, 0)) {
      start = dgg.Body();
      end = dgg.End() > docEnd ? docEnd : dgg.End();
    } else {
      s->TakeError();
      s->Seek(back);
      return;
    }
  }
  s->Seek(start);
  // Empty containers are passed over; the first one with content is the only one read.
  while (PptFindChild(s, OfficeArt::kBStoreContainer, end, &bstore, 0)) {
    if (bstore.length == 0) {
      s->Seek(bstore.End());
      continue;
    }
    const uint32_t bEnd = bstore.End() > end ? end : bstore.End();
    PptRecordHeader f;
    uint32_t pos = bstore.Body();
    while (pos + kRecordHeaderSize <= bEnd) {
      s->Seek(pos);
      if (!PptReadRecordHeader(s, &f)) break;
      if (f.type == OfficeArt::kFbse && f.length >= kFbseMinimum) {
        s->Skip(20);
        const uint32_t size = s->U32();
        s->Skip(4);
        const uint32_t delay = s->U32();
        s->U8();
        const uint8_t nameLength = s->U8();
        if (s->error || ctx->pictureCount >= 0x7FFF) break;
        if (ctx->pictureCount == ctx->pictureCapacity) {
          // The old array stays valid when growing fails, so the entries gathered so far are kept.
          auto* grown = static_cast<PptPictureEntry*>(
              MemRealloc(ctx->pictures, sizeof(PptPictureEntry) * size_t(ctx->pictureCapacity + 16)));
          if (!grown) break;
          ctx->pictures = grown;
          ctx->pictureCapacity += 16;
        }
        // A blip embedded in its FBSE (after the 36 bytes of the entry and
        // its name) is read from the document stream where it lies.
        const uint32_t embeddedAt = f.Body() + 36 + nameLength;
        // With the body at 1000, a length of 2000 and a 10-byte name, the blip would start at
        // 1046, well inside the record, so the entry is embedded. A length of 36 leaves no room
        // for a blip header, and the delay offset into "Pictures" is stored instead.
        const bool embedded = f.length >= 36 + kRecordHeaderSize && embeddedAt + kRecordHeaderSize <= f.End();
        ctx->pictures[ctx->pictureCount++] =
            PptPictureEntry{f.instance, embedded ? embeddedAt : delay, size, uint8_t(embedded ? 1 : 0)};
      }
      const uint32_t next = f.End();
      // The walk must move forward; a huge length that wraps the end round to a lower offset would
      // otherwise repeat it without end.
      if (next <= f.offset) break;
      pos = next;
    }
    break;
  }
  s->TakeError();
  s->Seek(back);
}

// Frees the data too, so a caller that keeps the data must set the field to null first, as
// LoadFillPicture does.
void PptPictureResultFree(PptPictureResult* result) {
  if (!result) return;
  MemFree(result->data);
  MemFree(result);
}

PptPictureResult* PptLoadPicture(PptReaderContext* ctx, int32_t index, int32_t transparent, double cropTop,
                                 double cropBottom, double cropLeft, double cropRight, int32_t brightness,
                                 int32_t contrast, int32_t colourMode, bool pattern) {
  (void)pattern;
  if (index <= 0 || index > ctx->pictureCount || !ctx->file) return nullptr;
  const PptPictureEntry& e = ctx->pictures[index - 1];
  // Reading the document's own stream through a second PptStream does not disturb ctx->doc, which
  // keeps its own position and seeks the container again before each read from it.
  CompoundStream* cs = e.embedded ? ctx->doc.stream : ctx->file->OpenStream("Pictures");
  if (!cs) {
    ctx->file->TakeError();
    return nullptr;
  }
  PptStream s;
  s.Attach(cs);
  if (!s.Seek(e.offset)) return nullptr;
  PptRecordHeader h;
  if (!PptReadRecordHeader(&s, &h) || !OfficeArt::IsBlipRecord(h.type) || h.length == 0)
    return nullptr;
  const uint32_t end = h.End() > s.size ? s.size : h.End();
  const uint16_t instance = h.instance;
  // Bytes between the blip header and its data: a PNG with an even instance has 16 + 1 = 17, a
  // metafile with an odd one 32 + 34 = 66.
  uint32_t skip = (instance & 1) ? 32 : 16;
  if (IsMetafile(instance)) skip += 4 + 16 + 8 + 6;
  else if (HasTagByte(instance)) skip += 1;
  const uint32_t dataStart = h.Body() + skip;
  if (dataStart >= end) return nullptr;
  const int32_t dataLength = int32_t(end - dataStart);
  const bool cropped = cropTop != 0 || cropBottom != 0 || cropLeft != 0 || cropRight != 0;
  const int32_t type = instance & 0xFFFE;
  auto* r = static_cast<PptPictureResult*>(MemAlloc(sizeof(PptPictureResult)));
  if (!r) return nullptr;
  std::memset(r, 0, sizeof *r);
  r->transparent = -1;
  if (IsMetafile(instance)) {
    // The metafile header: its size, bounds, size in EMU, saved size,
    // compression and filter; the data is deflated unless compression is 0xFE.
    s.Seek(h.Body() + ((instance & 1) ? 32 : 16));
    const uint32_t fullSize = s.U32();
    s.Skip(16 + 8 + 4);
    const uint8_t compression = s.U8();
    uint8_t* bytes = nullptr;
    int32_t length = 0;
    // Inflating needs the whole packed block in memory, and that copy is freed whether or not it
    // works. Stored data is read straight into the buffer that is handed on.
    if (!s.error && compression == kOfficeArtMetafileDeflated) {
      auto* packed = static_cast<uint8_t*>(MemAlloc(size_t(dataLength)));
      if (packed && s.Seek(dataStart) && s.Read(packed, dataLength) == dataLength)
        bytes = OfficeArtInflateMetafile(packed, dataLength, fullSize, &length);
      MemFree(packed);
    } else if (!s.error) {
      bytes = static_cast<uint8_t*>(MemAlloc(size_t(dataLength)));
      if (bytes && s.Seek(dataStart) && s.Read(bytes, dataLength) == dataLength) {
        length = dataLength;
      } else {
        MemFree(bytes);
        bytes = nullptr;
      }
    }
    if (!bytes) {
      MemFree(r);
      return nullptr;
    }
    // An uncropped metafile leaves here as it was stored: brightness, contrast and colour mode are
    // not applied, and transparent stays -1.
    if (!cropped) {
      r->kind = type;
      r->data = bytes;
      r->size = length;
      return r;
    }
    ColourKey key = transparent;
    ImageInfo info{};
    int32_t w = kDefaultDecodeSide, h2 = kDefaultDecodeSide;
    if (ImageGetInfoMemory(bytes, length, &info) && info.width > 0 && info.height > 0) {
      const double scale = ImageDecodeScaleLimit(info.width, info.height, kDecodeClassPpt, type);
      // A 6000 by 4000 picture with a scale of 0.5 is decoded at 3000 by 2000.
      w = info.width * scale > kMaxDecodeSide ? kMaxDecodeSide : int32_t(info.width * scale);
      h2 = info.height * scale > kMaxDecodeSide ? kMaxDecodeSide : int32_t(info.height * scale);
    }
    // The metafile kind is known by its bytes.
    DibImage* dib = ImageDecodeMemory(bytes, length, w < 1 ? 1 : w, h2 < 1 ? 1 : h2, 0, &key, nullptr, nullptr, 0, 0);
    MemFree(bytes);
    if (!dib) {
      MemFree(r);
      return nullptr;
    }
    return Finish(r, dib, cropTop, cropBottom, cropLeft, cropRight, brightness, contrast, colourMode, transparent);
  }
  {
    ImageInfo info{};
    int32_t w = kDefaultDecodeSide, h2 = kDefaultDecodeSide;
    if (ImageGetInfoStream(cs, type, int32_t(dataStart), dataLength, &info) && info.width > 0 && info.height > 0) {
      const double scale = ImageDecodeScaleLimit(info.width, info.height, kDecodeClassPpt, type);
      w = int32_t(info.width * scale);
      h2 = int32_t(info.height * scale);
      // A colour given by the caller wins over the picture's own key. This must come before the
      // key is set up for the decoder, and Finish receives the same value.
      if (transparent == -1) transparent = info.key;
    }
    if (w < 1) w = 1;
    if (h2 < 1) h2 = 1;
    if (w > kMaxDecodeSide) w = kMaxDecodeSide;
    if (h2 > kMaxDecodeSide) h2 = kMaxDecodeSide;
    ColourKey key = transparent;
    DibImage* dib = ImageDecodeStream(cs, int32_t(dataStart), dataLength, type, w, h2, &key, nullptr, nullptr, 0);
    if (!dib) {
      MemFree(r);
      return nullptr;
    }
    return Finish(r, dib, cropTop, cropBottom, cropLeft, cropRight, brightness, contrast, colourMode, transparent);
  }
}
