#pragma once
// Sections of a .doc: the per-section property records.
#include <cstdint>

struct DocFile;

// Reads each section's properties from the descriptors after the start CPs
// (sectionCount of them). 1, or 0 without memory.
int DocLoadSectionProps(DocFile* file, const uint8_t* descriptors);
