#include "runtime/io/compound_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/io/file_handle.h"
#include "support/byte_mutations.h"
#include "support/cfb_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string TempPath(const char* tag) {
  return "/tmp/pl-cfb-" + std::to_string(getpid()) + "-" + tag;
}

void WriteFile(const std::string& path, const Bytes& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// A container over a memory image (or a file), destroyed with the fixture.
struct Opened {
  CompoundFile cf;
  int32_t error;
  explicit Opened(const Bytes& image) {
    cf.Init();
    cf.OpenMemory(image.data(), int32_t(image.size()));
    error = cf.TakeError();
  }
  explicit Opened(const std::string& path) {
    cf.Init();
    EngineString s;
    StrFromCString(&s, path.c_str());
    cf.OpenFile(s);
    error = cf.TakeError();
  }
  ~Opened() { cf.Destroy(); }

  std::vector<std::string> Names() const {
    std::vector<std::string> v;
    for (int32_t i = 0; i < cf.StreamCount(); i++) v.push_back(cf.Stream(i)->name);
    return v;
  }
  Bytes ReadAll(const char* name, int32_t chunk = 1000) {
    Bytes out;
    CompoundStream* s = cf.OpenStream(name);
    if (!s) return out;
    std::vector<uint8_t> buf(static_cast<size_t>(chunk));
    for (;;) {
      int32_t got = s->Read(buf.data(), chunk);
      if (got <= 0) break;
      out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    return out;
  }
};

TEST(CompoundFile, StreamsOfABuiltFileFromMemoryAndFromAPath) {
  CfbBuilder b;
  Bytes word = CfbBuilder::Pattern(20000, 1);
  Bytes table = CfbBuilder::Pattern(3000, 2);
  Bytes data = CfbBuilder::Pattern(4096, 3);
  Bytes tiny = CfbBuilder::Pattern(4095, 4);
  b.AddStream("WordDocument", word);
  b.AddStream("1Table", table);
  b.AddStream("Data", data);
  b.AddStream("Tiny", tiny);
  b.AddStream("Empty", {});
  int pool = b.AddStorage("ObjectPool");
  int inner = b.AddStorage("_1234", pool);
  b.AddStream("Ole10Native", CfbBuilder::Pattern(100, 5), inner);
  Bytes file = b.Build();
  std::string path = TempPath("built");
  WriteFile(path, file);

  for (int viaFile = 0; viaFile < 2; viaFile++) {
    std::unique_ptr<Opened> held(viaFile ? new Opened(path) : new Opened(file));
    Opened& o = *held;
    ASSERT_EQ(o.error, 0);
    // Root, its children and the storage below it; nothing two levels down.
    std::vector<std::string> want = {"Root Entry", "WordDocument", "1Table", "Data", "Tiny",
                                     "Empty",      "ObjectPool"};
    EXPECT_EQ(o.Names(), want);
    EXPECT_EQ(o.ReadAll("WordDocument", 777), word);
    EXPECT_EQ(o.ReadAll("1Table"), table);
    EXPECT_EQ(o.ReadAll("Data", 4096), data);
    EXPECT_EQ(o.ReadAll("Tiny", 7), tiny);
    EXPECT_TRUE(o.ReadAll("Empty").empty());
    EXPECT_EQ(o.cf.TakeError(), 0);
    EXPECT_EQ(o.cf.OpenStream("_1234"), nullptr);
    EXPECT_EQ(o.cf.TakeError(), kCfbErrNoStream);
    EXPECT_EQ(o.cf.OpenStream("Ole10Native"), nullptr);
    EXPECT_EQ(o.cf.TakeError(), kCfbErrNoStream);
    CompoundStream* root = o.cf.RootStream();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, 5);
  }
  std::remove(path.c_str());
}

TEST(CompoundFile, MiniCutoffContiguousRunsAndOffsets) {
  CfbBuilder b;
  b.AddStream("Small", CfbBuilder::Pattern(4095, 1));
  b.AddStream("Big", CfbBuilder::Pattern(4096, 2));
  b.AddStream("Five", CfbBuilder::Pattern(5000, 3));
  Bytes file = b.Build();
  Opened o(file);
  ASSERT_EQ(o.error, 0);
  CompoundStream* small = o.cf.OpenStream("Small");
  CompoundStream* big = o.cf.OpenStream("Big");
  CompoundStream* five = o.cf.OpenStream("Five");
  ASSERT_TRUE(small && big && five);
  // The small stream lies inside the root's stream; the others in sectors.
  CompoundStream* root = o.cf.RootStream();
  EXPECT_EQ(small->MapOffset(0), root->MapOffset(0));
  EXPECT_EQ(big->MapOffset(0), int32_t(CfbBuilder::SectorOffset(b.entries[2].start)));
  // Ten consecutive sectors make one run.
  ASSERT_EQ(five->runCount, 1);
  EXPECT_EQ(five->Run(0).offset, int32_t(CfbBuilder::SectorOffset(b.entries[3].start)));
  EXPECT_EQ(five->Run(0).length, 5000);
  EXPECT_EQ(five->MapOffset(100000), five->Run(0).offset + 5000);

  ASSERT_EQ(five->Seek(5000), 1);
  EXPECT_EQ(five->Tell(), 5000);
  EXPECT_EQ(five->AtEnd(), 1);
  uint8_t byte;
  EXPECT_EQ(five->Read(&byte, 1), 0);
  five->Seek(4998);
  uint16_t u16 = 0;
  EXPECT_EQ(five->ReadU16(&u16), 2);
  EXPECT_EQ(u16, uint16_t(b.entries[3].data[4998] | b.entries[3].data[4999] << 8));
  five->Seek(10);
  EXPECT_EQ(five->Skip(-4), 1);
  EXPECT_EQ(five->Tell(), 6);
  uint32_t u32 = 0;
  five->ReadU32(&u32);
  EXPECT_EQ(u32, CompoundFile::ReadLe32(b.entries[3].data.data(), 6));
}

TEST(CompoundFile, ReadsAcrossRunsAndStreamsShareOnePosition) {
  CfbBuilder b;
  Bytes data = CfbBuilder::Pattern(8 * 512, 9);
  b.AddStream("Back", data, 0, /*reversed=*/true);
  b.AddStream("Other", CfbBuilder::Pattern(6000, 10));
  Bytes file = b.Build();
  Opened o(file);
  ASSERT_EQ(o.error, 0);
  CompoundStream* back = o.cf.OpenStream("Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->runCount, 8);  // each sector lies before the previous one
  back->Seek(507);
  uint8_t buf[10];
  ASSERT_EQ(back->Read(buf, 10), 10);
  EXPECT_EQ(0, std::memcmp(buf, data.data() + 507, 10));
  EXPECT_EQ(back->Tell(), 517);
  EXPECT_EQ(o.ReadAll("Back", 333), data);

  // Reading another stream moves the container: seek before reading again.
  CompoundStream* other = o.cf.OpenStream("Other");
  back->Seek(1000);
  other->Read(buf, 4);
  back->Seek(1000);
  ASSERT_EQ(back->Read(buf, 4), 4);
  EXPECT_EQ(0, std::memcmp(buf, data.data() + 1000, 4));
}

TEST(CompoundFile, NamesAndDuplicates) {
  struct Case {
    uint32_t first, second;
    uint32_t chosen;
  } cases[] = {{100, 300, 300}, {300, 100, 300}, {200, 200, 200}};
  for (const Case& c : cases) {
    CfbBuilder b;
    b.AddStream(u"\u0005SummaryInformation", CfbBuilder::Pattern(50, 1));
    b.AddStream(u"\u0001CompObj", CfbBuilder::Pattern(50, 2));
    b.AddStream(u"\uAC00\uB000", CfbBuilder::Pattern(10, 3));  // high bytes kept
    b.AddStream("Data", CfbBuilder::Pattern(c.first, 4));
    b.AddStream("Data", CfbBuilder::Pattern(c.second, 5));
    Bytes file = b.Build();
    Opened o(file);
    ASSERT_EQ(o.error, 0);
    EXPECT_NE(o.cf.OpenStream("fSummaryInformation"), nullptr);
    EXPECT_NE(o.cf.OpenStream("bCompObj"), nullptr);
    EXPECT_NE(o.cf.OpenStream("\xAC\xB0"), nullptr);
    CompoundStream* d = o.cf.OpenStream("Data");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(uint32_t(d->size), c.chosen);
    if (c.first == c.second) {
      EXPECT_EQ(d, o.cf.Stream(4));
    }
  }
}

TEST(CompoundFile, HeaderAndDirectoryErrors) {
  Opened zeros(Bytes(512, 0));
  EXPECT_EQ(zeros.error, kCfbErrSignature);
  Opened missing(std::string("/nonexistent/pl-no-such.doc"));
  EXPECT_EQ(missing.error, kCfbErrOpen);
  Opened shortImage(Bytes{0xD0, 0xCF, 0x11});
  EXPECT_EQ(shortImage.error, kCfbErrSignature);

  CfbBuilder b;
  b.AddStream("A", CfbBuilder::Pattern(10, 1));
  b.AddStream("B", CfbBuilder::Pattern(10, 2));
  Bytes file = b.Build();
  {
    Bytes bad = file;
    CfbBuilder::Put16(bad, b.EntryOffset(1) + 64, 66);
    Opened o(bad);
    EXPECT_EQ(o.error, kCfbErrCorrupt);
    EXPECT_EQ(o.cf.StreamCount(), 0);
  }
  {
    Bytes gap = file;  // an entry of name length 0 gets no stream
    CfbBuilder::Put16(gap, b.EntryOffset(1) + 64, 0);
    Opened o(gap);
    EXPECT_EQ(o.error, 0);
    std::vector<std::string> want = {"Root Entry", "B"};
    EXPECT_EQ(o.Names(), want);
  }
  {
    // With f <= 109 the DIFAT fields are never read.
    Bytes difat = file;
    CfbBuilder::Put32(difat, 68, 12345);
    CfbBuilder::Put32(difat, 72, 0xFFFFFFF0u);
    Opened o(difat);
    EXPECT_EQ(o.error, 0);
  }
}

TEST(CompoundFile, MiniFatOfTwentyNineSectorsLoadsThirtyIsCorrupt) {
  for (int streams : {58, 60}) {
    CfbBuilder b;
    for (int i = 0; i < streams; i++) b.AddStream("S" + std::to_string(i), CfbBuilder::Pattern(4000, i));
    Bytes file = b.Build();
    uint32_t miniFatSectors = CfbBuilder::Get32(file, 64);
    Opened o(file);
    if (streams == 58) {
      ASSERT_EQ(miniFatSectors, 29u);
      EXPECT_EQ(o.error, 0);
      EXPECT_EQ(o.ReadAll("S57"), CfbBuilder::Pattern(4000, 57));
    } else {
      ASSERT_EQ(miniFatSectors, 30u);
      EXPECT_EQ(o.error, kCfbErrCorrupt);
    }
  }
}

TEST(CompoundFile, LargeFileReadsFatSectorsThroughTheDifat) {
  CfbBuilder b;
  Bytes big = CfbBuilder::Pattern(7600000, 77);
  b.AddStream("Workbook", big);
  b.AddStream("Small", CfbBuilder::Pattern(300, 78));
  Bytes file = b.Build();
  ASSERT_GT(b.fatSectors.size(), 109u);
  ASSERT_EQ(b.difatSectors.size(), 1u);
  std::string path = TempPath("difat");
  WriteFile(path, file);
  for (int viaFile = 0; viaFile < 2; viaFile++) {
    std::unique_ptr<Opened> held(viaFile ? new Opened(path) : new Opened(file));
    Opened& o = *held;
    ASSERT_EQ(o.error, 0);
    CompoundStream* s = o.cf.OpenStream("Workbook");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->runCount, 1);
    // The tail lies in sectors that only the DIFAT's FAT sectors describe.
    uint8_t tail[64];
    ASSERT_EQ(s->Seek(uint32_t(big.size() - 64)), 1);
    ASSERT_EQ(s->Read(tail, 64), 64);
    EXPECT_EQ(0, std::memcmp(tail, big.data() + big.size() - 64, 64));
    EXPECT_EQ(o.ReadAll("Small"), CfbBuilder::Pattern(300, 78));
  }
  std::remove(path.c_str());

  // Damaged DIFAT fields.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"DIFAT count beyond the file", 72, 0xFFFFFFFFu},
      {"FAT count beyond the file", 44, 0x7FFFFFFFu},
      {"DIFAT start before the file", 68, 0xFFFFFF00u},
  };
  for (const Case& c : cases) {
    Bytes bad = file;
    CfbBuilder::Put32(bad, c.at, c.value);
    Opened o(bad);
    EXPECT_EQ(o.error, kCfbErrCorrupt) << c.what;
  }
  {
    // A DIFAT entry that names a sector before the file.
    Bytes bad = file;
    CfbBuilder::Put32(bad, CfbBuilder::SectorOffset(b.difatSectors[0]) + 8, 0xFFFFFF00u);
    Opened o(bad);
    EXPECT_EQ(o.error, kCfbErrCorrupt);
  }
}

