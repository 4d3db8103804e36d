#pragma once
// UTF-8 texts (of XML parts) into engine strings.
#include "runtime/text/engine_string.h"

// Appends the text's characters as UTF-16; nothing when the bytes do not
// convert.
void StrAppendUtf8(EngineString* out, const char* text);
// The text as UTF-16; empty when the bytes do not convert.
void StrFromUtf8(EngineString* out, const char* text);
