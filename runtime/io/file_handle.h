#pragma once
// A named file: an open EngineFile together with the path it was opened from.
// Paths are EngineStrings whose units are the bytes of UTF-8 text.
#include <cstdint>

#include "runtime/io/engine_file.h"
#include "runtime/text/engine_string.h"

struct FileHandle {
  EngineFile* file;   // null while closed
  EngineString name;  // the path of the last successful open

  void Init();
  // Consumes the reference to path. 1 on success (the name becomes the path),
  // 0 on failure (the name stays).
  int Open(EngineString path, const char* mode);
  void Close();
  int32_t Read(void* buffer, int32_t n);
  // n when anything was read (also a short read), else -1.
  int32_t ReadExact(void* buffer, int32_t n);
  // Origin 0 from the start, 2 from the end, anything else from the current
  // position. 1 on success, 0 on failure or without a file.
  int Seek(int32_t origin, int32_t offset);
  int Rewind() { return Seek(0, 0); }
  int SeekEnd() { return Seek(2, 0); }
  int32_t Tell() const;
  // The file's size; the position is kept. 0 without a file.
  int32_t Size();
  static int ReleasePath(EngineString path);
  void Destroy();
};
