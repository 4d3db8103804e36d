/*
 * Runs the memory report end to end and reads back the text file it leaves in the temporary
 * folder. The fixture redirects TMPDIR to a new folder and clears the engine's document path,
 * because both are process-wide and decide where the report goes and what it is called. Each test
 * then sets up allocations, a document path or a hostile folder before calling MemReport. The
 * checks cover the pool figures, the choice of file name, and the refusal to write through a
 * symbolic link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"

namespace {

// Points $TMPDIR at a fresh folder for the test, so the engine's temporary
// folder is a private one.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array is required: mkdtemp replaces the X characters in place, and root_ copies
    // the finished name afterwards.
    char pattern[] = "/tmp/pl-report-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    const char* old = std::getenv("TMPDIR");
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // flag tells an unset variable from an empty one, so TearDown can restore either state.
    if (old) oldTmp_ = old, hadTmp_ = true;
    setenv("TMPDIR", root_.c_str(), 1);
    std::memset(GetDocumentPath(), 0, kDocumentPathSize);
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    std::memset(GetDocumentPath(), 0, kDocumentPathSize);
    // rm removes a symbolic link itself without following it, which matters for the test that
    // plants one.
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // A missing file reads as an empty string, so the check for non-empty text also proves that the
  // report exists.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string TempFolder() { return root_ + "/paperlantern-" + std::to_string(getuid()); }

  std::string root_, oldTmp_;
  bool hadTmp_ = false;
  // GoogleTest builds a new fixture for each test, so each gets its own scope; the document-name
  // test depends on starting without pools.
  EngineHeapScope heap_;
};

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST_F(ReportTest, NoDocumentWritesTarnReportWithEveryPool) {
  // The pools numbered from 0 appear only after a first allocation, so this must come before the
  // report.
  ASSERT_NE(MemAlloc(64), nullptr);
  MemReport();
  std::string text = Read(TempFolder() + "/tarn_memdebug.txt");
  ASSERT_FALSE(text.empty());
  // rfind with position 0 matches only at the start of the text. The name after "File : " is blank
  // because SetUp cleared the document path.
  EXPECT_EQ(text.rfind("Tarnwick FolioViewer Memory Information\nFile : \nDate : ", 0), 0u);
  EXPECT_NE(text.find("\nTime : "), std::string::npos);
  EXPECT_NE(text.find("\n\n[0]Block\n\tTotal Size : 1462700, Used count(size) : 0(0), Free count(size) : 1("),
            std::string::npos);
  int sixes = 0;
  // Moving one character past each hit keeps find from returning the same one again.
  for (size_t at = 0; (at = text.find("Total Size : 348300,", at)) != std::string::npos; ++at) ++sixes;
  EXPECT_EQ(sixes, 6);
  EXPECT_NE(text.find("[7]Block\n\tTotal Size : 5316500,"), std::string::npos);
  EXPECT_NE(text.find("[-1]Block\n\tTotal Size : 524200,"), std::string::npos);
  EXPECT_NE(text.find("[9]Block\n\tTotal Size : 1004, Used count(size) : 0(0), Free count(size) : 1("),
            std::string::npos);
  EXPECT_NE(text.find("[10]Block\n\tTotal Size : 32748,"), std::string::npos);
  // One used block of 64 bytes (plus its header) somewhere in pools 1-6.
  EXPECT_NE(text.find("Used count(size) : 1(72)"), std::string::npos);
  // The sizes add up to 9426952 over eleven pools. Each has one free block, the pool with the used
  // block included, hence the free count of 11.
  const int total = 1462700 + 6 * 348300 + 5316500 + 524200 + 1004 + 32748;
  EXPECT_NE(text.find("\nMemory Total Size : " + std::to_string(total) + ", Total Free count(11)"),
            std::string::npos);
  // A fresh pool's free block is its size less 8, and 4 less again for a size
  // that is not a multiple of 8, wherever its header lies.
  EXPECT_NE(text.find("Total Size : 1462700, Used count(size) : 0(0), Free count(size) : 1(1462688 -max[1462688])"),
            std::string::npos);
  EXPECT_NE(text.find("Total Size : 5316500, Used count(size) : 0(0), Free count(size) : 1(5316488 -max[5316488])"),
            std::string::npos);
  // 524200 is the one pool size here divisible by 8, so it loses 8 bytes, not 12.
  EXPECT_NE(text.find("Total Size : 524200, Used count(size) : 0(0), Free count(size) : 1(524192 -max[524192])"),
            std::string::npos);
  EXPECT_NE(text.find("Total Size : 1004, Used count(size) : 0(0), Free count(size) : 1(992 -max[992])"),
            std::string::npos);
  // Comes to 9426752, which is 200 below the total: 12 bytes in each of ten pools, 8 in the other,
  // and 72 for the used block.
  const int totalFree = 1462688 + 6 * 348288 - 72 + 5316488 + 524192 + 992 + 32736;
  EXPECT_NE(text.find("Total Free size(" + std::to_string(totalFree) + ")"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(ReportTest, NamedAfterTheDocumentButNeverBesideIt) {
  std::string docDir = root_ + "/docs";
  ASSERT_EQ(mkdir(docDir.c_str(), 0700), 0);
  // Two dots in the name show that only the last extension is removed.
  std::string doc = docDir + "/quarterly.v2.pdf";
  std::strcpy(GetDocumentPath(), doc.c_str());
  // A file of the report's name next to the document must stay as it is.
  std::string beside = docDir + "/quarterly.v2_memdebug.txt";
  { std::ofstream(beside) << "keep"; }
  MemReport();
  EXPECT_EQ(Read(beside), "keep");
  std::string text = Read(TempFolder() + "/quarterly.v2_memdebug.txt");
  EXPECT_NE(text.find("File : " + doc + "\n"), std::string::npos);
  EXPECT_NE(text.find("[9]Block"), std::string::npos);
  EXPECT_EQ(text.find("[0]Block"), std::string::npos) << "no pools before the first allocation";

  // A document name without '.' falls back to the fixed name.
  std::strcpy(GetDocumentPath(), (root_ + "/dir.d/README").c_str());
  MemReport();
  // The dot in "dir.d" must not count: looking for the last dot in the whole path would cut inside
  // the folder name.
  EXPECT_TRUE(Exists(TempFolder() + "/tarn_memdebug.txt"));
}

TEST_F(ReportTest, NoSafeTempFolderMeansNoReport) {
  // Someone else's folder under the expected name (here: a symbolic link).
  std::string other = root_ + "/elsewhere";
  // The target has the right owner and mode, so the link alone must be the reason for the refusal.
  ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
  ASSERT_EQ(symlink(other.c_str(), TempFolder().c_str()), 0);
  EXPECT_EQ(PortTempFolder(), nullptr);
  MemReport();
  // Looks in the link's target, where a report written through the link would have landed.
  EXPECT_FALSE(Exists(other + "/tarn_memdebug.txt"));
}

}  // namespace
