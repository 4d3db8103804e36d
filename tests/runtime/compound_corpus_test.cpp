// Every .doc, .xls and .ppt of the sample corpus through the compound-file
// reader, checked against a small directory parse written here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "runtime/io/compound_file.h"
#include "support/corpus_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kEnd = 0xFFFFFFFE;

bool ReadWhole(const std::string& path, Bytes* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  std::fclose(f);
  return true;
}

uint32_t U32(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The reference view of a file: what a plain reading of the format gives.
struct Reference {
  bool ole = false;
  bool corrupt = false;  // a chain the reader must reject
  std::vector<uint32_t> fat, miniFat;
  struct Entry {
    std::string name;
    uint8_t type;
    uint32_t left, right, child, start, size;
    int depth = 0;
  };
  std::vector<Entry> entries;
  int root = 0;
  const Bytes* file = nullptr;

  // Follows a chain; false when it loops or leaves the table.
  bool Chain(uint32_t s, const std::vector<uint32_t>& table, std::vector<uint32_t>* out) const {
    std::set<uint32_t> seen;
    while (s != kEnd) {
      if (s >= table.size() || !seen.insert(s).second) return false;
      out->push_back(s);
      s = table[s];
    }
    return true;
  }

  void Parse(const Bytes& b) {
    file = &b;
    static const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    ole = b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
    if (!ole) return;
    uint32_t f = U32(b, 44);
    std::vector<uint32_t> fatSectors;
    for (uint32_t k = 0; k < f && k < 109; k++) fatSectors.push_back(U32(b, 76 + 4 * k));
    uint32_t difat = U32(b, 68);
    for (uint32_t i = 0; i < U32(b, 72) && fatSectors.size() < f && difat < 0xFFFFFFFA; i++) {
      for (uint32_t k = 0; k < 127 && fatSectors.size() < f; k++)
        fatSectors.push_back(U32(b, (size_t(difat) + 1) * 512 + 4 * k));
      difat = U32(b, (size_t(difat) + 1) * 512 + 508);
    }
    for (uint32_t s : fatSectors)
      for (uint32_t k = 0; k < 128; k++) fat.push_back(U32(b, (size_t(s) + 1) * 512 + 4 * k));
    std::vector<uint32_t> chain;
    uint32_t miniStart = U32(b, 60);
    if (miniStart != kEnd) {
      if (!Chain(miniStart, fat, &chain) || chain.size() > 29) {
        corrupt = true;
        return;
      }
      for (uint32_t s : chain)
        for (uint32_t k = 0; k < 128; k++) miniFat.push_back(U32(b, (size_t(s) + 1) * 512 + 4 * k));
    }
    chain.clear();
    if (!Chain(U32(b, 48), fat, &chain)) {
      corrupt = true;
      return;
    }
    for (uint32_t s : chain) {
      for (int k = 0; k < 4; k++) {
        size_t at = (size_t(s) + 1) * 512 + size_t(k) * 128;
        Entry e{};
        uint16_t len = at + 66 <= b.size() ? uint16_t(b[at + 64] | b[at + 65] << 8) : 0;
        if (len > 64) {
          corrupt = true;
          return;
        }
        for (int u = 0; u < len / 2 && u < 31; u++) {
          uint16_t unit = uint16_t(b[at + 2 * u] | b[at + 2 * u + 1] << 8);
          char c = char(unit & 0xFF ? unit & 0xFF : unit >> 8);
          if (c == 0) break;
          e.name += c;
        }
        if (!e.name.empty() && uint8_t(e.name[0]) < 0x20) e.name[0] = char(e.name[0] + 97);
        e.type = at + 67 <= b.size() ? b[at + 66] : 0;
        e.left = U32(b, at + 68);
        e.right = U32(b, at + 72);
        e.child = U32(b, at + 76);
        e.start = U32(b, at + 116);
        e.size = U32(b, at + 120);
        if (len == 0) e.name.clear();
        entries.push_back(e);
      }
    }
    for (size_t i = 0; i < entries.size(); i++)
      if (entries[i].type == 5) root = int(i);
    // Depths: the siblings of a storage's child (through left and right)
    // are its children.
    std::vector<bool> seen(entries.size());
    std::vector<std::pair<uint32_t, int>> todo;
    if (!entries.empty()) todo.push_back({uint32_t(root), 0});
    while (!todo.empty()) {
      auto [i, d] = todo.back();
      todo.pop_back();
      if (i >= entries.size() || seen[i]) continue;
      seen[i] = true;
      entries[i].depth = d;
      todo.push_back({entries[i].left, d});
      todo.push_back({entries[i].right, d});
      todo.push_back({entries[i].child, d + 1});
    }
  }

  std::vector<std::string> StreamNames() const {
    std::vector<std::string> v;
    for (const Entry& e : entries)
      if (!e.name.empty() && e.depth <= 1) v.push_back(e.name);
    return v;
  }

  // The bytes of an entry's stream, or false when its chain is not sound.
  bool Contents(const Entry& e, Bytes* out) const {
    const Bytes& b = *file;
    std::vector<uint32_t> chain;
    bool mini = e.size < 4096 && e.type != 5;
    if (!Chain(e.start, mini ? miniFat : fat, &chain)) return false;
    Bytes rootData;
    if (mini && !Contents(entries[size_t(root)], &rootData)) return false;
    for (uint32_t s : chain) {
      size_t at = mini ? size_t(s) * 64 : (size_t(s) + 1) * 512;
      size_t n = mini ? 64 : 512;
      const Bytes& src = mini ? rootData : b;
      if (at + n > src.size()) n = at < src.size() ? src.size() - at : 0;
      out->insert(out->end(), src.begin() + long(at), src.begin() + long(at + n));
    }
    if (out->size() < e.size) return false;
    out->resize(e.size);
    return true;
  }
};

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const char* sub : {"doc", "xls", "ppt"}) {
    const std::vector<std::string> folder = CorpusFolderFiles(sub);
    files.insert(files.end(), folder.begin(), folder.end());
  }
  return files;
}

