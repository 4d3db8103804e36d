#pragma once
// Packed data files ("krxcode.dat" layout) written by the tests
// themselves, independently of the packer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// A packed file written here, independently of the packer.
inline std::string PackedBytes(const std::vector<std::pair<std::string, std::string>>& members,
                        int badNameLength = -1) {
  auto u16 = [](std::string* s, uint32_t v) {
    s->push_back(char(v));
    s->push_back(char(v >> 8));
  };
  auto u32 = [](std::string* s, uint32_t v) {
    for (int i = 0; i < 4; i++) s->push_back(char(v >> (8 * i)));
  };
  std::string dir;
  u16(&dir, uint32_t(members.size()));
  size_t offset = 2;
  for (auto& m : members) offset += 2 + m.first.size() + 8;
  std::string data;
  for (auto& m : members) {
    u16(&dir, badNameLength >= 0 ? uint32_t(badNameLength) : uint32_t(m.first.size()));
    dir += m.first;
    u32(&dir, uint32_t(m.second.size()));
    u32(&dir, uint32_t(offset + data.size()));
    data += m.second;
  }
  return dir + data;
}

// A packed file of the members on disk for as long as the object lives.
class PackedFileOnDisk {
 public:
  explicit PackedFileOnDisk(const std::vector<std::pair<std::string, std::string>>& members) {
    static int serial = 0;
    path = "/tmp/pl-members-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::string bytes = PackedBytes(members);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  ~PackedFileOnDisk() { std::remove(path.c_str()); }
  PackedFileOnDisk(const PackedFileOnDisk&) = delete;
  PackedFileOnDisk& operator=(const PackedFileOnDisk&) = delete;
  std::string path;
};
