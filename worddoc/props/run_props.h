#pragma once
// Building a run's paragraph and character properties into the current
// records: from the run's style, its FKP property list and its piece's
// property modifier.
#include <cstdint>

struct DocFile;

// Builds the paragraph of the cached PAPX run into the current PAP (and
// clears the current TAP first): 0, or -1 for an empty PAPX (the PAP is left
// as it was).
int32_t DocApplyPapx(DocFile* file);
// Builds the character properties of the cached CHPX run into the current
// CHP, starting from the current paragraph style's.
void DocApplyChpx(DocFile* file);
// Applies the property modifier of the current piece, or of piece i.
void ApplyPiecePrm(DocFile* file);
void ApplyPiecePrmOf(DocFile* file, int32_t i);
