#pragma once
// Sections of a .doc: the per-section property records and switching the
// current one at a section mark.
#include <cstdint>

struct DocFile;

// Reads each section's properties from the descriptors after the start CPs
// (sectionCount of them) and makes the first section's current. 1, or 0
// without memory.
int DocLoadSectionProps(DocFile* file, const uint8_t* descriptors);

// At a section mark at cp: selects the section that starts at cp + 1.
// pagesLaidOut is kept in the converter's per-section word of that section.
// 1 when a section starts there and becomes current, else 0.
int DocSelectSection(DocFile* file, int32_t cp, int32_t pagesLaidOut);
