/*
 * Reads PNG headers and decodes PNG pictures into DIBs through libpng. The entry functions at the
 * end check their arguments and describe the input as a PictureSource; WithReader then sets up a
 * PngReader for one run over it and destroys it afterwards. The decode chooses a bitmap depth,
 * prepares the palette, and turns groups of source rows into output rows with the scale state kept
 * in the stream. Errors inside libpng jump back to the setjmp in PngReadInfo or PngDecode, which
 * must therefore release whatever was allocated by then.
 */
#include "graphics/codecs/png_decoder.h"

#include <cstring>

#include "graphics/codecs/decoded_colour_key.h"
#include "graphics/codecs/decode_step.h"
#include "graphics/codecs/decoded_bitmap.h"
#include "graphics/codecs/picture_source.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kSideLimit = 65535;
// Grey given to the transparent entry when the bitmap keeps a palette.
constexpr uint8_t kKeyedPaletteGrey = 252;

void* EngineMalloc(png_structp, png_alloc_size_t size) { return MemAlloc(size); }
void EngineFree(png_structp, png_voidp p) { MemFree(p); }
// libpng does not allow its error handler to return, so this jumps to the setjmp of the running
// call.
[[noreturn]] void ErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// A short read becomes a libpng error, so a truncated picture ends in the error path instead of
// being decoded from stale bytes. The limit on n keeps the cast to int32_t exact.
void PngReadCallback(png_structp png, png_bytep data, size_t n) {
  auto* stream = static_cast<InputStream*>(png_get_io_ptr(png));
  if (n > INT32_MAX || stream->Read(data, int32_t(n)) != int32_t(n)) png_error(png, "Read Error!");
}

// The grey level of entry i for pictures of the given bit depth.
uint8_t GreyLevel(int32_t depth, int32_t i) {
  switch (depth) {
    case 1: return i ? 255 : 0;
    case 2: {
      static constexpr uint8_t kLevels[4] = {0, 86, 172, 255};
      return kLevels[i & 3];
    }
    // 17 * 15 = 255, so the sixteen levels reach full white.
    case 4: return uint8_t(17 * i);
    default: return uint8_t(i);
  }
}

struct PngLayout {
  int32_t colourType;  // after the expansions: grey with alpha reads as RGBA
  int32_t depth;       // bits per sample after cutting 16 to 8
};

// Reduced pictures are built from colours rather than palette indices and so need 16 bits. Two-bit
// pictures go into 4-bit bitmaps, with ConvertRows widening their rows.
int32_t BitmapDepth(const PngLayout& l, bool reduced) {
  if (reduced || l.colourType == PNG_COLOR_TYPE_RGB || l.colourType == PNG_COLOR_TYPE_RGB_ALPHA) return 16;
  if (l.depth == 1) return 1;
  if (l.depth <= 4) return 4;
  return 8;
}

// The decode's working memory, freed by the error path as well.
struct PngWork {
  // The pointers are volatile because they change after setjmp; without that their values would be
  // indeterminate once longjmp returns there.
  DibImage* volatile dib = nullptr;
  png_bytep volatile rows = nullptr;
};

