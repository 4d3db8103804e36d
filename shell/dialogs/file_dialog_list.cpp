#include "shell/dialogs/file_dialog_list.h"

#include <algorithm>

#include "platform/system/find_files.h"
#include "shell/dialogs/file_types.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Names equal but for case keep a fixed order (by their bytes), so that a
// listing never changes between two fills of the same folder.
bool NameBefore(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return uint8_t(x) < uint8_t(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

void FileDialogList::List(const std::string& folder) {
  rows_.clear();
  folder_ = folder;
  if (folder.empty()) return;
  if (folder != "/") rows_.push_back(FileEntry{"..", u"..", std::string(), kIconFolder, kParentRow});
  std::vector<plat::FolderEntry> found;
  plat::ListFolderEntries(folder, &found);
  rows_.reserve(rows_.size() + found.size());
  for (plat::FolderEntry& f : found) {
    FileEntry e;
    std::string& name = f.name;
    if (f.kind == plat::PathKind::kFolder) {
      e.kind = kFolderRow;
      e.icon = kIconFolder;
    } else {
      e.extension = UpperExtension(name);
      if (!IsSupportedExtension(e.extension, supported_)) continue;
      e.kind = kFileRow;
      e.icon = IconIndexForType(e.extension.substr(1));
    }
    e.shown = plat::TextFromUtf8(name);
    e.name = std::move(name);
    rows_.push_back(std::move(e));
  }
  std::sort(rows_.begin(), rows_.end(), [](const FileEntry& a, const FileEntry& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    return NameBefore(a.name, b.name);
  });
}

std::string ParentFolder(std::string folder) {
  std::replace(folder.begin(), folder.end(), '\\', '/');
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  return folder.empty() ? "/" : folder;
}

bool FitsPathBuffer(const std::string& utf8Path) { return plat::TextFromUtf8(utf8Path).size() + 1 <= kPathUnits; }

bool IsValidUtf8(const std::string& s) { return plat::Utf8FromText(plat::TextFromUtf8(s)) == s; }
