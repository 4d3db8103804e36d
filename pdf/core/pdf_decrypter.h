#pragma once
// RC4 state of one encrypted object (a string or a stream's data).
#include <cstdint>

constexpr int kPdfFileKeyMax = 16;
constexpr int kPdfObjectKeyInput = kPdfFileKeyMax + 5;  // file key, 3 number bytes, 2 generation bytes

struct PdfDecrypter {
  int32_t keyLength;                 // min(file key length + 5, 16)
  uint8_t key[kPdfObjectKeyInput];   // the first keyLength bytes are the object key
  uint8_t state[256];
  uint8_t i;
  uint8_t j;
};

void Rc4KeySchedule(const uint8_t* key, int32_t length, uint8_t state[256]);
// Builds the decrypter of object (number, generation) from the file key.
void PdfSecurityObjectKey(PdfDecrypter* d, const uint8_t* fileKey, int32_t keyLength,
                          int32_t number, int32_t generation);
// Back to the first byte of the key stream.
void PdfSecurityDecrypterReset(PdfDecrypter* d);
uint8_t PdfSecurityDecryptByte(PdfDecrypter* d, uint8_t byte);
// Plain RC4 over a whole buffer with a fresh schedule of key.
void Rc4Crypt(const uint8_t* key, int32_t keyLength, const uint8_t* in, uint8_t* out, int32_t n);
