#pragma once
// What the JPEG decoder and writer put around libjpeg: an error manager whose
// exit jumps back to the caller instead of ending the program, and a data
// source that reads an InputStream in 4096-byte blocks.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "runtime/io/input_stream.h"

struct JpegErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};
// Standard error handling with the exit replaced by a jump to manager->jump
// and messages kept quiet.
jpeg_error_mgr* JpegErrorSetup(JpegErrorManager* manager);

// Installs the data source over stream (its record and 4096-byte buffer come
// from the library's permanent pool on first use).
void JpegSetSource(j_decompress_ptr cinfo, InputStream* stream);

// Keeps the library's own working memory within the engine heap's total, so a
// header's sizes cannot make it allocate without bound.
void JpegLimitMemory(j_common_ptr cinfo);
