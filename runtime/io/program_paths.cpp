#include "runtime/io/program_paths.h"

#include <cstring>

#include "runtime/io/engine_file.h"
#include "runtime/port/port.h"
#include "runtime/state/runtime_hooks.h"

namespace {

char g_programPath[kEnginePathMax];

// Copies path into the shared buffer with '/' separators; null for a null
// path or one that does not fit.
char* ToSharedBuffer(const char* path) {
  if (!path) return nullptr;
  size_t n = std::strlen(path);
  if (n >= sizeof g_programPath) return nullptr;
  for (size_t i = 0; i <= n; i++) g_programPath[i] = path[i] == '\\' ? '/' : path[i];
  return g_programPath;
}

}  // namespace

char* UiFontFilePath() { return ToSharedBuffer(g_RuntimeHooks.uiFontFinder ? g_RuntimeHooks.uiFontFinder() : nullptr); }

char* CodeDataFilePath() { return ToSharedBuffer(PortCodeDataPath()); }

char* TempFolderPath() { return ToSharedBuffer(PortTempFolder()); }
