#pragma once
// Code-page conversion between 8-bit text (UTF-8, the handset's ANSI code
// page CP949) and UTF-16 units. Portable: the handset's system calls that
// these stand for are written here, so the port holds none of it.
#include <cstdint>

// Code pages understood by PortWideToNarrow.
enum : uint32_t {
  kCodePageAnsi = 0,     // the handset's ANSI code page (CP949)
  kCodePageUtf8 = 65001,
};

// Code-page conversion into UTF-16. The whole text (up to its NUL) is
// converted; returns the units written (no terminator), 0 when it does not
// fit. A capacity of 0 asks for the unit count only.
int32_t PortAcpToWide(const char* text, int32_t capacity, uint16_t* out);
int32_t PortUtf8ToWide(const char* text, int32_t capacity, uint16_t* out);
// NUL-terminated UTF-16 to a new NUL-terminated 8-bit buffer from the system
// allocator, stored in *holder (which is returned); PortNarrowBufferFree
// releases it.
char** PortWideToNarrow(char** holder, const uint16_t* text, uint32_t codePage);
void PortNarrowBufferFree(char** holder);

// The ANSI code page's double-byte table lives above the runtime; the layer
// that owns it installs one lookup each way into g_RuntimeHooks (acpDecode,
// acpEncode). Without them only ASCII converts.

// Engine-level entries over the conversions above.
int32_t AcpToWide(const char* text, int32_t capacity, uint16_t* out);
int32_t Utf8ToWide(const char* text, int32_t capacity, uint16_t* out);

// UTF-8 bytes to UTF-16 units. length -1: the bytes end at a NUL, which is
// written and counted; capacity 0: count only. Returns the units written (or
// needed), 0 on error or when the output is too small.
int32_t Utf8DecodeUtf16(const uint8_t* bytes, int32_t length, uint16_t* output,
                        int32_t capacity);