// Makes one output row from src, which holds reductionY source rows of rowBytes each, one after
// another.
void ConvertRows(InputStream* s, const PngLayout& l, DibImage* dib, int32_t outRow,
                 const uint8_t* src, int32_t rowBytes) {
  const int32_t rx = s->reductionX, ry = s->reductionY;
  uint8_t* out = DibBits(dib) + int64_t(outRow) * DibRowStride(dib);
  uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
  const int32_t width = dib->biWidth;
  // Palette and grey pictures get their colours here from the palette that PngDecode gave the
  // stream, so it must be set before the first row.
  if (dib->biBitCount == 16) {
    if (l.colourType == PNG_COLOR_TYPE_RGB_ALPHA)
      ConvertRgbaRowTo16(s, out16, src, rowBytes, width, rx, ry);
    else if (l.colourType == PNG_COLOR_TYPE_RGB)
      ConvertRowTo16(s, out16, src, rowBytes, width, rx, ry, 3);
    else if (PaletteRowConverter convert = PaletteConverterFor(l.depth))
      convert(s, out16, src, rowBytes, width, rx, ry);
    return;
  }
  if (l.depth == 2) {
    PngWidenRow2To4(out, src, width);
    return;
  }
  const int32_t stride = DibRowStride(dib);
  // The two lengths can differ because DIB rows are padded to four bytes: five 8-bit pixels are 5
  // bytes in src but 8 in the bitmap.
  std::memcpy(out, src, size_t(rowBytes < stride ? rowBytes : stride));
}

}  // namespace

// On failure nothing is left to free; after success the caller must call Destroy.
int PngReader::Init() {
  png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, QuietWarning, nullptr,
                                 EngineMalloc, EngineFree);
  if (!png) return 0;
  info = png_create_info_struct(png);
  endInfo = png_create_info_struct(png);
  if (!info || !endInfo) {
    Destroy();
    return 0;
  }
  png_set_user_limits(png, kSideLimit, kSideLimit);
  return 1;
}

// Copes with a half-built reader, and clears the pointers so that a second call does nothing.
void PngReader::Destroy() {
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
  png = nullptr;
  info = endInfo = nullptr;
}

// Spreads each source byte over two output bytes: 0x1B, the pixels 0, 1, 2, 3, becomes 0x01 0x23.
// The buffers must not overlap, since output runs ahead of input.
void PngWidenRow2To4(uint8_t* out, const uint8_t* src, int32_t width) {
  const int32_t bytes = (width + 3) / 4;
  for (int32_t i = 0; i < bytes; i++) {
    const uint8_t b = src[i];
    out[2 * i] = uint8_t(((b >> 6) & 3) << 4 | ((b >> 4) & 3));
    // The last source byte may fill just one output byte. Width 5 reads 2 bytes but has room for
    // 3, so the fourth is not written.
    if (2 * i + 1 < (width + 1) / 2) out[2 * i + 1] = uint8_t(((b >> 2) & 3) << 4 | (b & 3));
  }
}

// Call after png_read_info. A palette picture gets an index key, one with an alpha channel the
// transparent pixel key. A single transparent colour in a grey or RGB picture gives no key.
ColourKey PngTransparentKey(PngReader* r) {
  png_bytep alpha = nullptr;
  int count = 0;
  png_color_16p colour = nullptr;
  if (png_get_tRNS(r->png, r->info, &alpha, &count, &colour)) {
    if (png_get_color_type(r->png, r->info) != PNG_COLOR_TYPE_PALETTE || !alpha) return kNoColourKey;
    // Only fully transparent entries count, and the highest one wins: alphas 0, 128, 0 give index
    // 2.
    for (int i = count - 1; i >= 0; i--)
      if (alpha[i] == 0) return ColourKey(kColourKeyIndex | uint32_t(i));
    return kNoColourKey;
  }
  const int type = png_get_color_type(r->png, r->info);
  if (type == PNG_COLOR_TYPE_RGB_ALPHA || type == PNG_COLOR_TYPE_GRAY_ALPHA) return kTransparentPixelKey;
  return kNoColourKey;
}

int PngReadInfo(PngReader* r, InputStream* stream, ImageInfo* info) {
  if (!r->png) return 0;
  png_set_read_fn(r->png, stream, PngReadCallback);
  // Must be in place before the first libpng call that can fail; errors in the calls below arrive
  // here.
  if (setjmp(png_jmpbuf(r->png))) {
    g_EngineStatus = kPictureUnreadable;
    return 0;
  }
  png_read_info(r->png, r->info);
  png_uint_32 width, height;
  int depth, type;
  if (!png_get_IHDR(r->png, r->info, &width, &height, &depth, &type, nullptr, nullptr, nullptr)) {
    g_EngineStatus = kPictureGaveUp;
    return 0;
  }
  info->width = int32_t(width);
  info->height = int32_t(height);
  // Bits per pixel as stored in the file, before any expansion: 8-bit RGBA gives 32.
  info->bits = uint8_t(depth * png_get_channels(r->png, r->info));
  info->key = PngTransparentKey(r);
  return 1;
}

