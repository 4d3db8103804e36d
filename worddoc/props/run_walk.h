#pragma once
// Walks the character runs of the stories' text piece by piece, building
// each run's paragraph and character properties into the current records
// before calling visit(context, startFc, endFc, pieceIndex). A closing mark
// after the last story may have no run; the walk stops a piece at the first
// position without one. Returns the number of runs visited, or -1 when a
// run was missing inside the stories.
#include <cstdint>

struct DocFile;

using DocRunVisitor = void (*)(void* context, int32_t startFc, int32_t endFc, int32_t pieceIndex);
int32_t DocWalkRuns(DocFile* file, DocRunVisitor visit, void* context);
