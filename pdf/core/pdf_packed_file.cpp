#include "pdf/core/pdf_packed_file.h"

#include <cstring>

#include "pagemodel/stream/engine_stream.h"
#include "runtime/io/program_paths.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint32_t kReadPiece = 256;
constexpr int32_t kEntryTail = 8;  // size and offset

bool ReadU16(EngineStream* s, uint32_t* v) {
  uint8_t b[2];
  if (s->ReadBytes(b, 2) != 2) return false;
  *v = uint32_t(b[0]) | uint32_t(b[1]) << 8;
  return true;
}

bool ReadU32(EngineStream* s, uint32_t* v) {
  uint8_t b[4];
  if (s->ReadBytes(b, 4) != 4) return false;
  *v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

}  // namespace

int PackedFileFindMember(EngineStream* file, const char* name, uint32_t* offset, uint32_t* size) {
  uint32_t count;
  if (!ReadU16(file, &count)) return 0;
  char member[kPackedNameMax + 1];
  for (uint32_t i = 0; i < count; i++) {
    uint32_t length;
    // A name longer than the directory allows means a damaged file: stop
    // rather than read past the buffer.
    if (!ReadU16(file, &length) || length > uint32_t(kPackedNameMax)) return 0;
    std::memset(member, 0, sizeof member);
    if (file->ReadBytes(member, length) != length) return 0;
    if (std::strcmp(member, name) == 0) return ReadU32(file, size) && ReadU32(file, offset) ? 1 : 0;
    file->Skip(kEntryTail);
  }
  return 0;
}

uint8_t* PackedFileReadMember(EngineStream* file, const char* name, uint32_t* size) {
  if (!file->Open("rb")) return nullptr;
  uint32_t offset = 0, length = 0;
  uint8_t* block = nullptr;
  if (PackedFileFindMember(file, name, &offset, &length) && length < file->Length() &&
      file->SetPosition(offset) == offset) {
    block = static_cast<uint8_t*>(MemNew(size_t(length) + 1));
    if (block) {
      std::memset(block, 0, size_t(length) + 1);
      uint32_t done = 0;
      while (done < length) {
        uint32_t piece = length - done >= kReadPiece ? kReadPiece : length - done;
        uint32_t got = file->ReadBytes(block + done, piece);
        done += got;
        if (got < piece) break;
      }
      *size = length;
    }
  }
  file->Close();
  return block;
}

uint8_t* PdfConfigReadPackedMember(const char* name, uint32_t* size) {
  const char* path = CodeDataFilePath();
  return path ? PdfReadPackedMemberAt(path, name, size) : nullptr;
}

uint8_t* PdfReadPackedMemberAt(const char* path, const char* name, uint32_t* size) {
  EngineString p;
  StrFromCString(&p, path);
  FileStream* file = FileStreamInit(&p);
  StrRelease(&p);
  if (!file) return nullptr;
  uint8_t* block = PackedFileReadMember(file, name, size);
  delete file;
  return block;
}

char* PdfMemReadLine(PdfMemCursor* cursor, char* line, int32_t size) {
  if (size <= 1) return nullptr;
  int32_t n = 0;
  while (n < size - 1 && cursor->remaining > 0) {
    char c = char(*cursor->at);
    line[n++] = c;
    cursor->at++;
    cursor->remaining--;
    if (c == '\n') break;
    if (c == '\r') {
      if (cursor->remaining > 0 && *cursor->at == '\n' && n < size - 1) {
        line[n++] = '\n';
        cursor->at++;
        cursor->remaining--;
      }
      break;
    }
  }
  if (n == 0) return nullptr;
  line[n] = 0;
  return line;
}