TEST(CompoundFile, LoopingChainsAndBadLinksStayBounded) {
  CfbBuilder b;
  b.AddStream("Big", CfbBuilder::Pattern(20000, 1));
  b.AddStream("Small", CfbBuilder::Pattern(700, 2));
  b.AddStream("Third", CfbBuilder::Pattern(30, 3));
  Bytes file = b.Build();
  uint32_t bigStart = b.entries[1].start;
  {
    // The directory chain points at itself.
    Bytes bad = file;
    CfbBuilder::Put32(bad, b.FatEntryOffset(b.dirStart), b.dirStart);
    Opened o(bad);
    EXPECT_EQ(o.error, kCfbErrCorrupt);
  }
  {
    // The MiniFAT chain loops: stopped at 29 sectors.
    Bytes bad = file;
    CfbBuilder::Put32(bad, b.FatEntryOffset(b.miniFatStart), b.miniFatStart);
    Opened o(bad);
    EXPECT_EQ(o.error, kCfbErrCorrupt);
  }
  {
    // A stream chain that loops on one sector: the stream is cut at the
    // file's size, reads end.
    Bytes bad = file;
    CfbBuilder::Put32(bad, b.FatEntryOffset(bigStart + 1), bigStart + 1);
    Opened o(bad);
    ASSERT_EQ(o.error, 0);
    Bytes got = o.ReadAll("Big");
    EXPECT_LE(got.size(), bad.size());
    EXPECT_EQ(0, std::memcmp(got.data(), b.entries[1].data.data(), 1024));
  }
  {
    // A huge declared size with a chain that leaves the file.
    Bytes bad = file;
    CfbBuilder::Put32(bad, b.EntryOffset(1) + 120, 0xFFFFFF00u);
    CfbBuilder::Put32(bad, b.FatEntryOffset(bigStart + 2), 0x00FFFFFFu);
    Opened o(bad);
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.ReadAll("Big").size(), 3u * 512);
  }
  {
    // Links that point at the entry itself, outside the table and at empty
    // entries: the walk ends and every stream stays reachable.
    Bytes bad = file;
    for (uint32_t field : {68u, 72u, 76u}) CfbBuilder::Put32(bad, b.EntryOffset(2) + field, 2);
    CfbBuilder::Put32(bad, b.EntryOffset(0) + 68, 0x7FFFFFFF);
    CfbBuilder::Put32(bad, b.EntryOffset(3) + 72, 3);
    Opened o(bad);
    ASSERT_EQ(o.error, 0);
    EXPECT_NE(o.cf.OpenStream("Small"), nullptr);
  }
  {
    // Many entries cross-linked to one long fragmented chain: the streams
    // together may use each sector only a few times.
    CfbBuilder many;
    many.AddStream("Chain", CfbBuilder::Pattern(40 * 512, 1), 0, /*reversed=*/true);
    for (int i = 0; i < 200; i++) many.AddStream("X" + std::to_string(i), CfbBuilder::Pattern(10, i));
    Bytes f2 = many.Build();
    for (int i = 2; i < 202; i++) {
      CfbBuilder::Put32(f2, many.EntryOffset(i) + 116, many.entries[1].start);
      CfbBuilder::Put32(f2, many.EntryOffset(i) + 120, 40 * 512);
    }
    Opened o(f2);
    EXPECT_EQ(o.error, kCfbErrCorrupt);
    EXPECT_EQ(o.cf.StreamCount(), 0);
  }
}

