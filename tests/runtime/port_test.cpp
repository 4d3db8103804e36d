/*
 * Runs the port layer against the real file system, clock and environment, and the text converters
 * against fixed byte strings. The tests that touch files or folders work below a TempDir, whose
 * destructor clears what they made. Two tests change process-wide state and put it back before
 * they end: the temp folder test restores TMPDIR, and the code page test sets the conversion hooks
 * to null. The decoder is driven by a table of cases through Decode, which turns its raw output
 * buffer into a vector.
 */
#include "runtime/port/port.h"
#include "runtime/text/code_pages.h"
#include "runtime/state/runtime_hooks.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/pl-port-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~TempDir() {
    // An empty path means that no folder was made, and the shell is then not started.
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(PortFiles, WriteReportsOnlyWhatReachedTheFile) {
  TempDir dir;
  std::string name = dir.path() + "/w.bin";
  FILE* f = PortFileOpen(name.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PortFileWrite("hello", 1, 0, f), 0u);
  EXPECT_EQ(PortFileWrite("hello", 1, 5, f), 5u);
  // Two items of four bytes: the result counts bytes, 8, where fwrite would report 2 items.
  EXPECT_EQ(PortFileWrite("abcdefgh", 2, 4, f), 8u);
  EXPECT_EQ(PortFileTell(f), 13);
  EXPECT_EQ(PortFileSeek(f, 0, SEEK_SET), 0);
  // The refused seek must leave the position at 0, or the read below would not return all 5 + 8 =
  // 13 bytes.
  EXPECT_EQ(PortFileSeek(f, -100, SEEK_SET), -1);
  char back[16] = {};
  EXPECT_EQ(PortFileRead(back, 1, 16, f), 13u);
  EXPECT_EQ(std::string(back, 13), "helloabcdefgh");
  EXPECT_EQ(PortFileClose(f), 0);

  // A stream that takes five bytes: of three 4-byte items only one fits.
  char small[6];
  FILE* m = fmemopen(small, sizeof small, "w");
  ASSERT_NE(m, nullptr);
  // Without buffering the stream's limit shows in the write itself; a buffered write would succeed
  // and fail only at the flush.
  setvbuf(m, nullptr, _IONBF, 0);
  EXPECT_EQ(PortFileWrite("abcdefghijkl", 3, 4, m), 4u);
  std::fclose(m);
  // Linux fails writes to this device with "no space left". Where it can't be opened the step is
  // skipped.
  FILE* full = std::fopen("/dev/full", "w");
  if (full) {
    setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(PortFileWrite("abcd", 1, 4, full), 0u);
    std::fclose(full);
  }
  EXPECT_EQ(PortFileOpenUtf8((dir.path() + "/missing/x").c_str(), "rb"), nullptr);
}

