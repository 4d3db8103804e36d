// The workbook's compound-file reader and the BIFF record stream over it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "workbook/input/biff_stream.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/input/formula.h"
#include "workbook/model/xls_document.h"
#include "workbook/input/xls_input.h"
#include "workbook/input/xls_reader.h"
#include "support/xls_builder.h"

namespace {

// Opens a compound file held in memory. It keeps its own copy of the image, so a temporary such as
// b.Build() can be passed in. Members are destroyed in reverse order, so the reader goes before
// the input and the bytes.
struct Opened {
  explicit Opened(const Bytes& file) : bytes(file) {
    input.InitMemory(bytes.data(), int32_t(bytes.size()));
    cfb.Init(&input);
  }
  Bytes bytes;
  XlsInput input;
  CfbReader cfb;
};

// Reads a whole stream from its start; callers pass the same stream twice, once for its size and
// once to read. A count of -1, which Read gives at the end, becomes an empty result.
Bytes Stream(const CfbStream* s, CfbStream* writable) {
  Bytes out(size_t(s->Size() > 0 ? s->Size() : 0));
  int32_t got = 0;
  writable->Seek(0);
  writable->Read(out.data(), int32_t(out.size()), &got);
  out.resize(size_t(got > 0 ? got : 0));
  return out;
}

TEST(CfbReaderTest, SignaturesAndByteOrder) {
  CfbBuilder b;
  b.AddStream("Workbook", CfbBuilder::Pattern(100, 1));
  Bytes good = b.Build();
  {
    Opened o(good);
    EXPECT_EQ(o.cfb.open, 1);
  }
  Bytes wrongTail = good;
  wrongTail[7] = 0x00;  // the first five bytes still match
  EXPECT_EQ(CfbCheckSignature(wrongTail.data(), 5), 1);
  {
    Opened o(wrongTail);
    EXPECT_EQ(o.cfb.open, 0);
    EXPECT_EQ(o.cfb.OpenStream("Workbook"), nullptr);
  }
  Bytes reversed = good;
  reversed[28] = 0xFF;
  reversed[29] = 0xFE;
  {
    Opened o(reversed);
    EXPECT_EQ(o.cfb.open, 0);
  }
  Bytes old = good;
  const uint8_t oldSig[8] = {0x0E, 0x11, 0xFC, 0x0D, 0xD0, 0xCF, 0x11, 0xE0};
  std::memcpy(old.data(), oldSig, 8);
  {
    Opened o(old);
    EXPECT_EQ(o.cfb.open, 1);
    EXPECT_NE(o.cfb.OpenStream("Workbook"), nullptr);
  }
}

TEST(CfbReaderTest, NamesStreamsAndSeeks) {
  CfbBuilder b;
  // 4096 is the cutoff: a stream of 4095 bytes goes into the mini stream and one of 4096 into
  // regular sectors, so the two sizes cover both ways of reading.
  Bytes small = CfbBuilder::Pattern(4095, 2), cutoff = CfbBuilder::Pattern(4096, 3);
  // Children in name order (length first), as the search expects them.
  b.AddStream("A", CfbBuilder::Pattern(10, 4));
  b.AddStream("Small", small);
  b.AddStream("Workbook", cutoff);
  Opened o(b.Build());
  ASSERT_EQ(o.cfb.open, 1);
  EXPECT_EQ(o.cfb.OpenStream("workbook"), nullptr);
  EXPECT_EQ(o.cfb.OpenStream("AVeryLongNameThanAnyChild"), nullptr);
  CfbStream* regular = o.cfb.OpenStream("Workbook");
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(regular->inMini, 0);
  EXPECT_EQ(Stream(regular, regular), cutoff);
  // The reader deletes the stream opened last, and Small is opened next, so this one is left to
  // the test.
  delete regular;
  CfbStream* mini = o.cfb.OpenStream("Small");
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->inMini, 1);
  EXPECT_EQ(Stream(mini, mini), small);
  EXPECT_EQ(mini->Seek(4095), 1);
  uint8_t byte;
  int32_t got = 0;
  // A position equal to the size is valid to seek to. Reading there still returns 1; the end shows
  // as a count of -1.
  EXPECT_EQ(mini->Read(&byte, 1, &got), 1);
  EXPECT_EQ(got, -1);
  EXPECT_EQ(mini->Seek(4096), 0);
  EXPECT_EQ(mini->Seek(100), 1);
  // A negative skip is accepted and ignored: the position stays 100, not 95.
  EXPECT_EQ(mini->Skip(-5), 1);
  EXPECT_EQ(mini->Position(), 100);
  // mini is the stream opened last: the reader deletes it.
}

