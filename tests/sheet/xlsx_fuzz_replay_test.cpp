// The .xlsx fuzz harness over mutations of real-looking parts inside its
// fixed package, and over corpus packages with bytes changed: every run
// must end cleanly (AddressSanitizer and the leak check watch it).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* const kParts[] = {
    // A worksheet (part choice 0).
    "<dimension ref=\"A1:C9\"/><sheetFormatPr defaultRowHeight=\"12.75\" defaultColWidth=\"9\"/><cols>"
    "<col min=\"1\" max=\"2\" width=\"20\" hidden=\"0\"/></cols><sheetData><row r=\"1\" ht=\"30\" customHeight=\"1\">"
    "<c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c><c r=\"B1\"><f>A1</f><v>12.5</v></c><c t=\"inlineStr\"><is><r><t>a</t></r>"
    "<r><t>b_x000D_</t></r></is></c></row><row><c r=\"C2\" t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c></row>"
    "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A3:C4\"/></mergeCells>",
    // Styles (1).
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"[Red]0.00;(0)\"/></numFmts><fonts count=\"2\"><font><b val=\"0\"/>"
    "<sz val=\"9\"/><color theme=\"4\" tint=\"-0.25\"/></font><font><u/><color rgb=\"FF00FF00\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"darkGrid\"><fgColor indexed=\"10\"/><bgColor auto=\"1\"/>"
    "</patternFill></fill><fill><gradientFill degree=\"45\"><stop position=\"0\"><color theme=\"1\"/></stop>"
    "<stop position=\"1\"><color rgb=\"FF0000FF\"/></stop></gradientFill></fill></fills><borders count=\"1\">"
    "<border diagonalUp=\"1\"><left style=\"double\"><color rgb=\"FF000000\"/></left><diagonal style=\"hair\"/></border>"
    "</borders><cellXfs count=\"2\"><xf/><xf numFmtId=\"164\" fontId=\"1\" fillId=\"1\" borderId=\"0\">"
    "<alignment horizontal=\"centerContinuous\" wrapText=\"1\"/></xf></cellXfs><colors><indexedColors>"
    "<rgbColor rgb=\"FF123456\"/></indexedColors></colors>",
    // Shared strings (2).
    "<si><t>plain</t></si><si><r><rPr><b/><sz val=\"14\"/><color theme=\"5\"/></rPr><t>rich</t></r><r><t> text</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>ph</t></rPh></si><si><t xml:space=\"preserve\"> \xED\x95\x9C\xEA\xB8\x80 </t></si>",
};

std::vector<uint8_t> Mutated(std::string s, std::mt19937* rng) {
  int edits = 1 + int((*rng)() % 8);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    size_t at = (*rng)() % s.size();
    switch ((*rng)() % 4) {
      case 0: s[at] = char((*rng)() % 256); break;
      case 1: s.erase(at, 1 + (*rng)() % 16); break;
      case 2: s.insert(at, s.substr((*rng)() % s.size(), 1 + (*rng)() % 32)); break;
      default: s.insert(at, "99999999999"); break;
    }
  }
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(XlsxFuzzReplay, MutatedPartsEndCleanly) {
  std::mt19937 rng(54);
  for (int part = 0; part < 4; ++part) {
    const std::string seed = kParts[part % 3];
    for (int i = 0; i < 60; ++i) {
      std::vector<uint8_t> input = {1, uint8_t(part)};
      std::vector<uint8_t> body = i == 0 ? std::vector<uint8_t>(seed.begin(), seed.end()) : Mutated(seed, &rng);
      input.insert(input.end(), body.begin(), body.end());
      ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
    }
  }
}

TEST(XlsxFuzzReplay, CorpusPackagesWithChangedBytesEndCleanly) {
  const std::string path = std::string(PL_CORPUS_DIR) + "/xlsx/poi__spreadsheet__Themes.xlsx";
  std::ifstream in(path, std::ios::binary);
  if (!in) GTEST_SKIP() << "no corpus at " << path;
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::mt19937 rng(7);
  for (int i = 0; i < 40; ++i) {
    std::vector<uint8_t> input = {0};
    input.insert(input.end(), file.begin(), file.end());
    for (int e = 0; i > 0 && e < 1 + int(rng() % 4); ++e) input[1 + rng() % file.size()] = uint8_t(rng());
    if (i % 10 == 9) input.resize(1 + rng() % file.size());
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

}  // namespace
