#pragma once
// Writing bitmaps out as baseline JPEG files.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "runtime/io/file_window.h"

constexpr int kJpegExportQuality = 80;

// Writes the bitmap to path (opened "wb+") at quality 80; 1 on success, 0
// when the bitmap is null, the file cannot be created or the write failed.
int DibSaveJpeg(const char* path, const DibImage* dib);
// Writes the bitmap through the window; 1 when done, 0 for a null window or
// bitmap, an unsupported depth or a failed write (never ends the program).
int DibWriteJpeg(OutputSink* window, const DibImage* dib, int quality);