TEST(PortFiles, SizeAndHighWordOfTheWriteTime) {
  TempDir dir;
  std::string name = dir.path() + "/t.bin";
  FILE* f = PortFileOpenUtf8(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  PortFileWrite("0123456789", 1, 10, f);
  PortFileClose(f);
  // 2001-09-09 01:46:40 UTC, as 100 ns ticks since 1601.
  timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
  uint32_t size = 7, time = 7;
  PortFileSizeAndTime(name.c_str(), &size, &time);
  EXPECT_EQ(size, 10u);
  // 11644473600 is the number of seconds from 1601 to 1970. The sum, 12644473600 seconds in 100 ns
  // ticks, has the high word 29440209; one step of that word lasts about 429 seconds.
  uint64_t ticks = (1000000000ULL + 11644473600ULL) * 10000000ULL;
  EXPECT_EQ(time, uint32_t(ticks >> 32));
  // The odd start value 7 shows that neither failing call below writes to its outputs.
  uint32_t s2 = 7, t2 = 7;
  PortFileSizeAndTime((dir.path() + "/none").c_str(), &s2, &t2);
  PortFileSizeAndTime(dir.path().c_str(), &s2, &t2);  // a folder is not a file
  EXPECT_EQ(s2, 7u);
  EXPECT_EQ(t2, 7u);
}

TEST(PortFolders, MakeAndRemoveReportErrorCodes) {
  TempDir dir;
  std::string sub = dir.path() + "/sub";
  EXPECT_EQ(PortMakeDir(sub.c_str()), 0);
  EXPECT_NE(PortMakeDir(sub.c_str()), 0) << "already there";
  EXPECT_EQ(PortRemoveDir(sub.c_str()), 0);
  // The second removal fails because the first one really took the folder away.
  EXPECT_NE(PortRemoveDir(sub.c_str()), 0);
}

TEST(PortFolders, TempFolderIsPrivateToTheUser) {
  TempDir dir;
  const char* old = std::getenv("TMPDIR");
  // The text is copied before setenv, which may invalidate the pointer from getenv; afterwards old
  // only tells whether the variable was set.
  std::string saved = old ? old : "";
  // The trailing slash must not be doubled: the path expected below has a single one.
  setenv("TMPDIR", (dir.path() + "/").c_str(), 1);
  const char* t = PortTempFolder();
  ASSERT_NE(t, nullptr);
  std::string expect = dir.path() + "/paperlantern-" + std::to_string(getuid());
  EXPECT_EQ(std::string(t), expect);
  struct stat st;
  ASSERT_EQ(stat(t, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(PortTempFolder(), nullptr) << "an existing private folder is reused";
  // A folder others can reach is not trusted.
  chmod(expect.c_str(), 0755);
  // Mode 0755 lets group and others read and enter, so the call gives null and does not fall back
  // to another folder.
  EXPECT_EQ(PortTempFolder(), nullptr);
  setenv("TMPDIR", "relative/path", 1);
  // A TMPDIR that is not an absolute path is passed over for /tmp. rfind with position 0 makes
  // this a prefix test.
  EXPECT_EQ(std::string(PortTempFolder()).rfind("/tmp/paperlantern-", 0), 0u);
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST(PortPaths, CodeDataFileBesideTheProgram) {
  char exe[1024];
  // readlink writes no terminator, so one byte is held back for the zero added below.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string folder(exe, std::strrchr(exe, '/') - exe);
  EXPECT_EQ(std::string(PortCodeDataPath()), folder + "/krxcode.dat");
  // The buffer is writable because the call turns backslashes into slashes in place, even when it
  // finds no inner extension and returns null.
  char drm[] = "a\\b\\doc.dm";
  EXPECT_EQ(DrmInnerExtension(drm), nullptr);
  EXPECT_STREQ(drm, "a/b/doc.dm");
}

TEST(PortTime, TickAndCalendar) {
  uint32_t t0 = EngineTickCount();
  EXPECT_LT(EngineTicksSince(t0), 1000u);
  int y, mo, d, wd, h, mi, s;
  EngineSystemTime(&y, &mo, &d, &wd, &h, &mi, &s);
  EXPECT_GE(y, 2024);
  EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h < 24 && mi < 60 && s < 61);
  // The weekday agrees with the date (Sakamoto's rule, 0 = Sunday).
  static const int k[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as part of the year before, which puts the leap day last. For 1
  // January 2024, yy is 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 = 1, a Monday.
  int yy = mo < 3 ? y - 1 : y;
  EXPECT_EQ(wd, (yy + yy / 4 - yy / 100 + yy / 400 + k[mo - 1] + d) % 7);
}

// Decodes into a buffer of capacity units and returns the units the decoder reported. The buffer
// has at least one unit even for a capacity of 0, and a result of 0 gives an empty vector.
std::vector<uint16_t> Decode(const char* bytes, int32_t length, int32_t capacity, int32_t* result) {
  std::vector<uint16_t> out(size_t(capacity > 0 ? capacity : 1), 0xEEEE);
  *result = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(bytes), length, out.data(), capacity);
  out.resize(size_t(*result > 0 ? *result : 0));
  return out;
}

TEST(PortText, LenientUtf8Decoder) {
  struct Case {
    const char* bytes;
    int32_t length, capacity, result;
    std::vector<uint16_t> units;
  };
  // Length -1 reads up to the NUL and counts it, so "abc" needs 4 units; an explicit length adds
  // no terminator. U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00. C1 81 gives (1
  // << 6) | 1 = 0x41. A bad lead byte or a full output makes the whole result 0, even after good
  // characters.
  const Case cases[] = {
      {"\xE2\x82\xAC", 3, 8, 1, {0x20AC}},
      {"\xF0\x9F\x98\x80", 4, 8, 2, {0xD83D, 0xDE00}},
      {"A\xC3", 2, 8, 2, {0x0041, 0x0000}},       // cut short by the end
      {"abc", -1, 3, 0, {}},                       // no room for the terminator
      {"abc", -1, 4, 4, {'a', 'b', 'c', 0}},
      {"a\xE2\x82", -1, 8, 2, {'a', 0}},          // NUL inside a sequence ends the text
      {"\xC1\x81", 2, 8, 1, {0x41}},               // overlong forms pass
      {"ab\xF8", 3, 8, 0, {}},
      {"\xFF", -1, 8, 0, {}},
      {"\xF0\x9F\x98\x80", 4, 1, 0, {}},           // output full between the halves
      {"abc", 0, 8, 0, {}},
      {"abc", -2, 8, 0, {}},
  };
  for (const Case& c : cases) {
    int32_t r;
    std::vector<uint16_t> units = Decode(c.bytes, c.length, c.capacity, &r);
    EXPECT_EQ(r, c.result) << c.bytes;
    EXPECT_EQ(units, c.units) << c.bytes;
  }
  // Count only.
  auto count = [](const char* b, int32_t len) {
    return Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(b), len, nullptr, 0);
  };
  EXPECT_EQ(count("abc", -1), 4);
  // One unit for the letter and two for the surrogate pair.
  EXPECT_EQ(count("a\xF0\x9F\x98\x80", 5), 3);
  EXPECT_EQ(count("a\xF0\x9F", -1), 2);
  EXPECT_EQ(count("\xF9", 1), 0);
  uint16_t one;
  // Counting needs both a null output and capacity 0; null with room claimed, or a negative
  // capacity, gives 0.
  EXPECT_EQ(Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>("a"), 1, nullptr, 4), 0);
  EXPECT_EQ(Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>("a"), 1, &one, -1), 0);
}

