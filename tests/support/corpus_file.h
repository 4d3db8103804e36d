#pragma once
// Files of the sample corpus, read in place. A test names the file it needs
// relative to the corpus root and skips, saying which file is missing, when
// the corpus is not there:
//
//   PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__Themes.xls");
//   ... path holds the file's full path ...
//
// A folder ("txt", "regress/") works the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The full path of a file or folder of the corpus.
inline std::string CorpusPath(const std::string& relative) { return std::string(PL_CORPUS_DIR) + "/" + relative; }

// Whether a file or folder is there to be read.
inline bool CorpusPathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// What a test that skips for want of `path` says.
inline std::string CorpusMissing(const std::string& path) { return "corpus file " + path + " not found"; }

// Declares `const std::string var` holding the full path of `relative`, or
// skips the test when that file is absent, returning from the function it
// stands in (a test body, SetUp or another function returning void).
#define PL_CORPUS_FILE_OR_SKIP(var, relative)                    \
  [[maybe_unused]] const std::string var = CorpusPath(relative); \
  if (!CorpusPathExists(var)) GTEST_SKIP() << CorpusMissing(var)
