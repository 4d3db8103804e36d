// Property operations, FKP lookups and building a run's properties.
#include <gtest/gtest.h>

#include <algorithm>

#include "worddoc/doc_fixture.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/props/run_walk.h"
#include "worddoc/props/sprm.h"
#include "worddoc/style/font_descriptions.h"
#include "worddoc/style/doc_styles.h"
#include "worddoc/text/piece_table.h"
#include "support/corpus_file.h"
#include "support/doc_writer.h"

namespace {

int32_t Apply(uint16_t code, std::vector<uint8_t> operand) {
  return ApplySprm(code, SprmOperand{operand.data(), int32_t(operand.size())});
}

struct CurrentRecords : ::testing::Test {
  void SetUp() override { DocCurrentPropsReset(); }
  void TearDown() override { DocCurrentPropsRelease(); }
};

TEST(DocSprm, OperandLengthFollowsTheKind) {
  struct Case {
    uint16_t code;
    std::vector<uint8_t> operand;
    int32_t length;
  };
  const Case cases[] = {
      {0x0835, {1}, 1},       {0x2A44, {0}, 1},          {0x4A43, {0, 0}, 2},
      {0x8840, {0, 0}, 2},    {0xA413, {0, 0}, 2},       {0x6A03, {0, 0, 0, 0}, 4},
      {0xE203, {0, 0, 0}, 3}, {0xCA71, {10, 0, 0}, 11},  {0xC615, {5}, 6},
      {0xD608, {7, 1}, 264},  {0xCA71, {}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SprmOperandLength(c.code, c.operand.data(), int32_t(c.operand.size())), c.length) << std::hex << c.code;
}

TEST_F(CurrentRecords, ToggleAndThreeStateRules) {
  struct Case {
    uint16_t styleBold;
    uint8_t operand;
    uint16_t bold;
  };
  // 1 on a bold style gives not bold; 0x81 sets the opposite of the style.
  const Case cases[] = {{1, 1, 0}, {0, 1, 1}, {1, 0x81, 0}, {0, 0x81, 0x81}, {1, 0, 0}};
  for (const Case& c : cases) {
    g_DocCur.chp->bold = c.styleBold;
    EXPECT_EQ(Apply(0x0835, {c.operand}), 1);
    EXPECT_EQ(g_DocCur.chp->bold, c.bold) << int(c.styleBold) << " " << int(c.operand);
  }
  g_DocCur.chp->strike = 1;
  Apply(0x0837, {0x81});
  EXPECT_EQ(g_DocCur.chp->strike, 0);
  Apply(0x0837, {0x81});
  EXPECT_EQ(g_DocCur.chp->strike, 1);
  Apply(0x0837, {0x7F});
  EXPECT_EQ(g_DocCur.chp->strike, 1);
}

TEST_F(CurrentRecords, CharacterAndParagraphFields) {
  Apply(0x2A44, {0});
  EXPECT_EQ(g_DocCur.chp->size, 20);
  Apply(0x4A43, {24, 0});
  EXPECT_EQ(g_DocCur.chp->size, 24);
  Apply(0x6A09, {2, 0, 0xA7, 0xF0});
  EXPECT_EQ(g_DocCur.chp->symbolChar, 0xF0A7);
  EXPECT_EQ(g_DocCur.chp->special, 1);
  Apply(0x6870, {0x11, 0x22, 0x33, 0x00});
  EXPECT_EQ(g_DocCur.chp->colourRgb, 0x332211u);
  Apply(0x6412, {0x68, 0x01, 0x00, 0x00});
  EXPECT_EQ(g_DocCur.pap->lineSpacing, 360);
  EXPECT_EQ(g_DocCur.pap->multipleLineSpacing, 0);
  Apply(0x840F, {0xA0, 0x05});
  EXPECT_EQ(g_DocCur.pap->leftIndent, 1440);
  // The old indent form makes a later new first-line indent leave the old one 0.
  Apply(0x4456, {0x20, 0x01});
  EXPECT_EQ(g_DocCur.pap->firstLineIndent, 0);
  EXPECT_EQ(g_DocCur.pap->firstLineIndentNew, -288);
  // A reset (the next document) clears the flag.
  DocCurrentPropsReset();
  Apply(0x4456, {0x20, 0x01});
  EXPECT_EQ(g_DocCur.pap->firstLineIndent, -288);
  Apply(0x442D, {0x00, 0x00});
  EXPECT_EQ(g_DocCur.pap->hasShading, 1);
  EXPECT_EQ(g_DocCur.pap->shading.fore, kDocAutoColour);
  // An operation of another group is not the applier's.
  EXPECT_EQ(ApplyChpSprm(g_DocCur.chp, 0x2403, SprmOperand{nullptr, 0}), 0);
}

// Sizes from the file stay within 1-1638 points, whichever operation
// carries them; sizes inside the range are kept as they are.
TEST_F(CurrentRecords, FontSizesStayInTheDocumentRange) {
  struct Case {
    uint16_t code;
    std::vector<uint8_t> operand;
    uint16_t size;
  };
  const Case cases[] = {
      {0x4A43, {0xFF, 0xFF}, 3276}, {0x4A43, {0xCD, 0x0C}, 3276}, {0x4A43, {0xCC, 0x0C}, 3276},
      {0x4A43, {0x02, 0x00}, 2},    {0x4A43, {0x00, 0x00}, 2},    {0x4A43, {0x01, 0x00}, 2},
      {0x4A4D, {0x10, 0x27}, 3276}, {0xCA4A, {3, 0x10, 0x27}, 3276}, {0xCA49, {3, 0x30, 0x00}, 48},
      {0x2A44, {1}, 2},             {0x2A44, {0xFF}, 255},        {0x2A44, {0}, 20},
  };
  for (const Case& c : cases) {
    g_DocCur.chp->size = 20;
    Apply(c.code, c.operand);
    EXPECT_EQ(g_DocCur.chp->size, c.size) << std::hex << c.code << " " << int(c.operand[0]);
  }
  Apply(0x4A61, {0xFF, 0x7F});
  EXPECT_EQ(g_DocCur.chp->complexSize, 3276);
  ApplyShortPrm(100, 1);
  EXPECT_EQ(g_DocCur.chp->size, 2);
  ApplyShortPrm(100, 200);
  EXPECT_EQ(g_DocCur.chp->size, 200);
}

TEST_F(CurrentRecords, TabsStopAt64) {
  std::vector<uint8_t> op;
  op.push_back(0);   // length byte, filled below
  op.push_back(0);   // no deleted tabs
  op.push_back(70);  // 70 added
  for (int i = 0; i < 70; i++) DocWriter::Add16(op, uint32_t(100 * (i + 1)));
  for (int i = 0; i < 70; i++) op.push_back(uint8_t(i % 4 | 1 << 3));
  op[0] = uint8_t(op.size() - 1);
  EXPECT_EQ(Apply(0xC60D, op), int32_t(op.size()));
  EXPECT_EQ(g_DocCur.pap->tabCount, 64);
  EXPECT_EQ(g_DocCur.pap->tabPositions[63], 6400);
  EXPECT_EQ(g_DocCur.pap->tabs[3].alignment, 3);
  EXPECT_EQ(g_DocCur.pap->tabs[3].leader, 1);
}

TEST_F(CurrentRecords, OperandsLongerThanTheirListReadNothingPast) {
  // Each list ends inside its operand; the heap block ends with it, so an
  // overread is seen by the sanitizer.
  const std::vector<std::vector<uint8_t>> lists = {
      {0x08, 0xD6, 0xFF, 0x00, 0x81},  // a row definition of 255 bytes and 129 cells
      {0x0D, 0xC6, 0xFF, 0x00, 0x40},  // style tabs
      {0x12, 0xD6, 0xFF},              // long cell shadings
      {0x70, 0x68, 0x01},              // a 4-byte colour with one byte
  };
  struct Sink : SprmSink {
    int32_t Apply(uint16_t code, SprmOperand op) override { return ApplySprm(code, op); }
  } sink;
  for (const std::vector<uint8_t>& list : lists) {
    auto* bytes = static_cast<uint8_t*>(MemAlloc(list.size()));
    std::copy(list.begin(), list.end(), bytes);
    WalkSprms(bytes, int32_t(list.size()), kAllSprmGroups, &sink);
    MemFree(bytes);
  }
  // An operation whose operand runs past its list is not applied.
  EXPECT_EQ(g_DocCur.tap->cellCount, 0);
  EXPECT_EQ(g_DocCur.pap->tabCount, 0);
  EXPECT_EQ(g_DocCur.chp->colourRgb, 0xFFFFFFFFu);
  // Within its list, a row definition naming more than 129 cells keeps 129.
  std::vector<uint8_t> row(2 + 3 + 2 * 256 + 4, 0);
  row[0] = 0x08;
  row[1] = 0xD6;
  DocWriter::Put16(row, 2, uint32_t(row.size() - 3));
  row[4] = 255;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(row.size()));
  std::copy(row.begin(), row.end(), bytes);
  WalkSprms(bytes, int32_t(row.size()), kAllSprmGroups, &sink);
  MemFree(bytes);
  EXPECT_EQ(g_DocCur.tap->cellCount, kMaxCells);
}

TEST_F(CurrentRecords, TableRowDefinitionAndSectionAndPicture) {
  std::vector<uint8_t> op;
  DocWriter::Add16(op, 0);  // size, below
  op.push_back(3);
  for (int b : {0, 1000, 2000, 3000}) DocWriter::Add16(op, uint32_t(b));
  for (int c = 0; c < 3; c++) {
    std::vector<uint8_t> tc(20, 0);
    tc[0] = c == 0 ? 1 : 0;  // first merged
    DocWriter::Put16(tc, 2, uint32_t(1000));
    tc[4] = 4;  // top border width
    tc[5] = 1;
    op.insert(op.end(), tc.begin(), tc.end());
  }
  DocWriter::Put16(op, 0, uint32_t(op.size() - 1));
  EXPECT_EQ(Apply(0xD608, op), int32_t(op.size()));
  TapProps* tap = g_DocCur.tap;
  EXPECT_EQ(tap->cellCount, 3);
  EXPECT_EQ(tap->boundaries[3], 3000);
  EXPECT_TRUE(tap->hasCell[2]);
  EXPECT_EQ(tap->cells[0].firstMerged, 1);
  EXPECT_EQ(tap->cells[1].width, 1000);
  EXPECT_EQ(tap->cells[2].borders[0].width, 4);
  EXPECT_EQ(tap->cellBorders[5][1].space, -1);

  SepProps* sep = g_DocCur.sep;
  EXPECT_EQ(sep->pageWidth, 12240);
  EXPECT_EQ(sep->pageHeight, 15840);
  EXPECT_EQ(sep->leftMargin, 1800);
  EXPECT_EQ(sep->topMargin, 1440);
  Apply(0xF203, {0, 0x10, 0x0E});
  Apply(0xF203, {1, 0x20, 0x0E});
  EXPECT_EQ(sep->columnWidths[0], 0x0E10);
  EXPECT_EQ(sep->columnWidths[1], 0x0E20);
  Apply(0xF203, {200, 1, 1});  // beyond the 45 columns: ignored
  Apply(0xB01F, {0x60, 0x2E});
  EXPECT_EQ(sep->pageWidth, 11872);

  std::vector<uint8_t> scale = {12, 100, 0, 50, 0, 1, 0, 2, 0, 3, 0, 4, 0};
  EXPECT_EQ(Apply(0xCE01, scale), 13);
  EXPECT_EQ(g_DocCur.pic->scaleX, 100);
  EXPECT_EQ(g_DocCur.pic->scaleY, 50);
  EXPECT_EQ(g_DocCur.pic->cropBottom, 4);
}

// A document with styles, runs and a piece modifier.
DocWriter StyledDoc() {
  DocWriter w;
  w.fontNames = {u"Times New Roman", u"Arial,Bold"};
  DocWriter::Style normal{0, u"Normal", 1, 4095, {0x03, 0x24, 0x01}, {0x35, 0x08, 0x01}};
  DocWriter::Style heading{1, u"Heading", 1, 0, {}, {0x43, 0x4A, 0x30, 0x00}};
  DocWriter::Style note{3, u"\uAC01\uC8FC \uCC38\uC870", 2, 4095, {}, {0x36, 0x08, 0x01}};
  DocWriter::Style cycle{4, u"Cycle", 1, 4, {}, {}};
  w.styles = {normal, heading, note, cycle};
  w.AddText("Bold plain\r");
  uint32_t t = DocWriter::kTextStart;
  w.AddCharRun(t, t + 5, {0x35, 0x08, 0x81});  // inverts the style's bold
  w.AddCharRun(t + 5, t + 11, {0x36, 0x08, 0x01, 0x30, 0x4A, 0x03, 0x00});
  w.AddParaRun(t, t + 11, 1, {0x03, 0x24, 0x02});
  return w;
}

TEST(DocRuns, StylesChainsAndRunProperties) {
  DocWriter w = StyledDoc();
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  ASSERT_EQ(f->styles.Size(), 4);
  EXPECT_EQ(DocStyleByIstd(f, 2), nullptr);  // an empty slot
  DocStyleEntry* heading = DocStyleByIstd(f, 1);
  ASSERT_NE(heading, nullptr);
  // The chain applies from its root: Normal's bold and alignment, then its own size.
  EXPECT_EQ(heading->chp.bold, 1);
  EXPECT_EQ(heading->chp.size, 48);
  EXPECT_EQ(heading->pap.jc, 1);
  EXPECT_EQ(f->footnoteRefStyle, 3);
  DocStyleEntry* cycle = DocStyleByIstd(f, 4);
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(cycle->chp.bold, 0);  // its own base: the defaults

  int32_t end = DocFindPapxRun(f, int32_t(DocWriter::kTextStart), 0);
  EXPECT_EQ(end, int32_t(DocWriter::kTextStart) + 11);
  EXPECT_EQ(DocApplyPapx(f), 0);
  EXPECT_EQ(g_DocCur.pap->istd, 1);
  EXPECT_EQ(g_DocCur.pap->jc, 2);
  EXPECT_EQ(f->currentStyle, 1);

  EXPECT_EQ(DocFindChpxRun(f, int32_t(DocWriter::kTextStart)), int32_t(DocWriter::kTextStart) + 5);
  DocApplyChpx(f);
  EXPECT_EQ(g_DocCur.chp->bold, 0);  // 0x81 on the bold heading
  EXPECT_EQ(g_DocCur.chp->size, 48);
  EXPECT_EQ(DocFindChpxRun(f, int32_t(DocWriter::kTextStart) + 7), int32_t(DocWriter::kTextStart) + 11);
  DocApplyChpx(f);
  // The character style resets to the note style's properties, keeping its index.
  EXPECT_EQ(g_DocCur.chp->styleIndex, 3);
  EXPECT_EQ(g_DocCur.chp->italic, 1);
  EXPECT_EQ(g_DocCur.chp->bold, 0);
  EXPECT_EQ(DocFindChpxRun(f, 0x10), -1);

  uint16_t name[32];
  ASSERT_EQ(DocFontFaceName(f, 1, name, 32), 9);
  EXPECT_EQ(std::u16string(name, name + 9), u"ArialBold");
  EXPECT_EQ(DocFontDescription(f, 2), nullptr);
  EXPECT_EQ(int16_t(DocFontDescription(f, 0)[kFontDescWeight]), 400 & 0xFF);
}

TEST(DocRuns, BinBoundariesEmptyPapxAndPieceModifiers) {
  DocWriter w;
  w.prcs = {{0x36, 0x08, 0x01}};
  w.AddText("One\r", false, 0x0001);  // the grpprl at index 0: italic
  w.AddText("Two\r", false, uint16_t(85 << 1 | 1 << 8));  // short form: bold = 1
  uint32_t t = DocWriter::kTextStart;
  w.AddParaRun(t, t + 4, 0, {});
  w.AddParaRun(t + 4, t + 8, 0, {0x03, 0x24, 0x01});
  w.BuildStreams();
  // Split the PAPX bin table in two bins at t + 4, both naming the one page.
  int32_t fc = w.FibLong(0x102);
  std::vector<uint8_t> bins;
  uint32_t page = CfbBuilder::Get32(w.table, size_t(fc) + 8);
  for (uint32_t v : {t, t + 4, t + 8, page, page}) DocWriter::Add32(bins, v);
  w.PlaceTable(0x102, bins);
  OpenedDoc doc(w.Pack());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  EXPECT_EQ(f->papxBins.boundaries, 3);
  // On the boundary: the later run.
  EXPECT_EQ(DocFindPapxRun(f, int32_t(t + 4), 0), int32_t(t + 8));
  EXPECT_EQ(f->papxRunIndex, 1);
  f->pieceIndex = 1;
  ASSERT_EQ(DocApplyPapx(f), 0);
  EXPECT_EQ(g_DocCur.pap->jc, 1);
  EXPECT_EQ(g_DocCur.chp->bold, 1);  // the short modifier of piece 1
  f->pieceIndex = 0;
  ApplyPiecePrm(f);
  EXPECT_EQ(g_DocCur.chp->italic, 1);

  // An empty PAPX (both size bytes 0) gives -1 and leaves the PAP.
  f->papxPage[2 * f->papxPage[4 * 3 + 13]] = 0;
  f->papxPage[2 * f->papxPage[4 * 3 + 13] + 1] = 0;
  g_DocCur.pap->jc = 7;
  EXPECT_EQ(DocApplyPapx(f), -1);
  EXPECT_EQ(g_DocCur.pap->jc, 7);
}

TEST(DocRuns, DamagedPagesStayInside) {
  DocWriter w;
  w.AddText("Some text\r");
  uint32_t t = DocWriter::kTextStart;
  w.AddCharRun(t, t + 10, {0x35, 0x08, 0x01});
  w.BuildStreams();
  // The CHPX page claims 255 runs, and the bin names a page far past the stream.
  int32_t fc = w.FibLong(0xFA);
  uint32_t page = CfbBuilder::Get32(w.table, size_t(fc) + 8);
  w.main[size_t(page) * 512 + 511] = 255;
  OpenedDoc doc(w.Pack());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  EXPECT_EQ(DocFindChpxRun(f, int32_t(t)), int32_t(t + 10));
  const uint8_t* bytes = nullptr;
  EXPECT_EQ(FkpChpxBytes(f->chpxPage, 200, &bytes), 0);
  f->chpxBins.words[2] = 0x7FFFFFFF;
  EXPECT_EQ(DocFindChpxRun(f, int32_t(t)), -1);
}

TEST(DocRuns, HugePropertyListFromTheDataStream) {
  DocWriter w;
  w.withData = true;
  w.data.assign(16, 0);
  std::vector<uint8_t> list = {0x03, 0x24, 0x02, 0x46, 0x66, 0x00, 0x00, 0x00, 0x00};  // jc, then itself again
  DocWriter::Add16(w.data, uint32_t(list.size()));
  w.data.insert(w.data.end(), list.begin(), list.end());
  w.AddText("x\r");
  uint32_t t = DocWriter::kTextStart;
  w.AddParaRun(t, t + 2, 0, {0x46, 0x66, 16, 0, 0, 0});
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  ASSERT_GT(DocFindPapxRun(f, int32_t(t), 0), 0);
  ASSERT_EQ(DocApplyPapx(f), 0);
  EXPECT_EQ(g_DocCur.pap->jc, 2);
}

}  // namespace

