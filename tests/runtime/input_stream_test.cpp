/*
 * Checks the plain input streams over memory, a file and a compound-file stream, and the
 * FileWindow that shifts file positions by a base. Most tests use a ten-byte table and follow the
 * position from one call to the next, so the order of the calls matters. They also pin down where
 * the kinds differ: what Seek returns, when atEnd is set and whether the byte order can be
 * changed.
 */
#include "runtime/io/input_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/io/compound_file.h"
#include "runtime/io/file_window.h"
#include "runtime/state/engine_state.h"
#include "support/cfb_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// All ten values differ, so a wrong offset or byte order shows up in the result.
const uint8_t kTen[10] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22};

TEST(MemoryInputStream, SeekClampsAndReportsTheOldEnd) {
  MemoryInputStream m;
  ASSERT_EQ(m.Open(kTen, 0, 10), 1);
  // Each step starts where the one before ended: 10 - 3 = 7, then 7 + 5 is held at 10, -20 is held
  // at 0, 4 is taken as given, 10 + 100 is held at 10, and 10 - 1 = 9. Reordering the rows changes
  // the expected values.
  struct Step {
    int32_t offset, origin, want;
  } steps[] = {{-3, 2, 7}, {5, 1, 10}, {-20, 0, 0}, {4, 0, 4}, {100, 2, 10}, {-1, 1, 9}};
  for (const Step& s : steps) EXPECT_EQ(m.Seek(s.offset, s.origin), s.want) << s.offset << "," << s.origin;
  EXPECT_EQ(m.Seek(3, 7), 0);  // unknown origin: nothing changes
  EXPECT_EQ(m.Tell(), 9);

  uint8_t buf[16];
  m.Seek(0, 0);
  EXPECT_EQ(m.Read(buf, 16), 10);
  EXPECT_EQ(m.atEnd, 1);
  EXPECT_EQ(m.Seek(0, 0), 0);
  EXPECT_EQ(m.atEnd, 1);  // the position before the move was at the end
  EXPECT_EQ(m.Read(buf, 2), 2);
  // The read recomputes atEnd: two of ten bytes are used, so the flag left over from the earlier
  // end goes away.
  EXPECT_EQ(m.atEnd, 0);
  m.Dispose(0);
}

TEST(MemoryInputStream, ValuesInBothByteOrdersAndShortReads) {
  MemoryInputStream m;
  ASSERT_EQ(m.Open(kTen, 0, 10), 1);
  EXPECT_EQ(m.ReadU16(), 0x3412);
  m.readLittleEndian = 0;
  EXPECT_EQ(m.ReadU16(), 0x5678);
  EXPECT_EQ(uint32_t(m.ReadU32()), 0x9ABCDEF0u);
  m.readLittleEndian = 1;
  EXPECT_EQ(m.ReadU16(), 0x2211);
  // The memory kind sets atEnd as soon as the last byte is consumed, without needing a short read.
  EXPECT_EQ(m.atEnd, 1);
  m.Seek(9, 0);
  EXPECT_EQ(m.ReadU16(), 0x22);  // one byte left: the high byte is 0
  EXPECT_EQ(m.atEnd, 1);
  m.Seek(4, 0);
  // 0xBC9A has its top bit set, so the result is -17254 and not 48282; the cast gives the expected
  // value the same sign.
  EXPECT_EQ(m.ReadU16(), int16_t(0xBC9A));  // sign-extended
  EXPECT_EQ(m.ReadU32(), int32_t(0x2211F0DE));
  m.Dispose(0);
}

