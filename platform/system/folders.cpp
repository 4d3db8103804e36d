#include "platform/system/folders.h"

#include <sys/stat.h>

#include <cstdlib>

namespace plat {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

}  // namespace

std::string DocumentsFolder() {
  if (const char* d = std::getenv("PAPERLANTERN_DOCUMENTS"); d && *d == '/') return WithSlash(d);
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return "/";
  std::string docs = WithSlash(home) + "Documents";
  return IsFolder(docs) ? WithSlash(docs) : WithSlash(home);
}

}  // namespace plat
