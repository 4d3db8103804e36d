#pragma once
// TrueType character maps: the choice of a subtable and lookups in formats
// 0, 2, 4 and 6. Every offset is checked against the cmap table.
#include <cstdint>

#include "fonts/engine/big_endian.h"

// Offset of the chosen subtable within cmap, scanning the encoding records
// from the last; 0xFFFF matches any platform or encoding. -1 when none.
int32_t CmapSelect(ByteSpan cmap, uint32_t platform, uint32_t encoding);
// The glyph of a code, or 0xFFFF when it is not mapped.
uint32_t CmapLookup(ByteSpan cmap, uint32_t subtable, uint32_t code);