TEST(MemoryInputStream, OpenLengthPositionMatchesAndData) {
  std::vector<uint8_t> hundred(100, 7);
  MemoryInputStream m;
  EXPECT_EQ(m.Open(nullptr, 0, 10), 0);
  EXPECT_EQ(g_EngineStatus, -1);
  ASSERT_EQ(m.Open(hundred.data(), 0, 100), 1);
  EXPECT_EQ(m.Length(), 100);
  m.SetPosition(10);
  EXPECT_EQ(m.Tell(), 10);
  EXPECT_EQ(m.Kind(), InputStream::kMemory);
  EXPECT_EQ(m.Data(), hundred.data());

  MemoryInputStream s;
  ASSERT_EQ(s.Open(kTen, 2, 10), 1);
  EXPECT_EQ(s.Tell(), 2);
  // The 10 is an end counted from the start of the data, not from offset 2, so 10 - 2 = 8 bytes
  // remain.
  EXPECT_EQ(s.Length(), 8);
  EXPECT_EQ(s.Matches("\x56\x78", 2), 1);
  EXPECT_EQ(s.Tell(), 2);
  EXPECT_EQ(s.Matches("\x56\x79", 2), 0);
  s.SetPosition(7);
  EXPECT_EQ(s.Matches("\x22\x00", 2), 0);  // fewer bytes left
  // A position set outside the data reads nothing.
  uint8_t buf[4];
  // Unlike Seek, SetPosition does not clamp; the reading calls have to cope with a position before
  // the start.
  s.SetPosition(-5);
  EXPECT_EQ(s.Read(buf, 4), 0);
  EXPECT_EQ(s.Matches("\x12", 1), 0);
  EXPECT_EQ(s.ReadU32(), 0);
  s.SetPosition(1 << 30);
  EXPECT_EQ(s.Read(buf, 4), 0);
  m.Dispose(0);
  s.Dispose(0);
}

std::string WriteTemp(const char* tag, const void* data, size_t n) {
  // The process id and the tag keep file names of parallel runs and of different tests apart. The
  // caller removes the file.
  std::string path = "/tmp/pl-is-" + std::to_string(getpid()) + tag;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, n, f);
  std::fclose(f);
  return path;
}

