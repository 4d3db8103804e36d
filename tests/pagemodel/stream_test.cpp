/*
 * Checks the byte streams under the page-model format: numbers, headers and text are written to a
 * stream, compared as raw bytes where the layout matters, and read back after the position is set
 * to the start again. Memory and file streams share the same read and write helpers, and one
 * position serves both directions, so a test that skips the rewind would read from behind its own
 * data. The record walks run on top of these streams and are tested with a record that the end
 * cuts off. Strings filled or returned here are released by hand with PmStrDrop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "pagemodel/stream/engine_stream.h"
#include "pagemodel/stream/payload_reader.h"
#include "pagemodel/stream/stream_io.h"
#include "pm_fixtures.h"

using pmtest::Bytes;
using pmtest::Contents;

// With the flag at 0 numbers go out high byte first, but the readers do not look at the flag.
// 0x12345678 is then stored as 12 34 56 78 and read back as 0x78563412, so what a stream writes in
// that order does not survive its own readers.
TEST(StreamNumbers, ByteOrderFlagSwapsWrittenNumbersOnly) {
  for (uint8_t order : {1, 0}) {
    MemStream ms(nullptr, 8);
    ms.writeLittleEndian = order;
    StreamWriteU32(&ms, 0x12345678);
    StreamWriteU16(&ms, 0xABCD);
    Bytes b = Contents(ms);
    Bytes want = order ? Bytes{0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB} : Bytes{0x12, 0x34, 0x56, 0x78, 0xAB, 0xCD};
    EXPECT_EQ(b, want);
    ms.SetPosition(0);
    uint32_t v = 0;
    uint16_t w = 0;
    // The inner call runs first and hands the stream on, so the 32-bit number is read before the
    // 16-bit one.
    StreamReadU16(StreamReadU32(&ms, &v), &w);  // readers are little-endian always
    EXPECT_EQ(v, order ? 0x12345678u : 0x78563412u);
    EXPECT_EQ(w, order ? 0xABCD : 0xCDAB);
  }
}

// A record header is a 24-bit length followed by the tag: 300 is 0x012C, hence 2C 01 00, then 0x65
// for 'e'. An entry header is 14 bytes: kind and flag of one byte each, then number, stored size
// and length as 32-bit little-endian values.
TEST(StreamNumbers, RecordAndEntryHeaders) {
  MemStream ms(nullptr, 0);
  WriteRecordHeader(&ms, 'e', 300);
  EntryHeader h;
  h.kind = 2;
  h.flag = 1;
  h.number = 7;
  h.storedSize = 0x01020304;
  h.length = 0x0A0B0C0D;
  WriteEntryHeader(&ms, &h);
  Bytes b = Contents(ms);
  ASSERT_EQ(b.size(), 4u + kEntryHeaderSize);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x2C, 0x01, 0x00, 0x65}));
  EXPECT_EQ(Bytes(b.begin() + 4, b.end()),
            (Bytes{2, 1, 7, 0, 0, 0, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
  ms.SetPosition(0);
  uint8_t tag;
  uint32_t len;
  ReadRecordHeader(&ms, &tag, &len);
  EntryHeader r;
  ReadEntryHeader(&ms, &r);
  EXPECT_EQ(tag, 'e');
  EXPECT_EQ(len, 300u);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.number, 7u);
  EXPECT_EQ(r.storedSize, 0x01020304u);
  EXPECT_EQ(r.length, 0x0A0B0C0Du);
}

// Three records, the last cut off by the end: 'a' with 2 bytes, an empty 'b',
// and 'c' that claims 9 bytes where 3 are left.
MemStream* NestedRecords() {
  // The caller owns the stream, which is left positioned at its end, so Tell gives the length of
  // the data.
  auto* ms = new MemStream(nullptr, 0);
  WriteRecordHeader(ms, 'a', 2);
  StreamWriteU16(ms, 0x1234);
  WriteRecordHeader(ms, 'b', 0);
  WriteRecordHeader(ms, 'c', 9);
  for (int i = 0; i < 3; i++) StreamWriteU8(ms, 0xEE);
  return ms;
}

TEST(RecordWalks, NestedRecordsStopAtTheOneTheEndCutsOff) {
  std::unique_ptr<MemStream> ms(NestedRecords());
  const uint32_t length = ms->Tell();  // 4 + 2 + 4 + 4 + 3
  ms->SetPosition(0);
  PayloadReader r(ms.get(), length);
  std::string seen;
  // The visitor reads one of the two payload bytes of 'a', and the walk still finds 'b': it moves
  // on by the declared length, not by what the visitor consumed. used() ends at 4 + 2 + 4 = 10, so
  // the header of 'c' is not counted here.
  ForEachRecord(r, [&](uint8_t tag, uint32_t len) {
    seen += char(tag);
    seen += std::to_string(len);
    if (tag == 'a') {
      uint8_t first;
      StreamReadU8(ms.get(), &first);  // a visit that reads less than its payload
    }
  });
  EXPECT_EQ(seen, "a2b0");  // empty records are visited; 'c' is cut off
  EXPECT_EQ(r.used(), 10u);

  // A list walk steps over records without a payload and counts the headers.
  ms->SetPosition(0);
  seen.clear();
  // The same bytes give another total in this walk: 6 for 'a', 4 for the empty 'b', which is not
  // visited, and 4 for the header of 'c', together 14.
  uint64_t walked = ForEachListRecord(ms.get(), length, [&](uint8_t tag, uint32_t len) {
    seen += char(tag);
    seen += std::to_string(len);
  });
  EXPECT_EQ(seen, "a2");
  EXPECT_EQ(walked, 14u) << "the cut-off record's header is counted";
}

TEST(MemStreamTest, GrowsByDoublingAtMost32KAndKeepsContents) {
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(100));
  for (int i = 0; i < 100; i++) block[i] = uint8_t(i);
  MemStream ms(block, 100);  // the caller's block grows by reallocation
  ms.SetPosition(90);
  Bytes data(5000, 0xAA);
  // The write ends at 90 + 5000 = 5090, so 100 is doubled six times, to 6400. Length reports the
  // size of the block, while highWater keeps the end of the written data.
  EXPECT_EQ(ms.WriteBytes(data.data(), 5000), 5000u);
  EXPECT_EQ(ms.Length(), 6400u);
  for (int i = 0; i < 90; i++) ASSERT_EQ(ms.BlockPointer()[i], i);
  EXPECT_EQ(ms.highWater, 5090u);
  // 6400, 12800, 25600, 51200, then steps of at most 32768 bytes.
  ms.SetPosition(60000);
  ms.WriteBytes(data.data(), 1);
  EXPECT_EQ(ms.Length(), 51200u + 32768u);
  // Growth may have moved the block, so it is freed through the stream's current pointer and not
  // through the local one. Clearing ms.block leaves the stream no pointer to freed memory when it
  // is destroyed.
  MemFree(ms.BlockPointer());
  ms.block = nullptr;
}

TEST(MemStreamTest, ReadsStopAtTheEndOfTheBlock) {
  Bytes b(100);
  for (int i = 0; i < 100; i++) b[i] = uint8_t(i + 1);
  MemStream ms(b.data(), 100);
  ms.SetPosition(98);
  uint8_t out[4] = {0, 0, 0, 0};
  EXPECT_EQ(ms.ReadBytes(out, 4), 2u);
  EXPECT_EQ(ms.Tell(), 100u);
  ms.SetPosition(98);
  // Starting from all ones shows that the two bytes beyond the end are read as zero and do not
  // keep the old contents of v.
  uint32_t v = 0xFFFFFFFF;
  StreamReadU32(&ms, &v);
  EXPECT_EQ(v, 99u | 100u << 8);
  ms.SetPosition(500);  // past the end is allowed; reads give nothing
  EXPECT_EQ(ms.ReadBytes(out, 1), 0u);
  ms.SetPosition(99);
  uint16_t u[3] = {7, 7, 7};
  // One byte is left, so the first unit gets it as its low byte with a zero high byte, and the
  // other two become 0 in place of 7.
  ms.ReadUnits(u, 3);
  EXPECT_EQ(u[0], 100);
  EXPECT_EQ(u[1], 0);
  EXPECT_EQ(u[2], 0);
}

// The count is in units, the result in bytes: three characters written as five units give 10
// bytes, the last four zero. The byte order flag applies to each unit, so U+AC00 is stored as 00
// AC or AC 00.
TEST(StreamText, WritesPaddedUnitsAndReadsThemBack) {
  EngineString s;
  PmStrInit(&s);
  pmtest::SetText(&s, u"a\uAC00c");
  for (uint8_t order : {1, 0}) {
    MemStream ms(nullptr, 0);
    ms.writeLittleEndian = order;
    EXPECT_EQ(StreamWriteText(&ms, &s, 5), 10u);
    Bytes b = Contents(ms);
    Bytes want = order ? Bytes{'a', 0, 0x00, 0xAC, 'c', 0, 0, 0, 0, 0} : Bytes{0, 'a', 0xAC, 0x00, 0, 'c', 0, 0, 0, 0};
    EXPECT_EQ(b, want);
  }
  MemStream ms(nullptr, 0);
  StreamWriteText(&ms, &s, 3);
  ms.SetPosition(0);
  EngineString back;
  PmStrInit(&back);
  EXPECT_EQ(StreamReadText(&ms, &back, 3), 6u);
  EXPECT_EQ(pmtest::TextOf(&back), u"a\uAC00c");
  EXPECT_EQ(StreamReadText(&ms, &back, 0), 0u);  // leaves the string alone
  EXPECT_EQ(pmtest::TextOf(&back), u"a\uAC00c");
  PmStrDrop(&back);
  PmStrDrop(&s);
}

TEST(FileStreamTest, WritesReadsAndKnowsItsLengthAndName) {
  std::string path = pmtest::TempPath("stream.bin");
  EngineString p;
  PmStrFromUtf8Path(&p, path.c_str());
  FileStream* fs = FileStreamInit(&p);
  ASSERT_EQ(fs->Open("wb+"), 1);
  StreamWriteU32(fs, 0xCAFEF00D);
  uint16_t units[2] = {0x0041, 0xAC00};
  fs->WriteUnits(units, 2);
  EXPECT_EQ(fs->Tell(), 8u);
  EXPECT_EQ(fs->Length(), 8u);
  EXPECT_EQ(fs->Tell(), 8u);  // Length keeps the position
  // Name returns a string of its own that the caller has to drop, also when it is empty as for the
  // memory stream below.
  EngineString name = fs->Name();
  EXPECT_TRUE(PmStrEqual(&name, &p));
  PmStrDrop(&name);
  fs->Close();
  ASSERT_EQ(fs->Open("rb"), 1);
  uint32_t v;
  StreamReadU32(fs, &v);
  uint16_t back[2];
  fs->ReadUnits(back, 2);
  EXPECT_EQ(v, 0xCAFEF00Du);
  EXPECT_EQ(back[1], 0xAC00);
  EXPECT_EQ(fs->SetPosition(2), 2u);
  EXPECT_EQ(fs->Finish(), 0);
  delete fs;
  std::remove(path.c_str());

  // The file has just been removed, so the same path now serves as a missing one: Open gives 0,
  // and a read on the unopened stream gives 0 bytes. The path string is dropped only after this
  // last use.
  FileStream missing(&p);
  EXPECT_EQ(missing.Open("rb"), 0);
  EXPECT_EQ(missing.ReadBytes(&v, 4), 0u);
  PmStrDrop(&p);

  MemStream ms(nullptr, 4);
  EngineString none = ms.Name();
  EXPECT_EQ(PmStrLength(&none), 0u);
  PmStrDrop(&none);
}
