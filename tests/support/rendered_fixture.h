#pragma once
// A page as paperlantern-render shows it (480 x 640, or the size given as
// "WxH") against a fixture that was looked at, pixel for pixel, with at
// least minDark dark pixels.
// PL_WRITE_SAMPLE=1 writes the fixture anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/png_rgb.h"

// Renders one page of input into a fresh scratch folder named after tag and
// returns the PNG's path ("" when the front end failed).
inline std::string RenderPagePng(const std::string& input, int page, const std::string& tag,
                                 const std::string& size = "") {
  // Suites run side by side share the scratch folder, and fixtures of two
  // folders may share a name: the process id keeps their pages apart.
  const std::string out = ::testing::TempDir() + "/rendered_" + std::to_string(getpid()) + "_" + tag;
  char number[16];
  std::snprintf(number, sizeof number, "%03d", page);
  // The renderer's temporary files go to the test's scratch folder too.
  const std::string cmd = "rm -rf '" + out + "' && mkdir -p '" + out + "' && TMPDIR='" + ::testing::TempDir() +
                          "' '" + BinaryDir() + "/paperlantern-render' --pages " + std::to_string(page) +
                          (size.empty() ? "" : " --size " + size) + " --out '" +
                          out + "' '" + input + "' > /dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return "";
  return out + "/page-" + number + ".png";
}

// The pixels of one rendered page, its scratch folder removed again.
inline bool RenderedPageRgb(const std::string& input, int page, const std::string& tag, uint32_t* w, uint32_t* h,
                            std::vector<uint8_t>* rgb, const std::string& size = "") {
  const std::string shown = RenderPagePng(input, page, tag, size);
  if (shown.empty()) return false;
  const bool read = ReadRgb(shown, w, h, rgb);
  return std::system(("rm -rf '" + shown.substr(0, shown.find_last_of('/')) + "'").c_str()) == 0 && read;
}

inline void ExpectRenderedPage(const std::string& input, int page, const std::string& fixture, size_t minDark,
                               const std::string& size = "") {
  const std::string name = fixture.substr(fixture.find_last_of('/') + 1);
  const std::string shown = RenderPagePng(input, page, name, size);
  ASSERT_FALSE(shown.empty()) << input;
  const std::string out = shown.substr(0, shown.find_last_of('/'));
  if (std::getenv("PL_WRITE_SAMPLE")) {
    ASSERT_EQ(std::system(("cp '" + shown + "' '" + fixture + "'").c_str()), 0);
  }
  uint32_t w = 0, h = 0, gw = 0, gh = 0;
  std::vector<uint8_t> got, expected;
  ASSERT_TRUE(ReadRgb(shown, &gw, &gh, &got)) << shown;
  ASSERT_TRUE(ReadRgb(fixture, &w, &h, &expected)) << fixture;
  ASSERT_EQ(w, gw);
  ASSERT_EQ(h, gh);
  size_t differing = 0, dark = 0;
  for (size_t i = 0; i + 2 < expected.size() && i + 2 < got.size(); i += 3) {
    if (std::memcmp(&expected[i], &got[i], 3) != 0) ++differing;
    if (got[i] < 128 && got[i + 1] < 128 && got[i + 2] < 128) ++dark;
  }
  EXPECT_EQ(differing, 0u) << name;
  EXPECT_GE(dark, minDark) << name;
  EXPECT_EQ(std::system(("rm -rf '" + out + "'").c_str()), 0);
}
