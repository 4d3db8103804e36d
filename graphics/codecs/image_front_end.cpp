/*
 * Chooses the decoder for a picture in a file, in memory or in a compound stream, and gives
 * callers one interface over all formats. Where the type is not supplied, it is sniffed from the
 * leading bytes, and the call is passed to the matching format's info or decode function. Decoded
 * bitmaps then go through Finish, which applies the optional effects. The global engine status is
 * saved on entry to most functions and put back on success, so decoders may disturb it on the way.
 */
#include "graphics/codecs/image_front_end.h"

#include "graphics/bitmap/picture_effects.h"
#include "graphics/codecs/bmp_decoder.h"
#include "graphics/codecs/gif_decoder.h"
#include "graphics/codecs/jpeg_decoder.h"
#include "graphics/codecs/metafile_entries.h"
#include "graphics/codecs/picture_source.h"
#include "graphics/codecs/png_decoder.h"
#include "graphics/codecs/wbmp_decoder.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kHeadBytes = 256;
constexpr int32_t kStreamSniffBytes = 108;

bool IsMetafile(int32_t type) {
  return type == kImageWmf || type == kImageEmf || type == kImagePackedWmf || type == kImagePackedEmf;
}
bool IsBitmapFile(int32_t type) {
  return type == kImageBmp || type == kImageDib || type == kImagePackedBmp || type == kImagePackedDib;
}

// The file's type by its first 256 bytes from offset, else by extension.
int32_t SniffFile(EngineFile* file, int32_t size, int32_t offset, const char* path) {
  uint8_t head[kHeadBytes];
  EngineFileSeek(file, offset, kSeekSet);
  const int32_t got = EngineFileRead(file, head, kHeadBytes);
  // A failed read can give a negative count, which is passed on as an empty head; the type then
  // rests on the extension unless the sniffer answers otherwise.
  const int32_t type = ImageTypeSniff(head, got > 0 ? got : 0, size);
  return type != kImageNone ? type : ImageTypeFromExtension(path);
}

// Handles memory and file sources only; anything that is not memory is taken to be a file. Memory
// readers receive the length of the range, file readers its end, which agree for the callers here
// because they start at 0.
int InfoByType(int32_t type, const PictureSource& src, ImageInfo* info) {
  const bool memory = src.kind == PictureSource::kMemory;
  const int32_t size = src.end - src.start;
  // An unrecognised type is offered to the metafile reader instead of being rejected straight
  // away.
  if (type == kImageNone || IsMetafile(type))
    return memory ? MetafileInfoMemory(src.data, size, info) : MetafileInfoFile(src.file, src.end, info);
  switch (type) {
    case kImageJpeg: return memory ? JpegInfoMemory(src.data, size, info) : JpegInfoFile(src.file, src.end, info);
    case kImageGif: return memory ? GifInfoMemory(src.data, size, info) : GifInfoFile(src.file, src.end, info);
    case kImagePng: return memory ? PngInfoMemory(src.data, size, info) : PngInfoFile(src.file, src.end, info);
    case kImageWbmp:
      return memory ? WbmpInfoMemory(src.data, size, info) : WbmpInfoFile(src.file, src.end, info);
    default:
      if (IsBitmapFile(type))
        return memory ? BmpInfoMemory(src.data, size, info) : BmpInfoFile(src.file, src.end, info);
      return 0;
  }
}

DibImage* Finish(DibImage* dib, ColourKey* key, const PictureEffects* effects) {
  // When all GIF frames were requested, the pointer really refers to a GifAnimation. Its first
  // field holds the marker 0x12345 where a bitmap has its header size of 40, and effects must not
  // be run on such a record.
  if (dib && effects && dib->biSize != uint32_t(kGifAnimationMarker))
    ImageApplyEffects(dib, effects, key ? *key : kNoColourKey);
  return dib;
}

// The decoders take offset, key and percentage in different orders, so check each signature before
// changing a call. The WBMP call receives only the path, and the GIF call asks for the first frame
// alone.
DibImage* DecodeFileByType(const char* path, int32_t tw, int32_t th, int32_t offset, ColourKey* key,
                           int32_t type, int32_t percent) {
  if (IsMetafile(type)) return MetafileDecodeFile(path, offset, tw, th, key);
  if (IsBitmapFile(type)) return BmpDecodeFile(path, offset, tw, th, key, percent, type == kImagePackedBmp);
  switch (type) {
    case kImageJpeg: return JpegDecodeFile(path, tw, th, key, offset, percent);
    case kImageGif: return static_cast<DibImage*>(GifDecodeFile(path, offset, tw, th, key, percent, 0));
    case kImagePng: return PngDecodeFile(path, offset, tw, th, key, percent);
    case kImageWbmp: return WbmpDecodeFile(path);
    // Also reached when ImageDecodeFile was given an offset outside the file, since it passes on
    // no type in that case.
    default: g_EngineStatus = kPictureUnreadable; return nullptr;
  }
}

}  // namespace

