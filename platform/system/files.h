#pragma once
// Files the shell itself touches.
#include <string>

namespace plat {

// Removes the file (not a folder); false when it cannot be removed.
bool DeleteFile(const std::string& path);

}  // namespace plat
