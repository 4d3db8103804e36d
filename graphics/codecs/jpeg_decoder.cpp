/*
 * Reads JPEG headers and decodes JPEG pictures into bitmaps, row by row, through libjpeg. The
 * file, memory and stream entries only check their arguments and wrap the data as an InputStream;
 * JpegReadInfo and JpegDecode do the work. Decoding fixes the output format and scale from the
 * header before it starts the library, then either writes grey rows straight into the bitmap or
 * gathers a block of rows and converts it to one 16-bit row. Library errors come back through
 * setjmp, so whatever has been allocated by then must be reachable from the handler.
 */
#include "graphics/codecs/jpeg_decoder.h"

#include "graphics/codecs/decoded_colour_key.h"
#include "graphics/codecs/decode_step.h"
#include "graphics/codecs/decoded_bitmap.h"
#include "graphics/codecs/jpeg_library.h"
#include "graphics/codecs/picture_source.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int kJpegInterfaceVersion = 62;
constexpr uint8_t kJpegStart[3] = {0xFF, 0xD8, 0xFF};

// YCCK counts as CMYK because libjpeg converts it to CMYK but not directly to RGB; CmykToBgr does
// the remaining step.
bool IsCmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// CMYK samples (inverted when an APP14 marker says the writer stored them
// so) into blue, green, red in place, four bytes per pixel kept.
void CmykToBgr(uint8_t* row, int32_t width, bool inverted) {
  for (int32_t x = 0; x < width; x++, row += 4) {
    // All four samples are copied first because the results overwrite them. With full cyan and no
    // black, not inverted, c becomes 0 and k 255, so red is 0. Adding 127 rounds the division by
    // 255 to nearest.
    uint32_t c = row[0], m = row[1], y = row[2], k = row[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Now each value is 255 - ink: red = (255 - cyan ink) x (255 - black ink).
    row[2] = uint8_t((c * k + 127) / 255);
    row[1] = uint8_t((m * k + 127) / 255);
    row[0] = uint8_t((y * k + 127) / 255);
  }
}

// Three bytes per entry for the row converter, unlike the four-byte entries of the bitmap's own
// palette.
struct GreyTable {
  uint8_t entries[256 * 3];
  GreyTable() {
    for (int i = 0; i < 256; i++) entries[3 * i] = entries[3 * i + 1] = entries[3 * i + 2] = uint8_t(i);
  }
};

}  // namespace

