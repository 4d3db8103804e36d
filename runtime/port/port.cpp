// Port hooks for memory, buffered files, time and folders on Linux.
#include "runtime/port/port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

int32_t EngineHeapSize() { return 10485760; }

void* PortMalloc(size_t n) { return std::malloc(n); }

void PortFree(void* p) { std::free(p); }

void* PortMemMove(void* dst, const void* src, size_t n) { return std::memmove(dst, src, n); }

size_t PortFileWrite(const void* data, size_t count, size_t size, FILE* file) {
  if (!file || size == 0 || count == 0) return 0;
  // Only whole items that reached the stream count; a short write must not
  // look complete to the caller.
  return std::fwrite(data, size, count, file) * size;
}

size_t PortFileRead(void* buffer, size_t size, size_t count, FILE* file) {
  if (!file || size == 0 || count == 0) return 0;
  return std::fread(buffer, size, count, file);
}

int PortFileSeek(FILE* file, long offset, int whence) {
  if (!file) return -1;
  return std::fseek(file, offset, whence) == 0 ? 0 : -1;
}

long PortFileTell(FILE* file) { return file ? std::ftell(file) : -1; }

FILE* PortFileOpen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  FILE* file = std::fopen(path, mode);
  // A folder opens for reading here but holds no bytes; the handset's file
  // system refuses it, and callers treat it as a file that cannot be opened.
  struct stat st{};
  if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

// File names are UTF-8 on this system, so the wide-character open of the
// handset becomes a plain open of the same bytes.
FILE* PortFileOpenUtf8(const char* path, const char* mode) { return PortFileOpen(path, mode); }

int PortFileClose(FILE* file) { return file ? std::fclose(file) : EOF; }

uint32_t PortTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
  return uint32_t(ms);  // wraps like the handset's tick
}

uint32_t PortTicksSince(uint32_t tick) { return PortTickCount() - tick; }

void PortSystemTime(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute,
                    int* second) {
  time_t now = std::time(nullptr);
  tm t{};
  gmtime_r(&now, &t);
  if (year) *year = t.tm_year + 1900;
  if (month) *month = t.tm_mon + 1;
  if (day) *day = t.tm_mday;
  if (dayOfWeek) *dayOfWeek = t.tm_wday;
  if (hour) *hour = t.tm_hour;
  if (minute) *minute = t.tm_min;
  if (second) *second = t.tm_sec;
}

int32_t PortMakeDir(const char* path) {
  if (!path) return EINVAL;
  return mkdir(path, 0777) == 0 ? 0 : errno;
}

int32_t PortRemoveDir(const char* path) {
  if (!path) return EINVAL;
  return rmdir(path) == 0 ? 0 : errno;
}

void PortFileSizeAndTime(const char* path, uint32_t* size, uint32_t* time) {
  if (!path) return;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st{};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // File time of the handset: 100 ns ticks since 1601-01-01.
    constexpr int64_t kEpochDelta = 11644473600LL;
    int64_t ticks = (int64_t(st.st_mtim.tv_sec) + kEpochDelta) * 10000000LL +
                    int64_t(st.st_mtim.tv_nsec) / 100;
    if (size) *size = uint32_t(uint64_t(st.st_size));
    if (time) *time = uint32_t(uint64_t(ticks) >> 32);
  }
  close(fd);
}

const char* DebugTrace(const char* format, ...) { return format; }

void* MemMove(void* dst, const void* src, size_t n) { return PortMemMove(dst, src, n); }
uint32_t EngineTickCount() { return PortTickCount(); }
uint32_t EngineTicksSince(uint32_t tick) { return PortTicksSince(tick); }
void EngineSystemTime(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute,
                      int* second) {
  PortSystemTime(year, month, day, dayOfWeek, hour, minute, second);
}

const char* DrmInnerExtension(char* path) {
  if (!path) return nullptr;
  for (char* c = path; *c; ++c)
    if (*c == '\\') *c = '/';
  // No rights-managed container is known here, whatever the name.
  return nullptr;
}
