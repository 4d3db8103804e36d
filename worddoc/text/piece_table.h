#pragma once
// The piece table: which stream bytes hold which character positions (CPs),
// 8-bit or UTF-16, and the property modifier of each piece.
#include <cstdint>

struct DocFile;
struct SepProps;

// A story range the converter walks.
struct DocTextCursor {
  uint8_t kind;
  uint8_t active;
  uint8_t wide;  // 1: UTF-16
  int32_t length;
  int32_t startCp;
  int32_t position;  // stream position of startCp
  int32_t pieceIndex;
  int32_t pieceLeft;  // characters left in the piece from the start
  SepProps* owner;
};

// Bit 30 of a piece's fc marks 8-bit text stored at half the rest.
constexpr int32_t kPieceCompressed = 0x40000000;

// The stream position of a piece's fc and whether its text is UTF-16.
inline int32_t DocPieceStreamPosition(int32_t fc, uint8_t* wide) {
  if (fc & kPieceCompressed) {
    if (wide) *wide = 0;
    return (fc & ~kPieceCompressed) / 2;
  }
  if (wide) *wide = 1;
  return fc;
}

// Fills the cursor for a range of length characters from startCp; leaves
// the start's position, width, piece index and characters left in the file
// too. 1.
int DocTextCursorInit(DocFile* file, DocTextCursor* cursor, int32_t length, int32_t startCp, SepProps* owner,
                      uint8_t kind);

// count characters at a stream position of the main stream as a new array
// of UTF-16 units (MemFree it), or null without memory. Units past the end
// of the stream are 0.
uint16_t* DocReadText(int32_t streamPosition, int32_t count, int wide);

// count characters from cp, read piece by piece, as a new array of UTF-16
// units (MemFree it; 0-terminated); *got receives how many were read (fewer
// when the pieces end). Null without memory.
uint16_t* DocReadCpRange(DocFile* file, int32_t cp, int32_t count, int32_t* got);

// The first CP of a story (stories follow each other in FIB order).
int32_t DocStoryStart(const DocFile* file, int32_t story);
