// CP949 conversion of a 4 MB text beside the C library's iconv, and metafile
// playback into a 480 x 800 page beside the same canvas calls issued
// directly from a pre-decoded list. Counters: "MB/s" for the conversions,
// "records/s" for the playback (the direct list counts the records of the
// picture it was recorded from).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/metafile_player.h"
#include "graphics/graphics_hooks.h"
#include "graphics/text/cp949.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// Compares engine code with a plainer route to the same result. The conversion benchmarks send
// Text through the engine's CP949 routines or through iconv, in both directions. The playback
// benchmarks either run MetafilePlayer on a Picture, or play it once into a RecordingCanvas and
// then time Replay on the captured calls. Code that uses the engine holds a Heap for the whole
// benchmark, and a canvas is tied to a PageBitmap before drawing and disposed before that bitmap
// is freed.
constexpr size_t kTextBytes = 4u << 20;
constexpr int32_t kPageWidth = 480, kPageHeight = 800;

// A file that cannot be opened gives an empty vector, which the benchmarks test for and report as
// a skip.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The largest CP949 text of the corpus, repeated to 4 MB (cut at a line end).
const std::vector<uint8_t>& Text() {
  static std::vector<uint8_t> text = [] {
    // Only whole copies are added, as long as the next one still fits: a file of 1.5 MB is used
    // twice, because a third copy would pass the limit. The result is therefore usually a little
    // under 4 MB, and the rates are computed from its real size.
    std::vector<uint8_t> one = ReadFile(std::string(PL_CORPUS_DIR) + "/txt/vim__po__ko.po.txt");
    std::vector<uint8_t> out;
    while (!one.empty() && out.size() + one.size() <= kTextBytes) out.insert(out.end(), one.begin(), one.end());
    return out;
  }();
  return text;
}

// The member scope is constructed before the constructor body runs and destroyed after the
// destructor body, so the hook is set only while the heap exists.
struct Heap {
  Heap() { g_GraphicsHooks.viewOpen = [] { return uint8_t(1); }; }
  ~Heap() { g_GraphicsHooks.viewOpen = nullptr; }
  EngineHeapScope scope{256 << 20};
};

