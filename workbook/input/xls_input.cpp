/*
 * Serves the bytes of a workbook from a borrowed block, an owned copy of a small file, or the open
 * file. Init picks the source, and fileMode then steers Seek and Read, which share position.
 */
#include "workbook/input/xls_input.h"

#include <cstring>

#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

XlsInput::~XlsInput() {
  if (file) EngineFileClose(file);
  if (ownsBlock) MemFree(const_cast<uint8_t*>(block));
  file = nullptr;
  block = nullptr;
}

void XlsInput::InitMemory(const uint8_t* data, int32_t n) {
  block = data;
  size = n < 0 ? 0 : n;
  fileMode = 0;
  ownsBlock = 0;
  position = 0;
}

void XlsInput::Init(const char* path) {
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data) {
    InitMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size > 0x7FFFFFFF ? 0x7FFFFFFF : g_OpenMemoryImage.size));
    return;
  }
  file = path ? EngineFileOpen(path, "rb") : nullptr;
  if (!file) {
    size = 0;
    return;
  }
  EngineFileSeek(file, 0, kSeekEnd);
  int32_t end = EngineFileTell(file);
  size = end < 0 ? 0 : end;
  EngineFileSeek(file, 0, kSeekSet);
  fileMode = 1;
  // If the block cannot be allocated, the input stays in file mode. An empty file still gets a
  // one-byte block, so HasData holds.
  if (size < kXlsInputMemoryLimit) {
    auto* data = static_cast<uint8_t*>(MemAlloc(size_t(size > 0 ? size : 1)));
    if (data) {
      int32_t got = size > 0 ? EngineFileRead(file, data, size) : 0;
      if (got < 0) got = 0;
      // Zeroes what a short read left out, since size still counts those bytes.
      if (got < size) std::memset(data + got, 0, size_t(size - got));
      EngineFileClose(file);
      file = nullptr;
      block = data;
      ownsBlock = 1;
      fileMode = 0;
    }
  }
}

int XlsInput::Seek(int32_t p) {
  // The position is stored even when the seek fails; a later memory read from outside the block
  // gives 0 bytes.
  position = p;
  if (fileMode) return EngineFileSeek(file, p, kSeekSet) == 0;
  return p >= 0 && p <= size;
}

int XlsInput::Read(uint8_t* buffer, int32_t n, int32_t* count) {
  *count = 0;
  if (n <= 0) return 1;
  if (fileMode) {
    if (EngineFileSeek(file, position, kSeekSet) != 0) return 0;
    int32_t got = EngineFileRead(file, buffer, n);
    *count = got < 0 ? 0 : got;
  } else {
    int32_t left = position >= 0 && position < size ? size - position : 0;
    int32_t k = n < left ? n : left;
    if (k > 0) std::memcpy(buffer, block + position, size_t(k));
    *count = k;
  }
  // Advances by the amount asked for: with size 10 and position 8, reading 4 gives 2 bytes and
  // leaves position 12.
  position += n;
  return 1;
}
