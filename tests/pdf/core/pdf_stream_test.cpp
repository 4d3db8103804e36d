/*
 * Checks the stored streams (memory, file, inline data and the empty filter) and the image line
 * reader that unpacks samples from a stream. Most tests build a stream over known bytes, read it
 * to the end or to a limit, and compare bytes and positions, with -1 as the end of the data. File
 * streams share the fixture's one FileHandle, so the order of Reset, Close and Destroy matters
 * there. Streams are released with Destroy(1), and a range or inline stream is destroyed
 * separately from the stream it was made from.
 */
#include "pdf/core/pdf_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_image_line_reader.h"
#include "pdf/core/pdf_stored_streams.h"
#include "runtime/io/file_handle.h"

namespace {

// Memory streams do not own their bytes: the texts stay here for the run.
PdfMemoryStream* MemoryStream(const std::string& bytes) {
  // A list never moves its elements, so pointers into earlier strings stay good as more are added.
  // A vector could move them, and short strings keep their bytes inside the object.
  static std::list<std::string> kept;
  kept.push_back(bytes);
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(reinterpret_cast<const uint8_t*>(kept.back().data()),
                                 uint32_t(kept.back().size()), &none);
}

// Reads s to its end through ReadBlockThrough in blocks of changing sizes:
// the bytes are those expected, and each block ends at its first stop byte,
// at its size, or at the end of the data.
void ExpectBlocksThrough(PdfStream* s, const std::string& expected, uint8_t stop) {
  std::string all;
  // The sizes change from block to block so that block ends fall at different places in the data;
  // 1100 is larger than a file stream's 1024-byte buffer. The largest size must fit in block.
  const int32_t sizes[] = {1, 7, 300, 1100, 2};
  for (int32_t k = 0;; k++) {
    const int32_t n = sizes[k % 5];
    uint8_t block[1100];
    const int32_t got = s->ReadBlockThrough(block, n, stop);
    ASSERT_GE(got, 0);
    ASSERT_LE(got, n);
    const std::string part(reinterpret_cast<const char*>(block), size_t(got));
    const size_t first = part.find(char(stop));
    if (first != std::string::npos) {
      EXPECT_EQ(first, part.size() - 1) << "block " << k;
    }
    all += part;
    // A short block that ends in the stop byte is not the end of the data. If the data stops
    // exactly at a block's end, the next call returns 0 and ends the loop.
    if (got < n && first == std::string::npos) break;  // the end
  }
  EXPECT_EQ(all, expected);
  EXPECT_EQ(s->ReadBlockThrough(nullptr, 0, stop), 0);
  EXPECT_EQ(s->ReadByte(), -1);
}

TEST(PdfStreamTest, BlocksThroughAStopByteInMemoryAndInlineData) {
  std::string bytes;
  // The values run from 0 to 252, so 0xFF occurs only in the two bytes added below. The first of
  // them ends a block and the second makes a block of its own. Stop byte 3 comes up once in every
  // 253 bytes.
  for (int i = 0; i < 2000; i++) bytes += char(i * 7 % 253);
  bytes += "\xFF\xFF";
  PdfMemoryStream* memory = MemoryStream(bytes);
  ExpectBlocksThrough(memory, bytes, 0xFF);
  memory->Reset();
  ExpectBlocksThrough(memory, bytes, 3);
  // Inline data reads through the default, byte by byte.
  memory->Reset();
  PdfObject none;
  PdfObjectInitNone(&none);
  // The inline stream reads from memory's current position and does not own it, so both are
  // destroyed below.
  PdfInlineDataStream* inlined = PdfNew<PdfInlineDataStream>(memory, &none);
  ExpectBlocksThrough(inlined, bytes, 0);
  inlined->Destroy(1);
  memory->Destroy(1);
}

TEST(PdfStreamTest, ReadLineHandlesLineEndsAndTinyBuffers) {
  std::string bytes = "ab\r\ncd\rx\ny";
  PdfMemoryStream* s = MemoryStream(bytes);
  char line[64];
  // A one-byte buffer has room for the terminator alone: the result is an empty line, not null,
  // and nothing is consumed.
  ASSERT_NE(s->ReadLine(line, 1), nullptr);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(s->Tell(), 0);
  EXPECT_STREQ(s->ReadLine(line, sizeof line), "ab");
  // The CR LF pair counts as one line end; were the LF left behind, the next line would come out
  // empty.
  EXPECT_EQ(s->PeekByte(), 'c');
  EXPECT_STREQ(s->ReadLine(line, sizeof line), "cd");
  EXPECT_STREQ(s->ReadLine(line, sizeof line), "x");
  EXPECT_STREQ(s->ReadLine(line, 64), "y");
  EXPECT_EQ(s->ReadLine(line, sizeof line), nullptr);
  EXPECT_EQ(s->ReadByte(), -1);
  EXPECT_EQ(s->ReadByte(), -1);
  s->Destroy(1);

  std::string cut = "abcdef";
  s = MemoryStream(cut);
  // Four bytes hold three characters and the terminator. The rest of a cut line is returned by the
  // next call.
  EXPECT_STREQ(s->ReadLine(line, 4), "abc");
  EXPECT_STREQ(s->ReadLine(line, 4), "def");
  s->Destroy(1);
}

TEST(PdfStreamTest, MemorySeekClampsBothWays) {
  std::string bytes = "0123456789";
  PdfMemoryStream* s = MemoryStream(bytes);
  s->Seek(4, 0);
  EXPECT_EQ(s->ReadByte(), '4');
  s->Seek(100, 0);
  EXPECT_EQ(s->Tell(), 10);
  EXPECT_EQ(s->ReadByte(), -1);
  // A second argument of -1 counts back from the end: 3 from the end of 10 bytes is position 7.
  s->Seek(3, -1);
  EXPECT_EQ(s->ReadByte(), '7');
  s->Seek(100, -1);
  EXPECT_EQ(s->Tell(), 0);
  PdfObject none;
  PdfObjectInitNone(&none);
  // The arguments are start, whether a limit applies, and the length: here bytes 2, 3 and 4.
  PdfStoredStream* sub = s->OpenRange(2, true, 3, &none);
  sub->Reset();
  EXPECT_EQ(sub->ReadByte(), '2');
  EXPECT_EQ(sub->ReadByte(), '3');
  EXPECT_EQ(sub->ReadByte(), '4');
  EXPECT_EQ(sub->ReadByte(), -1);
  sub->Destroy(1);
  // A range running past the end is cut to the block; one past it is empty.
  sub = s->OpenRange(8, true, 30, &none);
  EXPECT_EQ(sub->ReadByte(), '8');
  EXPECT_EQ(sub->ReadByte(), '9');
  EXPECT_EQ(sub->ReadByte(), -1);
  sub->Destroy(1);
  sub = s->OpenRange(50, false, 0, &none);
  EXPECT_EQ(sub->ReadByte(), -1);
  sub->Destroy(1);
  s->ShiftStart(100);  // stays inside the block
  EXPECT_EQ(s->ReadByte(), -1);
  s->Destroy(1);
}

TEST(PdfStreamTest, InlineDataReadsThroughItsSourceAndIgnoresReset) {
  std::string bytes = "ID xyz EI";
  PdfMemoryStream* content = MemoryStream(bytes);
  // Skips "ID ", so the inline data begins at 'x'.
  content->Seek(3, 0);
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfInlineDataStream* inlined = PdfNew<PdfInlineDataStream>(content, &none);
  EXPECT_EQ(inlined->ReadByte(), 'x');
  // Reset leaves the source where it is; going back would give 'I' or 'x' here instead of 'y'.
  inlined->Reset();
  EXPECT_EQ(inlined->ReadByte(), 'y');
  EXPECT_EQ(inlined->Kind(), PdfStreamKind::Other);
  EXPECT_EQ(inlined->StoredSource(), inlined);
  inlined->Destroy(1);
  content->Destroy(1);
}

TEST(PdfStreamTest, EmptyFilterEndsAtOnceAndOwnsItsSource) {
  PdfEmptyStream* empty = PdfNew<PdfEmptyStream>(MemoryStream("abc"));
  empty->Reset();
  EXPECT_EQ(empty->ReadByte(), -1);
  EXPECT_EQ(empty->PeekByte(), -1);
  EXPECT_FALSE(empty->StoredAsBinary(true));
  EXPECT_EQ(empty->PsFilterText(2, "  "), nullptr);
  empty->Destroy(1);  // the sanitizer checks the source goes with it
}

TEST(PdfStreamTest, MemoryDecryptionCopiesTheBlock) {
  uint8_t fileKey[5] = {1, 2, 3, 4, 5};
  PdfDecrypter d;
  PdfSecurityObjectKey(&d, fileKey, 5, 7, 0);
  // The object key takes five bytes more than the file key: 5 + 5 = 10.
  EXPECT_EQ(d.keyLength, 10);
  std::string plain = "secret text";
  std::string cipher = plain;
  // RC4 combines data and key stream by exclusive or, so running the decrypter over plain text
  // encrypts it.
  for (char& c : cipher) c = char(PdfSecurityDecryptByte(&d, uint8_t(c)));
  PdfMemoryStream* s = MemoryStream(cipher);
  ASSERT_TRUE(s->SetDecryption(fileKey, 5, 7, 0));
  std::string out;
  for (int c; (c = s->ReadByte()) >= 0;) out += char(c);
  EXPECT_EQ(out, plain);
  s->Reset();
  // After Reset the plain text is read again, with no second call to SetDecryption.
  EXPECT_EQ(s->ReadByte(), 's');
  s->Destroy(1);
}

class PdfFileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = "/tmp/pl-pdfstream-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    // The period 251 does not divide the 1024-byte buffer size: byte 1024 is 20, not 0, so data
    // taken from the wrong buffer shows up.
    for (int i = 0; i < 3000; i++) std::fputc(i % 251, f);
    std::fclose(f);
    file.Init();
    EngineString p;
    StrFromCString(&p, path.c_str());
    ASSERT_EQ(file.Open(p, "rb"), 1);
  }
  void TearDown() override {
    file.Destroy();
    std::remove(path.c_str());
  }
  // Each stream made here works on the shared handle and must be destroyed before TearDown
  // destroys that handle.
  PdfFileStream* Open(uint32_t start, bool limited, uint32_t length) {
    PdfObject none;
    PdfObjectInitNone(&none);
    return PdfNew<PdfFileStream>(&file, start, limited, length, &none);
  }
  std::string path;
  FileHandle file;
};

