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

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The full path of a file or folder of the corpus.
inline std::string CorpusPath(const std::string& relative) { return std::string(PL_CORPUS_DIR) + "/" + relative; }

// Whether a file or folder is there to be read.
inline bool CorpusPathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// The full paths of the files of a corpus folder whose names end with
// `extension` (every file for ""), sorted; none when the folder is absent.
inline std::vector<std::string> CorpusFolderFiles(const std::string& folder, const std::string& extension = "") {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusPath(folder), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.' || name.size() < extension.size()) continue;
    if (name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What a test that skips for want of `path` says.
inline std::string CorpusMissing(const std::string& path) { return "corpus file " + path + " not found"; }

// Declares `const std::string var` holding the full path of `relative`, or
// skips the test when that file is absent, returning from the function it
// stands in (a test body, SetUp or another function returning void).
#define PL_CORPUS_FILE_OR_SKIP(var, relative)                    \
  [[maybe_unused]] const std::string var = CorpusPath(relative); \
  if (!CorpusPathExists(var)) GTEST_SKIP() << CorpusMissing(var)
