/*
 * Derives an RC4 key for one object by hashing the file key with the object's number and
 * generation, then decrypts byte by byte from state kept in the PdfDecrypter. PdfSecurityObjectKey
 * has to run first, since a reset schedules the key it stored. Bytes must then be passed in stream
 * order, because each one advances the state.
 */
#include "pdf/core/pdf_decrypter.h"

#include <cstring>

#include "pdf/core/pdf_md5.h"

void Rc4KeySchedule(const uint8_t* key, int32_t length, uint8_t state[256]) {
  for (int i = 0; i < 256; i++) state[i] = uint8_t(i);
  // An empty key leaves the identity permutation; going on would divide by zero in i % length.
  if (length <= 0) return;
  uint8_t j = 0;
  for (int i = 0; i < 256; i++) {
    j = uint8_t(j + state[i] + key[i % length]);
    uint8_t t = state[i];
    state[i] = state[j];
    state[j] = t;
  }
}

static uint8_t Rc4Step(uint8_t state[256], uint8_t* i, uint8_t* j) {
  *i = uint8_t(*i + 1);
  *j = uint8_t(*j + state[*i]);
  uint8_t t = state[*i];
  state[*i] = state[*j];
  state[*j] = t;
  return state[uint8_t(state[*i] + state[*j])];
}

void PdfSecurityObjectKey(PdfDecrypter* d, const uint8_t* fileKey, int32_t keyLength,
                          int32_t number, int32_t generation) {
  // The clamp keeps the key plus its five suffix bytes within key[kPdfObjectKeyInput].
  if (keyLength < 0) keyLength = 0;
  if (keyLength > kPdfFileKeyMax) keyLength = kPdfFileKeyMax;
  std::memcpy(d->key, fileKey, size_t(keyLength));
  d->key[keyLength] = uint8_t(number);
  d->key[keyLength + 1] = uint8_t(number >> 8);
  d->key[keyLength + 2] = uint8_t(number >> 16);
  d->key[keyLength + 3] = uint8_t(generation);
  d->key[keyLength + 4] = uint8_t(generation >> 8);
  uint8_t digest[kMd5DigestSize];
  Md5Digest(d->key, keyLength + 5, digest);
  // A 5-byte file key gives 10 key bytes; a 16-byte one gives 21, cut to the 16 of the digest.
  d->keyLength = keyLength + 5 < kMd5DigestSize ? keyLength + 5 : kMd5DigestSize;
  std::memcpy(d->key, digest, kMd5DigestSize);
  PdfSecurityDecrypterReset(d);
}

void PdfSecurityDecrypterReset(PdfDecrypter* d) {
  Rc4KeySchedule(d->key, d->keyLength, d->state);
  d->i = 0;
  d->j = 0;
}

uint8_t PdfSecurityDecryptByte(PdfDecrypter* d, uint8_t byte) {
  return byte ^ Rc4Step(d->state, &d->i, &d->j);
}

void Rc4Crypt(const uint8_t* key, int32_t keyLength, const uint8_t* in, uint8_t* out, int32_t n) {
  uint8_t state[256];
  Rc4KeySchedule(key, keyLength, state);
  uint8_t i = 0, j = 0;
  for (int32_t k = 0; k < n; k++) out[k] = in[k] ^ Rc4Step(state, &i, &j);
}
