#pragma once
// A CFF program written out as a complete Type 1 program in text form:
// clear-text header, eexec-encrypted private part in hexadecimal (lines of
// 64 digits, subroutines expanded into the charstrings) and the trailer of
// zeros.
#include <cstdint>

#include "pdf/render/pdf_cff_font_file.h"

// Converts a parsed program. Returns outputState (null when the program
// cannot be converted or the sink failed) with the text's length.
void* PdfCffFontFileConvertToType1(PdfCffFontFile* file, PdfFontOutputFn output, void* outputState,
                                   int32_t* outLength);

// The device's sink: the first call allocates the reserved size, later
// appends grow the block in steps of 1024 bytes. failed is set when the heap
// refuses; the caller frees data.
struct PdfFontProgramBuffer {
  char* data = nullptr;
  int32_t capacity = 0;
  int32_t failed = 0;
};
void PdfFontProgramBufferWrite(void* state, const char* bytes, int32_t count, int32_t* length);
