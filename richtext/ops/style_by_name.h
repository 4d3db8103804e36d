#pragma once
// A paragraph style looked up by name, made with the defaults when the
// document has none of that name.
#include <cstdint>

#include "runtime/text/engine_string.h"

class DocEngine;

// The style's index in the sheet (-1 without an engine or when it cannot be
// made); its formats interned into *charFormat and *paraFormat.
int32_t DocEngineStyleByName(DocEngine* engine, const EngineString* name, uint16_t* charFormat, int32_t* paraFormat);
