#pragma once
// The shell's dialogs: file open, go to page, properties and search.
#include <cstdint>
#include <string>

#include "platform/types.h"

struct FileOpenChoice {
  std::string startFolder;  // '/' separated, with its last '/'
  std::string preselected;
  std::string chosen;       // the path picked on OK
};
// 1 for OK, 2 for cancel.
int32_t RunFileOpenDialog(plat::WindowId parent, FileOpenChoice* choice);

struct SearchChoice {
  plat::Text text;
  int32_t searchUp = 0, matchCase = 0, wholeWord = 0;
};
int32_t RunSearchDialog(plat::WindowId parent, SearchChoice* choice);
int32_t RunGoToPageDialog(plat::WindowId parent, int32_t* page);
int32_t RunPropertiesDialog(plat::WindowId parent, const std::string& path);
