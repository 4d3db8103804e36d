// Program folder and temporary folder hooks.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/port/port.h"

namespace {
constexpr size_t kPathMax = 1024;
char g_programFolder[kPathMax];
char g_codeDataPath[kPathMax];
char g_tempFolder[kPathMax];
}  // namespace

const char* PortProgramFolder() {
  ssize_t n = readlink("/proc/self/exe", g_programFolder, sizeof g_programFolder - 1);
  if (n <= 0) n = 0;
  g_programFolder[n] = '\0';
  if (char* slash = std::strrchr(g_programFolder, '/')) *slash = '\0';
  else g_programFolder[0] = '\0';
  return g_programFolder;
}

const char* PortCodeDataPath() {
  const char* folder = PortProgramFolder();
  size_t n = std::strlen(folder);
  static const char kName[] = "/krxcode.dat";
  if (n + sizeof kName > kPathMax) n = 0;
  std::memcpy(g_codeDataPath, folder, n);
  std::memcpy(g_codeDataPath + n, kName, sizeof kName);
  return g_codeDataPath;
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
  if (!base || base[0] != '/') base = "/tmp";
  size_t len = std::strlen(base);
  while (len > 1 && base[len - 1] == '/') --len;
  uid_t uid = getuid();
  int n = std::snprintf(g_tempFolder, kPathMax, "%.*s/paperlantern-%u", int(len), base,
                        unsigned(uid));
  if (n <= 0 || size_t(n) >= kPathMax) return nullptr;
  if (mkdir(g_tempFolder, 0700) != 0 && errno != EEXIST) return nullptr;
  struct stat st{};
  if (lstat(g_tempFolder, &st) != 0) return nullptr;
  if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) return nullptr;
  return g_tempFolder;
}
