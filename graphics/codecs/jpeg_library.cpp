/*
 * Connects libjpeg to the engine: its errors become a longjmp, its messages are dropped, and its
 * input comes from an InputStream in 4096-byte pieces. JpegErrorSetup comes first, then creation
 * of the decompressor, then JpegSetSource and JpegLimitMemory, which both need its memory manager.
 */
#include "graphics/codecs/jpeg_library.h"

#include <jerror.h>

#include "runtime/memory/heap.h"

namespace {

constexpr size_t kSourceBufferSize = 4096;
constexpr long kMemoryFloor = 16L << 20;

// pub must stay first, because the callbacks cast the library's jpeg_source_mgr pointer back to
// JpegSource.
struct JpegSource {
  jpeg_source_mgr pub;
  InputStream* stream;
  JOCTET* buffer;
  boolean startOfFile;
};

// libjpeg requires error_exit not to return. The function that called setjmp must still be running
// when this jumps.
[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::longjmp(manager->jump, 1);
}

void Quiet(j_common_ptr) {}

void JpegSourceInit(j_decompress_ptr cinfo) {
  reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean JpegSourceFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  int32_t got = src->stream->Read(src->buffer, int32_t(kSourceBufferSize));
  if (got <= 0) {
    // Data that is empty from the start is an error and does not return from here; running out
    // later is only a warning.
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // An end-of-image marker lets the library finish the picture.
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    got = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = size_t(got);
  src->startOfFile = FALSE;
  return TRUE;
}

void JpegSourceSkip(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  // Skipping 5000 with 1000 buffered leaves 4000; a full refill of 4096 then ends the loop with 96
  // bytes unread.
  while (n > long(src->bytes_in_buffer)) {
    n -= long(src->bytes_in_buffer);
    JpegSourceFill(cinfo);
  }
  src->next_input_byte += n;
  src->bytes_in_buffer -= size_t(n);
}

void JpegSourceTerm(j_decompress_ptr) {}

}  // namespace

jpeg_error_mgr* JpegErrorSetup(JpegErrorManager* manager) {
  jpeg_std_error(&manager->pub);
  manager->pub.error_exit = JumpBack;
  manager->pub.output_message = Quiet;
  return &manager->pub;
}

void JpegSetSource(j_decompress_ptr cinfo, InputStream* stream) {
  if (!cinfo->src) {
    // The permanent pool lives until the decompressor is destroyed, so nothing here is freed by
    // hand. Failed allocations go to error_exit, hence no null checks.
    auto* src = static_cast<JpegSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferSize));
    cinfo->src = &src->pub;
  }
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  src->stream = stream;
  src->pub.init_source = JpegSourceInit;
  src->pub.fill_input_buffer = JpegSourceFill;
  src->pub.skip_input_data = JpegSourceSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = JpegSourceTerm;
  src->pub.next_input_byte = nullptr;
  // An empty buffer makes the library call JpegSourceFill at its first read.
  src->pub.bytes_in_buffer = 0;
}

void JpegLimitMemory(j_common_ptr cinfo) {
  const long total = MemTotalSize();
  cinfo->mem->max_memory_to_use = total > kMemoryFloor ? total : kMemoryFloor;
}
