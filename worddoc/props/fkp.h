#pragma once
// Formatted disk pages (FKPs): the 512-byte pages of the main stream that
// hold the paragraph (PAPX) and character (CHPX) properties of runs, found
// through the two bin tables.
#include <cstdint>

struct DocFile;

// The end position of the character run that holds fc, or -1; the run's page
// and index are cached in the file.
int32_t DocFindChpxRun(DocFile* file, int32_t fc);
// The end position of the paragraph run that holds fc, or -1. A position at
// or after the last bin boundary is looked up at the start of the next piece.
int32_t DocFindPapxRun(DocFile* file, int32_t fc, int32_t pieceIndex);

// A paragraph's properties are its mark's: the end position of the
// paragraph run that holds fc, as DocFindPapxRun gives it, with the PAPX
// page cache left at the run of the paragraph's mark. When that run ends
// past its piece, the paragraph goes on in the next pieces (an edit put its
// first characters in a piece of their own, elsewhere in the stream) and
// its mark is the first run at a later piece's start that ends inside that
// piece; the file then notes the mark's piece for its modifier. Without a
// mark in any later piece the run that holds fc stands.
int32_t DocFindParagraphRun(DocFile* file, int32_t fc, int32_t pieceIndex);

// The run count of a page (its last byte), cut to what the page can hold.
int32_t FkpRunCount(const uint8_t* page, int32_t entrySize);
// The property bytes of run j of the cached CHPX page (size byte not
// included) and their count; 0 when the run has none inside the page.
int32_t FkpChpxBytes(const uint8_t* page, int32_t run, const uint8_t** bytes);
// Likewise for a PAPX (istd first); 0 for an empty PAPX.
int32_t FkpPapxBytes(const uint8_t* page, int32_t run, const uint8_t** bytes);
