// Damaged page files the fuzzers found, through paperlantern-render at the
// zoom that reached the fault: each shows its pages and ends with its status.
// The suite runs with the sanitizer build's halt on error, so an overflow ends
// the renderer before the status line.
#include <gtest/gtest.h>

#include <string>

#include "support/binary_dir.h"
#include "support/shell_output.h"

namespace {

struct DamagedCase {
  const char* file;
  const char* options;
  const char* status;
};

const DamagedCase kCases[] = {
    // A text block whose turning centre lies at the far negative end: moved
    // by the block's offset at 150 % it had overflowed.
    {"text-block-centre-at-the-limit.krx", "--zoom 150", "status: 16 (shown, cut short)"},
};

TEST(DamagedPageFile, ShowsItsPagesAndEnds) {
  const std::string render = "timeout 120 '" + BinaryDir() + "/paperlantern-render' ";
  for (const DamagedCase& c : kCases) {
    const std::string path = std::string(PL_SOURCE_DIR) + "/tests/data/damaged/" + c.file;
    const std::string shown =
        ShellOutput(render + "--pages all --size 240x320 " + c.options + " --out none '" + path + "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find(std::string(c.status) + "\nexit: 0\n"), std::string::npos) << c.file << "\n" << shown;
    EXPECT_NE(shown.find("page 1/"), std::string::npos) << c.file << "\n" << shown;
  }
}

}  // namespace
