#pragma once
// One page of a document written by the headless front end as a PNG
// (paperlantern-render --pages N --size WxH --out DIR): what it printed,
// where the page lies in the frame, and the frame's pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/png_rgb.h"
#include "support/shell_output.h"

struct WrittenFrame {
  std::string said;                   // the front end's output
  int32_t pageX = 0, pageY = 0;       // the page's rectangle in the frame
  int32_t pageWidth = 0, pageHeight = 0;
  uint32_t width = 0, height = 0;     // the frame
  std::vector<uint8_t> rgb;           // its pixels, three bytes each
};

// False when the front end printed no page rectangle or wrote no frame.
inline bool WriteFrame(const std::string& path, int page, const std::string& size, WrittenFrame* f) {
  const std::string out = ::testing::TempDir() + "/frame_" + std::to_string(getpid()) + "_" + size;
  f->said = ShellOutput("rm -rf '" + out + "' && TMPDIR='" + ::testing::TempDir() + "' '" + BinaryDir() +
                        "/paperlantern-render' --pages " + std::to_string(page) + " --size " + size + " --out '" +
                        out + "' '" + path + "'");
  const size_t at = f->said.find(" page ", f->said.find("frame "));
  bool ok = at != std::string::npos && std::sscanf(f->said.c_str() + at, " page %d,%d,%d,%d", &f->pageX, &f->pageY,
                                                   &f->pageWidth, &f->pageHeight) == 4;
  char name[32];
  std::snprintf(name, sizeof name, "/page-%03d.png", page);
  ok = ok && ReadRgb(out + name, &f->width, &f->height, &f->rgb);
  ok = std::system(("rm -rf '" + out + "'").c_str()) == 0 && ok;
  return ok;
}
