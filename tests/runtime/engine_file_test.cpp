/*
 * Exercises the engine's file, folder and program path functions against the real file system. The
 * file and folder tests work in a ScratchDir of their own, whose destructor deletes everything in
 * it even when an ASSERT leaves the test early. Paths with backslashes are passed in writable
 * buffers, because the functions turn them into forward slashes in place. Some tests change
 * process-wide state (TMPDIR, the temporary folder flag, the font hook); TMPDIR and the hook are
 * put back or cleared at the end.
 */
#include "runtime/io/engine_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/port/port.h"
#include "runtime/io/program_paths.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"

namespace {

// A private scratch folder, removed with its files afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/pl-rtio-XXXXXX";
    // mkdtemp overwrites the X's in its argument, so the template has to be a writable local
    // array; the result is copied into path before that array goes away.
    path = mkdtemp(tmpl);
  }
  ~ScratchDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string File(const std::string& name, const std::string& contents) const {
    std::string p = path + "/" + name;
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    return p;
  }
  std::string path;
};

TEST(EngineFile, ReadWriteSeekTell) {
  ScratchDir dir;
  std::string p = dir.path + "/data.bin";
  EngineFile* f = EngineFileOpen(p.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(EngineFileWrite(f, "hello world", 11), 11);
  EXPECT_EQ(EngineFileWrite(f, "x", 0), 0);
  EXPECT_EQ(EngineFileTell(f), 11);
  EXPECT_EQ(EngineFileSeek(f, 6, kSeekSet), 0);
  // The zeroed buffer supplies the terminator EXPECT_STREQ needs: from offset 6 of 11 bytes the
  // read delivers 5 and adds no zero that the test relies on.
  char buf[16] = {};
  EXPECT_EQ(EngineFileRead(f, buf, 16), 5);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(EngineFileSeek(f, -5, kSeekEnd), 0);
  EXPECT_EQ(EngineFileTell(f), 6);
  EXPECT_EQ(EngineFileSeek(f, -100, kSeekSet), -1);
  EXPECT_EQ(EngineFileSeek(f, 0, 9), -1);
  EXPECT_EQ(EngineFileClose(f), 0);

  EXPECT_EQ(EngineFileOpen((dir.path + "/missing").c_str(), "rb"), nullptr);
  // This record belongs to the caller and sits on the stack, so the test closes just the port file
  // inside it.
  EngineFile rec;
  EXPECT_EQ(EngineFileOpenInto(nullptr, p.c_str(), "rb"), 0);
  ASSERT_EQ(EngineFileOpenInto(&rec, p.c_str(), "rb"), 1);
  EXPECT_NE(rec.fp, nullptr);
  PortFileClose(rec.fp);
}

TEST(EngineFile, PathsOfAThousandTwentyFourBytesAreRefused) {
  ScratchDir dir;
  // Nested folders so that real files exist at both lengths.
  std::string folder = dir.path;
  // Each round adds 101 bytes, so the folder ends between 900 and 1000 long. That leaves a file
  // name of 22 to 123 bytes, within the usual 255-byte limit for one name.
  while (folder.size() < 900) {
    folder += "/" + std::string(100, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  auto fileOfLength = [&](size_t total) {
    std::string p = folder + "/" + std::string(total - folder.size() - 1, 'f');
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fputs("x", f);
    std::fclose(f);
    return p;
  };
  std::string fits = fileOfLength(1023);
  std::string tooLong = fileOfLength(1024);
  ASSERT_EQ(fits.size(), 1023u);
  EngineFile* f = EngineFileOpen(fits.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EngineFileClose(f);
  EXPECT_EQ(EngineFileOpen(tooLong.c_str(), "rb"), nullptr);
}

TEST(EngineFile, SizeAndTimeTurnsBackslashesInPlace) {
  ScratchDir dir;
  dir.File("f.bin", std::string(1234, 'a'));
  std::string p = dir.path + "\\f.bin";
  std::string buf = p;
  // 7 marks a value not yet written: the found file replaces both, while the missing one leaves
  // the size alone.
  uint32_t size = 7, time = 7;
  EngineFileSizeAndTime(buf.data(), &size, &time);
  EXPECT_EQ(buf, dir.path + "/f.bin");
  EXPECT_EQ(size, 1234u);
  EXPECT_NE(time, 7u);
  std::string missing = dir.path + "\\nothing";
  size = 7;
  EngineFileSizeAndTime(missing.data(), &size, &time);
  EXPECT_EQ(size, 7u);
}

TEST(EngineFile, FolderWrappersAndTheTemporaryFolderFlag) {
  ScratchDir dir;
  const char* old = std::getenv("TMPDIR");
  // setenv may invalidate the pointer getenv returned, so the value is copied first; afterwards
  // old only tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("TMPDIR", dir.path.c_str(), 1);

  // 9 is neither of the values the removals below store, so finding it again proves the flag was
  // not touched.
  g_TempFolderFlag = 9;
  EXPECT_EQ(EngineMakeDir(nullptr), 0);
  EXPECT_EQ(EngineRemoveDir(nullptr), 0);
  EXPECT_EQ(g_TempFolderFlag, 9);

  std::string sub = dir.path + "\\sub";
  EXPECT_EQ(EngineMakeDir(sub.data()), 0);
  EXPECT_EQ(sub, dir.path + "/sub");
  struct stat st;
  EXPECT_EQ(stat(sub.c_str(), &st), 0);
  EXPECT_EQ(EngineRemoveDir(sub.data()), 0);
  EXPECT_EQ(g_TempFolderFlag, 9);  // not the temporary folder

  char* temp = TempFolderPath();
  ASSERT_NE(temp, nullptr);
  std::string t = temp;
  EXPECT_EQ(t.rfind(dir.path + "/", 0), 0u);
  std::string inside = t + "/busy";
  std::fclose(std::fopen(inside.c_str(), "wb"));
  // Removing the temporary folder records the outcome in the flag: 0 when it fails, as here with a
  // file inside, and 1 once the emptied folder is gone.
  EXPECT_NE(EngineRemoveDir(t.data()), 0);  // not empty
  EXPECT_EQ(g_TempFolderFlag, 0);
  std::remove(inside.c_str());
  EXPECT_EQ(EngineRemoveDir(t.data()), 0);
  EXPECT_EQ(g_TempFolderFlag, 1);
  EXPECT_NE(stat(t.c_str(), &st), 0);
  int made = EngineMakeDir(t.data());
  // Making the folder stores the call's own result, where 0 means success, so the flag drops from
  // 1 back to 0.
  EXPECT_EQ(g_TempFolderFlag, uint8_t(made));
  EXPECT_EQ(stat(t.c_str(), &st), 0);

  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

const char* g_fakeFont = nullptr;
const char* FakeFinder() { return g_fakeFont; }

TEST(ProgramPaths, SharedBufferWithForwardSlashes) {
  g_RuntimeHooks.uiFontFinder = nullptr;
  EXPECT_EQ(UiFontFilePath(), nullptr);

  g_RuntimeHooks.uiFontFinder = FakeFinder;
  g_fakeFont = "C:\\Program Files\\tarn\\OVGD.ttf";
  char* font = UiFontFilePath();
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font, "C:/Program Files/tarn/OVGD.ttf");

  // The code data file lives in the folder of the running executable.
  char exe[PATH_MAX];
  // readlink writes no terminator, hence the byte held back here and the zero stored at exe[n].
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string folder(exe, std::strrchr(exe, '/'));
  char* code = CodeDataFilePath();
  // The font path is lost after this call, so a caller that needs both paths must copy the first.
  EXPECT_EQ(code, font);  // one buffer, overwritten
  EXPECT_EQ(std::string(code), folder + "/krxcode.dat");

  // A path too long for the shared buffer gives null, not a shortened path, and so does a finder
  // that returns null.
  std::string huge(1100, 'p');
  g_fakeFont = huge.c_str();
  EXPECT_EQ(UiFontFilePath(), nullptr);
  g_fakeFont = nullptr;
  EXPECT_EQ(UiFontFilePath(), nullptr);
  g_RuntimeHooks.uiFontFinder = nullptr;
}

}  // namespace
