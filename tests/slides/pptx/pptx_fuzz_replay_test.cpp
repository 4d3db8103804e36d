// The .pptx fuzz harness replayed on the corpus packages, on shape trees,
// layouts, masters and table styles of its fixed package cut short and with
// bits flipped, and on a corpus package with bytes changed: every slide is
// drawn and every run must end cleanly (AddressSanitizer and the leak check
// watch it).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/byte_mutations.h"
#include "support/corpus_file.h"

// LibFuzzer's entry point, defined outside this test and called here as a plain function, so a
// replay needs no fuzzing driver. The C linkage must stay, or the call no longer matches the
// harness's symbol.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The harness's first byte: even, the bytes are the whole package; odd,
// they are one part of its fixed package, chosen by the second byte.
constexpr uint8_t kWholePackage = 0;
constexpr uint8_t kOnePart = 1;
// These values go out unchanged as the second input byte, so their numbering belongs to the
// harness's input format and can't be changed here alone.
enum : uint8_t { kSlideTree = 0, kLayoutTree = 1, kMasterTree = 2, kTableStylesPart = 3 };

// Joins the selector bytes and the payload into one buffer, since the harness takes a single
// input. The assertion returns from this helper only, so a caller's loop goes on to its next input
// after a failure.
void Replay(const std::vector<uint8_t>& head, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> input = head;
  input.insert(input.end(), bytes.begin(), bytes.end());
  ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
}

// A file that can't be opened gives an empty vector and no failure of its own, so a caller that
// depends on the content has to check for that. Binary mode keeps the zip's bytes from being
// translated.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The length comes from the string and not from a terminator, so a zero byte made by a flipped bit
// doesn't end the part early.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// One name serves both the skip check and the listing, so the folder tested for is the folder
// walked.
const char kFolder[] = "pptx";

// A shape tree: a filled and lined preset with a shadow, text with bullets
// and runs, a group with a custom geometry, a table and a picture without
// its part.
const char* const kTree =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>"
    "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"a\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm rot=\"5400000\" "
    "flipH=\"1\"><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"2743200\" cy=\"914400\"/></a:xfrm><a:prstGeom "
    "prst=\"wedgeRoundRectCallout\"><a:avLst><a:gd name=\"adj1\" fmla=\"val -20000\"/></a:avLst></a:prstGeom>"
    "<a:solidFill><a:srgbClr val=\"FF8000\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill><a:ln w=\"38100\" "
    "cmpd=\"dbl\"><a:prstDash val=\"dashDot\"/><a:headEnd type=\"triangle\" w=\"lg\"/></a:ln><a:effectLst>"
    "<a:outerShdw dist=\"38100\" dir=\"2700000\"><a:prstClr val=\"black\"/></a:outerShdw></a:effectLst></p:spPr>"
    "<p:txBody><a:bodyPr wrap=\"none\" vert=\"vert270\" anchor=\"ctr\" lIns=\"0\"/><a:p><a:pPr marL=\"342900\" "
    "indent=\"-342900\" algn=\"just\"><a:buFont typeface=\"Wingdings\"/><a:buChar char=\"\xC2\xA7\"/></a:pPr><a:r>"
    "<a:rPr sz=\"2400\" b=\"1\" i=\"1\" u=\"sng\"><a:latin typeface=\"Arial\"/></a:rPr><a:t>one\ttwo</a:t></a:r>"
    "<a:br/><a:r><a:t>three</a:t></a:r></a:p><a:p><a:pPr><a:buAutoNum type=\"romanLcPeriod\" startAt=\"3\"/>"
    "</a:pPr><a:r><a:t>four</a:t></a:r></a:p></p:txBody></p:sp><p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"3\" "
    "name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm rot=\"600000\"><a:off x=\"0\" y=\"0\"/>"
    "<a:ext cx=\"914400\" cy=\"914400\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1828800\" cy=\"1828800\"/>"
    "</a:xfrm></p:grpSpPr><p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"f\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
    "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:custGeom><a:pathLst><a:path "
    "w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"100\" y=\"0\"/></a:lnTo>"
    "<a:cubicBezTo><a:pt x=\"100\" y=\"50\"/><a:pt x=\"50\" y=\"100\"/><a:pt x=\"0\" y=\"100\"/></a:cubicBezTo>"
    "<a:close/></a:path></a:pathLst></a:custGeom><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr "
    "val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr></a:gs><a:gs pos=\"100000\"><a:srgbClr "
    "val=\"FFFFFF\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill></p:spPr></p:sp></p:grpSp>"
    "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"5\" name=\"t\"/><p:cNvGraphicFramePr/><p:nvPr/>"
    "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"2743200\"/><a:ext cx=\"1828800\" cy=\"914400\"/></p:xfrm>"
    "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblGrid>"
    "<a:gridCol w=\"914400\"/><a:gridCol w=\"914400\"/></a:tblGrid><a:tr h=\"457200\"><a:tc gridSpan=\"2\">"
    "<a:txBody><a:bodyPr/><a:p><a:r><a:t>cell</a:t></a:r></a:p></a:txBody><a:tcPr><a:solidFill><a:srgbClr "
    "val=\"00FF00\"/></a:solidFill></a:tcPr></a:tc><a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:p/></a:txBody>"
    "<a:tcPr/></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame><p:pic><p:nvPicPr><p:cNvPr "
    "id=\"6\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"rId9\"/><a:srcRect "
    "l=\"10000\" r=\"10000\"/><a:stretch/></p:blipFill><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1\" "
    "cy=\"1\"/></a:xfrm></p:spPr></p:pic></p:spTree>";

