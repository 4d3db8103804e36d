#pragma once
// Reading the bytes of a font source (memory or file).
#include <cstdint>

#include "fonts/engine/font_records.h"

// Bytes read at an absolute position: through the read function, or copied
// from the memory base; never past the source's end.
int32_t FontStreamRead(FontStream* stream, uint32_t position, void* out, int32_t n);
// 1 when exactly n bytes were read.
bool FontStreamReadAll(FontStream* stream, uint32_t position, void* out, int32_t n);

void FontStreamInitMemory(FontStream* stream, const uint8_t* data, uint32_t size, bool reader);
void FontStreamInitFile(FontStream* stream, EngineFile* file);
// The same source (base, base offset and font index).
bool FontStreamSameFont(const FontStream& a, const FontStream& b);
