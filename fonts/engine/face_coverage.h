#pragma once
// Which characters an installed face file maps. Each face's character map is
// read once in the program's life, and its answers are filled in 256-code
// blocks as characters of a block are first asked for, so a question costs
// one bit test. The face finder's fallback order and every reader that
// measures or draws text in a face ask it the same question, so measuring
// and drawing take the same face for each character.
#include <cstdint>

struct FaceCoverage;

// The coverage of member index (0 for a file of one face) of the face file
// at path, kept from its first use on; null when the path is empty or too
// long or the table of faces is full. Nothing is read until the first
// question.
FaceCoverage* FaceCoverageOf(const char* path, int32_t index);
// True when the face maps code to a glyph other than the missing one. A file
// that is no TrueType face, or whose character map cannot be read, maps
// nothing.
bool FaceCoverageMaps(FaceCoverage* coverage, uint16_t code);
const char* FaceCoveragePath(const FaceCoverage* coverage);
int32_t FaceCoverageIndex(const FaceCoverage* coverage);
// Whether the glyph engine draws the face, as the face finder's probe found
// it: -1 not yet tried, 0 no (its tables or work area do not fit the
// engine's arena), 1 yes.
int8_t FaceCoverageDrawable(const FaceCoverage* coverage);
void FaceCoverageSetDrawable(FaceCoverage* coverage, bool drawable);
