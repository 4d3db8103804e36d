// The .ppt fuzz harness replayed on the corpus presentations, on a built
// deck's document stream cut at many lengths and with bits flipped, and on a
// corpus file with bytes changed: every slide is built and drawn in one-page
// mode, and every run must end cleanly (the harness traps when a built page
// comes without its page or header document; AddressSanitizer and the leak
// check watch the rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/formats/office_art_names.h"
#include "support/byte_mutations.h"
#include "support/corpus_file.h"
#include "support/ppt_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using namespace ppt_builder;

// The harness's first byte: even, the bytes are the whole file; odd, they
// are the "PowerPoint Document" stream of a file made around them.
constexpr uint8_t kWholeFile = 0;
constexpr uint8_t kDocumentStream = 1;

void Replay(uint8_t mode, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> input(1 + bytes.size(), mode);
  std::copy(bytes.begin(), bytes.end(), input.begin() + 1);
  ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char kFolder[] = "ppt";

// A deck of two slides: text with runs in a rectangle, a filled and lined
// ellipse with a shadow, a freeform, a custom shape, and a group holding a
// rotated shape.
PptDeck Deck() {
  PptDeck d;
  d.AddMaster();
  PptShape title = PptShape::Rect(1025, 100, 100, 2000, 800);
  title.Prop(OfficeArt::kFillBooleans, 0x00100010).Prop(OfficeArt::kFillColor, 0x0000FF);
  title.Text(0, u"Title\rsecond line\vbroken", Record(4001, U32s({7, 0, 0})));
  PptShape ellipse = PptShape::Rect(1026, 900, 300, 1800, 1600, 3);
  ellipse.Prop(OfficeArt::kLineBooleans, 0x00080008).Prop(OfficeArt::kLineWidth, 25400);
  ellipse.Prop(OfficeArt::kShadowBooleans, 0x00020002).Prop(OfficeArt::kShadowOffsetX, 50800);
  PptShape freeform = PptShape::Rect(1027, 0, 0, 500, 500, 0);
  freeform.Complex(OfficeArt::kVertices, Cat({Bytes{3, 0, 3, 0, 8, 0}, U32s({0, 0, 100, 0, 100, 100})}));
  freeform.Complex(OfficeArt::kSegmentInfo, Bytes{2, 0, 2, 0, 2, 0, 0x01, 0x40, 0x01, 0x00});
  // A custom shape of no preset type: a line, an arc, a close, a second
  // figure of a quarter ellipse, with a line so that its figures are
  // outlined apart.
  PptShape custom = PptShape::Rect(1030, 600, 600, 1200, 1200, 0xFFF);
  Bytes vertices = {8, 0, 8, 0, 0xF0, 0xFF};
  for (uint16_t c : {10800, 10800, 21600, 10800, 0, 0, 21600, 21600, 21600, 10800, 10800, 21600, 0, 0, 500, 900})
    Put16(&vertices, c);
  Bytes segments = {8, 0, 8, 0, 2, 0};
  for (uint16_t e : {0x4000, 0x0001, 0xA504, 0x6001, 0x8000, 0x4000, 0xA701, 0x8000}) Put16(&segments, e);
  custom.Complex(OfficeArt::kVertices, vertices).Complex(OfficeArt::kSegmentInfo, segments);
  custom.Prop(OfficeArt::kLineBooleans, 0x00080008);
  PptShape inner = PptShape::Rect(1029, 0, 0, 300, 300);
  inner.Prop(OfficeArt::kRotation, 45u << 16);
  PptShape groupOwn = PptShape::Rect(1028, 10, 10, 400, 400);
  groupOwn.flags = 0x201;
  d.AddSlide({title.Build(), ellipse.Build(), freeform.Build(), custom.Build(), Group(groupOwn, {inner.Build()})});
  d.AddSlide({title.Build()});
  return d;
}

TEST(PptFuzzReplay, CorpusPresentations) {
  PL_CORPUS_FILE_OR_SKIP(folder, kFolder);
  const std::vector<std::string> files = CorpusFolderFiles(kFolder, ".ppt");
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Replay(kWholeFile, ReadFile(path));
  }
  EXPECT_GT(files.size(), 0u);
}

TEST(PptFuzzReplay, DocumentStreamsCutAndFlipped) {
  PptDeck deck = Deck();
  const Bytes stream = deck.DocumentStream();
  ASSERT_GT(stream.size(), 200u);
  ReplayDamaged(stream, {.cutEvery = stream.size() / 37 + 1, .flippedCopies = 48, .bitsFlipped = 6, .seed = 3},
                [](const Bytes& copy) { Replay(kDocumentStream, copy); });
}

// Inputs the fuzzer found, with what each did.
TEST(PptFuzzReplay, FoundInputs) {
  // A client anchor near the 32-bit limit overflowed its conversion to
  // twips and the width and height.
  PL_CORPUS_FILE_OR_SKIP(path, "regress/fuzz-ppt-anchor-overflow.ppt");
  const std::vector<uint8_t> file = ReadFile(path);
  ASSERT_FALSE(file.empty()) << path;
  Replay(kWholeFile, file);
}

TEST(PptFuzzReplay, CorpusFileWithChangedBytes) {
  PL_CORPUS_FILE_OR_SKIP(path, "ppt/poi__slideshow__SampleShow.ppt");
  const std::vector<uint8_t> file = ReadFile(path);
  ASSERT_FALSE(file.empty()) << path;
  ReplayDamaged(file, {.cutEvery = file.size() / 4 + 1, .changedCopies = 20, .bytesChanged = 8, .seed = 11},
                [](const std::vector<uint8_t>& copy) { Replay(kWholeFile, copy); });
}

}  // namespace