TEST(CompoundCorpus, EveryDocXlsAndPptOpensLikeTheReferenceParse) {
  PL_CORPUS_FILE_OR_SKIP(docs, "doc");
  std::vector<std::string> files = CorpusFiles();
  int opened = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Bytes bytes;
    ASSERT_TRUE(ReadWhole(path, &bytes));
    Reference ref;
    ref.Parse(bytes);

    CompoundFile cf;
    cf.Init();
    cf.OpenMemory(bytes.data(), int32_t(bytes.size()));
    int32_t err = cf.TakeError();
    if (!ref.ole) {
      EXPECT_EQ(err, kCfbErrSignature);
    } else if (ref.corrupt) {
      EXPECT_EQ(err, kCfbErrCorrupt);
    } else {
      EXPECT_EQ(err, 0);
      std::vector<std::string> names;
      for (int32_t i = 0; i < cf.StreamCount(); i++) names.push_back(cf.Stream(i)->name);
      EXPECT_EQ(names, ref.StreamNames());
      int32_t si = 0;
      for (const Reference::Entry& e : ref.entries) {
        if (e.name.empty() || e.depth > 1) continue;
        CompoundStream* s = cf.Stream(si++);
        Bytes want;
        if (e.type != 2 || !ref.Contents(e, &want)) continue;
        Bytes got(want.size() + 16);
        s->Seek(0);
        int32_t n = s->Read(got.data(), int32_t(got.size()));
        ASSERT_EQ(n, int32_t(want.size())) << e.name;
        got.resize(size_t(n));
        EXPECT_TRUE(got == want) << e.name;
      }
      opened++;
    }
    // The same through the file.
    CompoundFile byPath;
    byPath.Init();
    EngineString name;
    StrFromCString(&name, path.c_str());
    byPath.OpenFile(name);
    EXPECT_EQ(byPath.TakeError(), err);
    ASSERT_EQ(byPath.StreamCount(), cf.StreamCount());
    for (int32_t i = 0; i < cf.StreamCount(); i++) {
      CompoundStream* a = cf.Stream(i);
      CompoundStream* b = byPath.Stream(i);
      EXPECT_STREQ(a->name, b->name);
      uint8_t x[700], y[700];
      a->Seek(100);
      b->Seek(100);
      int32_t na = a->Read(x, sizeof x);
      ASSERT_EQ(b->Read(y, sizeof y), na);
      EXPECT_EQ(0, std::memcmp(x, y, size_t(na)));
    }
    byPath.Destroy();
    cf.Destroy();
  }
  EXPECT_GT(opened, 50);
}

}  // namespace
