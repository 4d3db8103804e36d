#pragma once
// The few engine-string operations the page model uses, in one place.
#include <cstdint>

#include "runtime/text/engine_string.h"

// A handle set to the shared empty string.
inline void PmStrInit(EngineString* s) { StrEmpty(s); }
inline void PmStrDrop(EngineString* s) { StrRelease(s); }
inline uint32_t PmStrLength(const EngineString* s) { return uint32_t(StrLength(s)); }
const uint16_t* PmStrUnits(const EngineString* s);
// n = 0 gives the shared empty string.
void PmStrAssignUnits(EngineString* s, const uint16_t* units, uint32_t n);
inline void PmStrAssign(EngineString* dst, const EngineString* src) { StrAssign(dst, src); }
// The 8-bit copy (one byte per unit); null for a null string.
inline const char* PmStrNarrow(const EngineString* s) { return StrNarrow(s); }
inline bool PmStrEqual(const EngineString* a, const EngineString* b) { return StrEqual(a, b) != 0; }
// A path kept the engine's way: its UTF-8 bytes one per unit.
inline void PmStrFromUtf8Path(EngineString* s, const char* path) { StrFromCString(s, path); }
