/*
 * Checks how the UI font file is chosen: the locale gives a language, the language a list of
 * names, and the first name found in the folder wins. The fixture gives its tests a fresh
 * temporary folder to fill, while the last two tests look beside the running program. Warnings
 * reach one shared counter through a process-wide callback, so a test that reads the counter
 * resets it first and removes the callback afterwards. The locale tests change the environment of
 * the whole process.
 */
#include "shell/ui_font_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/io/program_paths.h"
#include "runtime/state/runtime_hooks.h"

namespace {

int g_warnings = 0;
void CountWarning(const char*, const char*) { g_warnings++; }

class FontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pl-font-XXXXXX";
    dir = mkdtemp(tmpl);
    g_warnings = 0;
    SetUiFontWarning(CountWarning);
  }
  void TearDown() override {
    SetUiFontWarning(nullptr);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  void Touch(const char* name) { std::fclose(std::fopen((dir + "/" + name).c_str(), "wb")); }
  std::string dir;
};

TEST_F(FontFolder, FirstExistingNameOfTheLanguagesList) {
  Touch("segoe.ttf");
  Touch("GD.ttf");
  EXPECT_EQ(std::string(FindUiFontFileIn(dir.c_str(), 1042)), dir + "/GD.ttf");
  // Added last but found first: the order of the list decides, not the order in which the files
  // were made.
  Touch("OVGD.ttf");
  EXPECT_EQ(std::string(FindUiFontFileIn(dir.c_str(), 1033)), dir + "/OVGD.ttf");
  // The Chinese list does not hold the Korean fonts.
  EXPECT_EQ(std::string(FindUiFontFileIn(dir.c_str(), kLangChineseSimplified)), dir + "/segoe.ttf");
  EXPECT_EQ(g_warnings, 0);
}

TEST_F(FontFolder, NoChineseFontWarnsAndFallsBackEvenWhenOthersExist) {
  Touch("OVGD.ttf");
  // The returned tarn.ttf was not created here, so a returned path does not prove that the file
  // exists.
  EXPECT_EQ(std::string(FindUiFontFileIn(dir.c_str(), kLangChineseTraditional)), dir + "/tarn.ttf");
  EXPECT_EQ(g_warnings, 1);
}

TEST(UiFontFile, LanguageFromTheLocale) {
  struct Case {
    const char* lang;
    int id;
  } cases[] = {{"zh_TW.UTF-8", 1028}, {"zh_HK", 1028}, {"zh_CN.UTF-8", 2052},
               {"ko_KR.UTF-8", 1042}, {"en_US.UTF-8", 1033}, {"C", 1033}};
  // Both variables outrank LANG in the usual locale order and would hide the values set below.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(ShellUiLanguage(), c.id) << c.lang;
  }
  setenv("LC_ALL", "zh_CN", 1);
  // LANG still holds "C" from the last case, so 2052 can come from LC_ALL alone.
  EXPECT_EQ(ShellUiLanguage(), 2052);
  unsetenv("LC_ALL");
}

TEST(UiFontFile, RegisteredFinderServesTheRuntimesFontPath) {
  SetUiFontWarning(CountWarning);
  InstallUiFontFinder();
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  // readlink adds no terminator, so the string is built from the returned length.
  std::string folder(exe, size_t(n));
  folder.resize(folder.rfind('/'));
  char* path = UiFontFilePath();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path).rfind(folder + "/", 0), 0u) << path;
  EXPECT_EQ(std::string(path).find('\\'), std::string::npos);
  // The hook is global and would otherwise stay installed for later tests in this process.
  g_RuntimeHooks.uiFontFinder = nullptr;
  SetUiFontWarning(nullptr);
}

// The build places the UI font beside every program; the default (non-Chinese)
// lookup must find it there without a warning.
TEST(UiFontFile, BuildPlacesTheUiFontBesideThePrograms) {
  unsetenv("LC_ALL");
  setenv("LANG", "ko_KR.UTF-8", 1);
  g_warnings = 0;
  SetUiFontWarning(CountWarning);
  const std::string path = FindUiFontFile();
  SetUiFontWarning(nullptr);
  EXPECT_EQ(g_warnings, 0);
  // "/OVGD.ttf" has 9 characters; a shorter path would make the subtraction below wrap around.
  ASSERT_GE(path.size(), 9u);
  EXPECT_EQ(path.substr(path.size() - 9), "/OVGD.ttf");
  EXPECT_EQ(access(path.c_str(), R_OK), 0) << path;
}

}  // namespace
