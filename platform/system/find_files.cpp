#include "platform/system/find_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>

namespace plat {

bool ListFolder(const std::string& folder, std::vector<std::string>* out) {
  out->clear();
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    out->emplace_back(e->d_name);
  }
  closedir(d);
  return true;
}

bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>* out) {
  out->clear();
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    PathKind kind = e->d_type == DT_DIR ? PathKind::kFolder : PathKind::kFile;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st{};
      kind = fstatat(dirfd(d), e->d_name, &st, 0) != 0 ? PathKind::kMissing
             : S_ISDIR(st.st_mode)                     ? PathKind::kFolder
                                                       : PathKind::kFile;
    }
    out->push_back(FolderEntry{e->d_name, kind});
  }
  closedir(d);
  return true;
}

bool FindFile(const std::string& path, FileFacts* out) {
  struct statx sx{};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_SIZE | STATX_BTIME | STATX_MTIME, &sx) != 0) return false;
  *out = FileFacts{};
  size_t slash = path.rfind('/');
  out->name = slash == std::string::npos ? path : path.substr(slash + 1);
  out->size = sx.stx_size;
  time_t t = time_t((sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec);
  struct tm tm{};
  if (!gmtime_r(&t, &tm)) return true;
  out->year = tm.tm_year + 1900;
  out->month = tm.tm_mon + 1;
  out->day = tm.tm_mday;
  return true;
}

}  // namespace plat
