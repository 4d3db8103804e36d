#pragma once
// The packed data file "krxcode.dat": a directory of named members (CMaps
// and character-collection maps) read whole by exact name. Layout, all
// little-endian: u16 member count; per member u16 name length (at most
// 259), the name, u32 size, u32 absolute offset; then the member bytes.
#include <cstdint>

class EngineStream;

constexpr int32_t kPackedNameMax = 259;

// From the stream's current position (its start). 1 when found.
int PackedFileFindMember(EngineStream* file, const char* name, uint32_t* offset, uint32_t* size);
// Opens and closes the stream itself; a new zero-terminated block of
// size + 1 bytes, or null.
uint8_t* PackedFileReadMember(EngineStream* file, const char* name, uint32_t* size);
// The member from the packed data file beside the program, or null.
uint8_t* PdfConfigReadPackedMember(const char* name, uint32_t* size);
// The member from the packed data file at path, or null.
uint8_t* PdfReadPackedMemberAt(const char* path, const char* name, uint32_t* size);

// A position in a memory block and the bytes that remain.
struct PdfMemCursor {
  const uint8_t* at;
  uint32_t remaining;
};
// One line with its line end (LF, CR or CR LF); null when nothing was read.
char* PdfMemReadLine(PdfMemCursor* cursor, char* line, int32_t size);
