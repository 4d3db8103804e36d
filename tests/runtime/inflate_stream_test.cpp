/*
 * Feeds zlib-compressed data to three inflating input streams, reading from memory, from a
 * compound-file stream and from a file, and compares what comes out with the plain bytes. The
 * fixture builds one plain text and one packed copy, places that copy behind all three sources and
 * opens a stream by kind number. Streams borrow their source, so each is disposed before the
 * fixture closes the file and destroys the container. The standalone tests cover buffer sizing,
 * head-only opening, and damaged or non-zlib input.
 */
#include "runtime/io/inflate_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "support/byte_mutations.h"
#include "support/cfb_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// compressBound gives the worst-case size for the buffer. compress2 then overwrites n with the
// size really used, and the vector is cut to it, so later offsets and lengths count packed bytes
// only.
Bytes Compress(const Bytes& in, int level = 6) {
  uLongf n = compressBound(uLong(in.size()));
  Bytes out(n);
  EXPECT_EQ(compress2(out.data(), &n, in.data(), uLong(in.size()), level), Z_OK);
  out.resize(n);
  return out;
}

// Text-like data that compresses well.
Bytes Text(size_t n) {
  Bytes v(n);
  const char* words = "the quick brown fox jumps over the lazy dog 0123456789 ";
  size_t w = std::strlen(words);
  // With w = 55, the factor 7 shares no divisor with it, so each row of 55 bytes visits every
  // character once and i / w shifts the next row by one. Index 0 gives words[0], index 1 words[7],
  // index 55 words[1]. The data repeats after 55 * 55 = 3025 bytes.
  for (size_t i = 0; i < n; i++) v[i] = uint8_t(words[(i * 7 + i / w) % w]);
  return v;
}

Bytes Drain(InputStream& s, int32_t chunk) {
  Bytes out;
  std::vector<uint8_t> buf(static_cast<size_t>(chunk));
  // The bound on rounds ends the loop even if a stream keeps returning data without ever reporting
  // its end. Zero and negative results both count as the end.
  for (int guard = 0; guard < 1000000; guard++) {
    int32_t got = s.Read(buf.data(), chunk);
    if (got <= 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  return out;
}

// The three kinds over one compressed block: memory, a compound-file stream
// (at offset 100 of its stream) and a file (at offset 5).
class InflateKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    plain = Text(200000);
    packed = Compress(plain);
    // The filler before the packed block means that a stream ignoring its start offset would hand
    // 0xEE bytes to the inflater.
    Bytes stream(100, 0xEE);
    stream.insert(stream.end(), packed.begin(), packed.end());
    CfbBuilder b;
    b.AddStream("Pictures", stream);
    image = b.Build();
    cf.Init();
    cf.OpenMemory(image.data(), int32_t(image.size()));
    ASSERT_EQ(cf.TakeError(), 0);
    cs = cf.OpenStream("Pictures");
    path = "/tmp/pl-inf-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite("HEAD!", 1, 5, f);
    std::fwrite(packed.data(), 1, packed.size(), f);
    std::fclose(f);
    file = EngineFileOpen(path.c_str(), "rb");
  }
  void TearDown() override {
    EngineFileClose(file);
    std::remove(path.c_str());
    cf.Destroy();
  }
  // Opens kind k (0 memory, 1 compound, 2 file) in its whole-input mode.
  std::unique_ptr<InputStream, void (*)(InputStream*)> Open(int k) {
    // The objects come from MemAlloc and placement new, so plain delete must not be used on them;
    // this deleter releases them through Dispose instead.
    auto dispose = [](InputStream* s) { s->Dispose(1); };  // also frees the object
    int32_t n = int32_t(packed.size());
    if (k == 0) {
      auto* s = new (MemAlloc(sizeof(InflateMemoryStream))) InflateMemoryStream;
      // EXPECT is used because ASSERT returns without a value, which a function returning a
      // pointer cannot do.
      EXPECT_EQ(s->Open(packed.data(), 0, n, 0), 1);
      return {s, dispose};
    }
    if (k == 1) {
      auto* s = new (MemAlloc(sizeof(InflateCompoundStream))) InflateCompoundStream;
      EXPECT_EQ(s->OpenWhole(cs, 100, n), 1);
      return {s, dispose};
    }
    auto* s = new (MemAlloc(sizeof(InflateFileStream))) InflateFileStream;
    EXPECT_EQ(s->OpenWhole(file, 5, n), 1);
    return {s, dispose};
  }

  Bytes plain, packed, image;
  CompoundFile cf;
  CompoundStream* cs = nullptr;
  std::string path;
  EngineFile* file = nullptr;
};

