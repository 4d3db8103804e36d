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
// Opens a font file ("rb") for a stream whose close function closes it. The
// file record comes from the glyph engine's arena: fonts stay open from the
// engine's start-up to its end, across documents whose heap is released at
// every close, and start-up takes nothing from the main heap, whose layout
// the first document's format chooses. False (nothing kept) when the file
// cannot be opened or the arena is full.
bool FontStreamOpenFile(FontStream* stream, const char* path);
// The same source (base, base offset and font index).
bool FontStreamSameFont(const FontStream& a, const FontStream& b);
