#pragma once
// The shell's dialogs: file open, go to page, properties and search.
#include <cstdint>
#include <string>

#include "platform/types.h"

// Paths are this machine's ('/' separated UTF-8 bytes).
struct FileOpenChoice {
  std::string startFolder;  // with its last '/'
  std::string preselected;  // a name in it to select first
  std::string chosen;       // the path picked on OK
};
// 1 for OK, 2 for cancel.
int32_t RunFileOpenDialog(plat::WindowId parent, FileOpenChoice* choice);

struct SearchChoice {
  plat::Text text;
  int32_t searchUp = 0, matchCase = 0, wholeWord = 0;
};
// Opens with the choice's values; after OK (1) the choice holds the text
// (cut to what the engine's search takes) and the options.
int32_t RunSearchDialog(plat::WindowId parent, SearchChoice* choice);
// After OK the number typed (0 for none), for the caller to clamp.
int32_t RunGoToPageDialog(plat::WindowId parent, int32_t* page);
int32_t RunPropertiesDialog(plat::WindowId parent, const std::string& path);