// One style whose id is also the list's default. Its whole-table part holds a font reference, a
// left border and a theme-coloured fill, its first-row part only bold text, so cuts and flips land
// in borders, fills and text properties alike.
const char* const kTableStyles =
    "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" def=\"{1}\"><a:tblStyle "
    "styleId=\"{1}\" styleName=\"s\"><a:wholeTbl><a:tcTxStyle><a:fontRef idx=\"minor\"/></a:tcTxStyle><a:tcStyle>"
    "<a:tcBdr><a:left><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></a:left>"
    "</a:tcBdr><a:fill><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:fill></a:tcStyle></a:wholeTbl>"
    "<a:firstRow><a:tcTxStyle b=\"on\"/></a:firstRow></a:tblStyle></a:tblStyleLst>";

TEST(PptxFuzzReplay, CorpusPackages) {
  PL_CORPUS_FILE_OR_SKIP(folder, kFolder);
  const std::vector<std::string> files = CorpusFolderFiles(kFolder, ".pptx");
  for (const std::string& path : files) {
    // Names the package in any assertion failure below, as the replayed bytes don't tell which
    // file they came from.
    SCOPED_TRACE(path);
    Replay({kWholePackage}, ReadFile(path));
  }
  // Without this a listing that finds no .pptx would pass having replayed nothing.
  EXPECT_GT(files.size(), 0u);
}

TEST(PptxFuzzReplay, PartsOfTheFixedPackageCutAndFlipped) {
  const std::string tree = kTree;
  for (uint8_t part : {kSlideTree, kLayoutTree, kMasterTree}) {
    // The cast is for the message: a uint8_t streams as a character, and 0 to 2 are unprintable
    // ones.
    SCOPED_TRACE(int(part));
    // The step follows the tree's length, so about 29 cuts are made however long the tree grows,
    // and the added 1 keeps it above zero. The seed is 5, 6 or 7 by part, so the three parts don't
    // share one seed for their flipped bits.
    ReplayDamaged(tree, {.cutEvery = tree.size() / 29 + 1, .flippedCopies = 10, .bitsFlipped = 6, .seed = 5u + part},
                  [&](const std::string& copy) { Replay({kOnePart, part}, Bytes(copy)); });
  }
  const std::string styles = kTableStyles;
  // The style list is a few hundred bytes long, so a fixed step of 13 bytes still gives a modest
  // number of cuts. Seed 9 lies outside the 5 to 7 used for the trees.
  ReplayDamaged(styles, {.cutEvery = 13, .flippedCopies = 10, .bitsFlipped = 6, .seed = 9},
                [](const std::string& copy) { Replay({kOnePart, kTableStylesPart}, Bytes(copy)); });
}

TEST(PptxFuzzReplay, CorpusPackageWithChangedBytes) {
  PL_CORPUS_FILE_OR_SKIP(path, "pptx/poi__slideshow__shapes.pptx");
  const std::vector<uint8_t> file = ReadFile(path);
  // ReadFile returns nothing for a file it can't read. The step below would then be 0 / 4 + 1 = 1
  // over no bytes, and the test would have no package to damage.
  ASSERT_FALSE(file.empty()) << path;
  // A quarter of the file plus one makes at most four steps through it: 1000 bytes give a step of
  // 251, with cuts at 251, 502 and 753. The other copies change whole bytes, not single bits as
  // for the parts above.
  ReplayDamaged(file, {.cutEvery = file.size() / 4 + 1, .changedCopies = 20, .bytesChanged = 4, .seed = 17},
                [](const std::vector<uint8_t>& copy) { Replay({kWholePackage}, copy); });
}

}  // namespace
