#include "runtime/io/file_window.h"

#include "runtime/memory/heap.h"

void OutputSink::Dispose(int32_t flags) {
  if (flags & 1) MemFree(this);
}

void FileWindow::Dispose(int32_t flags) {
  if (flags & 1) MemFree(this);
}

int FileWindow::Open(EngineFile* target, int32_t baseOffset) {
  if (!target) return 0;
  file = target;
  if (baseOffset != 0) {
    base = baseOffset;
    EngineFileSeek(file, baseOffset, kSeekSet);
  } else {
    int32_t here = EngineFileTell(file);
    base = here < 0 ? 0 : here;
  }
  return 1;
}

int32_t FileWindow::Seek(int32_t offset, int32_t origin) {
  if (origin == 0)
    EngineFileSeek(file, int32_t(int64_t(base) + offset), kSeekSet);
  else
    EngineFileSeek(file, offset, origin);
  return EngineFileTell(file) - base;
}

int32_t FileWindow::Write(const void* bytes, int32_t n) { return EngineFileWrite(file, bytes, n); }

int32_t FileWindow::Tell() {
  int32_t pos = EngineFileTell(file);
  return pos < 0 ? 0 : pos - base;
}
