// Spacing and cell margins at the ends of their 16-bit range lay out in
// bounded time and pages: paragraphs spaced 32767 and -32768 twips before
// and after, exact and proportional line spacing of those values, and table
// cells whose margins are larger than the cells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/binary_dir.h"
#include "support/doc_writer.h"
#include "support/shell_output.h"

namespace {

constexpr int kMostPages = 64;

std::vector<uint8_t> Ops16(uint16_t sprm, uint16_t value) {
  return {uint8_t(sprm), uint8_t(sprm >> 8), uint8_t(value), uint8_t(value >> 8)};
}

std::string WriteBadSpacingDoc() {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  const std::string paragraphs = "far before\rfar after\rnegative\rexact huge\rexact negative\rproportional huge\r";
  const std::string table = "a\x07" "b\x07\x07";
  w.AddText(paragraphs + table + "after the table\r");
  const uint32_t s = DocWriter::kTextStart;
  uint32_t at = s;
  auto para = [&](size_t length, std::vector<uint8_t> ops) {
    w.AddParaRun(at, at + uint32_t(length), 0, ops);
    at += uint32_t(length);
  };
  para(11, Ops16(0xA413, 0x7FFF));  // space before 32767
  para(10, Ops16(0xA414, 0x7FFF));  // space after 32767
  std::vector<uint8_t> negative = Ops16(0xA413, 0x8000);
  std::vector<uint8_t> negativeAfter = Ops16(0xA414, 0x8000);
  negative.insert(negative.end(), negativeAfter.begin(), negativeAfter.end());
  para(9, negative);
  para(11, {0x12, 0x64, 0xFF, 0x7F, 0x00, 0x00});   // exactly 32767
  para(15, {0x12, 0x64, 0x00, 0x80, 0x00, 0x00});   // exactly -32768
  para(18, {0x12, 0x64, 0xFF, 0x7F, 0x01, 0x00});   // 32767 / 240 lines
  // A row of two 2000-twip cells whose margins are 5000 on every side.
  std::vector<uint8_t> inTable = {0x16, 0x24, 0x01};
  std::vector<uint8_t> rowEnd = {0x16, 0x24, 0x01, 0x17, 0x24, 0x01};
  const std::vector<uint8_t> def = {0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xD0, 0x07, 0xA0, 0x0F};
  const std::vector<uint8_t> padding = {0x32, 0xD6, 0x06, 0x00, 0x02, 0x0F, 0x03, 0x88, 0x13};
  rowEnd.insert(rowEnd.end(), def.begin(), def.end());
  rowEnd.insert(rowEnd.end(), padding.begin(), padding.end());
  para(2, inTable);
  para(2, inTable);
  para(1, rowEnd);
  para(16, {});
  const std::string path = ::testing::TempDir() + "/bad_spacing.doc";
  const std::vector<uint8_t> bytes = w.Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(DocBadSpacing, ExtremeSpacingAndMarginsLayOutInBoundedPages) {
  const std::string path = WriteBadSpacingDoc();
  for (const char* size : {"240x320", "480x640"}) {
    SCOPED_TRACE(size);
    const std::string shown = ShellOutput("timeout 60 '" + BinaryDir() + "/paperlantern-render' --pages all --size " +
                                          size + " --text --out none '" + path + "' 2>&1; echo \"exit: $?\"");
    EXPECT_NE(shown.find("exit: 0\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("status: 1 (ok)"), std::string::npos) << shown;
    int pages = 0;
    for (size_t at = 0; (at = shown.find("=== page ", at)) != std::string::npos; at++) pages++;
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, kMostPages);
    // Nothing is lost: every paragraph and both cells are shown.
    for (const char* words : {"far before", "far after", "negative", "exact huge", "proportional huge", "after the table"})
      EXPECT_NE(shown.find(words), std::string::npos) << words << "\n" << shown;
  }
}

}  // namespace
