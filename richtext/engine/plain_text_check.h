#pragma once
// How much of a plain text reads as code page 949: its byte sequences as the
// reader takes them, and those that are no character of the code page. A
// text whose non-ASCII sequences mostly fail is in another encoding (UTF-8,
// ISO-2022-KR, Johab), and reading it as CP949 shows garbled syllables.
#include <cstdint>

struct PlainTextDecode {
  int32_t sequences = 0;  // characters as CP949 reads the bytes (ASCII included)
  int32_t nonAscii = 0;   // sequences of bytes above 0x7F, or inside a shift-out
  int32_t undecoded = 0;  // of those, the ones that are not CP949 characters
  bool utf8 = false;      // the bytes are well-formed UTF-8 with multi-byte sequences
  bool shifted = false;   // the text designates KS X 1001 by escape sequence (ISO-2022-KR)
};

// Counts the sequences of count bytes. Sequences that CP949 maps but that are
// part of well-formed UTF-8 multi-byte characters count as undecoded: the
// reader would show other characters than the text's.
PlainTextDecode PlainTextCheckCp949(const uint8_t* bytes, int32_t count);
// True when most non-ASCII sequences do not decode.
bool PlainTextMostlyUndecoded(const PlainTextDecode& decode);