TEST_F(PdfFileStreamTest, LimitsAndTheEndOfTheFile) {
  // With the limit on, length 0 means an empty stream. With it off, as for whole below, the length
  // is ignored and the stream runs to the end of the file.
  PdfFileStream* zero = Open(10, true, 0);
  zero->Reset();
  EXPECT_EQ(zero->ReadByte(), -1);
  zero->Close();
  zero->Destroy(1);

  // The limit allows 100 bytes, but the file of 3000 has only 10 left from 2990.
  PdfFileStream* tail = Open(2990, true, 100);
  tail->Reset();
  int n = 0;
  while (tail->ReadByte() >= 0) n++;
  EXPECT_EQ(n, 10);
  EXPECT_EQ(tail->ReadByte(), -1);
  tail->Close();
  tail->Destroy(1);

  PdfFileStream* whole = Open(0, false, 0);
  whole->Reset();
  n = 0;
  for (int c; (c = whole->ReadByte()) >= 0; n++) ASSERT_EQ(c, n % 251);
  EXPECT_EQ(n, 3000);
  EXPECT_EQ(whole->Tell(), 3000);
  whole->Seek(5, -1);
  EXPECT_EQ(whole->Tell(), 2995);
  EXPECT_EQ(whole->ReadByte(), 2995 % 251);
  // Seeking back past the start stops at 0.
  whole->Seek(99999, -1);
  EXPECT_EQ(whole->Tell(), 0);
  whole->Close();
  whole->Destroy(1);
}

