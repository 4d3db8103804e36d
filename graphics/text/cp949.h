#pragma once
// Code page 949 (Unified Hangul Code) to and from UTF-16, from the engine's
// own tables. A CP949 code below 0x100 is a single byte, a larger one
// lead byte * 256 + trail byte.
#include <cstdint>

#include "runtime/text/engine_string.h"

// Stands in for a character or code that nothing maps: U+25A1 WHITE SQUARE,
// and its CP949 code.
constexpr uint16_t kCp949MissingUnicode = 0x25A1;
constexpr uint16_t kCp949MissingCode = 0xA1E0;

// The bare table lookups, 0 when the table has no pair. These are what the
// port's ANSI code page conversion is given (Cp949RegisterAcpCodec).
uint16_t Cp949TableToUnicode(uint16_t code);
uint16_t Cp949TableFromUnicode(uint16_t unit);
// Installs the bare lookups as the port's ANSI code page; called by the
// engine's initialisation, the test suites and the front ends.
void Cp949RegisterAcpCodec();

// True when lead and trail form one double-byte character.
bool Cp949IsDoubleByte(uint8_t lead, uint8_t trail);

// Values below 0xA1 are returned unchanged. While an engine object exists
// the tables are searched; a code they lack goes through the port's ANSI
// conversion, and what nothing maps gives U+25A1 (decoding) or 0xA1E0
// (encoding).
uint16_t UnicodeToCp949Code(uint16_t unit);
uint16_t Cp949CodeToUnicode(uint16_t code);
// The low 16 bits of a wider value (PDF CIDs).
uint16_t KoreanCodeToUnicode(uint32_t code);

// A new zero-terminated CP949 block from the engine heap (MemFree it), or
// null when it cannot be had; *count gets the bytes written plus 1.
char* UnicodeToCp949String(const EngineString* text, int32_t* count);
// The UTF-16 text of count bytes into result.
void Cp949ToUnicodeString(EngineString* result, const uint8_t* bytes, int32_t count);
// Units written into out (room for count units); 0 when out is too small.
int32_t Cp949ToUnicodeBuffer(const uint8_t* bytes, int32_t count, uint16_t* out,
                             int32_t capacity);
