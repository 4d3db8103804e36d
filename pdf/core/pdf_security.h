#pragma once
// The standard security handler (filter "Standard", V 1-2, R 2-3, RC4 with
// MD5). One password text serves as owner and as user password; it is never
// written anywhere and the padded copies are wiped after use.
#include <cstdint>

#include "pdf/core/pdf_string.h"

struct PdfXrefTable;

constexpr int32_t kPdfPasswordBytes = 32;
constexpr int32_t kPdfDefaultKeyLength = 5;

// 0 when the document is not encrypted or the password fits; non-zero when
// the encryption is unsupported (the caller sets error 4) or the password is
// wrong (table error 6).
int PdfXrefCheckEncryption(PdfXrefTable* table, const PdfString* ownerPassword,
                           const PdfString* userPassword);
int PdfSecurityMakeFileKey(int32_t v, int32_t r, int32_t keyLength, const PdfString* o,
                           const PdfString* u, int32_t p, const PdfString* id,
                           const PdfString* ownerPassword, const PdfString* userPassword,
                           uint8_t* fileKey, int32_t* ownerFlag);
int PdfSecurityCheckUserKey(int32_t r, int32_t keyLength, const PdfString* o, const PdfString* u,
                            int32_t p, const PdfString* id, const PdfString* password,
                            uint8_t* fileKey);