void CountMegabytes(benchmark::State& state, size_t bytes) {
  // An iteration-invariant rate is multiplied by the number of iterations, so bytes is the amount
  // for a single conversion. One megabyte is 1,000,000 bytes here: 4,000,000 bytes in 2 ms give
  // 2,000 MB/s.
  state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// One whole conversion; the bytes written.
size_t IconvRun(iconv_t cd, const char* in, size_t inBytes, std::vector<char>* out) {
  // Called with null buffers, iconv returns the descriptor to its initial state, so that a run
  // does not depend on the one before.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* ip = const_cast<char*>(in);
  size_t inLeft = inBytes, outLeft = out->size();
  char* op = out->data();
  // iconv moves op forward as it writes, so its distance from the start of the buffer is the
  // number of bytes produced.
  iconv(cd, &ip, &inLeft, &op, &outLeft);
  return size_t(op - out->data());
}

void BM_Cp949Decode(benchmark::State& state) {
  Heap heap;
  const auto& text = Text();
  if (text.empty()) return state.SkipWithError("corpus text missing");
  for (auto _ : state) {
    EngineString s{};
    // Creating and releasing the string are both part of the timed loop, whereas the iconv
    // benchmark reuses one buffer.
    Cp949ToUnicodeString(&s, text.data(), int32_t(text.size()));
    benchmark::DoNotOptimize(StrLength(&s));
    StrRelease(&s);
  }
  CountMegabytes(state, text.size());
}

void BM_IconvDecode(benchmark::State& state) {
  const auto& text = Text();
  if (text.empty()) return state.SkipWithError("corpus text missing");
  // One CP949 byte yields at most one UTF-16 unit of two bytes, so 100 ASCII bytes need 200; the
  // 16 are spare.
  std::vector<char> out(text.size() * 2 + 16);
  iconv_t cd = iconv_open("UTF-16LE", "CP949");
  const char* in = reinterpret_cast<const char*>(text.data());
  for (auto _ : state) benchmark::DoNotOptimize(IconvRun(cd, in, text.size(), &out));
  iconv_close(cd);
  CountMegabytes(state, text.size());
}

void BM_Cp949Encode(benchmark::State& state) {
  Heap heap;
  const auto& text = Text();
  if (text.empty()) return state.SkipWithError("corpus text missing");
  EngineString s{};
  Cp949ToUnicodeString(&s, text.data(), int32_t(text.size()));
  for (auto _ : state) {
    int32_t count = 0;
    // The returned buffer belongs to the caller, so it is freed on each pass to keep memory from
    // growing with the iterations.
    char* bytes = UnicodeToCp949String(&s, &count);
    benchmark::DoNotOptimize(bytes);
    MemFree(bytes);
  }
  StrRelease(&s);
  // The rate counts the CP949 size, not the UTF-16 size, so encoding and decoding figures share
  // one base.
  CountMegabytes(state, text.size());
}

void BM_IconvEncode(benchmark::State& state) {
  const auto& text = Text();
  if (text.empty()) return state.SkipWithError("corpus text missing");
  std::vector<char> wide(text.size() * 2 + 16);
  iconv_t dec = iconv_open("UTF-16LE", "CP949");
  // The input for encoding is prepared once by iconv itself, outside the timed loop, so this
  // benchmark needs no engine heap.
  size_t wideBytes = IconvRun(dec, reinterpret_cast<const char*>(text.data()), text.size(), &wide);
  iconv_close(dec);
  std::vector<char> out(text.size() + 16);
  iconv_t cd = iconv_open("CP949", "UTF-16LE");
  for (auto _ : state) benchmark::DoNotOptimize(IconvRun(cd, wide.data(), wideBytes, &out));
  iconv_close(cd);
  CountMegabytes(state, text.size());
}

// ---- playback ----

// The canvas calls a picture makes, recorded once and replayed directly.
struct Call {
  enum Kind { kMoveTo, kLineTo, kFillRect, kFrameRect, kPolyline, kPolygonFill, kPolygonOutline,
              kPolyPolygon, kFillEllipse, kEllipseOutline, kSelectPen, kSelectBrush };
  Call(Kind k, int32_t a0, int32_t b0, int32_t c0, int32_t d0) : kind(k), a(a0), b(b0), c(c0), d(d0) {}
  Kind kind;
  // Their meaning depends on kind: x and y in a and b for the move and line calls; left, top,
  // right and bottom for rectangles and ellipses. The polygon and polyline kinds use points
  // instead, kPolyPolygon adds counts, and the select kinds use pen or brush.
  int32_t a, b, c, d;
  std::vector<EnginePoint> points;
  std::vector<uint16_t> counts;
  PenRecord pen;
  ColorValue brush;
};

// Stores a call and then carries it out through the base class, so the player draws normally while
// it is being recorded. depth_ is above 0 while a base drawing operation runs; overrides reached
// from inside it draw but store nothing.
class RecordingCanvas : public Canvas {
 public:
  std::vector<Call> calls;
  // Add must come before Outer, which raises depth_ and would make Add drop the call. The guard
  // lasts to the end of the body and so covers the base call; the other drawing overrides follow
  // the same order.
  void MoveTo(double x, double y) override { Add(Call(Call::kMoveTo, int32_t(x), int32_t(y), 0, 0)); Outer o(&depth_); Canvas::MoveTo(x, y); }
  void LineTo(double x, double y) override { Add(Call(Call::kLineTo, int32_t(x), int32_t(y), 0, 0)); Outer o(&depth_); Canvas::LineTo(x, y); }
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b) override { Add(Call(Call::kFillRect, l, t, r, b)); Outer o(&depth_); Canvas::FillRect(l, t, r, b); }
  void FrameRect(int32_t l, int32_t t, int32_t r, int32_t b) override { Add(Call(Call::kFrameRect, l, t, r, b)); Outer o(&depth_); Canvas::FrameRect(l, t, r, b); }
  void FillEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override { Add(Call(Call::kFillEllipse, l, t, r, b)); Outer o(&depth_); Canvas::FillEllipse(l, t, r, b); }
  void EllipseOutline(int32_t l, int32_t t, int32_t r, int32_t b) override { Add(Call(Call::kEllipseOutline, l, t, r, b)); Outer o(&depth_); Canvas::EllipseOutline(l, t, r, b); }
  int Polyline(const EnginePoint* p, int32_t n) override { AddPoints(Call::kPolyline, p, n); Outer o(&depth_); return Canvas::Polyline(p, n); }
  // Stored as kPolyline and forwarded to the base Polyline, so Replay repeats the call that was
  // made here.
  int PolylineAlt(const EnginePoint* p, int32_t n) override { AddPoints(Call::kPolyline, p, n); Outer o(&depth_); return Canvas::Polyline(p, n); }
  int PolygonFill(const EnginePoint* p, int32_t n) override { AddPoints(Call::kPolygonFill, p, n); Outer o(&depth_); return Canvas::PolygonFill(p, n); }
  int PolygonOutline(const EnginePoint* p, int32_t n) override { AddPoints(Call::kPolygonOutline, p, n); Outer o(&depth_); return Canvas::PolygonOutline(p, n); }
  int PolyPolygon(const EnginePoint* p, const uint16_t* counts, int32_t polygons) override {
    int32_t total = 0;
    // The points of the polygons lie one after another in p, so counts of 4 and 3 mean 7 points to
    // copy.
    for (int32_t i = 0; i < polygons; ++i) total += counts[i];
    AddPoints(Call::kPolyPolygon, p, total);
    // Needs its own depth test: in a nested call AddPoints has stored nothing, and calls.back()
    // would be some other call.
    if (depth_ == 0) calls.back().counts.assign(counts, counts + polygons);
    Outer o(&depth_);
    return Canvas::PolyPolygon(p, counts, polygons);
  }
  PenRecord* SelectPen(PenRecord* p) override {
    Call c(Call::kSelectPen, 0, 0, 0, 0);
    // The pen is copied by value, so Replay does not depend on the player's pen object still
    // existing.
    c.pen = *p;
    if (depth_ == 0) calls.push_back(c);
    return Canvas::SelectPen(p);
  }
  ColorValue* SelectBrush(ColorValue* b) override {
    Call c(Call::kSelectBrush, 0, 0, 0, 0);
    c.brush.red = b->red, c.brush.green = b->green, c.brush.blue = b->blue, c.brush.kind = b->kind;
    if (depth_ == 0) calls.push_back(c);
    return Canvas::SelectBrush(b);
  }

 private:
  // Only the calls the player makes: drawing operations that call others
  // are replayed whole.
  struct Outer {
    explicit Outer(int* depth) : d(depth) { ++*d; }
    ~Outer() { --*d; }
    int* d;
  };
  void Add(Call c) {
    if (depth_ == 0) calls.push_back(std::move(c));
  }
  void AddPoints(Call::Kind k, const EnginePoint* p, int32_t n) {
    // Tested before the points are copied, so nested calls cost no allocation.
    if (depth_ != 0) return;
    Call c(k, 0, 0, 0, 0);
    c.points.assign(p, p + n);
    calls.push_back(std::move(c));
  }
  int depth_ = 0;
};

