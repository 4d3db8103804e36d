#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ooxml/zip/zip_items.h"
#include "ooxml/zip_fixture.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"

namespace {

struct OpenZip {
  explicit OpenZip(std::vector<uint8_t> b, const char* password = nullptr) : bytes(std::move(b)) {
    handle = ZipOpen(bytes.data(), uint32_t(bytes.size()), kZipSourceMemory, password);
  }
  ~OpenZip() {
    if (handle) {
      handle->mode = 1;
      ZipCloseHandle(handle);
    }
  }
  std::vector<uint8_t> bytes;
  ZipHandle* handle;
};

std::string Extract(ZipHandle* h, int32_t index, uint32_t* result) {
  uint32_t size = ZipItemSize(h, index);
  std::vector<char> buffer(size + 1);
  *result = ZipExtractToMemory(h, index, buffer.data(), size);
  return std::string(buffer.data(), ZipLastExtracted(h));
}

}  // namespace

TEST(ZipItems, CountQueryAndIndexBounds) {
  ZipFixture z;
  z.Add("a.xml", "<a/>").Add("b/c.xml", "<c/>").Add("d.bin", "xyz", 0);
  OpenZip zip(z.Bytes());
  ASSERT_NE(zip.handle, nullptr);
  ZipItemInfo info;
  std::memset(&info, 0x55, sizeof info);
  EXPECT_EQ(ZipReadItemInfo(zip.handle, -1, &info), kZipOk);
  EXPECT_EQ(info.index, 3);
  EXPECT_EQ(info.name[0], '\0');
  EXPECT_EQ(info.compressedSize, 0u);
  EXPECT_EQ(info.uncompressedSize, 0u);
  EXPECT_EQ(ZipItemCount(zip.handle), 3);
  for (int32_t bad : {3, -2, 1000}) {
    EXPECT_EQ(ZipReadItemInfo(zip.handle, bad, &info), kZipBadArguments) << bad;
    EXPECT_EQ(ZipLastResult, kZipBadArguments);
  }
  // Forward, backward and repeated queries land on the same items.
  for (int32_t i : {2, 0, 1, 1, 2}) {
    ASSERT_EQ(ZipReadItemInfo(zip.handle, i, &info), kZipOk);
    EXPECT_EQ(info.index, i);
    EXPECT_STREQ(info.name, i == 0 ? "a.xml" : i == 1 ? "b/c.xml" : "d.bin");
    EXPECT_EQ(info.attributes, 0u);
  }
  EXPECT_EQ(info.uncompressedSize, 3u);
  EXPECT_EQ(info.compressedSize, 3u);
  EXPECT_EQ(ZipItemSize(zip.handle, 3), 0u);
}

TEST(ZipItems, AHandleNotReadingRefusesEveryCall) {
  ZipFixture z;
  z.Add("a.xml", "<a/>");
  OpenZip zip(z.Bytes());
  ASSERT_NE(zip.handle, nullptr);
  zip.handle->mode = 2;
  ZipItemInfo info;
  char buffer[8];
  EXPECT_EQ(ZipReadItemInfo(zip.handle, 0, &info), kZipNotReading);
  EXPECT_EQ(ZipExtractToMemory(zip.handle, 0, buffer, sizeof buffer), kZipNotReading);
  EXPECT_EQ(ZipSetPassword(zip.handle, "x"), kZipNotReading);
  EXPECT_EQ(ZipCloseHandle(zip.handle), kZipNotReading);
  EXPECT_EQ(ZipLastResult, kZipNotReading);
  EXPECT_EQ(ZipItemCount(zip.handle), 0);
  EXPECT_EQ(ZipLoadItem("", zip.handle, 0, buffer), 0);
}

