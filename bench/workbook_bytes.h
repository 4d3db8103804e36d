#pragma once
// Whole corpus workbooks held in memory for the reader benchmarks, read once
// per process under one engine heap, with their total size for the
// bytes-processed figure.
#include <cstdint>
#include <filesystem>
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
