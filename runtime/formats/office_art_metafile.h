#pragma once
// The metafile of an Office Art picture record, as the .doc and .ppt readers
// find it: a 34-byte header (the metafile's own size, its bounds, its size
// in EMU, the saved size, a compression byte and a filter byte) before the
// bytes, which Word and PowerPoint deflate when the compression byte is 0.
#include <cstdint>

constexpr uint8_t kOfficeArtMetafileDeflated = 0;  // any other value: the bytes as they are
// A deflated metafile's stated size is believed up to this: the picture is
// held whole, and a size from the file is no reason to ask for more.
constexpr uint32_t kOfficeArtMaxMetafileBytes = 32u << 20;

// The size packed bytes inflated into a new block (MemFree it) of at most
// statedSize bytes, the metafile header's own size. *got is the length
// inflated: what came before the data ended, broke off or filled the block.
// Null when nothing inflates, the stated size is 0 or past the bound, or
// memory is short.
uint8_t* OfficeArtInflateMetafile(const uint8_t* packed, int32_t size, uint32_t statedSize, int32_t* got);