TEST(CfbReaderTest, FourKilobyteSectors) {
  // A hand-made file: header, FAT in sector 0, directory in sector 1, a
  // 5000-byte stream in sectors 2 and 3 (cutoff 4096, so regular sectors).
  const int32_t kSector = 4096;
  // The header takes a whole sector, so sector n starts at (n + 1) * 4096, and five sectors hold
  // the header and sectors 0 to 3.
  Bytes f(size_t(5 * kSector), 0);
  const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(f.data(), sig, 8);
  auto put16 = [&](size_t at, uint32_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; i++) f[at + i] = uint8_t(v >> (8 * i)); };
  put16(28, 0xFFFE);
  put16(30, 12);
  put16(32, 6);
  put32(44, 1);
  put32(48, 1);
  put32(56, 4096);
  put32(60, 0xFFFFFFFE);
  put32(68, 0xFFFFFFFE);
  for (int k = 0; k < 109; k++) put32(76 + 4 * k, k == 0 ? 0 : 0xFFFFFFFF);
  size_t fat = size_t(1) * kSector;
  // One FAT entry per sector: sector 0 is the FAT itself, the directory in sector 1 is a chain of
  // one, and the stream goes from 2 to 3 and ends there.
  put32(fat + 0, 0xFFFFFFFD);
  put32(fat + 4, 0xFFFFFFFE);
  put32(fat + 8, 3);
  put32(fat + 12, 0xFFFFFFFE);
  size_t dir = size_t(2) * kSector;
  const char16_t* names[2] = {u"Root Entry", u"Workbook"};
  for (int e = 0; e < 2; e++) {
    size_t at = dir + size_t(e) * 128;
    std::u16string n = names[e];
    for (size_t i = 0; i < n.size(); i++) put16(at + 2 * i, n[i]);
    put16(at + 64, uint32_t((n.size() + 1) * 2));
    f[at + 66] = e == 0 ? 5 : 2;
    put32(at + 68, 0xFFFFFFFF);
    put32(at + 72, 0xFFFFFFFF);
    put32(at + 76, e == 0 ? 1 : 0xFFFFFFFF);
    put32(at + 116, e == 0 ? 0xFFFFFFFE : 2);
    put32(at + 120, e == 0 ? 0 : 5000);
  }
  for (size_t i = 0; i < 5000; i++) f[size_t(3) * kSector + i] = uint8_t(i * 7);
  Opened o(f);
  ASSERT_EQ(o.cfb.open, 1);
  CfbStream* s = o.cfb.OpenStream("Workbook");
  ASSERT_NE(s, nullptr);
  Bytes got = Stream(s, s);
  ASSERT_EQ(got.size(), 5000u);
  EXPECT_EQ(got[0], 0);
  EXPECT_EQ(got[4097], uint8_t(4097 * 7));
}

TEST(CfbReaderTest, DamagedDirectoriesEnd) {
  CfbBuilder b;
  b.AddStream("B", CfbBuilder::Pattern(10, 1));
  b.AddStream("C", CfbBuilder::Pattern(10, 2));
  b.AddStream("D", CfbBuilder::Pattern(10, 3));
  Bytes f = b.Build();
  // Every entry's siblings point at each other: a name that is not there
  // walks a cycle.
  for (uint32_t i = 1; i <= 3; i++) {
    // The left sibling is at +68 and the right one at +72. Going right leads from 1 to 3, to 2 and
    // back to 1.
    size_t at = b.EntryOffset(i);
    CfbBuilder::Put32(f, at + 68, i == 3 ? 1 : i + 1);
    CfbBuilder::Put32(f, at + 72, i == 1 ? 3 : i - 1);
  }
  // A MiniFAT size beyond 32 bits.
  CfbBuilder::Put32(f, 64, 0x00800001);
  // At 512 bytes each, 0x00800001 sectors make 0x100000200 bytes, which 32 bits would cut down to
  // 512. The open is expected to succeed all the same.
  Opened o(f);
  ASSERT_EQ(o.cfb.open, 1);
  // Both names sort after B, C and D, Workbook by length and X by letter, so the search keeps
  // turning right around the ring and has to give up by itself.
  EXPECT_EQ(o.cfb.OpenStream("Workbook"), nullptr);
  EXPECT_EQ(o.cfb.OpenStream("X"), nullptr);
}