// The list is not const because SelectPen and SelectBrush take pointers to non-const data, here to
// the entries themselves. The caller keeps the list alive and unchanged for as long as the canvas
// uses it.
void Replay(Canvas& canvas, std::vector<Call>& calls) {
  for (Call& c : calls) {
    switch (c.kind) {
      case Call::kMoveTo: canvas.MoveTo(c.a, c.b); break;
      case Call::kLineTo: canvas.LineTo(c.a, c.b); break;
      case Call::kFillRect: canvas.FillRect(c.a, c.b, c.c, c.d); break;
      case Call::kFrameRect: canvas.FrameRect(c.a, c.b, c.c, c.d); break;
      case Call::kFillEllipse: canvas.FillEllipse(c.a, c.b, c.c, c.d); break;
      case Call::kEllipseOutline: canvas.EllipseOutline(c.a, c.b, c.c, c.d); break;
      case Call::kPolyline: canvas.Polyline(c.points.data(), int32_t(c.points.size())); break;
      case Call::kPolygonFill: canvas.PolygonFill(c.points.data(), int32_t(c.points.size())); break;
      case Call::kPolygonOutline: canvas.PolygonOutline(c.points.data(), int32_t(c.points.size())); break;
      case Call::kPolyPolygon:
        canvas.PolyPolygon(c.points.data(), c.counts.data(), int32_t(c.counts.size()));
        break;
      case Call::kSelectPen: canvas.SelectPen(&c.pen); break;
      case Call::kSelectBrush: canvas.SelectBrush(&c.brush); break;
    }
  }
}

// A generated EMF of n records: objects, shapes, lines and state records.
std::vector<uint8_t> GeneratedEmf(int32_t n) {
  std::vector<uint8_t> out;
  // Writes each field as four bytes, lowest first. A record begins with its type and its size in
  // bytes, and that size has to match the fields that follow.
  auto put = [&](std::initializer_list<int32_t> fields) {
    for (int32_t f : fields)
      for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(f) >> (8 * i)));
  };
  put({1, 108, 0, 0, 479, 799, 0, 0, 12700, 21167, 0x464D4520, 0x10000, 0, n, 8});
  // The 15 fields above make 60 bytes; zeros fill the header up to the 108 it declares.
  out.resize(108, 0);
  uint32_t seed = 7;
  // Returns 0 to m - 1 from a generator with a fixed seed, so the picture is the same in each run.
  // The unsigned product wraps by definition, and the shift discards the low bits, which repeat
  // soonest. Calls inside a braced list are evaluated left to right, so the coordinates are also
  // reproducible.
  auto next = [&](int32_t m) { seed = seed * 1103515245 + 12345; return int32_t((seed >> 8) % uint32_t(m)); };
  // Header and end record are written outside the loop, which leaves n - 2 records: 1 + 99,998 + 1
  // for n = 100,000.
  for (int32_t i = 1; i < n - 1; ++i) {
    switch (i % 8) {
      case 0: put({39, 24, 1, 0, next(0xFFFFFF), 0}); break;  // brush
      case 1: put({37, 12, 1}); break;
      // x is at most 439 and y at most 759, so with 40 added the shape still ends at 479 and 799,
      // inside the page.
      case 2: { int32_t x = next(440), y = next(760); put({43, 24, x, y, x + 40, y + 40}); break; }
      case 3: { int32_t x = next(440), y = next(760); put({42, 24, x, y, x + 30, y + 20}); break; }
      case 4: put({27, 16, next(480), next(800)}); break;
      case 5: put({54, 16, next(480), next(800)}); break;
      // Seven leading fields take 28 bytes and four points of two fields take 32, together the 60
      // bytes declared.
      case 6: put({4, 28 + 4 * 8, 0, 0, 0, 0, 4, next(480), next(800), next(480), next(800), next(480),
                   next(800), next(480), next(800)});
        break;
      default: put({38, 28, 2, 0, 1, 0, next(0xFFFFFF)}); break;  // pen
    }
  }
  put({14, 20, 0, 0, 20});
  return out;
}