int ImageGetInfoFile(const char* path, ImageInfo* info) {
  if (!info) return 0;
  const int32_t saved = g_EngineStatus;
  int32_t size = 0;
  EngineFile* file = PictureFileOpen(path, &size);
  if (!file) return 0;
  const int32_t type = SniffFile(file, size, 0, path);
  // The type is filled in before the details are read, so it is set even when the function returns
  // 0.
  info->type = type;
  const int done = InfoByType(type, FileSource(file, 0, size), info);
  PictureFileClose(file);
  // Only success restores the status; after a failure the value left by the reader remains for the
  // caller to inspect.
  if (done) g_EngineStatus = saved;
  return done;
}

// Sniffs the whole buffer, and has no file name to fall back on when the content is not
// recognised.
int ImageGetInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  if (!info || !data || size < 1) return 0;
  const int32_t saved = g_EngineStatus;
  const int32_t type = ImageTypeSniff(data, size, size);
  info->type = type;
  const int done = InfoByType(type, MemorySource(data, size), info);
  if (done) g_EngineStatus = saved;
  return done;
}

int ImageGetInfoStream(CompoundStream* stream, int32_t type, int32_t start, int32_t size, ImageInfo* info) {
  if (!stream || !info) return 0;
  const int32_t saved = g_EngineStatus;
  // The position on entry is remembered because both the sniffing and the info readers move the
  // stream; it is restored before returning.
  const int32_t entry = stream->Tell();
  // The caller's info receives a type only when none was passed in. The sniffed bytes are taken
  // from the current position, not from start.
  if (type == kImageNone) {
    uint8_t head[kStreamSniffBytes] = {};
    const int32_t got = stream->Read(head, kStreamSniffBytes);
    stream->Seek(uint32_t(entry));
    type = ImageTypeSniff(head, got, kStreamSniffBytes);
    info->type = type;
  }
  // Types without a branch here, GIF and WBMP among them, leave the result at 0.
  int done = 0;
  if (type == kImageNone || IsMetafile(type) || type == kOfficeWmf || type == kOfficeEmf)
    done = MetafileInfoStream(stream, start, size, info);
  else if (type == kImageJpeg || type == kOfficeJpeg || type == kOfficeJpegInfo)
    done = JpegInfoStream(stream, start, size, info);
  else if (type == kImagePng || type == kOfficePng)
    done = PngInfoStream(stream, start, size, info);
  else if (IsBitmapFile(type) || type == kOfficeDib)
    done = BmpInfoStream(stream, start, size, info);
  stream->Seek(uint32_t(entry));
  // Unlike the file and memory versions, this one restores the status on failure too, so the
  // return value is the only sign of it.
  g_EngineStatus = saved;
  return done;
}

DibImage* ImageDecodeFile(const char* path, int32_t tw, int32_t th, int32_t offset, ColourKey* key,
                          const PictureEffects* effects, int32_t percent) {
  int32_t size = 0;
  EngineFile* file = PictureFileOpen(path, &size);
  if (!file) return nullptr;
  const int32_t type = offset >= 0 && offset < size ? SniffFile(file, size, offset, path) : kImageNone;
  // The file was opened only for sniffing. It is closed before decoding because the decoders are
  // handed the path, not this handle.
  PictureFileClose(file);
  return ImageDecodeFileAs(path, tw, th, offset, key, type, effects, percent);
}

DibImage* ImageDecodeFileAs(const char* path, int32_t tw, int32_t th, int32_t offset, ColourKey* key,
                            int32_t type, const PictureEffects* effects, int32_t percent) {
  // The type is used as given, without looking at the content. The key is passed to the effects
  // after the decoder may have replaced it, so they see its final form.
  return Finish(DecodeFileByType(path, tw, th, offset, key, type, percent), key, effects);
}

