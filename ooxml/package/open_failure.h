#pragma once
// Why a package, or a part of it, did not open, as the engine's status
// word says it. A
// password-protected document is no zip at all: it is a compound file that
// holds the encrypted zip as its "EncryptedPackage" stream (beside its
// "EncryptionInfo"), and is refused as encrypted; anything else that does
// not open as a package is unreadable. The .docx, .xlsx and .pptx readers
// all ask here.
#include <cstdint>

struct OoxmlPackage;

constexpr int32_t kOoxmlOpenEncrypted = -5;   // "Document encrypted"
constexpr int32_t kOoxmlOpenUnreadable = -4;  // "Unable to show document"

// The file at path, or the memory block when data is given, is a compound
// file holding an "EncryptedPackage" stream.
bool OoxmlIsEncryptedPackage(const char* path, const uint8_t* data, uint32_t length);
constexpr int32_t kOoxmlPartOutOfMemory = -1;  // "Out of memory, Document ended."

// The status of a package whose Open or OpenMemory failed, read from the
// same source it was opened from.
int32_t OoxmlOpenFailureStatus(const OoxmlPackage* package);
// The status of a reader whose part could not be parsed (the package's
// last part asked for): -1 when it is larger than the heap holds (its size
// cap, or a block the heap refused), -4 when it is missing or damaged.
int32_t OoxmlPartFailureStatus(const OoxmlPackage* package);
