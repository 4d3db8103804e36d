/*
 * Gives minizip its I/O callbacks over a source that is already open, either an engine file or a
 * memory block. Each fill function stores the source pointer as opaque, OpenOpaque hands that
 * pointer back as the stream, and the other callbacks cast it to their own source type. The memory
 * callbacks keep the read position in the ZipMemorySource itself, so archives sharing one record
 * also share its position.
 */
#include "ooxml/zip/zip_source.h"

#include <cstring>

#include "runtime/io/engine_file.h"

namespace {

// The stream handle minizip carries around is the opaque record itself.
voidpf OpenOpaque(voidpf opaque, const void*, int mode) {
  // A mode with the write bit set, even beside the read bit, gets a null stream.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return opaque;
}

uLong FileRead(voidpf, voidpf stream, void* buf, uLong size) {
  // EngineFileRead takes a signed 32-bit count, so a larger request is cut and comes back short.
  if (size > 0x7FFFFFFF) size = 0x7FFFFFFF;
  int32_t n = EngineFileRead(static_cast<EngineFile*>(stream), buf, int32_t(size));
  return n > 0 ? uLong(n) : 0;
}

uLong NoWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T FileTell(voidpf, voidpf stream) {
  int32_t p = EngineFileTell(static_cast<EngineFile*>(stream));
  return p < 0 ? ZPOS64_T(-1) : ZPOS64_T(p);
}

long FileSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  int whence = origin == ZLIB_FILEFUNC_SEEK_CUR ? kSeekCur : origin == ZLIB_FILEFUNC_SEEK_END ? kSeekEnd : kSeekSet;
  if (offset > 0x7FFFFFFF) return -1;
  return EngineFileSeek(static_cast<EngineFile*>(stream), int32_t(offset), whence) == 0 ? 0 : -1;
}

int KeepOpen(voidpf, voidpf) { return 0; }
int NoError(voidpf, voidpf) { return 0; }

uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* m = static_cast<ZipMemorySource*>(stream);
  // With length 100 and position 90, a request for 20 bytes delivers 10; at the end it delivers 0.
  uint64_t left = m->position < m->length ? m->length - m->position : 0;
  if (size > left) size = uLong(left);
  if (size) std::memcpy(buf, m->data + m->position, size);
  m->position += size;
  return size;
}

ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<ZipMemorySource*>(stream)->position; }

long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* m = static_cast<ZipMemorySource*>(stream);
  uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? m->position : origin == ZLIB_FILEFUNC_SEEK_END ? m->length : 0;
  // minizip seeks with unsigned offsets; from the end it passes a value that
  // wraps below the length.
  uint64_t target = base + offset;
  // A target equal to length is allowed and reads nothing; a refused seek leaves position
  // unchanged.
  if (target > m->length) return -1;
  m->position = target;
  return 0;
}

}  // namespace

void ZipFillEngineFileFunctions(zlib_filefunc64_def* t, EngineFile* file) {
  t->zopen64_file = OpenOpaque;
  t->zread_file = FileRead;
  t->zwrite_file = NoWrite;
  t->ztell64_file = FileTell;
  t->zseek64_file = FileSeek;
  t->zclose_file = KeepOpen;
  t->zerror_file = NoError;
  t->opaque = file;
}

void ZipFillMemoryFunctions(zlib_filefunc64_def* t, ZipMemorySource* source) {
  t->zopen64_file = OpenOpaque;
  t->zread_file = MemRead;
  t->zwrite_file = NoWrite;
  t->ztell64_file = MemTell;
  t->zseek64_file = MemSeek;
  t->zclose_file = KeepOpen;
  t->zerror_file = NoError;
  t->opaque = source;
}