TEST_F(InflateKinds, EveryKindDeliversTheWholeData) {
  int32_t kinds[] = {InputStream::kInflateMemory, InputStream::kInflateCompound, InputStream::kInflateFile};
  for (int k = 0; k < 3; k++) {
    auto s = Open(k);
    EXPECT_EQ(s->Kind(), kinds[k]);
    EXPECT_EQ(s->Data(), nullptr);
    EXPECT_EQ(s->Matches("th", 2), 0);
    // 333 bytes at a time takes 600 full reads and one of 200. The file kind gets 70000, 70000 and
    // then 60000, so a request larger than what is left must come back short.
    EXPECT_EQ(Drain(*s, k == 2 ? 70000 : 333), plain) << k;
    EXPECT_EQ(s->atEnd, 1);
    uint8_t b;
    EXPECT_EQ(s->Read(&b, 1), 0);
  }
}

TEST_F(InflateKinds, SeekWithinTheOutputBuffer) {
  for (int k = 0; k < 3; k++) {
    auto s = Open(k);
    uint8_t buf[40];
    ASSERT_EQ(s->Read(buf, 40), 40);
    EXPECT_EQ(s->Seek(10, 1), k == 0 ? 50 : 40) << k;  // only the memory kind moves forward
    // The previous step left the kinds at 50 or 40; this brings them to the same place before the
    // backward move.
    s->Seek(40, 0);
    EXPECT_EQ(s->Seek(-10, 1), 30) << k;
    EXPECT_EQ(s->Tell(), 30);
    ASSERT_EQ(s->Read(buf, 10), 10);
    EXPECT_EQ(0, std::memcmp(buf, plain.data() + 30, 10));
    // 40 - 1000 lies before the start. The move is dropped, not clamped to 0, and the result is
    // the unchanged position.
    EXPECT_EQ(s->Seek(-1000, 1), 40);  // refused
    s->SetPosition(2);
    EXPECT_EQ(s->ReadU16(), int16_t(plain[2] | plain[3] << 8));
    s->readLittleEndian = 0;  // ignored: values are little-endian
    // ReadU16 consumed bytes 2 and 3, so this value begins at byte 4.
    EXPECT_EQ(s->ReadU32(), int32_t(CompoundFile::ReadLe32(plain.data(), 4)));
  }
}

TEST_F(InflateKinds, ResetInflatesAgainFromTheStart) {
  for (int k = 1; k < 3; k++) {
    auto s = Open(k);
    Bytes first = Drain(*s, 4096);
    EXPECT_EQ(first, plain);
    // The test clears atEnd itself before Reset, since the first drain left it set.
    s->atEnd = 0;
    s->Reset();
    EXPECT_EQ(Drain(*s, 5000), plain) << k;
  }
  // Opened with start 0 the input is read from where the source stands; a
  // reset goes back there.
  EngineFileSeek(file, 5, kSeekSet);
  InflateFileStream s;
  ASSERT_EQ(s.OpenWhole(file, 0, int32_t(packed.size())), 1);
  EXPECT_EQ(Drain(s, 9000), plain);
  s.atEnd = 0;
  s.Reset();
  EXPECT_EQ(Drain(s, 9000), plain);
  s.Dispose(0);
}

TEST(InflateMemoryStream, BufferSizesAndReadsAcrossRefills) {
  Bytes plain = Text(5000);
  Bytes packed = Compress(plain);
  InflateMemoryStream big;
  ASSERT_EQ(big.Open(packed.data(), 0, 10000, 0), 1);
  // Ten times the declared 10000 would be 100000; the buffer stops at 65536.
  EXPECT_EQ(big.state.outputSize, 65536);
  big.Dispose(0);
  InflateMemoryStream tenfold;
  ASSERT_EQ(tenfold.Open(packed.data(), 0, int32_t(packed.size()), 0), 1);
  // 5000 plain bytes pack to little more than 5000 at worst, so ten times that stays below 65536
  // and the cap does not apply.
  EXPECT_EQ(tenfold.state.outputSize, 10 * int32_t(packed.size()));
  tenfold.Dispose(0);

  InflateMemoryStream s;
  // The last argument 1 selects the small 256-byte output buffer, which makes a refill easy to
  // reach.
  ASSERT_EQ(s.Open(packed.data(), 0, int32_t(packed.size()), 1), 1);
  EXPECT_EQ(s.state.outputSize, 256);
  std::vector<uint8_t> buf(300);
  ASSERT_EQ(s.Read(buf.data(), 226), 226);
  EXPECT_EQ(s.state.filled - s.state.readPos, 30);
  ASSERT_EQ(s.Read(buf.data(), 100), 100);  // 30 waiting, 70 freshly inflated
  EXPECT_EQ(0, std::memcmp(buf.data(), plain.data() + 226, 100));
  s.Dispose(0);

  InflateMemoryStream none;
  EXPECT_EQ(none.Open(nullptr, 0, 10, 0), 0);
  EXPECT_EQ(g_EngineStatus, -1);
  none.Dispose(0);
}

