// Picture decoders beside bare library loops in the same run: a 12-megapixel
// baseline JPEG at full size and reduced to 480 x 800, a large RGBA PNG, and
// the 49-frame GIF animation of the corpus (Mpixel/s over all frames).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/codecs/gif_decoder.h"
#include "graphics/codecs/jpeg_decoder.h"
#include "graphics/codecs/png_decoder.h"
#include "runtime/memory/heap.h"
#include "tests/support/engine_heap_scope.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 256 MiB. A 4000 x 3000 picture at three bytes a pixel already takes 36,000,000 bytes.
constexpr int32_t kHeapForBench = 256 << 20;

// Encoded on the first call and kept for the whole run, so the bare loop and the engine decoder
// read identical bytes. Callers fetch it before their timed loops, which keeps the encoding out of
// the results.
const Bytes& BigJpeg() {
  static const Bytes data = [] {
    const int w = 4000, h = 3000;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the output itself and enlarges it as
    // needed. The pointer and size are final only after jpeg_finish_compress, so the copy is made
    // after that, and the buffer is released with free.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        // Red is a slow gradient that wraps at 256: the last pixel gives 249 + 93 = 342, stored as
        // 86. Green changes with every pixel, so the picture is not just smooth areas, and blue
        // rises down the rows to 249 without wrapping.
        row[size_t(x) * 3] = uint8_t(x / 16 + y / 32);
        row[size_t(x) * 3 + 1] = uint8_t((x ^ y) & 0xFF);
        row[size_t(x) * 3 + 2] = uint8_t(y / 12);
      }
      JSAMPROW r = row.data();
      jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes b(out, out + size);
    free(out);
    return b;
  }();
  return data;
}

const Bytes& BigPng() {
  static const Bytes data = [] {
    const int w = 2048, h = 1536;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    // libpng passes its output to this callback piece by piece, and each piece is appended to the
    // vector registered as the io pointer. The vector must therefore outlive the last write call.
    png_set_write_fn(png, &out, [](png_structp p, png_bytep d, size_t n) {
      auto* b = static_cast<Bytes*>(png_get_io_ptr(p));
      b->insert(b->end(), d, d + n);
    }, nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * 4);
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        uint8_t* p = &row[size_t(x) * 4];
        p[0] = uint8_t(x);
        p[1] = uint8_t(y);
        p[2] = uint8_t(x + y);
        // Alpha is a checkerboard of 64-pixel squares, fully opaque or fully transparent. Pixel
        // (64, 0) gives 1 % 2, so 255; pixel (64, 64) gives 2 % 2, so 0.
        p[3] = uint8_t((x / 64 + y / 64) % 2 ? 255 : 0);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
  }();
  return data;
}

// Decodes row by row into one reused buffer and keeps no picture. The standard libjpeg error
// manager ends the process on a fatal error, so this is meant for the stream BigJpeg makes.
void BareJpegDecode(const Bytes& data) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), data.size());
  jpeg_read_header(&cinfo, TRUE);
  // These choices belong between jpeg_read_header, which fills in defaults, and
  // jpeg_start_decompress, which fixes them. The BGR output has three bytes a pixel, matching the
  // row buffer below.
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  std::vector<uint8_t> row(size_t(cinfo.output_width) * 3);
  // jpeg_read_scanlines advances output_scanline. All rows have to be read before
  // jpeg_finish_decompress, which treats an early stop as an error.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  benchmark::DoNotOptimize(row.data());
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

void BM_JpegBareLibrary(benchmark::State& state) {
  const Bytes& data = BigJpeg();
  for (auto _ : state) BareJpegDecode(data);
}
BENCHMARK(BM_JpegBareLibrary)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeFullSize(benchmark::State& state) {
  EngineHeapScope heap(kHeapForBench);
  const Bytes& data = BigJpeg();
  for (auto _ : state) {
    DibImage* dib = JpegDecodeMemory(data.data(), int32_t(data.size()), 0, 0, nullptr, 100);
    if (!dib) state.SkipWithError("decode failed");
    // The caller owns the decoded image; without this free, each iteration would leave another
    // picture in the fixed-size heap.
    MemFree(dib);
  }
}
BENCHMARK(BM_JpegDecodeFullSize)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeReduced480x800(benchmark::State& state) {
  EngineHeapScope heap(kHeapForBench);
  const Bytes& data = BigJpeg();
  for (auto _ : state) {
    // Only the 480 and 800 differ from the full-size call, which passes 0 for both.
    DibImage* dib = JpegDecodeMemory(data.data(), int32_t(data.size()), 480, 800, nullptr, 100);
    if (!dib) state.SkipWithError("decode failed");
    MemFree(dib);
  }
}
BENCHMARK(BM_JpegDecodeReduced480x800)->Unit(benchmark::kMillisecond);