int JpegReadInfo(InputStream* stream, ImageInfo* info) {
  jpeg_decompress_struct cinfo;
  JpegErrorManager errors;
  // The error manager goes in before jpeg_CreateDecompress, which keeps err while clearing the
  // rest and may itself fail. The jump point must be set by then too.
  cinfo.err = JpegErrorSetup(&errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_CreateDecompress(&cinfo, kJpegInterfaceVersion, sizeof cinfo);
  JpegSetSource(&cinfo, stream);
  jpeg_read_header(&cinfo, TRUE);
  info->width = int32_t(cinfo.image_width);
  info->height = int32_t(cinfo.image_height);
  info->key = kNoColourKey;
  info->bits = cinfo.num_components == 1 ? 8 : 24;
  jpeg_destroy_decompress(&cinfo);
  return 1;
}

DibImage* JpegDecode(InputStream* stream, int32_t targetWidth, int32_t targetHeight, ColourKey* key,
                     int32_t percent) {
  if (!stream->Matches(kJpegStart, 3)) {
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  jpeg_decompress_struct cinfo;
  JpegErrorManager errors;
  // Both pointers change after setjmp and are read in its handler; without volatile their values
  // there would be indeterminate after the jump.
  DibImage* volatile dib = nullptr;
  uint8_t* volatile buffer = nullptr;
  GreyTable grey;
  cinfo.err = JpegErrorSetup(&errors);
  if (setjmp(errors.jump)) {
    RowConverterSetPalette(stream, nullptr, 0, kPaletteBorrowed, -1);
    MemFree(buffer);
    MemFree(dib);
    jpeg_destroy_decompress(&cinfo);
    g_EngineStatus = kPictureGaveUp;
    return nullptr;
  }
  jpeg_CreateDecompress(&cinfo, kJpegInterfaceVersion, sizeof cinfo);
  // The memory manager exists only after creation, and its limit has to be set before
  // jpeg_start_decompress allocates the working arrays.
  JpegLimitMemory(reinterpret_cast<j_common_ptr>(&cinfo));
  JpegSetSource(&cinfo, stream);
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header fills in default decode settings, so overrides belong after it and before
  // jpeg_start_decompress. These two trade some quality for speed.
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  const bool cmyk = IsCmyk(cinfo);
  const bool greyscale = cinfo.num_components == 1;
  // Colour comes four bytes a pixel (blue, green, red, unused): the same
  // samples, converted in whole 32-bit loads.
  cinfo.out_color_space = cmyk ? JCS_CMYK : greyscale ? JCS_GRAYSCALE : JCS_EXT_BGRX;

  ImageSize out;
  RowConverterSetScale(stream, &out, int32_t(cinfo.image_width), int32_t(cinfo.image_height),
                       targetWidth, targetHeight, 16, percent);
  const int32_t rx = stream->reductionX, ry = stream->reductionY;
  const bool reduced = RowConverterReduces(stream);
  jpeg_start_decompress(&cinfo);

  // Only unreduced grey can keep its samples as palette indices; reduced grey passes through
  // ConvertPal8RowTo16 and needs 16 bits.
  dib = DecodedBitmapCreate(out.width, out.height, greyscale && !reduced ? 8 : 16);
  if (!dib) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;  // status -1
  }
  if (greyscale && !reduced) {
    uint8_t* palette = DibPalette(dib);
    for (int i = 0; i < 256; i++) {
      palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = uint8_t(i);
      palette[4 * i + 3] = 0;
    }
  } else if (greyscale) {
    RowConverterSetPalette(stream, grey.entries, 256, kPaletteBorrowed, -1);
  }

  const int32_t components = cinfo.output_components;
  const int64_t rowBytes = int64_t(cinfo.output_width) * components;
  const bool straight = !reduced && greyscale;
  if (!straight) {
    // Holds ry source rows, the block that makes one output row.
    buffer = static_cast<uint8_t*>(MemAlloc(size_t(rowBytes * ry)));
    if (!buffer) {
      MemFree(dib);
      jpeg_destroy_decompress(&cinfo);
      g_EngineStatus = kPictureOutOfMemory;
      return nullptr;
    }
  }
  const bool inverted = cmyk && cinfo.saw_Adobe_marker;
  const int32_t stride = DibRowStride(dib);
  uint8_t* const top = DibBits(dib);
  int32_t bufferRow = 0, outRow = 0;
  while (cinfo.output_scanline < cinfo.output_height) {
    DecoderStep();
    if (straight) {
      // Row 0 of the picture goes to the start of the bits, and each later row one stride further
      // on.
      JSAMPROW row = top + int64_t(cinfo.output_scanline) * stride;
      jpeg_read_scanlines(&cinfo, &row, 1);
      continue;
    }
    JSAMPROW row = buffer + bufferRow * rowBytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmyk) CmykToBgr(row, int32_t(cinfo.output_width), inverted);
    // Conversion waits for a full block. With 101 rows and ry 2, fifty output rows are made; the
    // last row is read but never converted.
    if (++bufferRow < ry) continue;
    bufferRow = 0;
    if (outRow >= out.height) continue;  // rows past the last full block
    uint16_t* target = reinterpret_cast<uint16_t*>(top + int64_t(outRow++) * stride);
    if (greyscale)
      ConvertPal8RowTo16(stream, target, buffer, int32_t(rowBytes), out.width, rx, ry);
    else
      ConvertRowTo16(stream, target, buffer, int32_t(rowBytes), out.width, rx, ry, components);
  }
  // The converter may still be borrowing grey.entries, which lives on this stack frame, so the
  // palette is detached before returning.
  RowConverterSetPalette(stream, nullptr, 0, kPaletteBorrowed, -1);
  MemFree(buffer);
  // jpeg_finish_decompress can still fail and jump to the handler, which would otherwise free the
  // buffer a second time.
  buffer = nullptr;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // Runs after the library is closed, so no jump can interrupt it. A null key or kNoColourKey
  // skips it.
  if (key && *key != kNoColourKey) ApplyColourKey(dib, key, kNoColourKey);
  return dib;
}

// ---- the entry family ----

int JpegInfoFile(EngineFile* file, int32_t size, ImageInfo* info) {
  if (!file) return 0;
  return ReadPlain<int>(FileSource(file, 0, size), [&](InputStream* s) { return JpegReadInfo(s, info); });
}

int JpegInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  if (!data || size < 1) return 0;
  return ReadPlain<int>(MemorySource(data, size), [&](InputStream* s) { return JpegReadInfo(s, info); });
}

int JpegInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info) {
  if (!stream) return 0;
  return ReadPlain<int>(CompoundSource(stream, start, size),
                        [&](InputStream* s) { return JpegReadInfo(s, info); });
}

DibImage* JpegDecodeFile(const char* path, int32_t tw, int32_t th, ColourKey* key, int32_t offset,
                         int32_t percent) {
  return WithPictureFile<DibImage*>(path, [&](EngineFile* file, int32_t size) {
    // An offset outside the file yields null before any reading, and this code leaves the status
    // word alone.
    if (offset < 0 || offset >= size) return static_cast<DibImage*>(nullptr);
    return ReadPlain<DibImage*>(FileSource(file, offset, size),
                                [&](InputStream* s) { return JpegDecode(s, tw, th, key, percent); });
  });
}

DibImage* JpegDecodeMemory(const uint8_t* data, int32_t size, int32_t tw, int32_t th, ColourKey* key,
                           int32_t percent) {
  // Rejected arguments also give null without setting a status here, unlike a failure inside
  // JpegDecode.
  if (!data || size < 1) return nullptr;
  return ReadPlain<DibImage*>(MemorySource(data, size),
                              [&](InputStream* s) { return JpegDecode(s, tw, th, key, percent); });
}

DibImage* JpegDecodeStream(CompoundStream* stream, int32_t size, int32_t start, int32_t tw,
                           int32_t th, ColourKey* key, int32_t percent) {
  if (!stream || size < 1) return nullptr;
  // This entry takes size before start, the reverse of JpegInfoStream and CompoundSource; mixing
  // them up would compile silently.
  return ReadPlain<DibImage*>(CompoundSource(stream, start, size),
                              [&](InputStream* s) { return JpegDecode(s, tw, th, key, percent); });
}
