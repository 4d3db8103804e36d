// Plain text: the file read whole and decoded from CP949 into the tree.
#include <cstdint>

#include "graphics/text/cp949.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/plain_text_check.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kStatusUnreadableText = -4;
constexpr int32_t kStatusNotCp949 = -3;  // shown as "Unsupported file type"
// Lines of a plain text stand one line of the UI face apart: its ascent and
// descent, 1.15 of the size.
constexpr int32_t kPlainTextLineSpacing = 115;

// The bytes of the file, or null (empty, unreadable, or more than the heap
// gives: *refused is then set). *count gets what was read, which may be less
// than the size taken first when the file shrank in between.
uint8_t* ReadWhole(const char* path, int32_t* count, bool* refused) {
  *count = 0;
  *refused = false;
  EngineFile* file = path ? EngineFileOpen(path, "rb") : nullptr;
  if (!file) return nullptr;
  int32_t size = -1;
  if (EngineFileSeek(file, 0, kSeekEnd) == 0) size = EngineFileTell(file);
  uint8_t* bytes = nullptr;
  if (size > 0 && EngineFileSeek(file, 0, kSeekSet) == 0) {
    bytes = static_cast<uint8_t*>(MemAlloc(size_t(size)));
    *refused = !bytes;
    if (bytes) {
      int32_t got = EngineFileRead(file, bytes, size);
      *count = got > 0 && got <= size ? got : 0;
    }
  }
  EngineFileClose(file);
  if (bytes && *count == 0) {
    MemFree(bytes);
    bytes = nullptr;
  }
  return bytes;
}

}  // namespace

int DocEngine::LoadPlainText(const char* path) {
  int32_t count = 0;
  bool refused = false;
  uint8_t* bytes = ReadWhole(path, &count, &refused);
  // The open reports why a text did not come in.
  statusCode = refused ? kStatusOutOfMemory : kStatusUnreadableText;
  if (!bytes) return 0;
  // A text in another encoding would show as garbled syllables: the user is
  // told instead.
  if (PlainTextMostlyUndecoded(PlainTextCheckCp949(bytes, count))) {
    MemFree(bytes);
    statusCode = kStatusNotCp949;
    return 0;
  }
  // A CP949 character takes one or two bytes and gives one unit.
  uint16_t* units = static_cast<uint16_t*>(MemAlloc(size_t(count) * sizeof(uint16_t)));
  if (!units) statusCode = kStatusOutOfMemory;
  int32_t n = units ? Cp949ToUnicodeBuffer(bytes, count, units, count) : 0;
  MemFree(bytes);
  paraFormats.defaults.lineSpacing = kPlainTextLineSpacing;
  if (paraFormats.size > 0 && paraFormats.items[0])
    static_cast<ParaFormat*>(paraFormats.items[0])->lineSpacing = kPlainTextLineSpacing;
  int r = n > 0 ? view.InsertText(units, n) : 0;
  if (units) MemFree(units);
  return r;
}
