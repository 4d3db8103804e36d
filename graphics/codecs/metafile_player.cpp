// Picture size, rendering into a new bitmap, and playing onto a canvas.
#include "graphics/codecs/metafile_player.h"

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/bitmap/dib_stretch.h"
#include "runtime/base/little_endian.h"
#include "graphics/codecs/metafile_state.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int32_t kPlaceableBytes = 22;
constexpr int32_t kEmfHeaderBytes = 108;
constexpr int32_t kScreenDpi = 96;
constexpr int32_t kHundredthsMmPerInch = 2540;
constexpr int32_t kDefaultSide = 200;
constexpr int64_t kLargestScaledArea = 1000000;
constexpr int64_t kSmallArea = 40000;
// Small pictures are drawn at a whole multiple of this side and averaged down.
constexpr int32_t kSmoothSide = 150;
constexpr int32_t kSmallestShrunkSide = 10;
// Where a picture draws nothing it shows white, as on paper (a light grey
// here would read as the transparent key's colour on the page).
constexpr uint32_t kBackground = 0xFFFFFF;

struct PictureSize {
  int32_t width;
  int32_t height;
};

PictureSize PlaceableSize(const uint8_t* h) {
  int32_t left = int16_t(LoadLe16(h + 6)), top = int16_t(LoadLe16(h + 8));
  int32_t right = int16_t(LoadLe16(h + 10)), bottom = int16_t(LoadLe16(h + 12));
  int32_t unitsPerInch = LoadLe16(h + 14);
  PictureSize size{right - left, bottom - top};
  if (unitsPerInch != 0) {
    if (left >= right) return {kDefaultSide, kDefaultSide};
    if (top < bottom) {
      int32_t w = MulDivRoundF(size.width, kScreenDpi, unitsPerInch);
      int32_t h2 = MulDivRoundF(size.height, kScreenDpi, unitsPerInch);
      // Tiny pictures are doubled until they reach a usable area.
      while (w >= 1 && h2 >= 1 && int64_t(w) * h2 < kSmallArea) {
        w *= 2;
        h2 *= 2;
      }
      if (int64_t(w) * h2 < kLargestScaledArea) size = {w, h2};
    }
  }
  if (size.width < 1 || size.height < 1) return {kDefaultSide, kDefaultSide};
  return size;
}

// The window a WMF starts with, so that a picture without window records
// (or with them after what they frame) still maps onto the target: the
// placeable header's box, else the frame of its records (their window, else
// the bounds of what they draw), else the square its size is taken as.
void DefaultWmfWindow(MetafilePlayback* pb, InputStream* stream, int32_t start, int32_t records) {
  int32_t left = 0, top = 0, width = kDefaultSide, height = kDefaultSide;
  uint8_t placeable[kPlaceableBytes];
  stream->Seek(start, 0);
  if (stream->Read(placeable, kPlaceableBytes) == kPlaceableBytes &&
      LoadLe32(placeable) == kPlaceableKey) {
    const int32_t l = int16_t(LoadLe16(placeable + 6)), t = int16_t(LoadLe16(placeable + 8));
    const int32_t r = int16_t(LoadLe16(placeable + 10)), b = int16_t(LoadLe16(placeable + 12));
    if (r != l && b != t) {
      left = l;
      top = t;
      width = r - l;
      height = b - t;
    }
  } else {
    stream->Seek(records, 0);
    const MetafileWmfFrame frame = MetafileScanWmfFrame(pb->player, stream);
    stream->Reset();
    if (frame.found) {
      left = frame.window.left;
      top = frame.window.top;
      width = frame.window.right - frame.window.left;
      height = frame.window.bottom - frame.window.top;
    }
  }
  stream->Seek(records, 0);
  MetafileState* s = &pb->state;
  s->windowOriginX = left;
  s->windowOriginY = top;
  s->windowExtentX = width;
  s->windowExtentY = height;
  MetafileUpdateMapping(s);
}

// Plays the stream's picture; 0 when it is neither format.
int PlayDetected(MetafilePlayer* player, Canvas* canvas, const EngineRect* rect,
                 InputStream* stream) {
  const int32_t start = stream->Tell();
  int32_t records = MetafileReadWmfHeader(stream);
  int emf = 0;
  if (records < 0) {
    if (!MetafileIsEmf(stream)) return 0;
    emf = 1;
  }
  MetafilePlayback pb;
  MetafilePlaybackBegin(&pb, player, canvas, rect, emf);
  if (!emf) DefaultWmfWindow(&pb, stream, start, records);
  PenRecord* previousPen = canvas->SelectPen(&pb.canvasPen);
  ColorValue* previousBrush = canvas->SelectBrush(&pb.canvasBrush);
  if (emf) MetafilePlayEmf(&pb, stream);
  else MetafilePlayWmf(&pb, stream);
  canvas->SelectPen(previousPen);
  canvas->SelectBrush(previousBrush);
  MetafilePlaybackEnd(&pb);
  return 1;
}

ColourKey NoKey() { return kNoColourKey; }

}  // namespace

