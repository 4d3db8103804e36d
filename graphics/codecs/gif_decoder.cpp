/*
 * Reads GIF data from a file, memory or compound stream, to identify it, report its properties or
 * decode it. The public entry points check their ranges, wrap the input as a picture source and
 * run a reader over the resulting stream. GifReadFrames walks the blocks in order: an extension
 * fills a pending frame record, and the next image takes that record and adds its bitmap. Frames
 * collect in one growing heap block, which a failure discards whole. DecodeOver then returns
 * either that block or just the first bitmap, with its transparent key settled.
 */
#include "graphics/codecs/gif_decoder.h"

#include <cstddef>
#include <cstring>

#include "graphics/codecs/decoded_colour_key.h"
#include "graphics/codecs/decode_step.h"
#include "graphics/codecs/decoded_bitmap.h"
#include "graphics/codecs/gif_lzw.h"
#include "graphics/codecs/picture_source.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kHeaderSize = 13;
constexpr int32_t kDescriptorSize = 9;
constexpr int32_t kFirstCapacity = 2;
constexpr int32_t kCapacityStep = 10;
constexpr uint8_t kTrailer = ';';
constexpr uint8_t kExtension = '!';
constexpr uint8_t kImage = ',';
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint8_t kApplication = 0xFF;
constexpr uint8_t kKeyedEntryGrey = 240;

struct GifHeader {
  int32_t screenWidth;
  int32_t screenHeight;
  uint8_t flags;
  uint8_t background;
  bool globalTable() const { return flags & 0x80; }
  // The three low flag bits encode the size as a power of two: 0 gives 2 entries and 7 gives 256.
  int32_t globalEntries() const { return 2 << (flags & 7); }
};

// Fails on a short read or a wrong signature. On success the stream stands just after the 13
// header bytes, where the global colour table begins if there is one.
bool ReadHeader(GifReader* r, GifHeader* h) {
  uint8_t b[kHeaderSize];
  if (r->stream->Read(b, kHeaderSize) != kHeaderSize) return false;
  if (std::memcmp(b, "GIF87a", 6) != 0 && std::memcmp(b, "GIF89a", 6) != 0) return false;
  h->screenWidth = LoadLe16(b + 6);
  h->screenHeight = LoadLe16(b + 8);
  h->flags = b[10];
  h->background = b[11];
  return true;
}

// Skips by reading, so that running out of data is noticed; a count of zero or less succeeds at
// once.
bool SkipBytes(InputStream* s, int32_t n) {
  uint8_t chunk[256];
  while (n > 0) {
    const int32_t step = n < int32_t(sizeof chunk) ? n : int32_t(sizeof chunk);
    if (s->Read(chunk, step) != step) return false;
    n -= step;
  }
  return true;
}

// Returning int keeps the end of data, -1, apart from a byte of 255.
int ReadByte(InputStream* s) {
  uint8_t b;
  return s->Read(&b, 1) == 1 ? b : -1;
}

void ResetPending(GifFrame* f) {
  std::memset(f, 0, sizeof *f);
  // Zero would be a valid key, plain black, so the cleared record needs the explicit no-key value.
  f->key = kNoColourKey;
}

// The graphic control extension sets the pending frame's delay, disposal
// and key; every extension's remaining sub-blocks are skipped.
void GifReadExtension(GifReader* r, int label, GifFrame* pending) {
  if (label == kGraphicControl) {
    // The buffer starts zeroed so that a block shorter than four bytes yields zeros for the fields
    // it lacks.
    uint8_t block[256] = {};
    const int32_t n = GifGetDataBlock(r, block);
    // A size of 0 means the terminator was already consumed or the data ended; skipping further
    // would eat the blocks that follow.
    if (n == 0) return;
    pending->delay = LoadLe16(block + 1);
    // Bits 2 to 4 hold the disposal and bit 0 says whether the index in byte 3 counts. A packed
    // byte of 0x09 gives disposal 2 and a transparent index.
    pending->disposal = (block[0] >> 2) & 7;
    pending->key = (block[0] & 1) ? ColourKey(kColourKeyIndex + block[3]) : kNoColourKey;
  }
  GifSkipDataBlocks(r);
}

// The bitmap depth a colour table of these bits gives.
int32_t FrameDepth(int32_t tableBits) { return tableBits >= 5 ? 8 : tableBits == 1 ? 1 : 4; }