TEST(InflateCompoundStream, HeadOnlyStopsAfterTheFirstCompressedBytes) {
  // Such data inflates to about as many bytes as were consumed, so the size of the output shows
  // how much input was used: between 100 and 300 bytes out of 20000.
  Bytes plain = CfbBuilder::Pattern(20000, 3);  // barely compressible
  Bytes packed = Compress(plain);
  CfbBuilder b;
  b.AddStream("Pictures", packed);
  Bytes image = b.Build();
  CompoundFile cf;
  cf.Init();
  cf.OpenMemory(image.data(), int32_t(image.size()));
  CompoundStream* cs = cf.OpenStream("Pictures");
  ASSERT_NE(cs, nullptr);
  InflateCompoundStream s;
  ASSERT_EQ(s.OpenHead(cs, 0, int32_t(packed.size())), 1);
  EXPECT_EQ(s.state.outputSize, 256);
  // Length still reports the whole packed size, although only the head will be inflated.
  EXPECT_EQ(s.Length(), int32_t(packed.size()));
  Bytes got = Drain(s, 100);
  EXPECT_GT(got.size(), 100u);
  EXPECT_LT(got.size(), 300u);
  EXPECT_EQ(0, std::memcmp(got.data(), plain.data(), got.size()));
  EXPECT_EQ(s.atEnd, 1);
  s.Dispose(0);

  InflateCompoundStream missing;
  EXPECT_EQ(missing.OpenWhole(nullptr, 0, 10), 0);
  // A null compound stream sets status -4, while null memory sets -1.
  EXPECT_EQ(g_EngineStatus, -4);
  missing.Dispose(0);
  cf.Destroy();
}

TEST(InflateStreams, CorruptAndTruncatedDataEndCleanly) {
  Bytes plain = Text(30000);
  Bytes packed = Compress(plain);
  std::string path = "/tmp/pl-infbad-" + std::to_string(getpid());
  int iter = 0;
  auto read = [&](const Bytes& bad) {
    iter++;
    int32_t n = int32_t(bad.size());
    InflateMemoryStream m;
    if (m.Open(bad.data(), 0, n, 0)) {
      // Flipped bits can decode to more than the original, so the limit is four times the plain
      // size, 120000 bytes, rather than equality.
      EXPECT_LE(Drain(m, 1000).size(), 4 * plain.size());
    }
    m.Dispose(0);

    FILE* f = std::fopen(path.c_str(), "wb");
    // An empty copy still creates an empty file; only the write is skipped.
    if (n) std::fwrite(bad.data(), 1, bad.size(), f);
    std::fclose(f);
    EngineFile* ef = EngineFileOpen(path.c_str(), "rb");
    InflateFileStream fs;
    // A declared size far beyond the file allocates only what the file holds.
    if (fs.OpenWhole(ef, 0, iter % 2 ? n : 1 << 28)) {
      EXPECT_LE(fs.state.inputSize, n);
      Drain(fs, 777);
    }
    fs.Dispose(0);
    EngineFileClose(ef);
  };
  // The + 1 keeps the cut step above zero even for packed data shorter than 100 bytes.
  ReplayDamaged(packed, {.cutEvery = packed.size() / 100 + 1, .flippedCopies = 200, .bitsFlipped = 3, .seed = 99},
                read);
  std::remove(path.c_str());
  // Not zlib data at all.
  Bytes junk(500, 0xFF);
  InflateMemoryStream j;
  // 0xFF 0xFF fails the zlib header check, as its method nibble is 15 and not 8. Open may refuse
  // or accept, but no byte may come out.
  if (j.Open(junk.data(), 0, 500, 0)) {
    EXPECT_EQ(Drain(j, 100).size(), 0u);
  }
  j.Dispose(0);
}

}  // namespace
