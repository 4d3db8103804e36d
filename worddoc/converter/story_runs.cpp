/*
 * Moves the file's place through the piece table one run at a time. A caller makes the place
 * ready, finds the paragraph's end, asks for the run's length, and passes the run once it is
 * converted; pieceLeft counts characters, while positions count stream bytes.
 */
#include "worddoc/converter/story_runs.h"

#include "worddoc/file/doc_file.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/text/piece_table.h"

int DocTextPlaceReady(DocFile* f) {
  while (f->pieceLeft <= 0) {
    int32_t i = f->pieceIndex + 1;
    if (i < 0 || i >= f->pieceCount) return 0;
    auto* piece = static_cast<DocPiece*>(f->pieces.Get(i));
    f->pieceIndex = i;
    f->pieceLeft = f->pieceStarts[i + 1] - f->pieceStarts[i];
    f->piecePosition = piece ? DocPieceStreamPosition(piece->fc, &f->pieceWide) : 0;
  }
  return 1;
}

int32_t DocParagraphAtPlace(DocFile* f) {
  int32_t end = DocFindParagraphRun(f, f->piecePosition, f->pieceIndex);
  if (end >= 0) DocApplyPapx(f);
  return end;
}

int32_t DocRunLengthAtPlace(const DocFile* f, int32_t paragraphEnd) {
  int32_t left = f->pieceLeft;
  if (left <= 0) return 0;
  int64_t distance = int64_t(paragraphEnd) - f->piecePosition;
  // Also covers a paragraph end of -1, where the rest of the piece is one run. Otherwise bytes
  // become characters: 21 bytes of wide text give 10.
  if (distance <= 0) return left;
  if (f->pieceWide) distance /= 2;
  if (distance < 1) distance = 1;
  return distance < left ? int32_t(distance) : left;
}

void DocPassRun(DocFile* f, int32_t runStart, int32_t count) {
  if (count <= 0) return;
  int64_t bytes = f->pieceWide ? int64_t(count) * 2 : count;
  f->piecePosition = int32_t(uint32_t(uint64_t(int64_t(runStart) + bytes)));
  f->pieceLeft -= count;
}
