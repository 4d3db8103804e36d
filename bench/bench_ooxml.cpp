// The package layer on the corpus packages, beside its baselines in the same
// run: opening every .docx, .xlsx and .pptx of the corpus and parsing each of
// its XML parts through the element-handler stack, against inflating the
// same items with zlib alone and parsing them with a bare expat parser.
// Items above 16 MB are left out of every variant alike.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <expat.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ooxml/package/package.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr uint32_t kLargestItem = 16u << 20;

struct Item {
  std::string name;
  std::vector<uint8_t> deflated;  // raw deflate data (method 8) or the bytes (method 0)
  std::vector<uint8_t> inflated;
  int method;
};

struct Package {
  std::vector<uint8_t> bytes;
  std::vector<Item> xml;
};

bool IsXml(const std::string& n) {
  auto ends = [&](const char* s) {
    size_t k = std::strlen(s);
    return n.size() >= k && n.compare(n.size() - k, k, s) == 0;
  };
  return ends(".xml") || ends(".rels") || ends(".vml");
}

// Raw and inflated bytes of the XML items, read with minizip outside the
// timed loops.
void ReadItems(const std::string& path, Package* p) {
  unzFile z = unzOpen64(path.c_str());
  if (!z) return;
  for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
    unz_file_info64 info;
    char name[512];
    if (unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
    name[sizeof name - 1] = '\0';
    for (char* c = name; *c; c++)
      if (*c == '\\') *c = '/';
    if (!IsXml(name) || info.uncompressed_size > kLargestItem || (info.flag & 1)) continue;
    Item item;
    item.name = name;
    int method = 0;
    if (unzOpenCurrentFile2(z, &method, nullptr, 1) != UNZ_OK) continue;
    item.method = method;
    item.deflated.resize(info.compressed_size);
    int n = unzReadCurrentFile(z, item.deflated.data(), unsigned(item.deflated.size()));
    unzCloseCurrentFile(z);
    if (n != int(item.deflated.size()) || (method != 0 && method != Z_DEFLATED)) continue;
    item.inflated.resize(info.uncompressed_size);
    if (unzOpenCurrentFile(z) != UNZ_OK) continue;
    n = unzReadCurrentFile(z, item.inflated.data(), unsigned(item.inflated.size()));
    unzCloseCurrentFile(z);
    if (n != int(item.inflated.size())) continue;
    p->xml.push_back(std::move(item));
  }
  unzClose(z);
}

const std::vector<Package>& Corpus() {
  static std::vector<Package> packages = [] {
    std::vector<Package> out;
    for (const char* folder : {"docx", "xlsx", "pptx"}) {
      std::string dir = std::string(PL_CORPUS_DIR) + "/" + folder;
      DIR* d = opendir(dir.c_str());
      if (!d) continue;
      while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string path = dir + "/" + e->d_name;
        Package p;
        std::ifstream in(path, std::ios::binary);
        p.bytes.assign(std::istreambuf_iterator<char>(in), {});
        ReadItems(path, &p);
        if (!p.xml.empty()) out.push_back(std::move(p));
      }
      closedir(d);
    }
    return out;
  }();
  return packages;
}

int64_t XmlBytes() {
  int64_t n = 0;
  for (const Package& p : Corpus())
    for (const Item& i : p.xml) n += int64_t(i.inflated.size());
  return n;
}

class Counter : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext*) override {
    elements++;
    return 1;
  }
  long elements = 0;
};

EngineHeapScope& Heap() {
  static EngineHeapScope heap(160 << 20);
  return heap;
}

bool Ready(benchmark::State& state) {
  Heap();
  if (Corpus().empty()) {
    state.SkipWithError("no corpus packages at " PL_CORPUS_DIR);
    return false;
  }
  return true;
}

void Finish(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * XmlBytes());
}

// Open every package from memory and parse each XML part through the
// handler stack (unzip, stream, expat, frames).
void BM_PackageOpenAndParseAll(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    long elements = 0;
    for (const Package& p : Corpus()) {
      OoxmlPackage package;
      package.OpenMemory(p.bytes.data(), uint32_t(p.bytes.size()));
      for (const Item& i : p.xml) {
        Counter c;
        package.ParsePart(i.name.c_str(), &c);
        elements += c.elements;
      }
    }
    benchmark::DoNotOptimize(elements);
  }
  Finish(state);
}
BENCHMARK(BM_PackageOpenAndParseAll)->Unit(benchmark::kMillisecond);