TEST(CfbReaderTest, AStreamCutShortStaysAtItsEnd) {
  CfbBuilder b;
  Bytes data = CfbBuilder::Pattern(6000, 5);
  b.AddStream("Workbook", data);
  Bytes f = b.Build();
  // The file ends inside the stream's third sector: that sector is read
  // as far as it goes, the ones after it cannot be read.
  size_t third = CfbBuilder::SectorOffset(b.entries[1].start + 2);
  f.resize(third + 100);
  Opened o(f);
  CfbStream* s = o.cfb.OpenStream("Workbook");
  ASSERT_NE(s, nullptr);
  Bytes got(6000);
  int32_t n = 0;
  EXPECT_EQ(s->Read(got.data(), 6000, &n), 0);
  // The count goes by whole sectors, 3 * 512 = 1536, though only 1024 + 100 = 1124 bytes came from
  // the file; the comparison below stops there.
  EXPECT_EQ(n, 1536);
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1124, data.begin()));
  // Reading on never starts the stream over.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(s->Read(got.data(), 100, &n), 0);
    EXPECT_EQ(n, -1);
  }
  ASSERT_EQ(s->Seek(10), 1);
  EXPECT_EQ(s->Read(got.data(), 4, &n), 1);
  EXPECT_EQ(got[0], data[10]);
}

// A BIFF stream over a workbook stream made of the given records.
struct Biff {
  Biff(const Bytes& records, bool biff8) {
    CfbBuilder b;
    b.AddStream(biff8 ? "Workbook" : "Book", records);
    file = b.Build();
    input.InitMemory(file.data(), int32_t(file.size()));
    cfb.Init(&input);
    XlsDocumentInit(&doc, 0);
    stream = cfb.OpenStream(biff8 ? "Workbook" : "Book");
    reader.Init(&doc, stream, biff8);
  }
  // The document is destroyed first, while the reader and the other members are still alive. The
  // stream has no delete here, because cfb deletes the one opened last.
  ~Biff() { XlsDocumentDestroy(&doc); }
  Bytes file;
  XlsInput input;
  CfbReader cfb;
  XlsDocument doc;
  CfbStream* stream;
  XlsReader reader;
};

TEST(BiffStreamTest, RecordTypesAndLengths) {
  // An unknown type still reads as a record, with recordType -1. 0x0005 is turned into 0x0205, and
  // 0x00FC, 0x00EC and 0x01AE are known in BIFF8 but not in the older format.
  const struct {
    uint16_t raw;
    int16_t biff8, biff5;
  } kTypes[] = {{0x0231, -1, -1},         {0x0005, 0x0205, 0x0205}, {0x0031, 0x0031, 0x0031},
                {0x00FC, 0x00FC, -1},      {0x00EC, 0x00EC, -1},     {0x00FF, -1, -1},
                {0x00F0, -1, -1},          {0x0809, 0x0809, 0x0809}, {0x0015, 0x0015, 0x0015},
                {0x01AE, 0x01AE, -1},      {0x00F8, -1, -1},         {0x041E, 0x041E, 0x041E}};
  for (const auto& t : kTypes) {
    for (bool biff8 : {true, false}) {
      Biff b(XlsBuilder::Record(t.raw, {}), biff8);
      ASSERT_EQ(b.reader.ReadRecordChecked(), 1);
      EXPECT_EQ(b.reader.recordType, biff8 ? t.biff8 : t.biff5) << std::hex << t.raw << " biff8 " << biff8;
    }
  }
  // A BIFF8 record body may have 8224 bytes at most. The older format's limit is lower, 2080, so
  // 2081 is refused there.
  Biff fits(XlsBuilder::Record(0x0203, Bytes(8224, 1)), true);
  EXPECT_EQ(fits.reader.ReadRecordChecked(), 1);
  EXPECT_EQ(fits.reader.recordLength, 8224);
  Biff tooLong(XlsBuilder::Record(0x0203, Bytes(8225, 1)), true);
  EXPECT_EQ(tooLong.reader.ReadRecordChecked(), 0);
  Biff biff5(XlsBuilder::Record(0x0203, Bytes(2081, 1)), false);
  EXPECT_EQ(biff5.reader.ReadRecordChecked(), 0);
}

TEST(BiffStreamTest, StringsGoOnIntoContinueRecords) {
  // "AB" as 16-bit characters, then a CONTINUE whose option byte says
  // 8-bit: "CD" one byte each.
  Bytes first = XlsBuilder::U16(4) + XlsBuilder::U8(1) + XlsBuilder::U16('A') + XlsBuilder::U16('B');
  // The first record announces 4 characters but holds 2, so the reader takes the other two from
  // the CONTINUE, whose first byte is a new option byte and not text.
  Bytes records = XlsBuilder::Record(0x0204, first) + XlsBuilder::Record(0x003C, {0, 'C', 'D'});
  Biff b(records, true);
  ASSERT_EQ(b.reader.ReadRecordChecked(), 1);
  EngineString s;
  XlsReadCountedString(&b.reader, &s);
  EXPECT_EQ(StrEqualsCString(&s, "ABCD"), 1);
  StrRelease(&s);
}

