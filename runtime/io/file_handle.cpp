#include "runtime/io/file_handle.h"

void FileHandle::Init() {
  file = nullptr;
  StrEmpty(&name);
}

int FileHandle::Open(EngineString path, const char* mode) {
  EngineFile* f = EngineFileOpen(StrNarrow(&path), mode);
  if (!f) {
    StrRelease(&path);
    return 0;
  }
  if (file) EngineFileClose(file);
  file = f;
  StrAssign(&name, &path);
  StrRelease(&path);
  return 1;
}

void FileHandle::Close() {
  if (file) EngineFileClose(file);
  file = nullptr;
}

int32_t FileHandle::Read(void* buffer, int32_t n) {
  if (!file) return 0;
  return EngineFileRead(file, buffer, n);
}

int32_t FileHandle::ReadExact(void* buffer, int32_t n) {
  return Read(buffer, n) > 0 ? n : -1;
}

int FileHandle::Seek(int32_t origin, int32_t offset) {
  if (!file) return 0;
  int whence = origin == 0 ? kSeekSet : origin == 2 ? kSeekEnd : kSeekCur;
  return EngineFileSeek(file, offset, whence) == 0 ? 1 : 0;
}

int32_t FileHandle::Tell() const {
  if (!file) return 0;
  return EngineFileTell(file);
}

int32_t FileHandle::Size() {
  if (!file) return 0;
  int32_t here = EngineFileTell(file);
  EngineFileSeek(file, 0, kSeekEnd);
  int32_t size = EngineFileTell(file);
  EngineFileSeek(file, here, kSeekSet);
  return size;
}

int FileHandle::ReleasePath(EngineString path) {
  StrRelease(&path);
  return 1;
}

void FileHandle::Destroy() {
  Close();
  StrRelease(&name);
}
