// Stream layers against the raw calls on the same data, in one run:
// every stream of a multi-megabyte compound file through CompoundStream
// (memory image and file) against a plain copy / fread of the same bytes,
// and a multi-megabyte zlib block through the inflating input stream against
// a direct inflate loop.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/io/compound_file.h"
#include "runtime/io/inflate_stream.h"
#include "tests/support/cfb_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kChunk = 65536;

// About 9 MB: four big streams and 100 small streams in the mini stream
// (whose allocation table the reader limits to 29 sectors). In the
// fragmented variant one big stream is stored backwards, so that it is 2,930
// runs of one sector, each a seek.
struct Container {
  Bytes image;
  std::string path;
  int64_t streamBytes = 0;
  explicit Container(bool fragmented) {
    CfbBuilder b;
    b.AddStream("WordDocument", CfbBuilder::Pattern(3000000, 1));
    b.AddStream("Data", CfbBuilder::Pattern(2500000, 2));
    b.AddStream("Pictures", CfbBuilder::Pattern(1500000, 3), 0, fragmented);
    b.AddStream("Workbook", CfbBuilder::Pattern(1800000, 4));
    for (int i = 0; i < 100; i++) b.AddStream("S" + std::to_string(i), CfbBuilder::Pattern(900 + 7 * i, 10 + i));
    image = b.Build();
    CompoundFile probe;
    probe.Init();
    probe.OpenMemory(image.data(), int32_t(image.size()));
    if (probe.TakeError() != 0) std::fprintf(stderr, "bench container does not open\n");
    probe.Destroy();
    for (size_t i = 1; i < b.entries.size(); i++) streamBytes += int64_t(b.entries[i].data.size());
    path = "/tmp/pl-bench-cfb-" + std::to_string(getpid()) + (fragmented ? "f" : "c");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
  }
  ~Container() { std::remove(path.c_str()); }
};

Container& TheContainer(int64_t fragmented) {
  static Container contiguous(false), scattered(true);
  return fragmented ? scattered : contiguous;
}

int64_t ReadEveryStream(CompoundFile* cf, uint8_t* buf) {
  int64_t total = 0;
  for (int32_t i = 0; i < cf->StreamCount(); i++) {
    CompoundStream* s = cf->Stream(i);
    if (s->type == 5) continue;  // the root is the mini streams' container
    s->Seek(0);
    int32_t got;
    while ((got = s->Read(buf, kChunk)) > 0) total += got;
  }
  return total;
}

void BM_CompoundStreamsFromMemory(benchmark::State& state) {
  EngineHeapScope heap;
  Container& c = TheContainer(state.range(0));
  Bytes buf(kChunk);
  for (auto _ : state) {
    CompoundFile cf;
    cf.Init();
    cf.OpenMemory(c.image.data(), int32_t(c.image.size()));
    benchmark::DoNotOptimize(ReadEveryStream(&cf, buf.data()));
    cf.Destroy();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * c.streamBytes);
}

// The same amount of bytes copied out of the image in chunks.
void BM_DirectCopyFromMemory(benchmark::State& state) {
  Container& c = TheContainer(state.range(0));
  Bytes buf(kChunk);
  for (auto _ : state) {
    for (int64_t off = 0; off < c.streamBytes; off += kChunk) {
      int64_t n = c.streamBytes - off < kChunk ? c.streamBytes - off : kChunk;
      std::memcpy(buf.data(), c.image.data() + off, size_t(n));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * c.streamBytes);
}

void BM_CompoundStreamsFromFile(benchmark::State& state) {
  EngineHeapScope heap;
  Container& c = TheContainer(state.range(0));
  Bytes buf(kChunk);
  for (auto _ : state) {
    CompoundFile cf;
    cf.Init();
    EngineString name;
    StrFromCString(&name, c.path.c_str());
    cf.OpenFile(name);
    benchmark::DoNotOptimize(ReadEveryStream(&cf, buf.data()));
    cf.Destroy();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * c.streamBytes);
}

void BM_DirectFread(benchmark::State& state) {
  Container& c = TheContainer(state.range(0));
  Bytes buf(kChunk);
  for (auto _ : state) {
    FILE* f = std::fopen(c.path.c_str(), "rb");
    int64_t total = 0;
    size_t got;
    while (total < c.streamBytes && (got = std::fread(buf.data(), 1, kChunk, f)) > 0) total += int64_t(got);
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * c.streamBytes);
}

// 8 MB of text-like bytes, deflated.
struct Packed {
  Bytes plain, packed;
  Packed() {
    plain.resize(8 << 20);
    const char* words = "lorem ipsum dolor sit amet consectetur adipiscing elit 0123456789 ";
    size_t w = std::strlen(words);
    uint32_t x = 1;
    for (size_t i = 0; i < plain.size(); i++) {
      x = x * 1103515245u + 12345u;
      plain[i] = (x >> 24) < 16 ? uint8_t(x >> 16) : uint8_t(words[(i + (x >> 28)) % w]);
    }
    uLongf n = compressBound(uLong(plain.size()));
    packed.resize(n);
    compress2(packed.data(), &n, plain.data(), uLong(plain.size()), 6);
    packed.resize(n);
  }
};

Packed& ThePacked() {
  static Packed p;
  return p;
}

void BM_InflateMemoryStream(benchmark::State& state) {
  EngineHeapScope heap;
  Packed& p = ThePacked();
  Bytes buf(kChunk);
  for (auto _ : state) {
    InflateMemoryStream s;
    s.Open(p.packed.data(), 0, int32_t(p.packed.size()), 0);
    int64_t total = 0;
    int32_t got;
    while ((got = s.Read(buf.data(), kChunk)) > 0) total += got;
    s.Dispose(0);
    if (total != int64_t(p.plain.size())) state.SkipWithError("short inflate");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.plain.size()));
}

// zlib directly, with a 64 KB output buffer as the stream has.
void BM_DirectInflate(benchmark::State& state) {
  Packed& p = ThePacked();
  Bytes buf(kChunk);
  for (auto _ : state) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = p.packed.data();
    z.avail_in = uInt(p.packed.size());
    int64_t total = 0;
    int r;
    do {
      z.next_out = buf.data();
      z.avail_out = kChunk;
      r = inflate(&z, Z_NO_FLUSH);
      total += kChunk - int64_t(z.avail_out);
      benchmark::ClobberMemory();
    } while (r == Z_OK);
    inflateEnd(&z);
    if (total != int64_t(p.plain.size())) state.SkipWithError("short inflate");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.plain.size()));
}

// Argument: 0 contiguous streams, 1 with the fragmented stream.
BENCHMARK(BM_CompoundStreamsFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectCopyFromMemory)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundStreamsFromFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectFread)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateMemoryStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectInflate)->Unit(benchmark::kMillisecond);

}  // namespace