int32_t CountRecords(const std::vector<uint8_t>& emf) {
  int32_t n = 0;
  // Steps from record to record by the size stored at offset 4, and needs 8 readable bytes to do
  // so. A size below 8 ends the walk, since a zero would never advance; the break also skips ++n,
  // so that record is not counted.
  for (size_t at = 0; at + 8 <= emf.size(); ++n) {
    uint32_t size;
    std::memcpy(&size, &emf[at + 4], 4);
    if (size < 8) break;
    at += size;
  }
  return n;
}

// Both pictures are prepared on the first call, whichever is asked for. The benchmarks make that
// call before their loops, so neither loading nor generating is timed.
const std::vector<uint8_t>& Picture(int which) {
  static std::vector<uint8_t> corpus = ReadFile(std::string(PL_CORPUS_DIR) + "/img/libemf2svg__emf__test-001.emf");
  static std::vector<uint8_t> generated = GeneratedEmf(100000);
  return which == 0 ? corpus : generated;
}

// The 480 x 800 page bitmap both playback benchmarks draw into.
struct PageBitmap {
  PageBitmap() {
    BitmapHolderInit(&holder);
    BitmapCreate(&holder, kPageWidth, kPageHeight);
  }
  ~PageBitmap() { BitmapFree(&holder); }
  BitmapHolder holder;
};

// Stream and player are new on each call, so playback starts from the first record again.
void PlayInto(Canvas* canvas, const std::vector<uint8_t>& emf) {
  EngineRect rect{0, 0, kPageWidth, kPageHeight};
  MemoryInputStream stream;
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayer player;
  MetafilePlayStream(&player, canvas, &rect, &stream);
}

void CountRecordRate(benchmark::State& state, const std::vector<uint8_t>& emf) {
  state.counters["records/s"] = benchmark::Counter(CountRecords(emf), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MetafilePlay(benchmark::State& state) {
  Heap heap;
  const auto& emf = Picture(int(state.range(0)));
  if (emf.empty()) return state.SkipWithError("corpus picture missing");
  PageBitmap page;
  Canvas canvas;
  canvas.SelectDib(&page.holder);
  for (auto _ : state) PlayInto(&canvas, emf);
  // Disposed while page still exists; the bitmap is freed only when the function returns.
  canvas.Dispose(0);
  CountRecordRate(state, emf);
}

void BM_DirectCanvasCalls(benchmark::State& state) {
  Heap heap;
  const auto& emf = Picture(int(state.range(0)));
  if (emf.empty()) return state.SkipWithError("corpus picture missing");
  PageBitmap page;
  RecordingCanvas recorder;
  recorder.SelectDib(&page.holder);
  // The recording pass runs once before the timed loop and draws into the same page.
  PlayInto(&recorder, emf);
  std::vector<Call> calls = std::move(recorder.calls);
  recorder.Dispose(0);
  // A plain Canvas replays the list, so the cost of recording stays out of the measurement. It is
  // declared after calls and is thus destroyed first.
  Canvas canvas;
  canvas.SelectDib(&page.holder);
  for (auto _ : state) Replay(canvas, calls);
  canvas.Dispose(0);
  CountRecordRate(state, emf);
  // Reported separately because a record need not lead to exactly one canvas call.
  state.counters["calls"] = double(calls.size());
}

BENCHMARK(BM_Cp949Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp949Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvEncode)->Unit(benchmark::kMillisecond);
// Argument 0 plays the corpus picture, 1 the generated one.
BENCHMARK(BM_MetafilePlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectCanvasCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