// The zip items alone: every XML item extracted into a buffer of its size.
void BM_ZipItemsExtractAll(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<ZipHandle*> handles;
  std::vector<std::vector<int32_t>> indices;
  for (const Package& p : Corpus()) {
    ZipHandle* h = ZipOpen(p.bytes.data(), uint32_t(p.bytes.size()), kZipSourceMemory, nullptr);
    handles.push_back(h);
    std::vector<int32_t> found;
    for (const Item& i : p.xml)
      for (int32_t n = 0; h && n < ZipItemCount(h); n++) {
        ZipItemInfo info;
        if (ZipReadItemInfo(h, n, &info) == kZipOk && i.name == info.name) {
          found.push_back(n);
          break;
        }
      }
    indices.push_back(found);
  }
  std::vector<uint8_t> buffer(kLargestItem);
  for (auto _ : state) {
    for (size_t k = 0; k < handles.size(); k++)
      for (int32_t n : indices[k]) benchmark::DoNotOptimize(ZipLoadItem("", handles[k], n, buffer.data()));
  }
  for (ZipHandle* h : handles)
    if (h) ZipCloseHandle(h);
  Finish(state);
}
BENCHMARK(BM_ZipItemsExtractAll)->Unit(benchmark::kMillisecond);

// Baseline: the same items inflated with zlib alone into a buffer.
void BM_ZlibInflateAlone(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<uint8_t> buffer(kLargestItem);
  for (auto _ : state) {
    for (const Package& p : Corpus())
      for (const Item& i : p.xml) {
        if (i.method == 0) {
          std::memcpy(buffer.data(), i.deflated.data(), i.deflated.size());
          continue;
        }
        z_stream z = {};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = const_cast<Bytef*>(i.deflated.data());
        z.avail_in = uInt(i.deflated.size());
        z.next_out = buffer.data();
        z.avail_out = uInt(i.inflated.size());
        benchmark::DoNotOptimize(inflate(&z, Z_FINISH));
        inflateEnd(&z);
      }
  }
  Finish(state);
}
BENCHMARK(BM_ZlibInflateAlone)->Unit(benchmark::kMillisecond);

// The handler stack on the inflated bytes (each copied into an engine block
// that the parse owns, as the package hands it over).
void BM_HandlerStackParseAll(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    long elements = 0;
    for (const Package& p : Corpus())
      for (const Item& i : p.xml) {
        auto* block = static_cast<uint8_t*>(MemAlloc(i.inflated.size() + 1));
        std::memcpy(block, i.inflated.data(), i.inflated.size());
        Counter c;
        XmlParseBlock(block, uint32_t(i.inflated.size()), i.name.c_str(), XmlParseRoot{&c, 0, 0}, 0);
        elements += c.elements;
      }
    benchmark::DoNotOptimize(elements);
  }
  Finish(state);
}
BENCHMARK(BM_HandlerStackParseAll)->Unit(benchmark::kMillisecond);

void XMLCALL CountStart(void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); }
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

// Baseline: a bare expat parser per item over a copy of the same bytes.
void BM_BareExpatParse(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<uint8_t> copy(kLargestItem);
  for (auto _ : state) {
    long elements = 0;
    for (const Package& p : Corpus())
      for (const Item& i : p.xml) {
        std::memcpy(copy.data(), i.inflated.data(), i.inflated.size());
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &elements);
        XML_SetElementHandler(parser, CountStart, NoEnd);
        XML_SetCharacterDataHandler(parser, NoText);
        XML_Parse(parser, reinterpret_cast<const char*>(copy.data()), int(i.inflated.size()), 1);
        XML_ParserFree(parser);
      }
    benchmark::DoNotOptimize(elements);
  }
  Finish(state);
}
BENCHMARK(BM_BareExpatParse)->Unit(benchmark::kMillisecond);

}  // namespace