// The caller owns the returned bitmap. key is optional; it carries the caller's wish in and the
// resulting key out.
DibImage* PngDecode(PngReader* r, InputStream* stream, int32_t targetWidth, int32_t targetHeight,
                    ColourKey* key, int32_t percent) {
  if (!r->png) return nullptr;
  PngWork work;
  png_set_read_fn(r->png, stream, PngReadCallback);
  png_set_read_status_fn(r->png, nullptr);
  if (setjmp(png_jmpbuf(r->png))) {
    // The stream may still point at the local grey table, so its palette is dropped before this
    // function returns.
    RowConverterSetPalette(stream, nullptr, 0, kPaletteBorrowed, -1);
    if (work.rows) png_free(r->png, work.rows);
    MemFree(work.dib);
    png_free_data(r->png, r->info, PNG_FREE_ALL, -1);
    return nullptr;
  }
  png_set_keep_unknown_chunks(r->png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
  png_read_info(r->png, r->info);
  png_uint_32 width, height;
  int bitDepth, type, interlace;
  if (!png_get_IHDR(r->png, r->info, &width, &height, &bitDepth, &type, &interlace, nullptr, nullptr)) {
    g_EngineStatus = kPictureGaveUp;
    return nullptr;
  }
  // Describes the rows as libpng will deliver them after the transformations requested below, not
  // as the file stores them.
  PngLayout layout{type, bitDepth > 8 ? 8 : bitDepth};
  if (bitDepth == 16) png_set_strip_16(r->png);
  if (type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(r->png);
    layout.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  }
  const ColourKey ownKey = PngTransparentKey(r);
  // Becomes the palette index only for an index key; -1 stands for no such entry.
  const int32_t keyIndex = ownKey < 0 && ownKey != kNoColourKey && !(uint32_t(ownKey) & kColourKeyPixel)
                               ? int32_t(ownKey & 0xFF) : -1;

  ImageSize out;
  // Must run before the reduction is queried, as the scale chosen here decides it along with the
  // output size.
  RowConverterSetScale(stream, &out, int32_t(width), int32_t(height), targetWidth, targetHeight, 16,
                       percent);
  const bool reduced = RowConverterReduces(stream);
  const int32_t ry = stream->reductionY;
  work.dib = DecodedBitmapCreate(out.width, out.height, BitmapDepth(layout, reduced));
  if (!work.dib) {
    g_EngineStatus = kPictureGaveUp;
    return nullptr;
  }
  DibImage* dib = work.dib;
  uint8_t* palette = DibPalette(dib);
  // Entries the picture does not define stay black.
  if (palette) std::memset(palette, 0, size_t(DibPaletteCount(dib)) * 4);

  uint8_t grey[256 * 3] = {};
  png_colorp entries = nullptr;
  int entryCount = 0;
  // Without a bitmap palette the colours go to the row converter, which needs them to produce
  // 16-bit pixels; otherwise they go into the bitmap, which keeps the indices.
  if (png_get_PLTE(r->png, r->info, &entries, &entryCount)) {
    if (!palette) {
      RowConverterSetPalette(stream, &entries[0].red, entryCount, kPaletteCopyRgb, keyIndex);
      // Blocks of the transparent entry come out exactly as the transparent pixel.
      if (keyIndex >= 0 && keyIndex < entryCount) {
        // Changes the converter's copy, so libpng's own entries stay as they were.
        uint8_t* e = static_cast<uint8_t*>(stream->palette) + 3 * keyIndex;
        e[0] = 240, e[1] = 244, e[2] = 240;
      }
    } else {
      const int32_t n = entryCount < DibPaletteCount(dib) ? entryCount : DibPaletteCount(dib);
      for (int32_t i = 0; i < n; i++) {
        // A DIB stores its colours blue first, with a fourth byte that stays zero.
        palette[4 * i] = entries[i].blue;
        palette[4 * i + 1] = entries[i].green;
        palette[4 * i + 2] = entries[i].red;
      }
    }
  } else if (layout.colourType == PNG_COLOR_TYPE_GRAY) {
    // A 2-bit grey picture fills just the first 4 of the 16 entries in its 4-bit bitmap.
    const int32_t levels = 1 << layout.depth;
    if (!palette) {
      for (int32_t i = 0; i < levels; i++) std::memset(grey + 3 * i, GreyLevel(layout.depth, i), 3);
      // Borrowed means that grey must stay alive until the palette is reset after the last row.
      RowConverterSetPalette(stream, grey, levels, kPaletteBorrowed, -1);
    } else {
      const int32_t n = levels < DibPaletteCount(dib) ? levels : DibPaletteCount(dib);
      for (int32_t i = 0; i < n; i++) std::memset(palette + 4 * i, GreyLevel(layout.depth, i), 3);
    }
  }
  png_set_bgr(r->png);
  const int passes = png_set_interlace_handling(r->png);
  // The transformations and interlace handling must be requested before this call, and the row
  // size asked for after it, because they change that size.
  png_read_update_info(r->png, r->info);
  const size_t rowBytes = png_get_rowbytes(r->png, r->info);
  // An interlaced picture needs every row kept from pass to pass.
  const int64_t rowsKept = passes > 1 ? int64_t(height) : ry;
  // Without interlacing one group of rows is enough: at 300 bytes a row and a reduction of 4, 1200
  // bytes serve a picture of any height.
  const int64_t total = int64_t(rowBytes) * rowsKept;
  // png_error jumps to the error path above, which frees the bitmap already made.
  if (rowBytes > INT32_MAX || (MemTotalSize() > 0 && total > MemTotalSize())) png_error(r->png, "too large");
  work.rows = static_cast<png_bytep>(png_malloc(r->png, png_alloc_size_t(total)));
  std::memset(work.rows, 0, size_t(total));

  const int32_t stride = int32_t(rowBytes);
  if (passes > 1) {
    // Each pass fills in more pixels of the same rows, so the buffer must persist between passes
    // and conversion waits until the last one is done.
    for (int pass = 0; pass < passes; pass++)
      for (png_uint_32 y = 0; y < height; y++) {
        DecoderStep();
        png_read_row(r->png, work.rows + int64_t(y) * stride, nullptr);
      }
    for (int32_t i = 0; i < out.height; i++)
      ConvertRows(stream, layout, dib, i, work.rows + int64_t(i) * ry * stride, stride);
  } else {
    // g counts the rows gathered for the current group. With a reduction of 3 and 10 rows, output
    // follows source rows 2, 5 and 8, and row 9 is read but not drawn.
    int32_t g = 0, outRow = 0;
    for (png_uint_32 y = 0; y < height; y++) {
      DecoderStep();
      png_read_row(r->png, work.rows + int64_t(g) * stride, nullptr);
      if (++g < ry) continue;
      g = 0;
      // Reading goes on even when the bitmap is full, because png_read_end expects the image rows
      // to have been consumed.
      if (outRow < out.height) ConvertRows(stream, layout, dib, outRow++, work.rows, stride);
    }
  }
  png_free_data(r->png, r->info, PNG_FREE_UNKN, -1);
  // An error in the closing chunks still takes the error path and discards the finished bitmap.
  png_read_end(r->png, r->endInfo);
  png_free(r->png, work.rows);
  work.rows = nullptr;
  RowConverterSetPalette(stream, nullptr, 0, kPaletteBorrowed, -1);

  if (key) {
    ColourKey k = ownKey;
    // A reduced picture has no indices left, so its key becomes the transparent pixel; a bitmap
    // with a palette keeps the index and has that entry painted grey.
    if (k != kNoColourKey && (uint32_t(k) & kColourKeyIndex)) {
      if (reduced) {
        k = kTransparentPixelKey;
      } else if (palette && int32_t(k & 0xFF) < DibPaletteCount(dib)) {
        std::memset(palette + 4 * (k & 0xFF), kKeyedPaletteGrey, 3);
      }
    }
    // A differing key asked for by the caller is applied first, but the picture's own key, if it
    // has one, is what the caller gets back.
    if (*key != kNoColourKey && *key != k) ApplyColourKey(dib, key, k);
    if (k != kNoColourKey) *key = k;
  }
  return dib;
}

// ---- the entry family ----

namespace {

// Destroy is reached after libpng errors too, since their jumps end inside run. R{} also covers a
// reader or stream that could not be set up.
template <class R, class Run>
R WithReader(const PictureSource& src, Run run) {
  PngReader reader;
  if (!reader.Init()) return R{};
  R r = ReadPlain<R>(src, [&](InputStream* s) { return run(&reader, s); });
  reader.Destroy();
  return r;
}

int InfoOver(const PictureSource& src, ImageInfo* info) {
  return WithReader<int>(src, [&](PngReader* r, InputStream* s) { return PngReadInfo(r, s, info); });
}

DibImage* DecodeOver(const PictureSource& src, int32_t tw, int32_t th, ColourKey* key, int32_t percent) {
  return WithReader<DibImage*>(
      src, [&](PngReader* r, InputStream* s) { return PngDecode(r, s, tw, th, key, percent); });
}

}  // namespace

int PngInfoFile(EngineFile* file, int32_t size, ImageInfo* info) {
  return file ? InfoOver(FileSource(file, 0, size), info) : 0;
}

int PngInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  return data && size > 0 ? InfoOver(MemorySource(data, size), info) : 0;
}

int PngInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info) {
  return stream ? InfoOver(CompoundSource(stream, start, size), info) : 0;
}

DibImage* PngDecodeFile(const char* path, int32_t offset, int32_t tw, int32_t th, ColourKey* key,
                        int32_t percent) {
  return WithPictureFile<DibImage*>(path, [&](EngineFile* file, int32_t size) {
    return PngDecodeFileAt(file, size, offset, tw, th, key, percent);
  });
}

// size is the length of the whole file, so the picture runs from offset to size. The file stays
// open for the caller.
DibImage* PngDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t tw, int32_t th,
                          ColourKey* key, int32_t percent) {
  if (!file || offset < 0 || offset >= size) return nullptr;
  return DecodeOver(FileSource(file, offset, size), tw, th, key, percent);
}

// size counts from data, not from offset: size 1000 with offset 100 leaves 900 bytes for the
// picture.
DibImage* PngDecodeMemory(const uint8_t* data, int32_t size, int32_t offset, int32_t tw, int32_t th,
                          ColourKey* key, int32_t percent) {
  if (!data || size < 1 || offset < 0 || offset >= size) return nullptr;
  return DecodeOver(MemorySource(data, size, offset), tw, th, key, percent);
}

// Here size is the length of the picture itself: start 100 and size 1000 end at 1100. It also
// comes before start in the arguments, unlike in PngInfoStream.
DibImage* PngDecodeStream(CompoundStream* stream, int32_t size, int32_t start, int32_t tw, int32_t th,
                          ColourKey* key, int32_t percent) {
  if (!stream || size < 1) return nullptr;
  return DecodeOver(CompoundSource(stream, start, size), tw, th, key, percent);
}
