#pragma once
// The folder of the running test program, where the build puts the other
// programs (the front end) beside it.
#include <unistd.h>

#include <string>

inline std::string BinaryDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string self(buf, size_t(n));
  return self.substr(0, self.rfind('/'));
}