TEST(BiffStreamTest, RkNumbers) {
  // Bit 0 of an RK asks for a division by 100, and bit 1 says that the upper 30 bits are a signed
  // integer; otherwise they are the top bits of a double. 0x2B is binary 101011: the integer 10,
  // divided by 100, gives 0.1.
  const struct {
    uint32_t rk;
    double value;
  } kCases[] = {{0x00000002, 0.0}, {0x0000002B, 10 * 0.01}, {0x3FF00000, 1.0}, {0xFFFFFFFE, -1.0},
                {0x3FF00001, 0.01}};
  for (const auto& c : kCases) {
    Biff b(XlsBuilder::Record(0x027E, XlsBuilder::U32(c.rk)), true);
    ASSERT_EQ(b.reader.ReadRecordChecked(), 1);
    EXPECT_DOUBLE_EQ(b.reader.ReadRk(), c.value) << std::hex << c.rk;
  }
}

TEST(BiffStreamTest, BytePositionsOfCp949Text) {
  WideTextBuilder t;
  t.Init();
  // The Korean syllable takes two bytes in code page 949 and the letters one each, so characters
  // 0, 1 and 2 begin at bytes 0, 2 and 3.
  t.AppendChar(0xAC00);
  t.AppendChar('a');
  t.AppendChar('b');
  EXPECT_EQ(XlsBytePosToCharPos(&t, 2), 1);
  EXPECT_EQ(XlsBytePosToCharPos(&t, 3), 2);
  EXPECT_EQ(XlsBytePosToCharPos(&t, 0), 0);
  t.Destroy();
}

TEST(BiffStreamTest, EightBitTextByCodePage) {
  // 0x81 and 0x9D have no character in the Western European page and come through unchanged. In
  // the Korean cases, the 0xB0 that ends a text is a lead byte without a second byte, so that text
  // too is read as Western European.
  const struct {
    std::vector<uint8_t> bytes;
    uint16_t codePage;
    std::vector<uint16_t> want;
  } kCases[] = {
      {{'C', 0xD3, 'R', 'N', 0xCB}, kCodePageWesternEurope, {'C', 0xD3, 'R', 'N', 0xCB}},
      {{0x80, 0x93, 'x', 0x94}, kCodePageWesternEurope, {0x20AC, 0x201C, 'x', 0x201D}},
      {{0x81, 0x9D}, kCodePageWesternEurope, {0x81, 0x9D}},
      // Korean text stays Korean; bytes that cannot be code page 949 (a lead
      // byte above 0xC6 before a Latin letter) are Western European.
      {{0xB0, 0xA1, 'a'}, kCodePageKorean, {0xAC00, 'a'}},
      {{'C', 0xD3, 'R', 'N'}, kCodePageKorean, {'C', 0xD3, 'R', 'N'}},
      {{'a', 0xB0}, kCodePageKorean, {'a', 0xB0}},
      {{'p', 'l', 'a', 'i', 'n'}, kCodePageKorean, {'p', 'l', 'a', 'i', 'n'}},
  };
  for (const auto& c : kCases) {
    EngineString s;
    StrFromCodePage(&s, c.bytes.data(), int32_t(c.bytes.size()), c.codePage);
    std::vector<uint16_t> got(StrData(&s), StrData(&s) + StrLength(&s));
    EXPECT_EQ(got, c.want) << "code page " << c.codePage << " first byte " << int(c.bytes[0]);
    StrRelease(&s);
  }
}

TEST(BiffStreamTest, ContinuedBytesAfterARecord) {
  Bytes records = XlsBuilder::Record(0x00EC, Bytes(10, 1)) + XlsBuilder::Record(0x003C, Bytes(7, 2)) +
                  XlsBuilder::Record(0x003C, Bytes(5, 3)) + XlsBuilder::Record(0x005D, Bytes(4, 4));
  Biff b(records, true);
  ASSERT_EQ(b.reader.ReadRecordChecked(), 1);
  // 7 + 5 = 12: the count takes in the CONTINUE records directly after the current one and stops
  // at the 0x005D record.
  EXPECT_EQ(b.reader.ContinuedBytesAfter(), 12);
  // Looking does not move the stream: the reads go on into the CONTINUE bodies.
  b.reader.Skip(10);
  EXPECT_EQ(b.reader.ReadUInt8(), 2);
  // One byte of the first CONTINUE has been read; this call passes over its other 6 and arrives at
  // the second one, which no further CONTINUE follows.
  ASSERT_EQ(b.reader.ReadRecordChecked(), 1);
  EXPECT_EQ(b.reader.recordLength, 5);
  EXPECT_EQ(b.reader.ContinuedBytesAfter(), 0);
}