// Blocks through a stop byte cross the 1024-byte buffer and stop at the
// stream's limit.
TEST_F(PdfFileStreamTest, BlocksThroughAStopByte) {
  PdfFileStream* part = Open(5, true, 2900);
  part->Reset();
  std::string expected;
  for (int i = 5; i < 2905; i++) expected += char(i % 251);
  // Byte 200 occurs in the data. Byte 255 does not, as the values end at 250, so those blocks end
  // only at their size or at the limit.
  for (uint8_t stop : {uint8_t(200), uint8_t(255)}) {
    part->Reset();
    ExpectBlocksThrough(part, expected, stop);
  }
  part->Close();
  part->Destroy(1);
}

TEST_F(PdfFileStreamTest, NestedResetsRestoreThePosition) {
  PdfFileStream* outer = Open(0, false, 0);
  outer->Reset();
  for (int i = 0; i < 1500; i++) outer->ReadByte();
  // The handle is ahead of the 1500 bytes read, since outer fills its buffer in advance; hence the
  // position is recorded, not assumed.
  int32_t filePos = file.Tell();
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfStoredStream* inner = outer->OpenRange(100, true, 2, &none);
  inner->Reset();
  EXPECT_EQ(inner->ReadByte(), 100);
  EXPECT_EQ(inner->ReadByte(), 101);
  EXPECT_EQ(inner->ReadByte(), -1);
  inner->Close();
  EXPECT_EQ(file.Tell(), filePos);
  inner->Destroy(1);
  EXPECT_EQ(outer->ReadByte(), 1500 % 251);
  // This runs past 2048, where outer's second buffer ends, so the next fill depends on inner
  // having put the handle back.
  for (int i = 1501; i < 2100; i++) ASSERT_EQ(outer->ReadByte(), i % 251);
  outer->Close();
  outer->Destroy(1);
}

