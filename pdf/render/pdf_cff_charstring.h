#pragma once
// Type 2 charstrings rewritten as encrypted Type 1 charstrings, with the
// subroutines they call expanded in place.
#include <cstdint>

class PdfCffFontFile;

constexpr uint16_t kType1CharstringKey = 4330;
constexpr uint16_t kType1EexecKey = 55665;
constexpr uint16_t kType1CryptMultiplier = 52845;
constexpr uint16_t kType1CryptAdder = 22719;

// The Type 1 form of the charstring at pos (len bytes) into
// file->charstring, encrypted. False when the pass's budget ran out.
bool PdfCffConvertCharstring(PdfCffFontFile* file, int32_t pos, int32_t len);
// The subroutine bias of an INDEX of that many entries.
int32_t PdfCffSubrBias(int32_t count);
