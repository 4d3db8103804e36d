#pragma once
// Text fields of caller records: bounded by their field size, NUL inside.
#include <cstddef>

// Length of the text in a field of `size` bytes, or -1 when no NUL lies inside.
int FieldTextLength(const char* field, size_t size);
// Copies a field's text (which must fit) into dst, turning '\' into '/'.
void CopyPathWithSlashes(char* dst, const char* src, size_t size);
