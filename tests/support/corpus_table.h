#pragma once
// A table of corpus files and what each must show, kept as data in its
// suite, walked by one runner: each row is checked under its file's name,
// and the test skips when the corpus is not there.
//
//   const FrontEndOutcome kDecks[] = {{"poi__slideshow__SampleShow.ppt", 0, "status: 1", 2}, ...};
//   CheckCorpusTable("ppt", kDecks, ExpectFrontEndOutcome);
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/corpus_file.h"

// Calls check(row, path) for each row, `path` being the full path of the
// row's file (row.name) in the corpus folder, until a check fails fatally.
// Skips the test when the first row's file is absent.
template <typename Row, size_t N, typename Check>
void CheckCorpusTable(const std::string& folder, const Row (&rows)[N], Check check) {
  PL_CORPUS_FILE_OR_SKIP(first, folder + "/" + rows[0].name);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    check(row, CorpusPath(folder + "/" + row.name));
    if (::testing::Test::HasFatalFailure()) return;
  }
}