// The caller owns the table and frees it. A short read gives null, so a partly filled table is
// never used.
uint8_t* ReadColourTable(InputStream* s, int32_t entries) {
  uint8_t* table = static_cast<uint8_t*>(MemAlloc(size_t(3 * entries)));
  if (s->Read(table, 3 * entries) != 3 * entries) {
    MemFree(table);
    return nullptr;
  }
  return table;
}

}  // namespace

void GifPackBits1(uint8_t* out, const uint8_t* pixels, int32_t width) {
  for (int32_t x = 0; x < width; x += 8) {
    uint8_t b = 0;
    // Positions past the width shift in zeros, which keeps the last pixels aligned to the top
    // bits. A width of 10 writes two bytes, the second holding pixels 8 and 9 in its two highest
    // bits.
    for (int32_t i = 0; i < 8; i++) b = uint8_t(b << 1 | (x + i < width ? pixels[x + i] & 1 : 0));
    out[x / 8] = b;
  }
}

void GifPackNibbles(uint8_t* out, const uint8_t* pixels, int32_t width) {
  for (int32_t x = 0; x < width; x += 2) {
    // With an odd width the last byte has no second pixel, so its low nibble is 0 and nothing is
    // read past the row.
    const uint8_t low = x + 1 < width ? pixels[x + 1] & 0x0F : 0;
    out[x / 2] = uint8_t((pixels[x] & 0x0F) << 4 | low);
  }
}

