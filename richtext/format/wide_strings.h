#pragma once
// Zero-terminated 16-bit strings and KSC-5601 byte strings of the text code.
// In a KSC-5601 string a lead byte above 128 and its trail byte form one
// double-byte character, code lead * 256 + trail.
#include <cstdint>

#include "runtime/text/engine_string.h"

// Pairs become one code, CR LF becomes LF; returns the codes written (0 for
// an empty input, which writes nothing).
int32_t KscToWide(uint16_t* out, const uint8_t* in);
// Codes >= 256 become two bytes, LF becomes CR LF, other codes with bit 7 a
// space; returns the bytes written; a null input gives 0. out must hold
// 2 x length + 1 bytes.
int32_t WideToKsc(const uint16_t* in, uint8_t* out);
int32_t WideLength(const uint16_t* s);
uint16_t* WideCopy(uint16_t* dst, const uint16_t* src);
uint16_t* WideCopyN(uint16_t* dst, const uint16_t* src, int32_t n);
// Copies with the terminator and returns the length; an empty source writes nothing.
int32_t WideCopyCount(uint16_t* dst, const uint16_t* src);
// -1, 0 or 1 by the first differing code (unsigned).
int WideCompare(const uint16_t* a, const uint16_t* b);
void WideAppend(uint16_t* dst, const uint16_t* src);
void WideToLowerAscii(uint16_t* s);
// The string's units and a terminator; returns the length (0 for null out).
int32_t StrToWide(const EngineString* str, uint16_t* out);
// Two little-endian bytes per code, then two zero bytes; returns the length.
int32_t WideToBytes(const uint16_t* s, uint8_t* out);
int IsPrintableAscii(uint16_t c);
// Lower-cases A-Z, passing double-byte pairs whole.
void KscLowerAscii(uint8_t* s);
// The difference of the first differing bytes with A-Z folded.
int AsciiCompareNoCase(const char* a, const char* b);
// At most 31 characters of a KSC-5601 string into str; 1 when any was taken.
int NarrowToStr31(const uint8_t* bytes, EngineString* str);
// The first of count records of size bytes for which predicate gives 0.
void* ArrayFindFirst(void* context, void* base, int32_t count, int32_t size,
                     int (*predicate)(void* context, void* record));
