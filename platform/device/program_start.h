#pragma once
// Starting the handset's other programs. Nothing runs here: each start is
// recorded with the program's path, its creation flags and its arguments.
// The arguments are a list handed over one by one; they are never joined
// into a command line or passed through a shell.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plat {

struct ProgramHandles {
  uint32_t process = 0;
  uint32_t thread = 0;
};

// false (and no handles) when the program is absent.
bool StartProgram(const std::string& path, const std::vector<Text>& args, uint32_t flags, ProgramHandles* out);
void CloseProgramHandle(uint32_t handle);

// The arguments as recorded: each between '[' and ']', in order; ']' and '\'
// inside one are escaped with '\'.
std::string RecordedArguments(const std::vector<Text>& args);

}  // namespace plat
