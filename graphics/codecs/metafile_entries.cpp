/*
 * Reads, renders and plays metafiles that lie in a file, in memory or in a compound stream. The
 * public functions check their arguments, wrap the input in a PictureSource and hand it to one of
 * three helpers, for information, for a new bitmap or for drawing. The helpers leave the choice
 * between plain and packed data to the picture source readers, which call back with an open
 * stream. Each callback builds its own MetafilePlayer and disposes of it before returning, so no
 * player state passes from one reading to another.
 */
#include "graphics/codecs/metafile_entries.h"

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_layout.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/image_front_end.h"
#include "graphics/codecs/metafile_player.h"
#include "graphics/codecs/picture_source.h"
#include "runtime/memory/heap.h"

namespace {

int InfoOver(const PictureSource& src, InflateSpan span, ImageInfo* info) {
  return ReadPlainOrInflated<int>(src, span, [&](InputStream* s) {
    MetafilePlayer player;
    const int r = MetafileReadInfo(&player, s, info);
    player.Dispose(0);
    return r;
  });
}

DibImage* RenderOver(const PictureSource& src, int32_t tw, int32_t th, ColourKey* key,
                     const MetafileTextSink* sink = nullptr) {
  // The sink has to be set before the render call, since text is reported while the records play;
  // it stays null for the decoders that take none.
  return ReadPlainOrInflated<DibImage*>(src, InflateSpan::kWhole, [&](InputStream* s) {
    MetafilePlayer player;
    player.textSink = sink;
    DibImage* dib = MetafileRender(&player, s, tw, th, key);
    player.Dispose(0);
    return dib;
  });
}

int PlayOver(const PictureSource& src, bool plainFirst, Canvas* canvas, const EngineRect* rect) {
  auto play = [&](InputStream* s) {
    MetafilePlayer player;
    const int r = MetafilePlayStream(&player, canvas, rect, s);
    player.Dispose(0);
    return r;
  };
  // A nonzero plain result ends the attempt and is returned as 1. Otherwise the data is read again
  // as packed, with a new player, and that result is returned as it comes.
  if (plainFirst && ReadPlain<int>(src, play)) return 1;
  return ReadInflated<int>(src, InflateSpan::kWhole, play);
}

// Plays into a copy of the canvas pixels under the clipped rectangle and
// copies the result back.
int DrawInto(Canvas* canvas, const EngineRect* rect, const PictureSource& src, bool plainFirst,
             const PictureEffects* effects) {
  if (!canvas || !rect || !canvas->target) return 0;
  DibImage* page = canvas->target;
  // Pixels kept outside the bitmap's block have the surface's size.
  const DibSurface* surface = BitmapSurfaceInfo(page);
  const EngineRect bounds{0, 0, surface ? surface->width : page->biWidth,
                          surface ? surface->height : page->biHeight};
  EngineRect clipped;
  // A rectangle wholly outside the bitmap gives 0, the same result as a picture that failed to
  // play.
  if (!RectIntersect(&clipped, rect, &bounds)) return 0;
  const int32_t width = clipped.right - clipped.left, height = clipped.bottom - clipped.top;
  if (width <= 0 || height <= 0) return 0;
  // The picture keeps the scale of the full rectangle, and only its origin moves. On a 50 by 40
  // bitmap, rect (-10, 5, 90, 55) clips to a 50 by 35 scratch and plays into (-10, 0, 90, 50), so
  // the ten columns left of the bitmap fall outside the scratch.
  const int32_t left = rect->left < 0 ? rect->left : 0;
  const int32_t top = rect->top < 0 ? rect->top : 0;
  const EngineRect play{left, top, rect->right - rect->left + left, rect->bottom - rect->top + top};
  DibImage* scratch = DibCreate(width, height, 16);
  if (!scratch) return 0;
  DibBlit(scratch, 0, 0, page, clipped.left, clipped.top, width, height, kNoColourKey);
  BitmapHolder holder;
  BitmapHolderInit(&holder);
  holder.dib = scratch;
  int played;
  {
    Canvas local;
    local.SelectDib(&holder);
    played = PlayOver(src, plainFirst, &local, &play);
    local.Dispose(0);
  }
  // The page is written only here, so a failed play leaves it unchanged. Effects work on the whole
  // scratch, including the page pixels copied into it beforehand.
  if (played) {
    if (effects) ImageApplyEffects(scratch, effects, kNoColourKey);
    DibBlit(page, rect->left > 0 ? rect->left : 0, rect->top > 0 ? rect->top : 0, scratch, 0, 0, width,
            height, kNoColourKey);
  }
  MemFree(scratch);
  return played;
}

}  // namespace

int MetafileInfoFile(EngineFile* file, int32_t size, ImageInfo* info) {
  return file ? InfoOver(FileSource(file, 0, size), InflateSpan::kWhole, info) : 0;
}

int MetafileInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info) {
  return data && size > 0 ? InfoOver(MemorySource(data, size), InflateSpan::kSmallOutput, info) : 0;
}

int MetafileInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info) {
  return stream ? InfoOver(CompoundSource(stream, start, size), InflateSpan::kHead, info) : 0;
}

DibImage* MetafileDecodeFile(const char* path, int32_t offset, int32_t tw, int32_t th, ColourKey* key) {
  return WithPictureFile<DibImage*>(path, [&](EngineFile* file, int32_t size) {
    return MetafileDecodeFileAt(file, size, offset, tw, th, key);
  });
}

DibImage* MetafileDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t tw, int32_t th,
                               ColourKey* key) {
  // With size 100, offsets 0 to 99 pass; a size of zero or less is refused for every offset.
  if (!file || offset < 0 || offset >= size) return nullptr;
  return RenderOver(FileSource(file, offset, size), tw, th, key);
}

DibImage* MetafileDecodeMemory(const uint8_t* data, int32_t size, int32_t tw, int32_t th, ColourKey* key) {
  if (!data || size < 1) return nullptr;
  return RenderOver(MemorySource(data, size), tw, th, key);
}

DibImage* MetafileDecodeMemoryWithText(const uint8_t* data, int32_t size, int32_t tw, int32_t th, ColourKey* key,
                                       const MetafileTextSink* sink) {
  if (!data || size < 1) return nullptr;
  return RenderOver(MemorySource(data, size), tw, th, key, sink);
}

// Size comes before start here, the reverse of MetafileInfoStream and MetafileDrawStream; both are
// int32_t, so swapped arguments still compile.
DibImage* MetafileDecodeStream(CompoundStream* stream, int32_t size, int32_t start, int32_t tw,
                               int32_t th, ColourKey* key) {
  if (!stream || size < 1) return nullptr;
  return RenderOver(CompoundSource(stream, start, size), tw, th, key);
}

int MetafileDrawMemory(Canvas* canvas, const EngineRect* rect, const uint8_t* data, int32_t size,
                       int32_t type, const PictureEffects* effects) {
  if (!data || size < 1) return 0;
  // Only the two metafile types try the data as plain first; any other type goes straight to
  // inflating.
  return DrawInto(canvas, rect, MemorySource(data, size), type == kImageWmf || type == kImageEmf, effects);
}

int MetafileDrawStream(Canvas* canvas, const EngineRect* rect, CompoundStream* stream, int32_t start,
                       int32_t size) {
  if (!stream || size < 1) return 0;
  return DrawInto(canvas, rect, CompoundSource(stream, start, size), true, nullptr);
}
