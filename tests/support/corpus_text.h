#pragma once
// A text of the corpus read whole and decoded from CP949 (the codec must be
// registered), with its carriage returns dropped as insertion drops them;
// also the decoded units as they are, for inserting.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "runtime/text/engine_string.h"

struct CorpusText {
  std::u16string units;     // decoded, as inserted
  std::u16string expected;  // what insertion keeps: the units without carriage returns
};

// false when the file cannot be read.
inline bool ReadCorpusText(const std::string& path, CorpusText* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  EngineString decoded{};
  Cp949ToUnicodeString(&decoded, bytes.data(), int32_t(bytes.size()));
  out->units.assign(reinterpret_cast<const char16_t*>(StrData(&decoded)), size_t(StrLength(&decoded)));
  StrRelease(&decoded);
  out->expected.clear();
  for (char16_t c : out->units)
    if (c != 13) out->expected += c;
  return true;
}

// The names of the .txt files of a folder, sorted; false when the folder
// cannot be opened.
inline bool CorpusTextNames(const std::string& dir, std::vector<std::string>* out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".txt") out->push_back(name);
  }
  closedir(d);
  std::sort(out->begin(), out->end());
  return true;
}
