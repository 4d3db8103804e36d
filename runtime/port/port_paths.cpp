// Program folder and temporary folder hooks.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/port/port.h"

namespace {
constexpr size_t kPathMax = 1024;
// Results point into these buffers, so a caller that keeps a path across another call of the same
// function must copy it.
char g_programFolder[kPathMax];
char g_codeDataPath[kPathMax];
char g_tempFolder[kPathMax];
char g_infoFile[kPathMax];

// Makes the folder when it is missing; true when it is a folder now.
bool EnsureFolder(const char* path, mode_t mode) {
  // EEXIST may also mean a plain file of that name, so the stat below decides. mkdir makes one
  // level only: the parent must exist.
  if (mkdir(path, mode) != 0 && errno != EEXIST) return false;
  struct stat st{};
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

const char* PortUiLocale() {
  // A variable that is set but empty is passed over, so LC_ALL="" with LANG="ko_KR" gives "ko_KR".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* locale = std::getenv(var); locale && *locale) return locale;
  return nullptr;
}

const char* PortProgramFolder() {
  // readlink writes no terminator, so one byte is held back for it; a failure (-1) becomes an
  // empty string.
  ssize_t n = readlink("/proc/self/exe", g_programFolder, sizeof g_programFolder - 1);
  if (n <= 0) n = 0;
  g_programFolder[n] = '\0';
  // Cuts the file name off: "/opt/app/viewer" becomes "/opt/app".
  if (char* slash = std::strrchr(g_programFolder, '/')) *slash = '\0';
  else g_programFolder[0] = '\0';
  return g_programFolder;
}

const char* PortCodeDataPath() {
  const char* folder = PortProgramFolder();
  size_t n = std::strlen(folder);
  static const char kName[] = "/krxcode.dat";
  // sizeof kName is 13 with its terminator, so a folder of up to 1,011 characters fits in the
  // 1,024 bytes.
  if (n + sizeof kName > kPathMax) n = 0;
  std::memcpy(g_codeDataPath, folder, n);
  std::memcpy(g_codeDataPath + n, kName, sizeof kName);
  return g_codeDataPath;
}

const char* PortFontFolder(int32_t index) {
  static const char* const kFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
  constexpr int32_t kCount = int32_t(sizeof kFolders / sizeof kFolders[0]);
  return index >= 0 && index < kCount ? kFolders[index] : nullptr;
}

int PortPathExists(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 ? 1 : 0;
}

// The engine writes reports and page images here, so the folder must be ours
// alone: created 0700, and an existing one is accepted only when it is a real
// folder (not a link) owned by this user with no access for others.
const char* PortTempFolder() {
  const char* base = std::getenv("TMPDIR");
  // A relative TMPDIR would make the folder depend on the current directory, so only an absolute
  // one is taken.
  if (!base || base[0] != '/') base = "/tmp";
  // Trailing slashes are trimmed through the length, as the environment's string must not be
  // edited: "/tmp//" shrinks from 6 to 4. A lone "/" keeps its one character.
  size_t len = std::strlen(base);
  while (len > 1 && base[len - 1] == '/') --len;
  uid_t uid = getuid();
  int n = std::snprintf(g_tempFolder, kPathMax, "%.*s/paperlantern-%u", int(len), base,
                        unsigned(uid));
  // snprintf returns the length it needed, so a value of kPathMax or more means the path was cut.
  if (n <= 0 || size_t(n) >= kPathMax) return nullptr;
  if (mkdir(g_tempFolder, 0700) != 0 && errno != EEXIST) return nullptr;
  struct stat st{};
  // lstat looks at the entry itself, where stat would follow a link and report its target's owner
  // and mode.
  if (lstat(g_tempFolder, &st) != 0) return nullptr;
  // The mask 077 picks the group and other bits: mode 0750 leaves 050 and is refused, 0700 leaves
  // 0.
  if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) return nullptr;
  return g_tempFolder;
}

const char* PortInfoFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  char base[kPathMax];
  if (config && config[0] == '/') {
    int n = std::snprintf(base, sizeof base, "%s", config);
    if (n <= 0 || size_t(n) >= sizeof base || !EnsureFolder(base, 0700)) return nullptr;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return nullptr;
    int n = std::snprintf(base, sizeof base, "%s/.config", home);
    if (n <= 0 || size_t(n) >= sizeof base) return nullptr;
    if (!EnsureFolder(base, 0700)) return nullptr;
  }
  char folder[kPathMax];
  int n = std::snprintf(folder, sizeof folder, "%s/paperlantern", base);
  // The base folder was made first because this call can add only the last level.
  if (n <= 0 || size_t(n) >= sizeof folder || !EnsureFolder(folder, 0700)) return nullptr;
  n = std::snprintf(g_infoFile, sizeof g_infoFile, "%s/infofile", folder);
  if (n <= 0 || size_t(n) >= sizeof g_infoFile) return nullptr;
  return g_infoFile;
}