namespace {

// One frame: its LZW data into a bitmap of the table's depth. scratch (one
// byte per pixel of the frame) is used for the 1- and 4-bit depths.
DibImage* GifReadImage(GifReader* r, int32_t width, int32_t height, const uint8_t* table,
                       int32_t tableBits, int32_t entries, bool interlaced, uint8_t* scratch) {
  // The decompressor state holds tables of tens of kilobytes, so it lives on the heap and each
  // return below has to free it.
  auto* lzw = static_cast<GifLzwState*>(MemAlloc(sizeof(GifLzwState)));
  if (!lzw) return nullptr;
  std::memset(lzw, 0, sizeof *lzw);
  const int minimum = ReadByte(r->stream);
  if (minimum < 0) {
    MemFree(lzw);
    return nullptr;
  }
  // The initialising call reads no image data; it only sets the tables up for this minimum code
  // size.
  GifLzwReadByte(r, lzw, true, minimum);
  const int32_t depth = FrameDepth(tableBits);
  DibImage* dib = DecodedBitmapCreate(width, height, depth);
  if (!dib) {
    MemFree(lzw);
    return nullptr;
  }
  // A table smaller than the depth allows is recorded in the header: 8 entries in a 4-bit bitmap
  // set the count to 8 rather than leaving the 16 implied.
  if (entries != (1 << depth)) dib->biClrUsed = dib->biClrImportant = uint32_t(entries);
  uint8_t* palette = DibPalette(dib);
  const int32_t slots = DibPaletteCount(dib);
  std::memset(palette, 0, size_t(slots) * 4);
  for (int32_t i = 0; i < slots; i++) {
    uint8_t* e = palette + 4 * i;
    if (table && i < entries) {
      // GIF tables store red, green, blue; the bitmap palette wants blue first.
      e[0] = table[3 * i + 2];
      e[1] = table[3 * i + 1];
      e[2] = table[3 * i];
    } else if (!table) {
      // No colour table anywhere: a grey ramp keeps the picture visible.
      e[0] = e[1] = e[2] = uint8_t(slots > 1 ? i * 255 / (slots - 1) : 0);
    }
  }
  // With an unusable minimum code size the decode loop below ends at once. The data blocks are
  // skipped here so that the next frame is still found, and the bitmap is returned rather than
  // failing the animation.
  if (lzw->invalid) GifSkipDataBlocks(r);

  const int32_t stride = DibRowStride(dib);
  uint8_t* bits = DibBits(dib);
  // Scratch rows are exactly width bytes apart, bitmap rows a stride apart. The 64-bit product
  // keeps large frames from overflowing the offset.
  auto rowAt = [&](int32_t y) { return scratch ? scratch + int64_t(y) * width : bits + int64_t(y) * stride; };
  static constexpr int32_t kPassStart[4] = {0, 4, 2, 1};
  static constexpr int32_t kPassStep[4] = {8, 8, 4, 2};
  int32_t x = 0, y = 0, pass = 0;
  bool complete = false;
  int32_t value;
  // A negative value, for ended data or the end code, stops the loop but is no error: the frame
  // keeps what was decoded so far.
  while (!complete && (value = GifLzwReadByte(r, lzw, false, 0)) >= 0) {
    rowAt(y)[x] = uint8_t(value);
    if (++x < width) continue;
    x = 0;
    DecoderStep();
    if (!interlaced) {
      complete = ++y >= height;
      continue;
    }
    y += kPassStep[pass];
    // A loop and not a single test, because a low picture can have passes without rows. With
    // height 3, row 0 is followed by y = 8; pass 1 would start at 4, so pass 2 supplies row 2 and
    // pass 3 row 1.
    while (y >= height) {
      if (++pass == 4) {
        complete = true;
        break;
      }
      y = kPassStart[pass];
    }
  }
  // The end code after the last pixel skips the rest of the image data;
  // data that goes on without one is skipped as well.
  if (complete && GifLzwReadByte(r, lzw, false, 0) >= 0 && !r->zeroBlock) GifSkipDataBlocks(r);
  if (scratch) {
    // Packing waits until the whole frame is decoded, since interlaced rows arrive out of order
    // and the decoder delivers one byte per pixel.
    for (int32_t row = 0; row < height; row++) {
      if (depth == 1)
        GifPackBits1(bits + int64_t(row) * stride, scratch + int64_t(row) * width, width);
      else
        GifPackNibbles(bits + int64_t(row) * stride, scratch + int64_t(row) * width, width);
    }
  }
  MemFree(lzw);
  return dib;
}

GifAnimation* NewAnimation(const GifHeader& h) {
  // Allocates one record more than the capacity states; Grow relies on that spare when it copies.
  const size_t bytes = offsetof(GifAnimation, frames) + (kFirstCapacity + 1) * sizeof(GifFrame);
  auto* a = static_cast<GifAnimation*>(MemAlloc(bytes));
  std::memset(a, 0, bytes);
  a->marker = kGifAnimationMarker;
  a->screenWidth = h.screenWidth;
  a->screenHeight = h.screenHeight;
  a->capacity = kFirstCapacity;
  // The index is kept as a signed byte, so 200 is stored as -56.
  a->background = int8_t(h.background);
  return a;
}

// Room for ten more frames: header, the frames so far and a spare record move
// to a new block.
GifAnimation* Grow(GifAnimation* a) {
  const size_t bytes = offsetof(GifAnimation, frames) + size_t(a->capacity + kCapacityStep + 1) * sizeof(GifFrame);
  auto* grown = static_cast<GifAnimation*>(MemAlloc(bytes));
  // On failure the old block is left untouched and still belongs to the caller, who must free it
  // with its frames.
  if (!grown) return nullptr;
  std::memset(grown, 0, bytes);
  // Called when the frame count equals the capacity, so the extra record copied is the old block's
  // spare and the read stays inside it. The bitmaps are not copied, only their pointers, which is
  // why the old block is freed without them.
  std::memcpy(grown, a, offsetof(GifAnimation, frames) + size_t(a->frameCount + 1) * sizeof(GifFrame));
  grown->capacity = a->capacity + kCapacityStep;
  MemFree(a);
  return grown;
}

// A scratch buffer of at least n bytes (the frame's pixels, which may
// exceed the logical screen).
uint8_t* Scratch(uint8_t** buffer, int64_t* size, int64_t n) {
  if (n <= *size) return *buffer;
  const int64_t total = MemTotalSize();
  // Two 16-bit sides can multiply to about 4.29 billion, beyond the signed 32-bit range. Sizes
  // larger than the reported total memory are refused before the present buffer is given up.
  if (n > INT32_MAX || (total > 0 && n > total)) return nullptr;
  // The old contents are not needed, so freeing first avoids holding both buffers. If the
  // allocation then fails, the recorded size drops to 0 and the pointer to null, which leaves the
  // pair consistent for the final free.
  MemFree(*buffer);
  *buffer = static_cast<uint8_t*>(MemAlloc(size_t(n)));
  *size = *buffer ? n : 0;
  return *buffer;
}

// Skips data sub-blocks up to and including the terminator; false when the
// data ends first.
bool SkipSubBlocks(InputStream* s) {
  for (;;) {
    const int size = ReadByte(s);
    if (size < 0) return false;
    if (size == 0) return true;
    if (!SkipBytes(s, size)) return false;
  }
}

// True when the frames after the global table cannot all be held at once,
// so that reading them all must fail. Every frame is kept until the
// trailer, and a bitmap whose rows alone reach the small-request limit comes
// from the large-request pool; the frames of such bitmaps that the reader
// would reach are summed (rows only, a lower bound) against that pool's
// span. Walks the blocks as the reader does, without decoding; any doubt
// (a short read, the trailer, the frame limit) answers false. The stream is
// put back where it was.
bool FramesCannotFit(InputStream* s, int32_t hint) {
  const int64_t room = MemLargeRequestRoom();
  if (room <= 0) return false;
  const int32_t start = s->Tell();
  int64_t held = 0;
  bool cannot = false;
  for (int32_t frames = 0; frames < kGifFrameLimit && !cannot;) {
    const int b = ReadByte(s);
    if (b < 0 || b == kTrailer) break;
    if (b == kExtension) {
      if (ReadByte(s) < 0 || !SkipSubBlocks(s)) break;
      continue;
    }
    // Stray bytes between blocks are passed over one at a time, just as GifReadFrames does, so
    // both walks meet the same images.
    if (b != kImage) continue;
    uint8_t d[kDescriptorSize];
    if (s->Read(d, kDescriptorSize) != kDescriptorSize) break;
    const int32_t width = LoadLe16(d + 4), height = LoadLe16(d + 6);
    const uint8_t flags = d[8];
    int32_t tableBits = hint;
    if (flags & 0x80) {
      tableBits = (flags & 7) + 1;
      if (!SkipBytes(s, 3 * (2 << (flags & 7)))) break;
    }
    if (ReadByte(s) < 0 || !SkipSubBlocks(s)) break;  // minimum code size, LZW data
    // Bytes per row are rounded up but not padded to the stride, which keeps this a lower bound. A
    // 4-bit frame 101 pixels wide counts 51 bytes a row.
    const int64_t rows = (int64_t(FrameDepth(tableBits)) * width + 7) / 8 * height;
    if (rows >= int64_t(kSmallRequestLimit)) held += rows;
    cannot = held > room;
    ++frames;
  }
  // GifReadFrames goes on from just after the global table, so the position must be restored
  // however the walk ended.
  s->Seek(start, 0);
  return cannot;
}

}  // namespace