// Decodes a picture held in memory, or draws a metafile directly when a target is given. Null
// therefore does not always mean failure: after a successful draw the status is back at its
// earlier value, while a failure sets kPictureDecodeFailed. With allFrames nonzero, a GIF comes
// back as a GifAnimation behind the bitmap pointer.
DibImage* ImageDecodeMemory(const uint8_t* data, int32_t size, int32_t tw, int32_t th, int32_t type,
                            ColourKey* key, const PictureEffects* effects, const ImageDrawTarget* drawTarget,
                            int32_t percent, int allFrames) {
  const int32_t saved = g_EngineStatus;
  if (!data || size < 1) {
    g_EngineStatus = kPictureDecodeFailed;
    return nullptr;
  }
  // A type supplied by the caller skips the sniffing, and the data goes to that decoder whatever
  // it contains.
  if (type == kImageNone) type = ImageTypeSniff(data, size, size);
  DibImage* dib = nullptr;
  if (IsMetafile(type)) {
    // The target matters only for metafiles; the other formats ignore it and return a bitmap.
    if (drawTarget) {
      if (MetafileDrawMemory(drawTarget->canvas, &drawTarget->rect, data, size, type, effects)) {
        g_EngineStatus = saved;
        return nullptr;
      }
      g_EngineStatus = kPictureDecodeFailed;
      return nullptr;
    }
    dib = MetafileDecodeMemory(data, size, tw, th, key);
  } else if (IsBitmapFile(type)) {
    dib = BmpDecodeMemory(data, size, 0, tw, th, key, percent, type == kImagePackedBmp);
  } else if (type == kImageJpeg) {
    dib = JpegDecodeMemory(data, size, tw, th, key, percent);
  } else if (type == kImageGif) {
    dib = static_cast<DibImage*>(GifDecodeMemory(data, size, 0, tw, th, key, percent, allFrames));
  } else if (type == kImagePng) {
    dib = PngDecodeMemory(data, size, 0, tw, th, key, percent);
  } else if (type == kImageWbmp) {
    dib = WbmpDecodeMemory(data, size, 0);
  }
  if (!dib) {
    // Whatever specific status the decoder set is replaced by this general one.
    g_EngineStatus = kPictureDecodeFailed;
    return nullptr;
  }
  g_EngineStatus = saved;
  return Finish(dib, key, effects);
}

// Follows the same result rules as ImageDecodeMemory, and additionally accepts the kOffice types.
// A GIF yields its first frame only, as there is no parameter for more.
DibImage* ImageDecodeStream(CompoundStream* stream, int32_t start, int32_t size, int32_t type, int32_t tw,
                            int32_t th, ColourKey* key, const PictureEffects* effects,
                            const ImageDrawTarget* drawTarget, int32_t percent) {
  const int32_t saved = g_EngineStatus;
  if (!stream || size < 1) {
    g_EngineStatus = kPictureDecodeFailed;
    return nullptr;
  }
  // Here the sniffing gets the start and size of the picture, so it does not depend on where the
  // stream currently stands.
  if (type == kImageNone) type = ImageTypeSniffStream(stream, start, size);
  DibImage* dib = nullptr;
  if (IsMetafile(type) || type == kOfficeWmf || type == kOfficeEmf) {
    if (drawTarget) {
      if (MetafileDrawStream(drawTarget->canvas, &drawTarget->rect, stream, start, size)) {
        g_EngineStatus = saved;
        return nullptr;
      }
      g_EngineStatus = kPictureDecodeFailed;
      return nullptr;
    }
    dib = MetafileDecodeStream(stream, size, start, tw, th, key);
  } else if (IsBitmapFile(type) || type == kOfficeDib) {
    // The last argument is true only for kImagePackedBmp; kOfficeDib shares this decoder with it
    // false.
    dib = BmpDecodeStream(stream, size, start, tw, th, key, percent, type == kImagePackedBmp);
  } else if (type == kImageJpeg || type == kOfficeJpeg) {
    dib = JpegDecodeStream(stream, size, start, tw, th, key, percent);
  } else if (type == kImageGif) {
    dib = static_cast<DibImage*>(GifDecodeStream(stream, size, start, tw, th, key, percent, 0));
  } else if (type == kImagePng || type == kOfficePng) {
    dib = PngDecodeStream(stream, size, start, tw, th, key, percent);
  } else if (type == kImageWbmp) {
    dib = WbmpDecodeStream(stream, size, start);
  }
  if (!dib) {
    g_EngineStatus = kPictureDecodeFailed;
    return nullptr;
  }
  g_EngineStatus = saved;
  return Finish(dib, key, effects);
}

// Works on the given bitmap and returns the same pointer, also when there is nothing to do.
// Brightness and contrast come first, so sharpening works on the adjusted pixels. Each step
// receives the key.
DibImage* ImageApplyEffects(DibImage* bitmap, const PictureEffects* effects, ColourKey key) {
  if (!bitmap || !effects) return bitmap;
  if (effects->brightness || effects->contrast)
    PictureBrightnessContrast(bitmap, effects->contrast, effects->brightness, key);
  if (effects->sharpen) PictureSharpen(bitmap, effects->sharpen, key);
  // At most one of these three is applied: negative wins over black and white, which wins over
  // greyscale.
  if (effects->negative)
    PictureNegative(bitmap, key);
  else if (effects->blackWhite)
    PictureBlackWhite(bitmap, key);
  else if (effects->greyscale)
    PictureGreyscale(bitmap, key);
  return bitmap;
}
