#pragma once
// Folders of the handset on this machine. Paths are this machine's own
// ('/' separated, UTF-8 bytes as the file system holds them); the handset's
// "/My Documents/" is the user's documents folder.
#include <string>

namespace plat {

// With its last '/': $PAPERLANTERN_DOCUMENTS when set, else $HOME/Documents
// when that is a folder, else $HOME, else "/".
std::string DocumentsFolder();

}  // namespace plat
