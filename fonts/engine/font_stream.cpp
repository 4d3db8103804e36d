/*
 * Gives fonts one way to read bytes, whether the source is memory or an engine file. An init
 * function fills the stream and sets its read and close functions; FontStreamRead then goes
 * through read, or copies from memory when read is null. Positions are absolute in the source, so
 * callers add baseOffset themselves.
 */
#include "fonts/engine/font_stream.h"

#include <cstring>

#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"

namespace {

int32_t CopyFromMemory(FontStream* s, uint32_t position, void* out, int32_t n) {
  if (n <= 0 || position >= s->memorySize) return 0;
  // Cannot wrap, as position is below memorySize here; a request past the end is cut to what is
  // left.
  uint32_t avail = s->memorySize - position;
  uint32_t take = uint32_t(n) < avail ? uint32_t(n) : avail;
  std::memcpy(out, s->memory + position, take);
  return int32_t(take);
}

int32_t ReadFromFile(FontStream* s, uint32_t position, void* out, int32_t n) {
  // The seek gets a signed 32-bit offset, so a higher position counts as nothing read.
  if (n <= 0 || position > 0x7FFFFFFFu) return 0;
  if (EngineFileSeek(s->file, int32_t(position), kSeekSet) != 0) return 0;
  int32_t got = EngineFileRead(s->file, out, n);
  return got < 0 ? 0 : got;
}

void CloseFile(FontStream* s) {
  if (s->file) EngineFileClose(s->file);
  s->file = nullptr;
}

void CloseArenaFile(FontStream* s) {
  if (s->file) {
    // The file must be closed before the arena takes back the record that describes it.
    EngineFileCloseInto(s->file);
    LargeArenaFree(s->file);
  }
  s->file = nullptr;
}

}  // namespace

int32_t FontStreamRead(FontStream* s, uint32_t position, void* out, int32_t n) {
  if (s->read) return s->read(s, position, out, n);
  return CopyFromMemory(s, position, out, n);
}

bool FontStreamReadAll(FontStream* s, uint32_t position, void* out, int32_t n) {
  return n >= 0 && FontStreamRead(s, position, out, n) == n;
}

void FontStreamInitMemory(FontStream* s, const uint8_t* data, uint32_t size, bool reader) {
  std::memset(s, 0, sizeof *s);
  s->memory = data;
  s->memorySize = size;
  s->read = reader ? CopyFromMemory : nullptr;
}

void FontStreamInitFile(FontStream* s, EngineFile* file) {
  std::memset(s, 0, sizeof *s);
  s->file = file;
  s->read = ReadFromFile;
  s->close = CloseFile;
}

bool FontStreamOpenFile(FontStream* s, const char* path) {
  auto* file = static_cast<EngineFile*>(LargeArenaAlloc(int32_t(sizeof(EngineFile))));
  if (!file) return false;
  if (!EngineFileOpenInto(file, path, "rb")) {
    LargeArenaFree(file);
    return false;
  }
  FontStreamInitFile(s, file);
  // Must follow FontStreamInitFile, which installs CloseFile; that one would not return the record
  // to the arena.
  s->close = CloseArenaFile;
  return true;
}

bool FontStreamSameFont(const FontStream& a, const FontStream& b) {
  return a.memory == b.memory && a.file == b.file && a.baseOffset == b.baseOffset &&
         a.fontIndex == b.fontIndex;
}