// Knows one double-byte code and the single byte A1. The result 0 stands for an unknown code.
uint16_t FakeDecode(uint16_t code) { return code == 0xB0A1 ? 0xAC00 : code == 0xA1 ? 0x3000 : 0; }
uint16_t FakeEncode(uint16_t unit) { return unit == 0xAC00 ? 0xB0A1 : 0; }

TEST(PortText, CodePageConversions) {
  uint16_t out[8];
  EXPECT_EQ(PortUtf8ToWide("a\xE2\x82\xAC\xF0\x9F\x98\x80", 8, out), 4);
  EXPECT_EQ(out[1], 0x20AC);
  EXPECT_EQ(out[2], 0xD83D);
  EXPECT_EQ(PortUtf8ToWide("a\xFF", 8, out), 2) << "a bad byte becomes U+FFFD";
  EXPECT_EQ(out[1], 0xFFFD);
  EXPECT_EQ(PortUtf8ToWide("abcd", 3, out), 0) << "too small";
  // The terminator is not counted here, unlike in Utf8DecodeUtf16 with length -1, which gives 4
  // for "abc".
  EXPECT_EQ(Utf8ToWide("abcd", 0, nullptr), 4) << "count only";

  // Without the code page table only ASCII converts; unknown codes yield nothing.
  g_RuntimeHooks.acpDecode = nullptr;
  g_RuntimeHooks.acpEncode = nullptr;
  EXPECT_EQ(AcpToWide("A\xB0\xA1", 8, out), 1);
  g_RuntimeHooks.acpDecode = FakeDecode;
  g_RuntimeHooks.acpEncode = FakeEncode;
  EXPECT_EQ(AcpToWide("A\xB0\xA1z", 8, out), 3);
  EXPECT_EQ(out[1], 0xAC00);
  // C9 A1 is consumed as one unknown pair. If A1 were tried alone, FakeDecode would give 0x3000
  // and the count would be 1.
  EXPECT_EQ(AcpToWide("\xC9\xA1", 8, out), 0);
  EXPECT_EQ(AcpToWide("\xB0@", 8, out), 1) << "0x40 is no trail byte";

  char* holder = nullptr;
  const uint16_t text[] = {'A', 0xAC00, 0x20AC, 0xD83D, 0xDE00, 0};
  PortWideToNarrow(&holder, text, kCodePageUtf8);
  ASSERT_NE(holder, nullptr);
  EXPECT_STREQ(holder, "A\xEA\xB0\x80\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The euro sign gives one question mark and the surrogate pair two, since each unit is looked up
  // by itself; UTF-8 above joined the pair into one four-byte sequence.
  PortWideToNarrow(&holder, text, kCodePageAnsi);  // replaces the previous buffer
  EXPECT_STREQ(holder, "A\xB0\xA1???");
  PortNarrowBufferFree(&holder);
  EXPECT_EQ(holder, nullptr);
  g_RuntimeHooks.acpDecode = nullptr;
  g_RuntimeHooks.acpEncode = nullptr;
}

TEST(PortMemory, HooksAndBudget) {
  EXPECT_EQ(EngineHeapSize(), 10485760);
  char buf[8] = "abcdef";
  // Source and target overlap: a plain forward byte copy would spread the first letter and leave
  // "aaaaaa".
  EXPECT_EQ(MemMove(buf + 1, buf, 5), buf + 1);
  EXPECT_STREQ(buf, "aabcde");
  void* p = PortMalloc(16);
  EXPECT_NE(p, nullptr);
  PortFree(p);
  PortFree(nullptr);
  // The format comes back as it was given, with the argument not filled in.
  EXPECT_STREQ(DebugTrace("fmt %d", 1), "fmt %d");
}

}  // namespace
