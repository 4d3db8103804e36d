#include "pdf/core/pdf_security.h"

#include <cstring>
#include <initializer_list>

#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_md5.h"
#include "pdf/core/pdf_names.h"
#include "pdf/core/pdf_xref.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint8_t kPadding[kPdfPasswordBytes] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
constexpr int32_t kNoEncryptionPermissions = 0xFFFC;
constexpr int32_t kHashRounds = 50;
constexpr int32_t kCipherRounds = 20;
constexpr int32_t kMinV = 1, kMaxV = 2, kMinR = 2, kMaxR = 3;
constexpr int32_t kBitsPerByte = 8;

void Wipe(void* p, size_t n) {
  volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
  while (n--) *b++ = 0;
}

void Pad(const PdfString* password, uint8_t out[kPdfPasswordBytes]) {
  int32_t n = password ? password->length : 0;
  if (n > kPdfPasswordBytes) n = kPdfPasswordBytes;
  if (n) std::memcpy(out, password->buffer, size_t(n));
  std::memcpy(out + n, kPadding, size_t(kPdfPasswordBytes - n));
}

// RC4 with key ^ round for round = 19 down to 0 (R 3), or once (R 2).
void UndoRounds(int32_t r, const uint8_t* key, int32_t keyLength, uint8_t* data, int32_t n) {
  if (r == 2) {
    Rc4Crypt(key, keyLength, data, data, n);
    return;
  }
  uint8_t roundKey[kPdfFileKeyMax];
  for (int32_t round = kCipherRounds - 1; round >= 0; round--) {
    for (int32_t i = 0; i < keyLength; i++) roundKey[i] = key[i] ^ uint8_t(round);
    Rc4Crypt(roundKey, keyLength, data, data, n);
  }
  Wipe(roundKey, sizeof roundKey);
}

bool IsString(const PdfObject* o) { return o->kind == PdfObjectKind::String; }
bool IsInt(const PdfObject* o) { return o->kind == PdfObjectKind::Integer; }

}  // namespace

int PdfSecurityCheckUserKey(int32_t r, int32_t keyLength, const PdfString* o, const PdfString* u,
                            int32_t p, const PdfString* id, const PdfString* password,
                            uint8_t* fileKey) {
  if (r != 2 && r != 3) return 0;
  if (keyLength < 1 || keyLength > kPdfFileKeyMax || o->length < kPdfPasswordBytes ||
      u->length < kPdfPasswordBytes)
    return 0;
  int32_t inputLength = 2 * kPdfPasswordBytes + 4 + id->length;
  uint8_t* input = static_cast<uint8_t*>(MemNew(size_t(inputLength)));
  if (!input) return 0;
  Pad(password, input);
  std::memcpy(input + kPdfPasswordBytes, o->buffer, kPdfPasswordBytes);
  for (int32_t i = 0; i < 4; i++) input[2 * kPdfPasswordBytes + i] = uint8_t(uint32_t(p) >> (8 * i));
  std::memcpy(input + 2 * kPdfPasswordBytes + 4, id->buffer, size_t(id->length));
  uint8_t digest[kMd5DigestSize];
  Md5Digest(input, inputLength, digest);
  Wipe(input, size_t(inputLength));
  MemFree(input);
  if (r == 3)
    for (int32_t i = 0; i < kHashRounds; i++) Md5Digest(digest, keyLength, digest);

  uint8_t check[kPdfPasswordBytes];
  std::memcpy(check, u->buffer, kPdfPasswordBytes);
  UndoRounds(r, digest, keyLength, check, kPdfPasswordBytes);
  bool fits;
  if (r == 2) {
    fits = std::memcmp(check, kPadding, kPdfPasswordBytes) == 0;
  } else {
    int32_t n = kPdfPasswordBytes + id->length;
    uint8_t* padId = static_cast<uint8_t*>(MemNew(size_t(n)));
    if (!padId) return 0;
    std::memcpy(padId, kPadding, kPdfPasswordBytes);
    std::memcpy(padId + kPdfPasswordBytes, id->buffer, size_t(id->length));
    uint8_t expect[kMd5DigestSize];
    Md5Digest(padId, n, expect);
    MemFree(padId);
    fits = std::memcmp(check, expect, kMd5DigestSize) == 0;
  }
  if (fits) std::memcpy(fileKey, digest, size_t(keyLength));
  Wipe(digest, sizeof digest);
  return fits ? 1 : 0;
}

