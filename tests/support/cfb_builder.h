#pragma once
// Builds small OLE2 compound files in memory for tests (512-byte sectors,
// 64-byte mini sectors, streams under 4,096 bytes in the mini stream). It
// records where it put things so that a test can damage a file on purpose.
//
//   CfbBuilder b;
//   int s = b.AddStorage("ObjectPool");
//   b.AddStream("WordDocument", bytes);
//   b.AddStream("Inner", bytes, s);
//   std::vector<uint8_t> file = b.Build();
//
// Children of a storage form a binary tree (middle child first, the halves to
// its left and right), so left siblings occur as in real files. Files whose
// FAT needs more than 109 sectors (over about 7 MB) get DIFAT sectors.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CfbBuilder {
 public:
  static constexpr uint32_t kEnd = 0xFFFFFFFE;
  static constexpr uint32_t kFree = 0xFFFFFFFF;
  static constexpr uint32_t kFatSect = 0xFFFFFFFD;
  static constexpr uint32_t kDifSect = 0xFFFFFFFC;

  struct Entry {
    std::u16string name;
    uint8_t type = 2;  // 1 storage, 2 stream, 5 root
    std::vector<uint8_t> data;
    int parent = -1;
    bool reversed = false;  // chain visits the stream's sectors backwards
    uint32_t left = kFree, right = kFree, child = kFree;
    uint32_t start = kEnd;
    uint32_t size = 0;
  };

  CfbBuilder() {
    Entry root;
    root.name = u"Root Entry";
    root.type = 5;
    entries.push_back(root);
  }

  int AddStream(const std::u16string& name, std::vector<uint8_t> data, int parent = 0,
                bool reversed = false) {
    Entry e;
    e.name = name;
    e.type = 2;
    e.data = std::move(data);
    e.parent = parent;
    e.reversed = reversed;
    entries.push_back(std::move(e));
    return int(entries.size()) - 1;
  }
  int AddStream(const std::string& name, std::vector<uint8_t> data, int parent = 0,
                bool reversed = false) {
    return AddStream(std::u16string(name.begin(), name.end()), std::move(data), parent, reversed);
  }
  int AddStorage(const std::string& name, int parent = 0) {
    Entry e;
    e.name = std::u16string(name.begin(), name.end());
    e.type = 1;
    e.parent = parent;
    entries.push_back(std::move(e));
    return int(entries.size()) - 1;
  }

  static std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
      x = x * 1103515245u + 12345u;
      v[i] = uint8_t(x >> 16);
    }
    return v;
  }

  std::vector<uint8_t> Build() {
    LinkTree();
    // Mini stream: every stream under 4,096 bytes, in entry order.
    uint32_t miniSectors = 0;
    for (size_t i = 1; i < entries.size(); i++) {
      Entry& e = entries[i];
      e.size = uint32_t(e.data.size());
      if (e.type != 2 || e.data.empty() || e.data.size() >= 4096) continue;
      e.start = miniSectors;
      miniSectors += uint32_t((e.data.size() + 63) / 64);
    }
    uint32_t miniFatSectors = (miniSectors + 127) / 128;
    uint32_t rootSize = miniSectors * 64;
    uint32_t rootSectors = (rootSize + 511) / 512;
    uint32_t dirSectors = uint32_t((entries.size() + 3) / 4);
    uint32_t bigSectors = 0;
    for (size_t i = 1; i < entries.size(); i++)
      if (entries[i].type == 2 && entries[i].data.size() >= 4096)
        bigSectors += uint32_t((entries[i].data.size() + 511) / 512);
    uint32_t dataSectors = dirSectors + miniFatSectors + rootSectors + bigSectors;
    uint32_t f = 1, d = 0;
    for (;;) {
      d = f > 109 ? (f - 109 + 126) / 127 : 0;
      if (f * 128 >= dataSectors + f + d) break;
      f++;
    }
    uint32_t total = f + d + dataSectors;
    std::vector<uint32_t> fat(size_t(f) * 128, kFree);
    uint32_t next = 0;
    fatSectors.clear();
    for (uint32_t i = 0; i < f; i++) {
      fatSectors.push_back(next);
      fat[next++] = kFatSect;
    }
    difatSectors.clear();
    for (uint32_t i = 0; i < d; i++) {
      difatSectors.push_back(next);
      fat[next++] = kDifSect;
    }
    auto chain = [&](uint32_t count, bool reversed) {
      uint32_t first = next;
      for (uint32_t i = 0; i < count; i++) {
        uint32_t s = reversed ? first + count - 1 - i : first + i;
        uint32_t n = reversed ? s - 1 : s + 1;
        fat[s] = i + 1 == count ? kEnd : n;
      }
      next += count;
      return count == 0 ? kEnd : (reversed ? first + count - 1 : first);
    };
    miniFatStart = chain(miniFatSectors, false);
    dirStart = chain(dirSectors, false);
    entries[0].start = chain(rootSectors, false);
    rootStart = entries[0].start;
    entries[0].size = rootSize;
    for (size_t i = 1; i < entries.size(); i++) {
      Entry& e = entries[i];
      if (e.type == 2 && e.data.size() >= 4096)
        e.start = chain(uint32_t((e.data.size() + 511) / 512), e.reversed);
    }

    std::vector<uint8_t> out(size_t(total + 1) * 512, 0);
    static const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), sig, 8);
    Put16(out, 24, 0x3E);
    Put16(out, 26, 3);
    Put16(out, 28, 0xFFFE);
    Put16(out, 30, 9);
    Put16(out, 32, 6);
    Put32(out, 44, f);
    Put32(out, 48, dirStart);
    Put32(out, 56, 4096);
    Put32(out, 60, miniFatSectors ? miniFatStart : kEnd);
    Put32(out, 64, miniFatSectors);
    Put32(out, 68, d ? difatSectors[0] : kEnd);
    Put32(out, 72, d);
    for (uint32_t k = 0; k < 109; k++) Put32(out, 76 + 4 * k, k < f ? fatSectors[k] : kFree);
    for (uint32_t j = 0; j < d; j++) {
      size_t at = SectorOffset(difatSectors[j]);
      for (uint32_t k = 0; k < 127; k++) {
        uint32_t idx = 109 + j * 127 + k;
        Put32(out, at + 4 * k, idx < f ? fatSectors[idx] : kFree);
      }
      Put32(out, at + 508, j + 1 < d ? difatSectors[j + 1] : kEnd);
    }
    for (uint32_t i = 0; i < f; i++)
      for (uint32_t k = 0; k < 128; k++) Put32(out, SectorOffset(fatSectors[i]) + 4 * k, fat[i * 128 + k]);
    // MiniFAT and mini stream.
    std::vector<uint32_t> miniFat(size_t(miniFatSectors) * 128, kFree);
    std::vector<uint8_t> mini(size_t(rootSectors) * 512, 0);
    for (size_t i = 1; i < entries.size(); i++) {
      Entry& e = entries[i];
      if (e.type != 2 || e.data.empty() || e.data.size() >= 4096) continue;
      uint32_t n = uint32_t((e.data.size() + 63) / 64);
      for (uint32_t k = 0; k < n; k++) miniFat[e.start + k] = k + 1 == n ? kEnd : e.start + k + 1;
      std::memcpy(mini.data() + size_t(e.start) * 64, e.data.data(), e.data.size());
    }
    for (uint32_t i = 0; i < miniFatSectors; i++)
      for (uint32_t k = 0; k < 128; k++) Put32(out, SectorOffset(miniFatStart + i) + 4 * k, miniFat[i * 128 + k]);
    for (uint32_t i = 0; i < rootSectors; i++)
      std::memcpy(out.data() + SectorOffset(rootStart + i), mini.data() + size_t(i) * 512, 512);
    // Ordinary streams.
    for (size_t i = 1; i < entries.size(); i++) {
      Entry& e = entries[i];
      if (e.type != 2 || e.data.size() < 4096) continue;
      uint32_t s = e.start;
      for (size_t off = 0; off < e.data.size(); off += 512) {
        size_t k = e.data.size() - off < 512 ? e.data.size() - off : 512;
        std::memcpy(out.data() + SectorOffset(s), e.data.data() + off, k);
        s = fat[s];
      }
    }
    // Directory.
    for (uint32_t i = 0; i < dirSectors * 4; i++) {
      size_t at = EntryOffset(i);
      if (i >= entries.size()) {
        Put32(out, at + 68, kFree);
        Put32(out, at + 72, kFree);
        Put32(out, at + 76, kFree);
        continue;
      }
      const Entry& e = entries[i];
      size_t units = e.name.size() < 31 ? e.name.size() : 31;
      for (size_t k = 0; k < units; k++) Put16(out, at + 2 * k, e.name[k]);
      Put16(out, at + 64, uint16_t((units + 1) * 2));
      out[at + 66] = e.type;
      out[at + 67] = 1;
      Put32(out, at + 68, e.left);
      Put32(out, at + 72, e.right);
      Put32(out, at + 76, e.child);
      Put32(out, at + 116, e.start);
      Put32(out, at + 120, e.size);
    }
    return out;
  }

  static size_t SectorOffset(uint32_t s) { return (size_t(s) + 1) * 512; }
  // File offset of directory entry i (the directory is stored contiguously).
  size_t EntryOffset(uint32_t i) const { return SectorOffset(dirStart + i / 4) + (i % 4) * 128; }

  static void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
  }
  static void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; i++) v[at + i] = uint8_t(x >> (8 * i));
  }
  static uint32_t Get32(const std::vector<uint8_t>& v, size_t at) {
    return uint32_t(v[at]) | uint32_t(v[at + 1]) << 8 | uint32_t(v[at + 2]) << 16 | uint32_t(v[at + 3]) << 24;
  }
  // File offset of FAT entry s.
  size_t FatEntryOffset(uint32_t s) const { return SectorOffset(fatSectors[s / 128]) + (s % 128) * 4; }

  std::vector<Entry> entries;
  // Layout of the last Build.
  std::vector<uint32_t> fatSectors, difatSectors;
  uint32_t dirStart = kEnd, miniFatStart = kEnd, rootStart = kEnd;

 private:
  // Children of each storage as a binary tree: the middle one is the child,
  // the halves hang off its left and right.
  uint32_t Tree(const std::vector<uint32_t>& kids, size_t lo, size_t hi) {
    if (lo >= hi) return kFree;
    size_t mid = (lo + hi) / 2;
    Entry& e = entries[kids[mid]];
    e.left = Tree(kids, lo, mid);
    e.right = Tree(kids, mid + 1, hi);
    return kids[mid];
  }
  void LinkTree() {
    for (size_t p = 0; p < entries.size(); p++) {
      if (entries[p].type == 2) continue;
      std::vector<uint32_t> kids;
      for (size_t i = 1; i < entries.size(); i++)
        if (entries[i].parent == int(p)) kids.push_back(uint32_t(i));
      entries[p].child = Tree(kids, 0, kids.size());
    }
  }
};
