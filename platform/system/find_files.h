#pragma once
// Folder listings and file facts, as the handset's find-file calls give
// them. Names are the file system's bytes, unchanged.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The names in the folder, without "." and ".."; false when it cannot be
// read (out is then empty).
bool ListFolder(const std::string& folder, std::vector<std::string>* out);

enum class PathKind { kMissing, kFolder, kFile };
struct FolderEntry {
  std::string name;
  // Symbolic links are followed, as the handset's attributes would show the
  // target; a link to nothing is kMissing.
  PathKind kind;
};
// The folder's entries with their kinds; false when it cannot be read. The
// kinds come with the listing where the file system gives them, so that
// only links and entries of unknown kind cost a look-up.
bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>* out);

struct FileFacts {
  std::string name;  // the last part of the path
  uint64_t size = 0;
  // The creation date (the modification date where the file system keeps no
  // creation time), in UTC.
  int32_t year = 0, month = 0, day = 0;
};
// false when the path names nothing.
bool FindFile(const std::string& path, FileFacts* out);

}  // namespace plat
