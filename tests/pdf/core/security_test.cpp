#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_md5.h"

namespace {

std::string Hex(const uint8_t* p, int n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; i++) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

TEST(Md5Test, DigestsOfTheReferenceSuite) {
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},  // padding spills a block
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
  };
  for (const Case& c : cases) {
    uint8_t d[kMd5DigestSize];
    Md5Digest(c.text.data(), int32_t(c.text.size()), d);
    EXPECT_EQ(Hex(d, kMd5DigestSize), c.digest) << c.text.size();
  }
}

TEST(Rc4Test, KnownKeyStreams) {
  const uint8_t key[] = {'K', 'e', 'y'};
  const char* plain = "Plaintext";
  uint8_t out[9];
  Rc4Crypt(key, 3, reinterpret_cast<const uint8_t*>(plain), out, 9);
  EXPECT_EQ(Hex(out, 9), "bbf316e8d940af0ad3");

  // The per-object decrypter restarts its key stream on reset.
  const uint8_t fileKey[16] = {};
  PdfDecrypter d;
  PdfSecurityObjectKey(&d, fileKey, 16, 1, 0);
  EXPECT_EQ(d.keyLength, 16);
  uint8_t first = PdfSecurityDecryptByte(&d, 0);
  PdfSecurityDecryptByte(&d, 0);
  PdfSecurityDecrypterReset(&d);
  EXPECT_EQ(PdfSecurityDecryptByte(&d, 0), first);
}

}  // namespace
