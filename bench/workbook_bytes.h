#pragma once
// Whole corpus workbooks held in memory for the reader benchmarks, read once
// per process under one engine heap, with their total size for the
// bytes-processed figure.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/engine_heap_scope.h"

struct WorkbookBytes {
  EngineHeapScope heap;
  std::vector<std::vector<uint8_t>> files;
  int64_t bytes = 0;

  explicit WorkbookBytes(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bytes += int64_t(files.back().size());
    }
  }
};

// The files of a corpus folder with the extension, in name order; none
// when the corpus is absent.
inline std::vector<std::filesystem::path> CorpusFilesOf(const char* folder, const char* extension) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PL_CORPUS_DIR) + "/" + folder + "/", error))
    if (entry.is_regular_file() && entry.path().extension() == extension) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}