TEST(FormulaTest, ThreeDimensionalReferences) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  Formula* f = XlsDocGetFactory(&doc)->CreateFormula(&doc, 2);
  FormulaAppendFlag(f, 1);
  FormulaAddExternSheet(f, 1, 0, 0, 1, 1);
  // Sheet2!$A$1:$C$10 as a 3-D area (0x3B), and the same in two other classes.
  const Bytes area = XlsBuilder::U8(0x3B) + XlsBuilder::U16(0) + XlsBuilder::U16(0) + XlsBuilder::U16(9) +
                     XlsBuilder::U16(0) + XlsBuilder::U16(2);
  // The token exists in reference, value and array class, 0x20 apart, and all three must give the
  // same area.
  for (uint8_t token : {uint8_t(0x3B), uint8_t(0x5B), uint8_t(0x7B)}) {
    Bytes t = area;
    t[0] = token;
    std::unique_ptr<FormulaRef3d> ref(FormulaReadRef3d(f, t.data(), 0, int32_t(t.size()), 0, 0, 0));
    ASSERT_NE(ref, nullptr) << int(token);
    EXPECT_EQ(ref->area, 1);
    EXPECT_EQ(ref->firstRow, 0);
    EXPECT_EQ(ref->lastRow, 9);
    EXPECT_EQ(ref->firstColumn, 0);
    EXPECT_EQ(ref->lastColumn, 2);
    EXPECT_EQ(ref->firstRowRelative + ref->lastColumnRelative, 0);
    ASSERT_NE(ref->book, nullptr);
    EXPECT_EQ(ref->book->document, &doc);
    EXPECT_EQ(ref->book->firstSheet, 1);
  }
  const Bytes cell = XlsBuilder::U8(0x5A) + XlsBuilder::U16(7) + XlsBuilder::U16(0xFFFF) + XlsBuilder::U16(0xC003);
  std::unique_ptr<FormulaRef3d> rel(FormulaReadRef3d(f, cell.data(), 0, int32_t(cell.size()), 5, 0, 0));
  ASSERT_NE(rel, nullptr);
  // The column word 0xC003 is column 3 with both relative bits set. The row 0xFFFF is then an
  // offset of -1, and 0x3FFFFFFF is its low 30 bits.
  EXPECT_EQ(rel->firstRow, 0x3FFFFFFF);
  EXPECT_EQ(rel->firstRowRelative, 1);
  ASSERT_NE(rel->book, nullptr);
  EXPECT_EQ(rel->book->firstSheet, 0);  // no EXTERNSHEET entry 7: a fresh one
  const Bytes plain = XlsBuilder::U8(0x24) + XlsBuilder::U16(0) + XlsBuilder::U16(0);
  EXPECT_EQ(FormulaReadRef3d(f, plain.data(), 0, int32_t(plain.size()), 0, 0, 0), nullptr);
  EXPECT_EQ(FormulaReadRef3d(f, cell.data(), 0, 3, 0, 0, 0), nullptr);  // cut short
  delete f;
  XlsDocumentDestroy(&doc);
}

}  // namespace

namespace {

TEST(XlsInputTest, SmallFilesAreReadWhole) {
  const std::string path = ::testing::TempDir() + "/xls_input_" + std::to_string(getpid());
  // 262144, or 256 KiB, is the limit: one byte less gives fileMode 0, the limit itself fileMode 1,
  // and reading must act the same in both.
  for (int32_t size : {262143, 262144}) {
    {
      // The inner block closes the stream, so the bytes are written out before Init opens the
      // file.
      std::ofstream out(path, std::ios::binary);
      std::string bytes(size_t(size), 'x');
      out << bytes;
    }
    XlsInput input;
    input.Init(path.c_str());
    EXPECT_EQ(input.size, size);
    EXPECT_EQ(input.fileMode, size < 262144 ? 0 : 1) << size;
    uint8_t b[4];
    int32_t got = 0;
    ASSERT_EQ(input.Seek(size - 2), 1);
    ASSERT_EQ(input.Read(b, 4, &got), 1);
    // Only 2 bytes are left after the seek, so a read of 4 gives 2 and still succeeds.
    EXPECT_EQ(got, 2);
    EXPECT_EQ(b[0], 'x');
  }
  std::remove(path.c_str());
}

}  // namespace
