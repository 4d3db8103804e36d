#include "platform/system/files.h"

#include <unistd.h>

namespace plat {

bool DeleteFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

}  // namespace plat
