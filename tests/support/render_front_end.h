#pragma once
// The headless front end run on a document as the shell drives the engine
// (paperlantern-render --text --out none), and readings of what it prints:
// the exit code, the pages shown, the status line and a page's text lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/shell_output.h"

struct RenderOutcome {
  int exitCode;
  std::string output;
};

inline RenderOutcome RenderPages(const std::string& path, const std::string& pages) {
  const std::string cmd = "TMPDIR='" + ::testing::TempDir() + "' '" + BinaryDir() + "/paperlantern-render' --pages " +
                          pages + " --text --out none '" + path + "' 2>&1; echo \"exit $?\"";
  std::string out = ShellOutput(cmd);
  const size_t at = out.rfind("exit ");
  return RenderOutcome{at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 5), out};
}

inline int PagesShown(const std::string& out) {
  int n = 0;
  for (size_t at = out.find("\npage "); at != std::string::npos; at = out.find("\npage ", at + 1)) n++;
  if (out.compare(0, 5, "page ") == 0) n++;
  return n;
}

inline std::string StatusLine(const std::string& out) {
  const size_t at = out.rfind("status: ");
  if (at == std::string::npos) return "";
  return out.substr(at, out.find('\n', at) - at);
}

// The lines of a page's text, in the order the page holds them.
inline std::vector<std::string> PageLines(const std::string& out, int page) {
  std::vector<std::string> lines;
  const std::string head = "=== page " + std::to_string(page) + " ===\n";
  size_t at = out.find(head);
  if (at == std::string::npos) return lines;
  std::istringstream in(out.substr(at + head.size()));
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 5, "page ") == 0 || line.compare(0, 4, "=== ") == 0 || line.compare(0, 7, "status:") == 0) break;
    lines.push_back(line);
  }
  return lines;
}

// How a corpus file is expected to end through the front end.
struct FrontEndOutcome {
  const char* name;
  int exitCode;
  const char* status;  // prefix of the status line
  int pages;
};

// Renders the file at path, every page, and checks its exit code, status
// line and pages shown (a row of a corpus table).
inline void ExpectFrontEndOutcome(const FrontEndOutcome& c, const std::string& path) {
  RenderOutcome o = RenderPages(path, "all");
  EXPECT_EQ(o.exitCode, c.exitCode) << c.name << "\n" << o.output;
  EXPECT_EQ(StatusLine(o.output).compare(0, std::strlen(c.status), c.status), 0) << c.name << ": " << StatusLine(o.output);
  EXPECT_EQ(PagesShown(o.output), c.pages) << c.name;
}
