// The metafile player on arbitrary bytes: size, rendering and playing onto a
// canvas, through a memory stream (records read in place) and a file stream
// (records read into the player's buffer); and the bytes as the records of
// a WMF behind a plain header.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/metafile_player.h"
#include "graphics/text/cp949.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

namespace {

constexpr int32_t kRenderWidth = 48;
constexpr int32_t kRenderHeight = 40;

// Reads every unit it is told of, as the page drawer copies them.
void TakeText(void* context, const MetafileText& t) {
  auto* sum = static_cast<uint32_t*>(context);
  for (int32_t i = 0; i < t.count; i++) *sum += t.units[i];
  *sum += uint32_t(t.x) + uint32_t(t.y) + uint32_t(t.width) + uint32_t(t.height);
}

void Exercise(InputStream* stream) {
  MetafilePlayer player;
  ImageInfo info{};
  int32_t start = stream->Tell();
  MetafileReadInfo(&player, stream, &info);
  stream->Seek(start, 0);
  // The render tells a text sink of the picture's words.
  uint32_t sum = 0;
  const MetafileTextSink sink{TakeText, &sum};
  player.textSink = &sink;
  if (DibImage* dib = MetafileRender(&player, stream, kRenderWidth, kRenderHeight, nullptr))
    MemFree(dib);
  player.textSink = nullptr;
  stream->Seek(start, 0);
  BitmapHolder holder;
  BitmapHolderInit(&holder);
  if (BitmapCreate(&holder, 64, 64)) {
    Canvas canvas;
    canvas.SelectDib(&holder);
    EngineRect rect{3, 2, 60, 50};
    MetafilePlayStream(&player, &canvas, &rect, stream);
    canvas.Dispose(0);
    BitmapFree(&holder);
  }
  player.ReleaseBuffer();
}

// Out of memory raised inside the player ends the input's run.
void Guarded(InputStream* stream) {
  KelTryFrame frame;
  kel_try(frame) {
    Exercise(stream);
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only
}

std::string TempPath() {
  return "/tmp/fuzz_metafile_" + std::to_string(getpid()) + ".bin";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static bool registered = (Cp949RegisterAcpCodec(), true);
  (void)registered;
  MemoryInputStream memory;
  memory.Open(data, 0, int32_t(size));
  Guarded(&memory);
  // The bytes as the records of a WMF with a plain header: a picture that
  // may set no window (its default square maps onto the target), with
  // pies, chords and extents of any value.
  {
    std::string wmf("\x01\x00\x09\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18);
    wmf.append(reinterpret_cast<const char*>(data), size);
    MemoryInputStream framed;
    framed.Open(reinterpret_cast<const uint8_t*>(wmf.data()), 0, int32_t(wmf.size()));
    Guarded(&framed);
  }

  static const std::string path = TempPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  EngineFile* file = EngineFileOpen(path.c_str(), "rb");
  if (!file) return 0;
  FileInputStream stream;
  stream.Open(file, 0, int32_t(size));
  Guarded(&stream);
  EngineFileClose(file);
  return 0;
}
