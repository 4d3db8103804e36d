#pragma once
// Case mapping, trimming, numbered placeholders and number text for
// EngineStrings. Inputs are left unchanged; results are new references.
#include <cstdint>

#include "runtime/text/engine_string.h"

// a-z raised in a unit whose high byte is 0; others unchanged.
uint16_t StrCharToUpper(uint16_t unit);
// An unshared copy of the source (growth rule A) with A-Z lowered in every
// unit whose high byte is 0.
void StrToLower(const EngineString* source, EngineString* result);
// Without leading and trailing white space (U+0009-U+000D, U+0020,
// U+00A0). Nothing to trim: a new reference to the source; nothing left: a
// new null string.
void StrTrim(const EngineString* source, EngineString* result);
int IsStrTrimSpace(uint16_t unit);

// A placeholder is '%' followed by a digit; the lowest digit wins, the first
// of equal ones. 1 with its index and length (2), else 0 (outputs untouched).
int StrFindArgMarker(const EngineString* s, int32_t* index, int32_t* length);
// Fills one placeholder with the argument; without one, appends a space and
// the argument. A width w pads the argument with spaces to |w| units:
// before it for w > 0, after it for w < 0.
void StrArg(const EngineString* source, EngineString* result, const EngineString* argument, int32_t width);
// The handle's text becomes the value in the radix (2-36; others are taken
// as 10), by growth rule B.
void StrFromInt(EngineString* s, int32_t value, int32_t radix);
void StrNewFromInt(EngineString* result, int32_t value, int32_t radix);
void StrArgInt(const EngineString* source, EngineString* result, int32_t value, int32_t width, int32_t radix);