TEST(ZipItems, SourcesThatAreNoZipFailCleanly) {
  const std::string junk = "PK\x03\x04 this is not a zip archive at all";
  EXPECT_EQ(ZipOpen(junk.data(), uint32_t(junk.size()), kZipSourceMemory, nullptr), nullptr);
  EXPECT_EQ(ZipLastResult, kZipCannotOpen);
  EXPECT_EQ(ZipOpen("", 0, kZipSourceMemory, nullptr), nullptr);
  EXPECT_EQ(ZipLastResult, kZipCannotOpen);
  EXPECT_EQ(ZipOpenPackageFile("/nonexistent/pl/x.docx"), nullptr);
  EXPECT_EQ(ZipLastResult, kZipCannotOpen);
  EXPECT_EQ(ZipOpen(junk.data(), uint32_t(junk.size()), 4, nullptr), nullptr);
  EXPECT_EQ(ZipLastResult, kZipBadArguments);
  // Cut short: the directory at the end is gone.
  ZipFixture z;
  z.Add("a.xml", std::string(2000, 'a'));
  std::vector<uint8_t> bytes = z.Bytes();
  bytes.resize(bytes.size() - 30);
  EXPECT_EQ(ZipOpen(bytes.data(), uint32_t(bytes.size()), kZipSourceMemory, nullptr), nullptr);
  EXPECT_EQ(ZipLastResult, kZipCannotOpen);
}

TEST(ZipItems, EngineFilePathAndMemoryListTheSameItems) {
  ZipFixture z;
  z.Add("word/document.xml", "<w:document/>").Add("[Content_Types].xml", "<Types/>");
  std::string path = z.Path();
  std::vector<uint8_t> bytes = z.Bytes();
  EngineFile* file = EngineFileOpen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ZipHandle* handles[3] = {ZipOpen(file, 0, kZipSourceEngineFile, nullptr), ZipOpenFile(path.c_str(), nullptr),
                           ZipOpen(bytes.data(), uint32_t(bytes.size()), kZipSourceMemory, nullptr)};
  for (ZipHandle* h : handles) {
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ZipItemCount(h), 2);
    ZipItemInfo info;
    ASSERT_EQ(ZipReadItemInfo(h, 1, &info), kZipOk);
    EXPECT_STREQ(info.name, "[Content_Types].xml");
    uint32_t r;
    EXPECT_EQ(Extract(h, 0, &r), "<w:document/>");
    EXPECT_EQ(r, kZipOk);
    EXPECT_EQ(ZipCloseHandle(h), kZipOk);
  }
  EngineFileClose(file);
}

