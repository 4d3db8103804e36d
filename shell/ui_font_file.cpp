/*
 * Picks the font file for the user interface. The locale gives a language, the language gives a
 * list of names, and the first name that exists in the program's folder wins; if none does, a
 * warning goes out and a fixed fallback name is returned. The path is built in one shared buffer,
 * so a pointer from an earlier call shows the newer path after the next one.
 */
#include "shell/ui_font_file.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "runtime/port/port.h"
#include "runtime/state/runtime_hooks.h"

namespace {

const char* const kChineseFonts[] = {"/FZST_YS.ttf", "/tahoma.ttf", "/segoe.ttf", "/cour.ttf", nullptr};
const char* const kOtherFonts[] = {"/OVGD.ttf",   "/GD.ttf",   "/OV_WDC.ttf",
                                   "/tahoma.ttf", "/segoe.ttf", "/cour.ttf", nullptr};
const char kFallbackFont[] = "/tarn.ttf";

// Room for a folder of up to 4,095 bytes and the longest font name.
constexpr size_t kFolderMax = 4096;
char g_fontPath[kFolderMax + 32];

void WarnOnStderr(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }
UiFontWarning g_warning = WarnOnStderr;

}  // namespace

const char* FindUiFontFileIn(const char* folder, int language) {
  size_t n = std::strlen(folder);
  if (n >= sizeof g_fontPath - 32) n = 0;  // a folder this long cannot hold the font
  std::memcpy(g_fontPath, folder, n);
  g_fontPath[n] = 0;
  bool chinese = language == kLangChineseTraditional || language == kLangChineseSimplified;
  for (const char* const* name = chinese ? kChineseFonts : kOtherFonts; *name; name++) {
    // Each name starts with its own slash and overwrites the previous one at offset n, so the
    // folder is copied just once.
    std::strcpy(g_fontPath + n, *name);
    if (PortPathExists(g_fontPath)) {
      DebugTrace("## Open [%s] File\n", g_fontPath);
      return g_fontPath;
    }
  }
  g_warning("fatal error",
            "No font file for the user interface was found next to the program. "
            "Please reinstall the viewer or contact its support.");
  std::strcpy(g_fontPath + n, kFallbackFont);
  return g_fontPath;
}

const char* FindUiFontFile() {
  return FindUiFontFileIn(PortProgramFolder(), ShellUiLanguage());
}

int ShellUiLanguage() {
  const char* locale = PortUiLocale();
  if (!locale) return kLangEnglish;
  if (std::strncmp(locale, "zh", 2) == 0) {
    // Five characters are compared, so zh_TW.UTF-8 matches as well.
    if (std::strncmp(locale, "zh_TW", 5) == 0 || std::strncmp(locale, "zh_HK", 5) == 0)
      return kLangChineseTraditional;
    return kLangChineseSimplified;
  }
  if (std::strncmp(locale, "ko", 2) == 0) return kLangKorean;
  return kLangEnglish;
}

void InstallUiFontFinder() { g_RuntimeHooks.uiFontFinder = FindUiFontFile; }

// Null puts the stderr default back, so g_warning can be called without a test.
void SetUiFontWarning(UiFontWarning show) { g_warning = show ? show : WarnOnStderr; }