TEST(CompoundFile, TruncatedAndFlippedFilesNeverReadOutside) {
  CfbBuilder b;
  b.AddStream("WordDocument", CfbBuilder::Pattern(9000, 1));
  b.AddStream("Table", CfbBuilder::Pattern(2000, 2));
  int st = b.AddStorage("Objects");
  b.AddStream("Inner", CfbBuilder::Pattern(5000, 3), st);
  Bytes file = b.Build();
  const std::map<std::string, Bytes> written = {{"WordDocument", CfbBuilder::Pattern(9000, 1)},
                                                {"Table", CfbBuilder::Pattern(2000, 2)},
                                                {"Inner", CfbBuilder::Pattern(5000, 3)}};
  // A cut file is refused or reads no more than it holds: what a stream gives
  // is the start of what was written into it.
  ReplayDamaged(file, {.cutEvery = 97}, [&](const Bytes& part) {
    Opened o(part);
    for (int32_t i = 0; i < o.cf.StreamCount(); i++) {
      const CompoundStream* st = o.cf.Stream(i);
      Bytes got = o.ReadAll(st->name, 600);
      EXPECT_LE(got.size(), size_t(st->size)) << st->name;
      auto w = written.find(st->name);
      if (w == written.end()) continue;
      ASSERT_LE(got.size(), w->second.size()) << st->name;
      EXPECT_TRUE(std::equal(got.begin(), got.end(), w->second.begin())) << st->name;
    }
  });
  // Changes in the header, FAT, directory and the first data.
  ReplayDamaged(file, {.changedCopies = 400, .bytesChanged = 8, .damageTo = 4096, .seed = 12345},
                [&](const Bytes& bad) {
                  Opened o(bad);
                  for (int32_t i = 0; i < o.cf.StreamCount(); i++) {
                    const CompoundStream* st = o.cf.Stream(i);
                    EXPECT_LE(o.ReadAll(st->name, 999).size(), size_t(uint32_t(st->size))) << st->name;
                  }
                });
}

TEST(CompoundFile, ByteSwapFlagSwapsPairs) {
  CfbBuilder b;
  b.AddStream("S", Bytes{1, 2, 3, 4, 5});
  Bytes file = b.Build();
  Opened o(file);
  ASSERT_EQ(o.error, 0);
  CompoundStream* s = o.cf.OpenStream("S");
  o.cf.byteSwap = 1;
  uint8_t buf[5];
  ASSERT_EQ(s->Read(buf, 5), 5);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[1], 1);
  EXPECT_EQ(buf[3], 3);
  EXPECT_EQ(buf[4], 5);
}

}  // namespace
