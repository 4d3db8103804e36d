/*
 * Tests FileHandle on a 1000-byte file that SetUp writes before calling Init; TearDown destroys
 * the handle before deleting the file. Open, Seek and Rewind answer 1 for success and 0 for
 * failure, and a handle without a file answers 0 to Size, Tell and Seek.
 */
#include "runtime/io/file_handle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class FileHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time off each other's file.
    path = "/tmp/pl-fh-" + std::to_string(getpid());
    std::vector<char> bytes(1000);
    for (int i = 0; i < 1000; i++) bytes[size_t(i)] = char(i % 251);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    h.Init();
  }
  void TearDown() override {
    h.Destroy();
    std::remove(path.c_str());
  }
  int OpenPath(const std::string& p) {
    EngineString s;
    StrFromCString(&s, p.c_str());
    return h.Open(s, "rb");
  }
  std::string path;
  FileHandle h;
};

TEST_F(FileHandleTest, SizeKeepsThePositionAndSeekOrigins) {
  EXPECT_EQ(h.Size(), 0);  // no file yet
  EXPECT_EQ(h.Tell(), 0);
  EXPECT_EQ(h.Seek(0, 10), 0);
  ASSERT_EQ(OpenPath(path), 1);
  EXPECT_STREQ(StrNarrow(&h.name), path.c_str());
  char buf[100];
  EXPECT_EQ(h.Read(buf, 100), 100);
  EXPECT_EQ(h.Size(), 1000);
  EXPECT_EQ(h.Tell(), 100);
  EXPECT_EQ(h.Seek(1, 10), 1);
  EXPECT_EQ(h.Tell(), 110);
  EXPECT_EQ(h.Seek(7, 10), 1);  // any other origin: from the current position
  EXPECT_EQ(h.Tell(), 120);
  EXPECT_EQ(h.Seek(2, -4), 1);
  EXPECT_EQ(h.Tell(), 996);
  EXPECT_EQ(h.Seek(0, -1), 0);
  EXPECT_EQ(h.SeekEnd(), 1);
  EXPECT_EQ(h.Tell(), 1000);
  EXPECT_EQ(h.Rewind(), 1);
  EXPECT_EQ(h.Tell(), 0);
}

TEST_F(FileHandleTest, ReadExactReportsShortReadsAsWhole) {
  ASSERT_EQ(OpenPath(path), 1);
  char buf[10];
  // Only 4 bytes remain after this seek, yet the first read reports all 10; the second starts at
  // the end, gets nothing and reports -1.
  h.Seek(2, -4);
  EXPECT_EQ(h.ReadExact(buf, 10), 10);
  EXPECT_EQ(h.ReadExact(buf, 10), -1);
}

TEST_F(FileHandleTest, FailedOpenKeepsTheName) {
  ASSERT_EQ(OpenPath(path), 1);
  // Open on a handle that already has a file must not drop it on failure: the old name and file
  // both stay until Close.
  EXPECT_EQ(OpenPath(path + ".missing"), 0);
  EXPECT_STREQ(StrNarrow(&h.name), path.c_str());
  EXPECT_NE(h.file, nullptr);
  h.Close();
  EXPECT_EQ(h.file, nullptr);
  EXPECT_EQ(h.Size(), 0);
  EngineString t;
  StrFromCString(&t, "x");
  EXPECT_EQ(FileHandle::ReleasePath(t), 1);
}

}  // namespace
