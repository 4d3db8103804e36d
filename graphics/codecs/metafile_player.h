#pragma once
// Plays Windows Metafiles (placeable or plain) and Enhanced Metafiles from an
// input stream onto a canvas, reports their size at 96 dpi and renders them
// into new 16-bit bitmaps.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/base/geometry.h"
#include "runtime/io/input_stream.h"

class Canvas;

// A text a picture draws: its units, the box it covers (left, top, width and
// height in the target's pixels; a turned text's upright box around it), its
// font height and the target's size, so that a caller can place the words
// over the picture wherever it shows it.
struct MetafileText {
  const uint16_t* units;
  int32_t count;
  int32_t x, y, width, height;
  int32_t fontHeight;
  int32_t targetWidth, targetHeight;
  uint8_t bold, italic;
};
struct MetafileTextSink {
  void (*take)(void* context, const MetafileText& text);
  void* context;
};

// One player serves one call: bound to a stream, destroyed afterwards.
class MetafilePlayer {
 public:
  MetafilePlayer() = default;
  MetafilePlayer(const MetafilePlayer&) = delete;
  MetafilePlayer& operator=(const MetafilePlayer&) = delete;
  // Deleting destructor: frees the record buffer, and the player itself when
  // bit 0 of flags is set.
  virtual void Dispose(int32_t flags);
  ~MetafilePlayer() { ReleaseBuffer(); }

  void ReleaseBuffer();
  // Room for n record bytes (grows only); null when it cannot be had.
  uint8_t* Buffer(uint32_t n);

  InputStream* stream = nullptr;  // not owned
  const MetafileTextSink* textSink = nullptr;  // told of each text drawn; not owned
  uint32_t bufferCapacity = 0;
  uint8_t* buffer = nullptr;      // engine heap
};

// Type (10 WMF, 11 EMF), width and height at 96 dpi, and for EMF key -1;
// 1, or 0 (status -4 when the stream is neither format; a null info gives 0).
int MetafileReadInfo(MetafilePlayer* player, InputStream* stream, ImageInfo* info);
// A new bitmap of width x height (the picture's size where either is 0), or
// null with the status word set. key: the colour the background is filled
// with (null or -1: 0xF7F7F7).
DibImage* MetafileRender(MetafilePlayer* player, InputStream* stream, int32_t width,
                         int32_t height, const ColourKey* key);
// 1 after playback into rect, 0 when the stream is neither format.
int MetafilePlayStream(MetafilePlayer* player, Canvas* canvas, const EngineRect* rect,
                       InputStream* stream);
int MetafilePlay(MetafilePlayer* player, Canvas* canvas, const EngineRect* rect);
