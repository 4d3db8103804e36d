#pragma once
// Font headers of both file kinds: the engine's own 28-byte header with its
// option records, and the TrueType tables that fill the same record.
#include <cstdint>

#include "fonts/engine/font_records.h"

constexpr int32_t kOwnHeaderSize = 28;
constexpr int32_t kPrefixSize = 80;  // files that start with "WTF"
constexpr int32_t kTrueTypeRecordBytes = 248;

// 1 and the header filled, or 0 (short read, end word, not a font). Length
// 28 reads the fixed fields only.
int FontReadHeader(FontStream* stream, FontHeader* header, int32_t length);
int TrueTypeReadHeader(FontStream* stream, FontHeader* header, int32_t length);
// 1 when a name record matched; platform 0xFFFF, encoding or language -1
// match anything.
int TrueTypeReadName(FontStream* stream, uint32_t tableOffset, uint32_t tableLength,
                     int32_t platform, int32_t encoding, int32_t language, int32_t nameId,
                     uint16_t* out);
// Offset of the font's offset table (the collection member's), or -1.
int64_t TrueTypeOffsetTable(FontStream* stream, int32_t* moreMembers);