// Frees only the bitmaps counted by frameCount, so a caller that wants to keep them sets the count
// to 0 first.
void GifAnimationFree(GifAnimation* a) {
  if (!a) return;
  for (int32_t i = 0; i < a->frameCount; i++) MemFree(a->frames[i].bitmap);
  MemFree(a);
}

GifAnimation* GifReadFrames(InputStream* stream, bool allFrames) {
  GifReader reader{stream, 0};
  GifReader* r = &reader;
  stream->SetPosition(0);
  GifHeader h;
  if (!ReadHeader(r, &h)) {
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  uint8_t* global = nullptr;
  const int32_t globalEntries = h.globalTable() ? h.globalEntries() : 0;
  if (h.globalTable() && !(global = ReadColourTable(stream, globalEntries))) {
    g_EngineStatus = kPictureOutOfMemory;
    return nullptr;
  }
  // The hint is the number of bits assumed for frames without their own table. It starts from the
  // colour resolution and is raised when the global table is larger. Flags 0x87 give 1 bit at
  // first, but 256 entries do not fit in 2, so the hint becomes 8.
  int32_t hint = ((h.flags >> 4) & 7) + 1;
  if (globalEntries > (1 << hint)) hint = (h.flags & 7) + 1;
  // An animation that could never be held whole fails as it would after
  // decoding every frame that fits, without decoding them.
  if (allFrames && FramesCannotFit(stream, hint)) {
    MemFree(global);
    g_EngineStatus = kPictureOutOfMemory;
    return nullptr;
  }

  GifAnimation* a = NewAnimation(h);
  // Extension values gather here until an image arrives, so a graphic control block applies only
  // to the first image after it.
  GifFrame pending;
  ResetPending(&pending);
  uint8_t* scratch = nullptr;
  int64_t scratchSize = 0;
  bool failed = false;
  for (;;) {
    DecoderStep();
    const int b = ReadByte(stream);
    // Data that ends without a trailer counts as a failure when all frames are wanted. A
    // first-frame read leaves the loop as soon as it has its image and does not get that far.
    if (b < 0) {
      failed = true;
      break;
    }
    // A trailer before any image ends the loop normally, and the caller receives an animation with
    // zero frames.
    if (b == kTrailer) break;
    if (b == kExtension) {
      const int label = ReadByte(stream);
      if (label < 0) {
        failed = true;
        break;
      }
      GifReadExtension(r, label, &pending);
      continue;
    }
    if (b != kImage) continue;
    uint8_t d[kDescriptorSize];
    if (stream->Read(d, kDescriptorSize) != kDescriptorSize) {
      failed = true;
      break;
    }
    pending.left = LoadLe16(d);
    pending.top = LoadLe16(d + 2);
    const int32_t width = LoadLe16(d + 4), height = LoadLe16(d + 6);
    const uint8_t flags = d[8];
    const bool interlaced = flags & 0x40;
    const int64_t pixels = int64_t(width) * height;
    DibImage* bitmap = nullptr;
    if (flags & 0x80) {
      const int32_t bits = (flags & 7) + 1;
      const int32_t entries = 2 << (flags & 7);
      uint8_t* local = ReadColourTable(stream, entries);
      if (!local) {
        failed = true;
        break;
      }
      // Tables of up to 16 entries give a 1- or 4-bit bitmap, which needs the byte-per-pixel
      // scratch; larger ones are decoded straight into the bitmap. If no scratch can be had, the
      // bitmap stays null and the read fails below.
      uint8_t* frameScratch = entries <= 16 ? Scratch(&scratch, &scratchSize, pixels) : nullptr;
      if (entries > 16 || frameScratch)
        bitmap = GifReadImage(r, width, height, local, bits, entries, interlaced, frameScratch);
      MemFree(local);
    } else {
      uint8_t* frameScratch = hint <= 4 ? Scratch(&scratch, &scratchSize, pixels) : nullptr;
      if (hint > 4 || frameScratch)
        bitmap = GifReadImage(r, width, height, global, hint, globalEntries ? globalEntries : 1 << hint,
                              interlaced, frameScratch);
    }
    if (!bitmap) {
      failed = true;
      break;
    }
    // From here the bitmap belongs to the animation, so GifAnimationFree releases it if a later
    // frame fails.
    pending.bitmap = bitmap;
    a->frames[a->frameCount++] = pending;
    ResetPending(&pending);
    // Tested before growing, so that a finished read does not enlarge the block for nothing.
    if (!allFrames || a->frameCount >= kGifFrameLimit) break;
    if (a->frameCount == a->capacity) {
      GifAnimation* grown = Grow(a);
      if (!grown) {
        failed = true;
        break;
      }
      a = grown;
    }
  }
  MemFree(scratch);
  MemFree(global);
  // One bad frame costs the entire animation, including the frames already decoded.
  if (failed) {
    GifAnimationFree(a);
    g_EngineStatus = kPictureOutOfMemory;
    return nullptr;
  }
  return a;
}

// Expects the stream at the start of the picture, unlike GifReadFrames, which moves it there
// itself.
int GifReadInfo(InputStream* stream, ImageInfo* info) {
  GifReader reader{stream, 0};
  GifHeader h;
  if (!ReadHeader(&reader, &h)) {
    g_EngineStatus = kPictureUnreadable;
    return 0;
  }
  info->width = h.screenWidth;
  info->height = h.screenHeight;
  info->key = kNoColourKey;
  info->bits = uint8_t(h.globalTable() ? (h.flags & 7) + 1 : ((h.flags >> 4) & 7) + 1);
  // Once the header is read the size and depth are known, so a table cut short still counts as
  // success, without a key.
  if (h.globalTable() && !SkipBytes(stream, 3 * h.globalEntries())) return 1;
  // Only the block directly after the table is examined; a graphic control extension behind some
  // other extension does not supply the key.
  if (ReadByte(stream) == kExtension) {
    const int label = ReadByte(stream);
    if (label >= 0) {
      GifFrame scratch;
      ResetPending(&scratch);
      GifReadExtension(&reader, label, &scratch);
      info->key = scratch.key;
    }
  }
  return 1;
}

// ---- probe ----

namespace {

// Walks extensions until the first image, the trailer or the end of the data. After a valid
// signature a truncated file still counts as a plain GIF.
int Probe(InputStream* stream) {
  GifReader reader{stream, 0};
  GifHeader h;
  if (!ReadHeader(&reader, &h)) return kImageNone;
  if (h.globalTable() && !SkipBytes(stream, 3 * h.globalEntries())) return kImageGif;
  for (;;) {
    SchedulerYield(&g_Scheduler);
    const int b = ReadByte(stream);
    if (b < 0 || b == kImage || b == kTrailer) return kImageGif;
    if (b != kExtension) continue;
    const int label = ReadByte(stream);
    if (label < 0) return kImageGif;
    if (label == kApplication) {
      uint8_t block[256] = {};
      const int32_t n = GifGetDataBlock(&reader, block);
      if (n >= 11 && std::memcmp(block, "NETSCAPE2.0", 11) == 0) return kImageAnimatedGif;
      // The terminator is already consumed, or the data is at its end, so the blocks must not be
      // skipped again.
      if (n == 0) continue;
    }
    GifSkipDataBlocks(&reader);
  }
}

void* DecodeOver(const PictureSource& src, ColourKey* key, int allFrames) {
  GifAnimation* a =
      ReadPlain<GifAnimation*>(src, [&](InputStream* s) { return GifReadFrames(s, allFrames != 0); });
  // With all frames requested the record goes back as it is, and the caller's key is neither read
  // nor changed.
  if (!a || allFrames) return a;
  if (a->frameCount == 0) {  // a trailer before any image
    GifAnimationFree(a);
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  DibImage* dib = a->frames[0].bitmap;
  const ColourKey frameKey = a->frames[0].key;
  // The zero count must be set before the free, or the bitmap about to be returned would be
  // released with the record.
  a->frameCount = 0;  // the bitmap now belongs to the caller
  GifAnimationFree(a);
  // The caller's colour is merged first, while the palette still holds the original colours. The
  // frame's own key then wins, and a pure white or pure black keyed entry is changed to light
  // grey; other colours stay.
  if (key) {
    if (*key != kNoColourKey) ApplyColourKey(dib, key, frameKey);
    if (frameKey != kNoColourKey) {
      *key = frameKey;
      const int32_t index = frameKey & 0xFF;
      if (index < DibPaletteCount(dib)) {
        uint8_t* e = DibPalette(dib) + 4 * index;
        const bool white = e[0] == 255 && e[1] == 255 && e[2] == 255;
        const bool black = e[0] == 0 && e[1] == 0 && e[2] == 0;
        if (white || black) e[0] = e[1] = e[2] = kKeyedEntryGrey;
      }
    }
  }
  return dib;
}

}  // namespace

int GifProbeMemory(const uint8_t* data, int32_t size, int32_t offset) {
  if (!data || size < 1 || offset < 0 || offset >= size) return kImageNone;
  return ReadPlain<int>(MemorySource(data, size, offset), Probe);
}

int GifProbeFile(const char* path, int32_t offset) {
  int32_t size = 0;
  const int32_t saved = g_EngineStatus;
  EngineFile* file = PictureFileOpen(path, &size);
  // Failure to open is answered as a plain GIF, and the status is put back so that the attempt
  // leaves no error behind.
  if (!file) {
    g_EngineStatus = saved;
    return kImageGif;
  }
  int result = kImageNone;
  if (offset >= 0 && offset < size) result = ReadPlain<int>(FileSource(file, offset, size), Probe);
  PictureFileClose(file);
  return result;
}

int GifInfoFile(EngineFile* file, int32_t size, ImageInfo* info) {
  if (!file) return 0;
  return ReadPlain<int>(FileSource(file, 0, size), [&](InputStream* s) { return GifReadInfo(s, info); });
}

int GifInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  if (!data || size < 1) return 0;
  return ReadPlain<int>(MemorySource(data, size), [&](InputStream* s) { return GifReadInfo(s, info); });
}

void* GifDecodeFile(const char* path, int32_t offset, int32_t tw, int32_t th, ColourKey* key,
                    int32_t percent, int allFrames) {
  // Opens the file and leaves the range check and decoding to GifDecodeFileAt, which serves
  // callers that already have it open.
  return WithPictureFile<void*>(path, [&](EngineFile* file, int32_t size) {
    return GifDecodeFileAt(file, size, offset, tw, th, key, percent, allFrames);
  });
}

void* GifDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t, int32_t, ColourKey* key,
                      int32_t, int allFrames) {
  if (!file || offset < 0 || offset >= size) return nullptr;
  return DecodeOver(FileSource(file, offset, size), key, allFrames);
}

void* GifDecodeMemory(const uint8_t* data, int32_t size, int32_t offset, int32_t, int32_t, ColourKey* key,
                      int32_t, int allFrames) {
  if (!data || size < 1 || offset < 0 || offset >= size) return nullptr;
  return DecodeOver(MemorySource(data, size, offset), key, allFrames);
}

void* GifDecodeStream(CompoundStream* stream, int32_t size, int32_t start, int32_t, int32_t,
                      ColourKey* key, int32_t, int allFrames) {
  if (!stream || size < 1) return nullptr;
  // The start and size change places here: CompoundSource takes the start first.
  return DecodeOver(CompoundSource(stream, start, size), key, allFrames);
}