int MetafileReadInfo(MetafilePlayer* player, InputStream* stream, ImageInfo* info) {
  if (!info || !stream) return 0;
  int32_t start = stream->Tell();
  int32_t records = MetafileReadWmfHeader(stream);
  if (records >= 0) {
    stream->Seek(start, 0);
    uint8_t placeable[kPlaceableBytes];
    PictureSize size;
    if (stream->Read(placeable, kPlaceableBytes) == kPlaceableBytes &&
        LoadLe32(placeable) == kPlaceableKey) {
      size = PlaceableSize(placeable);
    } else {
      stream->Seek(records, 0);
      EngineRect bounds = MetafileWmfBounds(player, stream);
      stream->Reset();
      size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
    stream->Seek(start, 0);
    info->type = kImageWmf;
    info->width = size.width;
    info->height = size.height;
    return 1;
  }
  if (MetafileIsEmf(stream)) {
    uint8_t header[kEmfHeaderBytes];
    stream->Read(header, kEmfHeaderBytes);
    stream->Seek(start, 0);
    int32_t fl = int32_t(LoadLe32(header + 24)), ft = int32_t(LoadLe32(header + 28));
    int32_t fr = int32_t(LoadLe32(header + 32)), fb = int32_t(LoadLe32(header + 36));
    info->type = kImageEmf;
    info->width = MulDivRoundF(int32_t(int64_t(fr) - fl), kScreenDpi, kHundredthsMmPerInch);
    info->height = MulDivRoundF(int32_t(int64_t(fb) - ft), kScreenDpi, kHundredthsMmPerInch);
    info->key = NoKey();
    return 1;
  }
  g_EngineStatus = kPictureUnreadable;
  return 0;
}

DibImage* MetafileRender(MetafilePlayer* player, InputStream* stream, int32_t width,
                         int32_t height, const ColourKey* key) {
  if (!stream) return nullptr;
  int32_t start = stream->Tell();
  ImageInfo info{};
  if (!MetafileReadInfo(player, stream, &info)) {
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  stream->Seek(start, 0);
  if (width == 0 || height == 0) {
    width = info.width;
    height = info.height;
  }
  // A picture without area would keep the enlarging loop below going.
  if (width < 1 || height < 1) {
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  int32_t w = width, h = height;
  while (w < kSmoothSide && h < kSmoothSide) {
    w += width;
    h += height;
  }
  DibImage* dib;
  while ((dib = DibCreate(w, h, 16)) == nullptr) {
    if (w < g_EngineScreen.width && h < g_EngineScreen.height) {
      g_EngineStatus = kPictureOutOfMemory;
      return nullptr;
    }
    int32_t nw = w - w / 5, nh = h - h / 5;
    if (nw < kSmallestShrunkSide) nw = kSmallestShrunkSide;
    if (nh < kSmallestShrunkSide) nh = kSmallestShrunkSide;
    if (nw == w && nh == h) {  // no smaller size is left to try
      g_EngineStatus = kPictureOutOfMemory;
      return nullptr;
    }
    w = width = nw;
    h = height = nh;
  }
  // The background is the caller's key colour (a packed colour or a ready
  // pixel); palette-index keys name nothing here.
  uint32_t fill = kBackground;
  if (key && *key >= 0)
    fill = (uint32_t(*key) & kColourKeyPixel) ? PixelToPacked(uint32_t(*key) & 0xFFFF)
                                             : uint32_t(*key) & 0xFFFFFF;
  DibFill(dib, fill, 255);

  BitmapHolder holder;
  BitmapHolderInit(&holder);
  holder.dib = dib;
  {
    Canvas canvas;
    canvas.SelectDib(&holder);
    EngineRect rect{0, 0, w, h};
    MetafilePlayStream(player, &canvas, &rect, stream);
    canvas.Dispose(0);
  }
  holder.dib = nullptr;
  if (w == width) return dib;
  DibImage* scaled = DibStretch(dib, width, height, nullptr);
  MemFree(dib);
  if (!scaled) g_EngineStatus = kPictureOutOfMemory;
  return scaled;
}

int MetafilePlayStream(MetafilePlayer* player, Canvas* canvas, const EngineRect* rect,
                       InputStream* stream) {
  player->stream = stream;
  return MetafilePlay(player, canvas, rect);
}

int MetafilePlay(MetafilePlayer* player, Canvas* canvas, const EngineRect* rect) {
  InputStream* stream = player->stream;
  if (!stream || !canvas || !rect) return 0;
  // A temporary black pen and white brush while the picture plays.
  PenRecord pen(kPenSolid, 1, 0, 0, 0);
  ColorValue brush(0xFFFFFF);
  PenRecord* previousPen = canvas->SelectPen(&pen);
  ColorValue* previousBrush = canvas->SelectBrush(&brush);
  bool hadMask = canvas->clipMask != nullptr;
  EngineRect clip;
  canvas->GetClipRect(&clip);
  int32_t rasterOp = canvas->rasterOp;
  uint8_t fillMode = canvas->fillMode;
  const uint32_t textColour = canvas->textColor;
  const int32_t fontSize = canvas->fontSize;
  const uint8_t bold = canvas->bold, underline = canvas->underline, strikeOut = canvas->strikeOut,
                italic = canvas->italic;
  const uint16_t angle = canvas->textAngle;
  int played = PlayDetected(player, canvas, rect, stream);
  // Text after the picture keeps the caller's font and colour.
  if (canvas->textColor != textColour) canvas->SetTextColor(textColour);
  if (fontSize != 0 && (canvas->fontSize != fontSize || canvas->bold != bold ||
                        canvas->underline != underline || canvas->strikeOut != strikeOut ||
                        canvas->italic != italic || canvas->textAngle != angle))
    canvas->SelectFont(fontSize, bold, underline, strikeOut, italic, angle);
  // The caller's canvas comes back as it was given.
  if (!hadMask) canvas->FreeClipMask();
  canvas->SetClipRectFrom(&clip);
  canvas->SetRasterOp(rasterOp);
  canvas->fillMode = fillMode;
  canvas->SelectPen(previousPen ? previousPen : canvas->defaultPen);
  canvas->SelectBrush(previousBrush ? previousBrush : canvas->defaultBrush);
  return played;
}
