#pragma once
// Stepping through a story's text the way the story walk does: run by run,
// a run being the part of a paragraph that lies inside one piece, from the
// file's place (piece index, stream position, width, characters left).
// Every step moves on by at least one character, so a walk bounded by a
// count or by the pieces always ends, whatever the tables say.
#include <cstdint>

struct DocFile;

// With the current piece used up, moves on to the start of the next piece
// that holds text: 1 while text is left at the place, 0 after the last
// piece.
int DocTextPlaceReady(DocFile* file);

// The paragraph run that holds the place: its end position, or -1; its
// properties become the current ones. They are built at every run, not only
// at paragraph starts, so that the walk sees each paragraph's own whether or
// not the run converter marked where the last one ended.
int32_t DocParagraphAtPlace(DocFile* file);

// The characters of the run at the place: up to the paragraph's end, inside
// the piece, at least 1 while the piece holds any (0 when it holds none).
int32_t DocRunLengthAtPlace(const DocFile* file, int32_t paragraphEnd);

// The place after count characters of the current piece from runStart (the
// run converter moves the position itself as it reads).
void DocPassRun(DocFile* file, int32_t runStart, int32_t count);
