// The view shows the engine's frames exactly: what the headless renderer
// writes for the same file and size.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "shell/app_runner.h"

// POSIX leaves it to the program to declare this; it hands the child the same environment.
extern char** environ;

namespace {

constexpr int kViewTop = 78;  // status strip 52 and toolbar 26 on a 480 x 640 screen
// The view's rows run from 78 up to 588, so the bottom 52 rows of the screen stay out of the
// comparison.
constexpr int kViewW = 480, kViewH = 510;

// Waits for the renderer and returns its exit code, or -1 when it could not be started or did not
// exit normally, for example on a signal.
int RunRender(const std::string& outDir, const std::string& file) {
  std::string size = std::to_string(kViewW) + "x" + std::to_string(kViewH);
  std::vector<std::string> argv = {PL_RENDER, "--pages", "1", "--size", size, "--out", outDir, file};
  std::vector<char*> c;
  // These pointers lead into the strings of argv, which must stay unchanged until the spawn. The
  // null pushed after them ends the list.
  for (std::string& a : argv) c.push_back(a.data());
  c.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, c[0], nullptr, nullptr, c.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Expects three bytes a pixel and rows without padding, and returns 0xRRGGBB. The position is not
// checked.
uint32_t At(const std::vector<uint8_t>& px, int w, int x, int y) {
  const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

TEST(ViewFrames, ViewAreaEqualsTheRenderersFrame) {
  AppSandbox box;
  std::string picture = box.Path("bands.png");
  WriteBandsPng(picture, 120, 90, 0xFF0000, 0x0000FF);
  for (const std::string& file : {SampleKrx(), picture}) {
    SCOPED_TRACE(file);
    std::string out = box.Path("render");
    ASSERT_EQ(RunRender(out, file), 0);
    std::string shot = box.Path("view.png");
    AppRun r = box.Run("settle\nscreenshot " + shot + " 0 " + std::to_string(kViewTop) + " " +
                           std::to_string(kViewW) + " " + std::to_string(kViewH) + "\nkey ctrl+q\n",
                       {file});
    ASSERT_EQ(r.exitCode, 0);
    int rw = 0, rh = 0, vw = 0, vh = 0;
    std::vector<uint8_t> want = ReadPngRgb(out + "/page-001.png", &rw, &rh);
    std::vector<uint8_t> got = ReadPngRgb(shot, &vw, &vh);
    ASSERT_EQ(rw, kViewW);
    ASSERT_EQ(rh, kViewH);
    ASSERT_EQ(vw, kViewW);
    ASSERT_EQ(vh, kViewH);
    size_t differ = 0;
    // Counts differing bytes, not pixels. The size checks above keep got[i] in range.
    for (size_t i = 0; i < want.size(); ++i) differ += want[i] != got[i];
    EXPECT_EQ(differ, 0u);
    // The byte comparison would also pass if both pictures were upside down. Sampling rows 245 and
    // 265, either side of the middle at 255, catches that.
    if (file == picture) {
      // The page's top row on top, red where the page is red.
      EXPECT_EQ(At(got, vw, kViewW / 2, kViewH / 2 - 10), 0xFF0000u);
      EXPECT_EQ(At(got, vw, kViewW / 2, kViewH / 2 + 10), 0x0000FFu);
    }
  }
}

}  // namespace