TEST(PdfImageLineReaderTest, UnpacksSamplesAndPadsTheEnd) {
  PdfMemoryStream* s = MemoryStream(std::string("\xA5", 1));
  PdfImageLineReader r;
  PdfImageLineReaderInit(&r, s, 10, 1, 1);
  uint8_t* line = PdfImageLineReaderReadLine(&r);
  // 0xA5 is 10100101. Ten one-bit samples need two bytes, so 16 are unpacked, and the missing
  // second byte reads as all ones.
  const uint8_t expect[16] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(line, expect, 16), 0);
  PdfImageLineReaderFree(&r);
  s->Destroy(1);

  s = MemoryStream(std::string("\x1B\xE4", 2));
  PdfImageLineReaderInit(&r, s, 3, 1, 4);
  line = PdfImageLineReaderReadLine(&r);
  EXPECT_EQ(line[0], 1);
  EXPECT_EQ(line[1], 0xB);
  EXPECT_EQ(line[2], 0xE);  // the next row starts on a new byte
  PdfImageLineReaderFree(&r);
  s->Destroy(1);

  s = MemoryStream(std::string("\x10\x20\x30", 3));
  // A row takes four bytes and only three are there, so the last component becomes 255.
  PdfImageLineReaderInit(&r, s, 2, 2, 8);
  uint8_t px[2];
  PdfImageLineReaderGetPixel(&r, px);
  EXPECT_EQ(px[0], 0x10);
  EXPECT_EQ(px[1], 0x20);
  PdfImageLineReaderGetPixel(&r, px);
  EXPECT_EQ(px[0], 0x30);
  EXPECT_EQ(px[1], 255);
  PdfImageLineReaderFree(&r);
  s->Destroy(1);
}

}  // namespace
