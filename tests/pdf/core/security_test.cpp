/*
 * Checks MD5 and RC4 against known results, then opens encrypted fixture files with right, wrong,
 * cut and empty passwords. A successful open is confirmed by reading a content stream and a title
 * string, which takes both stream and string decryption. The refusal cases edit a good file in
 * memory and expect an error while the document is still marked as encrypted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_md5.h"
#include "pdf/core/pdf_security.h"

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
  // A 64-byte block has room for at most 55 bytes of text beside the marker byte and the
  // eight-byte length. So 56 bytes need a second block, and 64 bytes are followed by one of
  // padding alone.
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
  // 16 + 5 would be 21 bytes, but an object key is cut to 16.
  EXPECT_EQ(d.keyLength, 16);
  // Decrypting a zero byte gives the key stream byte itself, so equal results mean the stream has
  // restarted.
  uint8_t first = PdfSecurityDecryptByte(&d, 0);
  PdfSecurityDecryptByte(&d, 0);
  PdfSecurityDecrypterReset(&d);
  EXPECT_EQ(PdfSecurityDecryptByte(&d, 0), first);
}

}  // namespace

#include <fstream>
#include <iterator>

#include "pdf_test_support.h"

namespace {

// A file that cannot be opened gives an empty string.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(PL_TEST_DATA_DIR) + "/pdf/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Object 4 holds the page content in these fixtures. Anything but a stream gives an empty text, so
// a failed fetch shows up as a mismatch in the caller.
std::string ContentOf(OpenedPdf& pdf) {
  PdfObject s = pdf.Fetch(4);
  std::string text = s.kind == PdfObjectKind::Stream ? ReadStream(s.stream) : "";
  PdfObjectFree(&s);
  return text;
}

std::string TitleOf(OpenedPdf& pdf) {
  PdfObject cat = pdf.Fetch(1), title;
  // Set to null first, as the lookup is skipped when object 1 is not a dictionary and title is
  // freed either way.
  PdfObjectInitNull(&title);
  if (cat.kind == PdfObjectKind::Dictionary) PdfDictLookup(cat.dict, "Title", &title);
  std::string text = title.kind == PdfObjectKind::String
                         ? std::string(title.string->buffer, size_t(title.string->length))
                         : "";
  PdfObjectFree(&title);
  PdfObjectFree(&cat);
  return text;
}

TEST(PdfSecurityTest, PasswordsOfBothRevisions) {
  // "use" and "boss2" are one character short and one too long, so a partial match must not open
  // the file. Key lengths are in bytes: 40 bits are 5, 128 bits are 16. Rows with an error stop
  // after the error check, so their last two columns are not compared.
  struct Row {
    const char* file;
    const char* password;
    int error;
    int owner;
    int keyLength;
  } rows[] = {
      {"rc4-r2-40.pdf", "user", 0, 0, 5},    {"rc4-r2-40.pdf", "owner", 0, 1, 5},
      {"rc4-r2-40.pdf", "", 6, 0, 5},        {"rc4-r2-40.pdf", "use", 6, 0, 5},
      {"rc4-r3-128.pdf", "boss", 0, 1, 16},  {"rc4-r3-128.pdf", "boss2", 6, 0, 16},
  };
  for (const Row& r : rows) {
    OpenedPdf pdf(Fixture(r.file), r.password);
    EXPECT_EQ(pdf.doc.error, r.error) << r.file << " / " << r.password;
    if (r.error) continue;
    EXPECT_EQ(pdf.doc.xref->ownerPassword, r.owner) << r.file << " / " << r.password;
    EXPECT_EQ(pdf.doc.xref->keyLength, r.keyLength);
    EXPECT_EQ(ContentOf(pdf), "BT /F1 12 Tf 72 720 Td (Secret page) Tj ET");
    EXPECT_EQ(TitleOf(pdf), "Encrypted title");
    EXPECT_EQ(PdfDocumentPageCount(&pdf.doc), 1);
  }
}

TEST(PdfSecurityTest, EmptyUserPasswordOpensWithAnEmptyText) {
  OpenedPdf pdf(Fixture("rc4-r3-128.pdf"), "");
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(pdf.doc.xref->ownerPassword, 0);
  EXPECT_EQ(ContentOf(pdf), "BT /F1 12 Tf 72 720 Td (Secret page) Tj ET");
}

TEST(PdfSecurityTest, UnsupportedHandlersAreRefused) {
  std::string base = Fixture("rc4-r3-128.pdf");
  ASSERT_FALSE(base.empty());
  // Each replacement is as long as the text it replaces, so the offsets in the file stay right and
  // only the edited entry can cause the refusal.
  struct Edit {
    const char* from;
    const char* to;
  } edits[] = {
      {"/V 2 /R 3", "/V 4 /R 3"}, {"/V 2 /R 3", "/V 2 /R 4"}, {"/Length 128", "/Length 256"},
      {"/Filter /Standard", "/Filter /Custom00"}, {"/ID [", "/XX ["},
  };
  for (const Edit& e : edits) {
    std::string bytes = base;
    size_t at = bytes.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from;
    bytes.replace(at, std::strlen(e.from), e.to);
    OpenedPdf pdf(bytes, "");
    EXPECT_EQ(pdf.doc.error, kPdfErrorEncrypted) << e.to;
    EXPECT_EQ(pdf.doc.xref->encrypted, 1) << e.to;
  }
}

TEST(PdfSecurityTest, PasswordsAreCutAt32Bytes) {
  std::string bytes = Fixture("rc4-r3-long-password.pdf");
  // Exactly 32 characters. Text after them is ignored, while 31 of them are a different password.
  const std::string password = "abcdefghijklmnopqrstuvwxyz012345";
  for (const std::string& tried : {password, password + "anything after"}) {
    OpenedPdf pdf(bytes, tried.c_str());
    EXPECT_EQ(pdf.ok, 1) << tried;
  }
  OpenedPdf shorter(bytes, password.substr(0, 31).c_str());
  EXPECT_EQ(shorter.doc.error, kPdfErrorPassword);
}

}  // namespace
