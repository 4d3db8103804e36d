#pragma once
// What a shell command writes to its standard output (2>&1 in the command
// brings its errors too).
#include <cstdio>
#include <string>

inline std::string ShellOutput(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}