namespace {

// Walks every character run of every piece with its properties; the number
// of runs, and of bold, italic and underlined ones.
struct RunCounts {
  int32_t runs = 0, bold = 0, italic = 0, underline = 0, missing = 0;
};
RunCounts WalkAllRuns(DocFile* f) {
  RunCounts counts;
  int32_t runs = DocWalkRuns(
      f,
      [](void* context, int32_t, int32_t, int32_t) {
        auto* c = static_cast<RunCounts*>(context);
        c->bold += g_DocCur.chp->bold != 0;
        c->italic += g_DocCur.chp->italic != 0;
        c->underline += g_DocCur.chp->underline != 0;
      },
      &counts);
  counts.runs = runs < 0 ? 0 : runs;
  counts.missing = runs < 0;
  return counts;
}

TEST(DocRuns, CorpusRunsReadWithTheirProperties) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__simple-table.doc");
  const char* files[] = {"formatcorpus__pdfCabinetOfHorrors__text_only.doc", "poi__document__simple-table.doc",
                         "poi__document__footnote.doc", "poi__document__testPictures.doc",
                         "poi__document__HeaderFooterUnicode.doc", "tika__test-documents__testWORD_various.doc"};
  for (const char* name : files) {
    OpenedDoc doc(ReadCorpusFile(name));
    ASSERT_TRUE(doc.ok()) << name;
    RunCounts c = WalkAllRuns(doc.file());
    EXPECT_GT(c.runs, 0) << name;
    EXPECT_EQ(c.missing, 0) << name;
  }
  OpenedDoc various(ReadCorpusFile("tika__test-documents__testWORD_various.doc"));
  RunCounts c = WalkAllRuns(various.file());
  EXPECT_GT(c.bold, 0);
  EXPECT_GT(c.italic, 0);
  EXPECT_GT(c.underline, 0);
  // The damaged samples walk to their end too.
  for (const char* name : {"poi__document__Fuzzed.doc",
                           "poi__document__clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc"}) {
    OpenedDoc doc(ReadCorpusFile(name));
    if (doc.ok()) WalkAllRuns(doc.file());
  }
}

}  // namespace
