#pragma once
// Finding, counting and comparing units of EngineStrings.
//
// The flag argument: non-zero compares exactly, 0 folds ASCII A-Z to lower
// case (only in units whose high byte is 0). A negative start counts from
// the end (the length is added once). Results are unit indices, -1 when
// absent.
#include <cstdint>

#include "runtime/text/engine_string.h"

// -1 also when the start is not inside the string.
int32_t StrFindChar(const EngineString* s, uint16_t unit, int32_t start, int exact);
int32_t StrFindAsciiChar(const EngineString* s, uint8_t byte, int32_t start, int exact);
// First i >= start with the needle at i. -1 when start lies outside
// 0..length or the needle is longer than what is left; an empty needle is
// found at start.
int32_t StrFind(const EngineString* s, const EngineString* needle, int32_t start, int exact);
int32_t StrFindCString(const EngineString* s, const char* needle, int32_t start);
// Largest i <= min(start, length - n) with the needle at i.
int32_t StrFindLast(const EngineString* s, const EngineString* needle, int32_t start, int exact);
int32_t StrFindLastChar(const EngineString* s, uint16_t unit, int32_t start, int exact);
int32_t StrFindLastAsciiChar(const EngineString* s, uint8_t byte, int32_t start, int exact);
// The StrFind / StrFindLast result when that one occurrence has a word
// delimiter (or the text's start / end) on both sides, else -1; a later
// (earlier) bounded occurrence is not looked for. StrFindLastWord also
// takes index 1 as bounded on the left.
int32_t StrFindWord(const EngineString* s, const EngineString* needle, int32_t start, int exact);
int32_t StrFindLastWord(const EngineString* s, const EngineString* needle, int32_t start, int exact);
// 1 for a unit of the whole-word delimiter table.
int IsStrWordDelimiter(uint16_t unit);

int32_t StrCountChar(const EngineString* s, uint16_t unit, int exact);
// Overlapping occurrences count.
int32_t StrCount(const EngineString* s, const EngineString* needle, int exact);
int32_t StrCountCString(const EngineString* s, const char* needle, int exact);

// 0 when the n units are equal, else the first differing units' difference.
int32_t UnitsCompare(const uint16_t* a, const uint16_t* b, uint32_t n);
int32_t UnitsCompareNoCase(const uint16_t* a, const uint16_t* b, uint32_t n);
