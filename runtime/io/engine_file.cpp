#include "runtime/io/engine_file.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

namespace {

void ToForwardSlashes(char* path) {
  for (; *path; path++)
    if (*path == '\\') *path = '/';
}

// 1 when path names the port's temporary folder.
bool IsTempFolder(const char* path) {
  const char* temp = PortTempFolder();
  if (!temp) return false;
  char buf[kEnginePathMax];
  size_t n = std::strlen(temp);
  if (n >= sizeof buf) return false;
  std::memcpy(buf, temp, n + 1);
  ToForwardSlashes(buf);
  return std::strcmp(buf, path) == 0;
}

}  // namespace

EngineFile* EngineFileOpen(const char* path, const char* mode) {
  auto* f = static_cast<EngineFile*>(MemAlloc(sizeof(EngineFile)));
  if (!EngineFileOpenInto(f, path, mode)) {
    MemFree(f);
    return nullptr;
  }
  return f;
}

int EngineFileOpenInto(EngineFile* file, const char* path, const char* mode) {
  if (!file || !path || !mode) return 0;
  char buf[kEnginePathMax];
  size_t n = std::strlen(path);
  if (n >= sizeof buf) return 0;
  std::memcpy(buf, path, n + 1);
  file->fp = nullptr;
  FILE* fp = PortFileOpenUtf8(buf, mode);
  if (!fp) return 0;
  file->fp = fp;
  return 1;
}

int32_t EngineFileRead(EngineFile* file, void* buffer, int32_t n) {
  if (!file || !file->fp || n <= 0) return 0;
  return int32_t(PortFileRead(buffer, 1, size_t(n), file->fp));
}

int32_t EngineFileWrite(EngineFile* file, const void* data, int32_t n) {
  if (!file || !file->fp || n <= 0) return 0;
  // One item of n bytes: n when it was written whole, else 0.
  return PortFileWrite(data, 1, size_t(n), file->fp) == size_t(n) ? n : 0;
}

int EngineFileSeek(EngineFile* file, int32_t offset, int whence) {
  if (!file || !file->fp) return -1;
  return PortFileSeek(file->fp, offset, whence) == 0 ? 0 : -1;
}

int32_t EngineFileTell(EngineFile* file) {
  if (!file || !file->fp) return -1;
  long pos = PortFileTell(file->fp);
  if (pos < 0 || pos > INT32_MAX) return -1;
  return int32_t(pos);
}

int EngineFileClose(EngineFile* file) {
  if (!file) return -1;
  int r = EngineFileCloseInto(file);
  MemFree(file);
  return r;
}

int EngineFileCloseInto(EngineFile* file) {
  if (!file) return -1;
  int r = file->fp ? PortFileClose(file->fp) : 0;
  file->fp = nullptr;
  return r;
}

void EngineFileSizeAndTime(char* path, uint32_t* size, uint32_t* time) {
  if (!path) return;
  ToForwardSlashes(path);
  PortFileSizeAndTime(path, size, time);
}

int EngineMakeDir(char* path) {
  if (!path) return 0;
  ToForwardSlashes(path);
  bool temp = IsTempFolder(path);
  int r = PortMakeDir(path);
  if (temp) g_TempFolderFlag = uint8_t(r);
  return r;
}

int EngineRemoveDir(char* path) {
  if (!path) return 0;
  ToForwardSlashes(path);
  bool temp = IsTempFolder(path);  // asked first: the port's hook recreates its folder
  int r = PortRemoveDir(path);
  if (temp) g_TempFolderFlag = r == 0 ? 1 : 0;
  return r;
}