// Read position over borrowed bytes. The read callback copies from pos and moves it on, so each
// decode needs a new one starting at 0.
struct PngMemory {
  const Bytes* data;
  size_t pos;
};

void BM_PngBareLibrary(benchmark::State& state) {
  const Bytes& data = BigPng();
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngMemory src{&data, 0};
    png_set_read_fn(png, &src, [](png_structp p, png_bytep d, size_t n) {
      auto* s = static_cast<PngMemory*>(png_get_io_ptr(p));
      std::memcpy(d, s->data->data() + s->pos, n);
      s->pos += n;
    });
    png_read_info(png, info);
    // The channel swap has to be requested before png_read_update_info, so that the row size asked
    // for next describes the transformed output: 2048 x 4 = 8192 bytes here.
    png_set_bgr(png);
    png_read_update_info(png, info);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); y++) png_read_row(png, row.data(), nullptr);
    benchmark::DoNotOptimize(row.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
  }
}
BENCHMARK(BM_PngBareLibrary)->Unit(benchmark::kMillisecond);

void BM_PngDecodeRgba(benchmark::State& state) {
  EngineHeapScope heap(kHeapForBench);
  const Bytes& data = BigPng();
  for (auto _ : state) {
    // Passed by address, so it is set again for each decode to give every iteration the same
    // starting value.
    ColourKey key = kNoColourKey;
    DibImage* dib = PngDecodeMemory(data.data(), int32_t(data.size()), 0, 0, 0, &key, 100);
    if (!dib) state.SkipWithError("decode failed");
    MemFree(dib);
  }
}
BENCHMARK(BM_PngDecodeRgba)->Unit(benchmark::kMillisecond);

void BM_GifAnimationAllFrames(benchmark::State& state) {
  std::ifstream f(std::string(PL_CORPUS_DIR) + "/img/commonsimaging__1__animated.gif", std::ios::binary);
  if (!f) {
    state.SkipWithError("corpus animation not found");
    return;
  }
  const Bytes data{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EngineHeapScope heap(kHeapForBench);
  int64_t pixels = 0;
  for (auto _ : state) {
    auto* a = static_cast<GifAnimation*>(GifDecodeMemory(data.data(), int32_t(data.size()), 0, 0, 0, nullptr, 0, 1));
    if (!a) {
      state.SkipWithError("decode failed");
      break;
    }
    // Frame sizes are read before GifAnimationFree releases the animation. The sum runs over all
    // iterations.
    for (int32_t i = 0; i < a->frameCount; i++)
      pixels += int64_t(a->frames[i].bitmap->biWidth) * a->frames[i].bitmap->biHeight;
    GifAnimationFree(a);
  }
  // kIsRate divides the total by the elapsed time: 5,000,000 pixels in half a second are reported
  // as 10.
  state.counters["Mpixel/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GifAnimationAllFrames)->Unit(benchmark::kMillisecond);

// The same animation in the port's heap, which cannot hold its 49 frames:
// refused by the walk over its blocks, against the decode of every frame
// above.
void BM_GifAnimationBeyondThePortHeap(benchmark::State& state) {
  std::ifstream f(std::string(PL_CORPUS_DIR) + "/img/commonsimaging__1__animated.gif", std::ios::binary);
  if (!f) {
    state.SkipWithError("corpus animation not found");
    return;
  }
  const Bytes data{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EngineHeapScope heap;
  // Passes one small block through the heap before timing, so that the first timed decode is not
  // also the heap's first use.
  MemFree(MemAlloc(8));
  for (auto _ : state) {
    void* a = GifDecodeMemory(data.data(), int32_t(data.size()), 0, 0, 0, nullptr, 0, 1);
    // Here null is the expected result. A decode that succeeds means the heap was large enough, so
    // the run is marked as an error, after which the animation is freed.
    if (a) {
      state.SkipWithError("the port's heap held every frame");
      GifAnimationFree(static_cast<GifAnimation*>(a));
      break;
    }
  }
}
BENCHMARK(BM_GifAnimationBeyondThePortHeap)->Unit(benchmark::kMillisecond);

}  // namespace