TEST(ZipItems, StoredNamesAreCleanedIntoLookupKeys) {
  struct Case {
    const char* stored;
    const char* cleaned;
  } cases[] = {
      {"C:\\docs\\..\\word/x.xml", "word/x.xml"},
      {"/a/../b", "b"},
      {"D:/x.xml", "x.xml"},
      {"a/../../b", "../b"},
      {"\\..\\x.xml", "../x.xml"},
      {"xl/workbook.xml", "xl/workbook.xml"},
      {"xl\\worksheets\\sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"//x/y", "x/y"},
  };
  ZipFixture z;
  for (const Case& c : cases) z.Add(c.stored, "x");
  std::string longName(300, 'n');
  z.Add(longName, "long");
  OpenZip zip(z.Bytes());
  ASSERT_NE(zip.handle, nullptr);
  int32_t i = 0;
  for (const Case& c : cases) {
    ZipItemInfo info;
    ASSERT_EQ(ZipReadItemInfo(zip.handle, i++, &info), kZipOk) << c.stored;
    EXPECT_STREQ(info.name, c.cleaned) << c.stored;
  }
  ZipItemInfo info;
  ASSERT_EQ(ZipReadItemInfo(zip.handle, i, &info), kZipOk);
  EXPECT_EQ(std::strlen(info.name), 259u);
  uint32_t r;
  EXPECT_EQ(Extract(zip.handle, i, &r), "long");
}

TEST(ZipItems, ExtractionInPiecesContinuesAndRestartsAfterAQuery) {
  std::string data;
  for (int i = 0; i < 3000; i++) data += char('a' + i % 26);
  for (int method : {0, Z_DEFLATED}) {
    ZipFixture z;
    z.Add("big.txt", data, method);
    OpenZip zip(z.Bytes());
    ASSERT_NE(zip.handle, nullptr);
    std::vector<char> small(1000);
    EXPECT_EQ(ZipExtractToMemory(zip.handle, 0, small.data(), 1000), kZipMoreData);
    EXPECT_EQ(std::string(small.data(), 1000), data.substr(0, 1000));
    std::vector<char> rest(4000);
    EXPECT_EQ(ZipExtractToMemory(zip.handle, 0, rest.data(), 4000), kZipOk);
    EXPECT_EQ(ZipLastExtracted(zip.handle), 2000u);
    EXPECT_EQ(std::string(rest.data(), 2000), data.substr(1000));
    // At the end the item stays open: the same index gives nothing more.
    EXPECT_EQ(ZipExtractToMemory(zip.handle, 0, small.data(), 1000), kZipOk);
    EXPECT_EQ(ZipLastExtracted(zip.handle), 0u);
    // An information query closes the item: the next extraction starts over.
    ZipItemInfo info;
    ASSERT_EQ(ZipReadItemInfo(zip.handle, 0, &info), kZipOk);
    EXPECT_EQ(ZipExtractToMemory(zip.handle, 0, small.data(), 1000), kZipMoreData);
    ASSERT_EQ(ZipReadItemInfo(zip.handle, 0, &info), kZipOk);
    std::vector<char> whole(3000);
    EXPECT_EQ(ZipExtractToMemory(zip.handle, 0, whole.data(), 3000), kZipOk) << method;
    EXPECT_EQ(std::string(whole.data(), 3000), data);
    ASSERT_EQ(ZipLoadItem("", zip.handle, 0, whole.data()), 1);
    EXPECT_EQ(std::string(whole.data(), 3000), data);
    EXPECT_EQ(ZipExtractToMemory(zip.handle, 1, whole.data(), 3000), kZipBadArguments);
    EXPECT_EQ(ZipExtractToMemory(zip.handle, -1, whole.data(), 3000), kZipBadArguments);
  }
}

// The reading core does not find a directory that starts at the archive's
// first byte, so an archive without items does not open: no package either.
TEST(ZipItems, AnArchiveWithoutItemsDoesNotOpen) {
  ZipFixture z;
  OpenZip zip(z.Bytes());
  EXPECT_EQ(zip.bytes.size(), 22u);
  EXPECT_EQ(zip.handle, nullptr);
  EXPECT_EQ(ZipLastResult, kZipCannotOpen);
}

// More items claimed than the archive's bytes could describe.
TEST(ZipItems, AnItemCountBeyondTheArchiveIsRefused) {
  ZipFixture z;
  z.Add("a.xml", "<a/>");
  std::vector<uint8_t> bytes = z.Bytes();
  size_t end = bytes.size() - 22;  // the end record
  ASSERT_EQ(bytes[end], 'P');
  for (size_t at : {end + 8, end + 10}) bytes[at] = 0xFF, bytes[at + 1] = 0x7F;
  OpenZip zip(bytes);
  EXPECT_EQ(zip.handle, nullptr);
  EXPECT_EQ(ZipLastResult, kZipCannotOpen);
}

// Only items flagged as encrypted get the password; a wrong one is caught by
// the check byte before anything is inflated. The writer's encryption header
// is random, so one header in 256 decrypts to the right check byte under a
// wrong password too: then the inflation of what it decrypts fails instead.
TEST(ZipItems, TraditionalEncryptionOnlyForFlaggedItems) {
  const std::string secret = "<secret>payload payload payload</secret>";
  ZipFixture z;
  z.Add("plain.xml", "<plain/>").Add("locked.xml", secret, Z_DEFLATED, "pass");
  for (const char* password : {static_cast<const char*>(nullptr), "", "wrong"}) {
    OpenZip zip(z.Bytes(), password);
    ASSERT_NE(zip.handle, nullptr);
    uint32_t r;
    EXPECT_EQ(Extract(zip.handle, 0, &r), "<plain/>");
    EXPECT_EQ(r, kZipOk);
    EXPECT_NE(Extract(zip.handle, 1, &r), secret);
    EXPECT_TRUE(r == kZipBadPassword || r == kZipItemFailed) << (password ? password : "none") << ": " << r;
    std::vector<char> buffer(secret.size());
    EXPECT_EQ(ZipLoadItem("", zip.handle, 1, buffer.data()), 0);
  }
}

// Made with the zip tool: its encrypted item carries its sizes after the
// data, so the check byte is the high byte of the item's time.
TEST(ZipItems, AnEncryptedItemOfTheZipToolOpensWithItsPassword) {
  std::string path = std::string(PL_TEST_DATA_DIR) + "/ooxml/encrypted.zip";
  for (const char* password : {"pass", "", "Pass"}) {
    ZipHandle* h = ZipOpenFile(path.c_str(), password);
    ASSERT_NE(h, nullptr);
    ZipItemInfo info;
    ASSERT_EQ(ZipReadItemInfo(h, 0, &info), kZipOk);
    EXPECT_STREQ(info.name, "locked.xml");
    uint32_t r;
    std::string got = Extract(h, 0, &r);
    if (std::string(password) == "pass") {
      EXPECT_EQ(r, kZipOk);
      EXPECT_EQ(got, "<secret>payload payload payload</secret>");
    } else {
      EXPECT_EQ(r, kZipBadPassword) << password;
    }
    EXPECT_EQ(Extract(h, 1, &r), "<plain/>");
    EXPECT_EQ(r, kZipOk);
    ZipCloseHandle(h);
  }
}

TEST(ZipItems, DeclaredSizesBeyondTheCapsAreRefused) {
  std::string data(5000, 'z');
  ZipFixture z;
  z.AddClaiming("huge.xml", data, uint64_t(kZipItemSizeCap) + 1);
  z.AddClaiming("ratio.xml", "tiny", 10u << 20);
  z.Add("fine.xml", data);
  OpenZip zip(z.Bytes());
  ASSERT_NE(zip.handle, nullptr);
  ZipItemInfo info;
  ASSERT_EQ(ZipReadItemInfo(zip.handle, 0, &info), kZipOk);
  EXPECT_EQ(ZipItemWithinCaps(info), 0);
  ASSERT_EQ(ZipReadItemInfo(zip.handle, 1, &info), kZipOk);
  EXPECT_EQ(ZipItemWithinCaps(info), 0);
  ASSERT_EQ(ZipReadItemInfo(zip.handle, 2, &info), kZipOk);
  EXPECT_EQ(ZipItemWithinCaps(info), 1);
}

// A deflate stream cut before its end is a failed item, not a short one:
// the bytes inflated before the cut are given with the failure.
TEST(ZipItems, ADeflateStreamCutShortFailsWithTheBytesBeforeTheCut) {
  std::string data;
  for (int i = 0; i < 4000; i++) data += "<p>" + std::to_string(i * 7919 % 10007) + "</p>";
  const size_t whole = ZipFixture::RawDeflate(data).size();
  ZipFixture z;
  z.AddClaiming("cut.xml", data, data.size(), whole / 2);
  OpenZip zip(z.Bytes());
  ASSERT_NE(zip.handle, nullptr);
  uint32_t r;
  std::string got = Extract(zip.handle, 0, &r);
  EXPECT_EQ(r, kZipItemFailed);
  EXPECT_GT(got.size(), 0u);
  EXPECT_LT(got.size(), data.size());
  EXPECT_EQ(got, data.substr(0, got.size()));
}

// A directory that claims fewer bytes than the stream holds: the buffer of
// the claimed size is filled and never overrun (the engine heap gives exact
// blocks from the system allocator here, so an overrun would be seen).
TEST(ZipItems, AStreamLongerThanItsClaimNeverOverrunsTheBuffer) {
  std::string data(100000, 'q');
  ZipFixture z;
  z.AddClaiming("liar.xml", data, 100);
  z.AddClaiming("short.xml", "abc", 50);
  OpenZip zip(z.Bytes());
  ASSERT_NE(zip.handle, nullptr);
  auto* buffer = static_cast<char*>(MemAlloc(100));
  uint32_t got = 0;
  EXPECT_EQ(ZipLoadItem("", zip.handle, 0, buffer, &got), 1);
  EXPECT_EQ(got, 100u);
  EXPECT_EQ(std::string(buffer, 100), data.substr(0, 100));
  MemFree(buffer);
  // A stream that ends before its claim delivers what it has.
  buffer = static_cast<char*>(MemAlloc(50));
  EXPECT_EQ(ZipLoadItem("", zip.handle, 1, buffer, &got), 1);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  MemFree(buffer);
}
