#pragma once
// The rows of the file-open dialog: one folder's "..", sub-folders and
// documents of a supported type, in the order the dialog shows them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct FileEntry {
  std::string name;   // the file system's bytes
  plat::Text shown;   // the name as text: bytes that are not UTF-8 show as U+FFFD
  std::string extension;  // upper-cased with its dot (files only)
  int32_t icon = 0;
  int32_t kind = 0;   // kParentRow, kFolderRow or kFileRow
};
enum : int32_t { kParentRow = -1, kFolderRow = 0, kFileRow = 1 };

class FileDialogList {
 public:
  explicit FileDialogList(std::string supportedText) : supported_(std::move(supportedText)) {}
  // Lists the folder (path with or without its last '/'): ".." unless it is
  // "/", then what a folder search finds; a folder that cannot be read gives
  // only "..". Sorted: "..", folders, files, each by name ignoring case.
  void List(const std::string& folder);
  const std::vector<FileEntry>& Rows() const { return rows_; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string supported_;
  std::string folder_;
  std::vector<FileEntry> rows_;
};

// The folder above: the text up to the last '/' that is not at the end;
// "/" at the top. Backslashes count as '/'.
std::string ParentFolder(std::string folder);
// Paths the handset keeps in 260 UTF-16 units, terminator included.
constexpr size_t kPathUnits = 260;
bool FitsPathBuffer(const std::string& utf8Path);
bool IsValidUtf8(const std::string& s);