TEST(FileInputStream, SeekReturnsStatusAndMatchesKeepsThePosition) {
  std::string path = WriteTemp("a", kTen, 10);
  EngineFile* f = EngineFileOpen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  FileInputStream s;
  EXPECT_EQ(s.Open(nullptr, 0, 10), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  ASSERT_EQ(s.Open(f, 2, 10), 1);
  EXPECT_EQ(s.Tell(), 2);
  EXPECT_EQ(s.Seek(4, 0), 0);  // status, not the position
  EXPECT_EQ(s.Tell(), 4);
  // The refused seek leaves the position at 4, where the next match expects 0x9A.
  EXPECT_EQ(s.Seek(-100, 1), -1);
  EXPECT_EQ(s.Matches("\x9A\xBC\xDE", 3), 1);
  EXPECT_EQ(s.Tell(), 4);
  EXPECT_EQ(s.Matches("\x9A\xBD", 2), 0);
  EXPECT_EQ(s.Tell(), 4);
  s.Seek(8, 0);
  // Stepping back by the three bytes asked for would end at 7 instead of 8.
  EXPECT_EQ(s.Matches("\x11\x22\x33", 3), 0);  // two bytes left: back by two
  EXPECT_EQ(s.Tell(), 8);
  s.readLittleEndian = 0;
  EXPECT_EQ(s.ReadU16(), 0x1122);
  // The file kind differs from memory here: consuming the last byte leaves atEnd at 0, and only a
  // read that finds too little sets it.
  EXPECT_EQ(s.atEnd, 0);
  EXPECT_EQ(s.ReadU16(), 0);
  EXPECT_EQ(s.atEnd, 1);
  s.SetPosition(0);
  // SetPosition counts from the start offset given to Open, while Tell and Seek count from the
  // start of the file.
  EXPECT_EQ(s.Tell(), 2);
  s.readLittleEndian = 1;
  EXPECT_EQ(uint32_t(s.ReadU32()), 0xBC9A7856u);
  uint8_t buf[8];
  // The value took bytes 2 to 5, so four remain of the eight requested.
  EXPECT_EQ(s.Read(buf, 8), 4);
  EXPECT_EQ(s.Read(buf, 8), 0);
  EXPECT_EQ(s.atEnd, 1);
  EXPECT_EQ(s.Data(), nullptr);
  s.Dispose(0);
  EngineFileClose(f);
  std::remove(path.c_str());
}

TEST(CompoundInputStream, ReadsAStreamOfAContainer) {
  CfbBuilder b;
  Bytes big = CfbBuilder::Pattern(9000, 5);
  b.AddStream("Pictures", big, 0, /*reversed=*/true);  // one run per sector
  Bytes file = b.Build();
  CompoundFile cf;
  cf.Init();
  cf.OpenMemory(file.data(), int32_t(file.size()));
  ASSERT_EQ(cf.TakeError(), 0);
  CompoundStream* cs = cf.OpenStream("Pictures");
  ASSERT_NE(cs, nullptr);

  CompoundInputStream s;
  EXPECT_EQ(s.Open(nullptr, 0, 10), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  ASSERT_EQ(s.Open(cs, 510, 9000), 1);
  EXPECT_EQ(s.Tell(), 510);
  EXPECT_EQ(s.Length(), 8490);
  // Bytes 510 to 514 cross the sector boundary at 512, and the reversed layout puts the two
  // sectors in separate runs.
  EXPECT_EQ(s.Matches(big.data() + 510, 5), 1);  // across two runs
  EXPECT_EQ(s.Tell(), 510);
  EXPECT_EQ(s.ReadU16(), int16_t(big[510] | big[511] << 8));
  s.readLittleEndian = 0;  // compound streams stay little-endian
  EXPECT_EQ(s.ReadU16(), int16_t(big[512] | big[513] << 8));
  // Two 16-bit reads moved from 510 to 514, so -4 returns to 510. This Seek returns the new
  // position, unlike the file kind's.
  EXPECT_EQ(s.Seek(-4, 1), 510);
  EXPECT_EQ(s.Seek(-10, 2), 8990);
  // Absolute seeks are not held to the start offset: 100 lies before 510 and is accepted.
  EXPECT_EQ(s.Seek(100, 0), 100);
  s.SetPosition(10);
  EXPECT_EQ(s.Tell(), 520);
  s.Seek(8996, 0);
  EXPECT_EQ(uint32_t(s.ReadU32()), CompoundFile::ReadLe32(big.data(), 8996));
  EXPECT_EQ(s.atEnd, 1);
  uint8_t buf[4];
  EXPECT_EQ(s.Read(buf, 4), 0);
  EXPECT_EQ(s.atEnd, 1);
  EXPECT_EQ(s.Kind(), InputStream::kCompound);
  s.Dispose(0);
  cf.Destroy();
}

TEST(FileWindow, PositionsAreRelativeToTheBase) {
  std::string path = "/tmp/pl-fw-" + std::to_string(getpid());
  EngineFile* f = EngineFileOpen(path.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  EngineFileWrite(f, "0123456789", 10);
  FileWindow w;
  EXPECT_EQ(w.Open(nullptr, 0), 0);
  ASSERT_EQ(w.Open(f, 0), 1);  // base: the current position
  // The ten bytes just written left the file at 10, which becomes position 0 of the window.
  EXPECT_EQ(w.base, 10);
  EXPECT_EQ(w.Tell(), 0);
  EXPECT_EQ(w.Write("abcd", 4), 4);
  EXPECT_EQ(w.Tell(), 4);
  EXPECT_EQ(w.Seek(1, 0), 1);
  EXPECT_EQ(EngineFileTell(f), 11);
  EXPECT_EQ(w.Seek(2, 1), 3);
  // The file ends at 14, and 14 - 10 = 4 is the end as the window counts it.
  EXPECT_EQ(w.Seek(0, 2), 4);
  EXPECT_EQ(w.Flush(), 1);

  FileWindow at;
  ASSERT_EQ(at.Open(f, 3), 1);
  // A nonzero base also moves the file there, so the X replaces the digit 3.
  EXPECT_EQ(EngineFileTell(f), 3);
  EXPECT_EQ(at.Write("X", 1), 1);
  EngineFileSeek(f, 0, kSeekSet);
  // One byte more than is read stays zero and ends the string.
  char buf[15] = {};
  EngineFileRead(f, buf, 14);
  EXPECT_STREQ(buf, "012X456789abcd");
  EngineFileClose(f);
  std::remove(path.c_str());
}

}  // namespace
