/*
 * Encodes a bitmap as a JPEG by feeding libjpeg one RGB row at a time, while the library hands
 * compressed bytes back through three destination callbacks that pass them to an output sink. Any
 * library error, failed sink write or failed row allocation jumps to a single cleanup point in
 * DibWriteJpeg, which returns 0. DibSaveJpeg wraps this with opening and closing the file.
 */
#include "graphics/codecs/jpeg_writer.h"

#include <jerror.h>

#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/jpeg_library.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

namespace {

constexpr int kJpegInterfaceVersion = 62;
constexpr size_t kDestinationBufferSize = 4096;

struct JpegDestination {
  // Must stay the first member: the callbacks cast cinfo->dest, a pointer to pub, back to the
  // whole structure.
  jpeg_destination_mgr pub;
  OutputSink* window;
  JOCTET* buffer;
};

// The compression object with the window it writes through.
struct JpegCompression {
  jpeg_compress_struct cinfo;
  JpegDestination destination;
};

// Runs inside jpeg_start_compress. The buffer belongs to the image pool, so the library releases
// it when the image ends or the object is destroyed.
void DestinationInit(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kDestinationBufferSize));
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kDestinationBufferSize;
}

// libjpeg calls this when the buffer is full, so all 4096 bytes are written whatever
// free_in_buffer says.
boolean DestinationEmpty(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  if (dest->window->Write(dest->buffer, int32_t(kDestinationBufferSize)) != int32_t(kDestinationBufferSize))
    ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kDestinationBufferSize;
  return TRUE;
}

// Writes the tail during jpeg_finish_compress: 10000 bytes of output make two full blocks and a
// last write of 1808. An output ending exactly on a block leaves n at 0.
void DestinationTerm(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  const int32_t n = int32_t(kDestinationBufferSize - dest->pub.free_in_buffer);
  if (n > 0 && dest->window->Write(dest->buffer, n) != n) ERREXIT(cinfo, JERR_FILE_WRITE);
}

// One bitmap row as red, green, blue bytes; false for a depth with no rule.
bool RowToRgb(const DibImage* dib, const uint8_t* src, uint8_t* out) {
  const int32_t width = dib->biWidth;
  const int32_t bits = dib->biBitCount;
  const uint8_t* palette = DibPalette(dib);
  const int32_t entries = DibPaletteCount(dib);
  auto entry = [&](int32_t index, uint8_t* rgb) {
    if (!palette || index >= entries) {
      rgb[0] = rgb[1] = rgb[2] = 0;
      return;
    }
    const uint8_t* e = palette + 4 * index;
    rgb[0] = e[2];
    rgb[1] = e[1];
    rgb[2] = e[0];
  };
  for (int32_t x = 0; x < width; x++, out += 3) {
    switch (bits) {
      case 16: {
        const uint32_t p = LoadLe16(src + 2 * x);
        out[0] = uint8_t((p & 0x1F) << 3);
        out[1] = uint8_t(((p >> 5) & 0x3F) << 2);
        out[2] = uint8_t(((p >> 11) & 0x1F) << 3);
        break;
      }
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      case 1: entry((src[x >> 3] >> (7 - (x & 7))) & 1, out); break;
      case 4: entry((x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4, out); break;
      case 8: entry(src[x], out); break;
      case 24:
      case 32: {
        const uint8_t* p = src + int64_t(x) * (bits / 8);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        break;
      }
      default: return false;
    }
  }
  return true;
}

}  // namespace

int DibWriteJpeg(OutputSink* window, const DibImage* dib, int quality) {
  if (!window || !dib || dib->biWidth <= 0 || dib->biHeight <= 0 || !DibBits(dib)) return 0;
  const int32_t bits = dib->biBitCount;
  // Checking the depth here means RowToRgb cannot fail below, so its result is ignored.
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  JpegCompression job;
  JpegErrorManager errors;
  // Volatile because it changes after setjmp; otherwise its value would be indeterminate after the
  // jump back.
  uint8_t* volatile row = nullptr;
  job.cinfo.err = JpegErrorSetup(&errors);
  if (setjmp(errors.jump)) {
    MemFree(row);
    jpeg_destroy_compress(&job.cinfo);
    return 0;
  }
  jpeg_CreateCompress(&job.cinfo, kJpegInterfaceVersion, sizeof job.cinfo);
  job.destination.window = window;
  job.destination.pub.init_destination = DestinationInit;
  job.destination.pub.empty_output_buffer = DestinationEmpty;
  job.destination.pub.term_destination = DestinationTerm;
  job.cinfo.dest = &job.destination.pub;
  job.cinfo.image_width = JDIMENSION(dib->biWidth);
  job.cinfo.image_height = JDIMENSION(dib->biHeight);
  job.cinfo.input_components = 3;
  job.cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space set already, and comes before jpeg_set_quality because it loads default
  // quantization tables that would replace the chosen ones.
  jpeg_set_defaults(&job.cinfo);
  jpeg_set_quality(&job.cinfo, quality, TRUE);
  jpeg_start_compress(&job.cinfo, TRUE);
  row = static_cast<uint8_t*>(MemAlloc(size_t(dib->biWidth) * 3));
  if (!row) ERREXIT(&job.cinfo, JERR_OUT_OF_MEMORY);
  const uint8_t* src = DibBits(dib);
  const int32_t stride = DibRowStride(dib);
  for (int32_t y = 0; y < dib->biHeight; y++, src += stride) {
    SchedulerYield(&g_Scheduler);
    RowToRgb(dib, src, row);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&job.cinfo, rows, 1);
  }
  MemFree(row);
  // Finishing can still fail on the last write and jump to the cleanup, which must not free the
  // row twice.
  row = nullptr;
  jpeg_finish_compress(&job.cinfo);
  jpeg_destroy_compress(&job.cinfo);
  return 1;
}

int DibSaveJpeg(const char* path, const DibImage* dib) {
  if (!dib || !path) return 0;
  EngineFile* file = EngineFileOpen(path, "wb+");
  if (!file) return 0;
  FileWindow window;
  window.Open(file, 0);
  const int done = DibWriteJpeg(&window, dib, kJpegExportQuality);
  // Reached on failure too, since encoding errors come back as a return value.
  EngineFileClose(file);
  SchedulerYield(&g_Scheduler);
  return done;
}