int PdfSecurityMakeFileKey(int32_t, int32_t r, int32_t keyLength, const PdfString* o,
                           const PdfString* u, int32_t p, const PdfString* id,
                           const PdfString* ownerPassword, const PdfString* userPassword,
                           uint8_t* fileKey, int32_t* ownerFlag) {
  *ownerFlag = 0;
  if (keyLength < 1 || keyLength > kPdfFileKeyMax || o->length < kPdfPasswordBytes) return 0;
  uint8_t padded[kPdfPasswordBytes];
  Pad(ownerPassword, padded);
  uint8_t digest[kMd5DigestSize];
  Md5Digest(padded, kPdfPasswordBytes, digest);
  if (r == 3)
    for (int32_t i = 0; i < kHashRounds; i++) Md5Digest(digest, kMd5DigestSize, digest);
  uint8_t user[kPdfPasswordBytes];
  std::memcpy(user, o->buffer, kPdfPasswordBytes);
  UndoRounds(r, digest, keyLength, user, kPdfPasswordBytes);
  PdfString candidate;
  PdfStringFromBytes(&candidate, user, kPdfPasswordBytes);
  int fits = PdfSecurityCheckUserKey(r, keyLength, o, u, p, id, &candidate, fileKey);
  Wipe(candidate.buffer, size_t(candidate.length));
  PdfStringDestroy(&candidate);
  Wipe(padded, sizeof padded);
  Wipe(user, sizeof user);
  Wipe(digest, sizeof digest);
  if (fits) {
    *ownerFlag = 1;
    return 1;
  }
  return PdfSecurityCheckUserKey(r, keyLength, o, u, p, id, userPassword, fileKey);
}

int PdfXrefCheckEncryption(PdfXrefTable* table, const PdfString* ownerPassword,
                           const PdfString* userPassword) {
  table->permissions = kNoEncryptionPermissions;
  table->ownerPassword = 0;
  if (table->trailer.kind != PdfObjectKind::Dictionary) return 0;
  PdfObject encrypt;
  PdfDictLookup(table->trailer.dict, PdfName::Encrypt, &encrypt);
  if (encrypt.kind != PdfObjectKind::Dictionary) {
    PdfObjectFree(&encrypt);
    table->encrypted = 0;
    return 0;
  }
  table->encrypted = 1;
  PdfObject filter, v, r, length, o, u, p, ids, id;
  PdfDictLookup(encrypt.dict, PdfName::Filter, &filter);
  PdfDictLookup(encrypt.dict, PdfName::V, &v);
  PdfDictLookup(encrypt.dict, PdfName::R, &r);
  PdfDictLookup(encrypt.dict, PdfName::Length, &length);
  PdfDictLookup(encrypt.dict, PdfName::O, &o);
  PdfDictLookup(encrypt.dict, PdfName::U, &u);
  PdfDictLookup(encrypt.dict, PdfName::P, &p);
  PdfDictLookup(table->trailer.dict, PdfName::Id, &ids);
  PdfObjectInitNull(&id);
  if (ids.kind == PdfObjectKind::Array) PdfArrayGet(ids.array, 0, &id);

  int result = 1;
  bool typesRight = PdfObjectIsName(&filter, PdfName::Standard) && IsInt(&v) && IsInt(&r) &&
                    IsString(&o) && o.string->length == kPdfPasswordBytes && IsString(&u) &&
                    u.string->length == kPdfPasswordBytes && IsInt(&p) && IsString(&id);
  if (typesRight) {
    table->v = v.integer;
    table->r = r.integer;
    table->keyLength = IsInt(&length) ? length.integer / kBitsPerByte : kPdfDefaultKeyLength;
    table->permissions = p.integer;
    // Keys beyond the 16-byte file key (or empty ones) are not supported.
    bool supported = table->v >= kMinV && table->v <= kMaxV && table->r >= kMinR &&
                     table->r <= kMaxR && table->keyLength >= 1 &&
                     table->keyLength <= kPdfFileKeyMax;
    if (supported) {
      int32_t owner = 0;
      if (PdfSecurityMakeFileKey(table->v, table->r, table->keyLength, o.string, u.string,
                                 p.integer, id.string, ownerPassword, userPassword, table->fileKey,
                                 &owner)) {
        table->ownerPassword = owner;
        result = 0;
      } else {
        table->error = kPdfErrorPassword;
      }
    }
  }
  for (PdfObject* obj : {&encrypt, &filter, &v, &r, &length, &o, &u, &p, &ids, &id})
    PdfObjectFree(obj);
  return result;
}
