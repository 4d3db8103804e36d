// Pages displayed through the interpreter into page-model records.
#include <gtest/gtest.h>

#include <fstream>

#include "pagemodel/records/property_record.h"
#include "pagemodel/records/shape_record.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_operator_table.h"
#include "render_test_support.h"
#include "runtime/state/engine_state.h"

namespace {

GraphicsRecord* Graphics(const DisplayedPage& p, uint32_t i) { return static_cast<GraphicsRecord*>(p.At(i)); }
BoxRecord* Line(const DisplayedPage& p, uint32_t i) { return static_cast<BoxRecord*>(p.At(i)); }

TEST(OperatorTable, SortedForBinarySearchAndFindsEveryRow) {
  ASSERT_EQ(kPdfOperatorCount, 73);
  for (int32_t i = 0; i + 1 < kPdfOperatorCount; ++i)
    EXPECT_LT(std::strcmp(kPdfOperatorTable[i].name, kPdfOperatorTable[i + 1].name), 0) << i;
  for (int32_t i = 0; i < kPdfOperatorCount; ++i) {
    int32_t at = -1;
    EXPECT_EQ(PdfOperatorFind(kPdfOperatorTable[i].name, &at), 0);
    EXPECT_EQ(at, i);
    EXPECT_EQ(kPdfOperatorTable[i].handler, i);
  }
  int32_t at = -1;
  EXPECT_NE(PdfOperatorFind("xx", &at), 0);
  EXPECT_NE(PdfOperatorFind("", &at), 0);
  EXPECT_STREQ(kPdfOperatorTable[0].name, "\"");
  EXPECT_STREQ(kPdfOperatorTable[1].name, "'");
}

TEST(OperatorBudget, ChosenFromTheHeapSize) {
  EXPECT_EQ(PdfOperatorBudget(5242880), 3072);
  EXPECT_EQ(PdfOperatorBudget(5242881), 5120);
  EXPECT_EQ(PdfOperatorBudget(10 * 1048576), 6144);
  EXPECT_EQ(PdfOperatorBudget(67108864), 10240);
  EXPECT_EQ(PdfOperatorBudget(67108865), 2147483647);
}

TEST(PageDisplay, FilledRectangleIsOneClosedPolygonInTwips) {
  DisplayedPage p(OnePagePdf("1 0 0 rg 10 20 100 50 re f"));
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.Tags(), "F");
  GraphicsRecord* g = Graphics(p, 0);
  ASSERT_EQ(g->pointCounts.Count(), 1u);
  EXPECT_EQ(g->pointCounts[0], 5);
  // 72 dpi: one point is one pixel, 15 twips; y runs down from the top.
  EXPECT_EQ(g->points[0].x, 150);
  EXPECT_EQ(g->points[0].y, (792 - 20) * 15);
  EXPECT_EQ(g->points[4].x, g->points[0].x);
  EXPECT_EQ(g->x, 150);
  EXPECT_EQ(g->y, (792 - 70) * 15);
  EXPECT_EQ(g->width, 1500);
  EXPECT_EQ(g->height, 750);
  EXPECT_EQ(g->evenOdd, 0);
  EXPECT_EQ(g->fillAlpha, 255);
  const LineStyleRecord* style = DocLineStyleAt(p.document, g->lineStyleIndex);
  EXPECT_EQ(style->fillColour, 0x0000FFu);
  EXPECT_EQ(style->lineColour, 0xFFFFFFFFu);
  EXPECT_EQ(p.page->header.width, 612u * 15);
  EXPECT_EQ(p.document->info.sourceKind, 12);
}

TEST(PageDisplay, EvenOddNestedRectanglesJoinIntoOnePolygon) {
  DisplayedPage p(OnePagePdf("0 0 100 100 re 25 25 50 50 re f*"));
  ASSERT_EQ(p.Tags(), "F");
  GraphicsRecord* g = Graphics(p, 0);
  ASSERT_EQ(g->pointCounts.Count(), 1u);
  EXPECT_EQ(g->pointCounts[0], 11);
  EXPECT_EQ(g->evenOdd, 1);
  // The bridge after the first subpath returns to the polygon's first point.
  EXPECT_EQ(g->points[5].x, g->points[0].x);
  EXPECT_EQ(g->points[5].y, g->points[0].y);
}

TEST(PageDisplay, StrokesShareOneLineStyleAndDashKinds) {
  DisplayedPage p(OnePagePdf("0 0 1 RG 2 w 10 10 m 50 10 l 50 50 l S 10 10 m 50 10 l 50 50 l S "
                             "[2 1] 0 d 0 0 m 5 5 l S [4 1] 0 d 0 0 m 5 5 l S [1 1 1 1] 0 d 0 0 m 5 5 l S"));
  ASSERT_EQ(p.Tags(), std::string(7, '9'));
  BoxRecord* first = Line(p, 0);
  EXPECT_EQ(first->kind, 20);
  EXPECT_EQ(first->x, 150);
  EXPECT_EQ(first->extentX, 750);
  EXPECT_EQ(Line(p, 2)->lineStyleIndex, first->lineStyleIndex);
  const LineStyleRecord* solid = DocLineStyleAt(p.document, first->lineStyleIndex);
  EXPECT_EQ(solid->width, 30);
  EXPECT_EQ(solid->lineColour, 0xFF0000u);
  EXPECT_EQ(solid->dashStyle, 1);
  EXPECT_EQ(DocLineStyleAt(p.document, Line(p, 4)->lineStyleIndex)->dashStyle, 3);
  EXPECT_EQ(DocLineStyleAt(p.document, Line(p, 5)->lineStyleIndex)->dashStyle, 2);
  EXPECT_EQ(DocLineStyleAt(p.document, Line(p, 6)->lineStyleIndex)->dashStyle, 4);
}

TEST(PageDisplay, SavesAndRestoresByDepthAndUnbalancedRestoreWritesNothing) {
  DisplayedPage p(OnePagePdf("q q Q Q Q"));
  EXPECT_EQ(p.Tags(), "SSRR");
  DisplayedPage open(OnePagePdf("q q 0 0 5 5 re f"));
  EXPECT_EQ(open.Tags(), "SSFRR");
}

TEST(PageDisplay, NestedClipsAreOpenPolygonsAndNeedACurrentPoint) {
  DisplayedPage p(OnePagePdf("q 0 0 100 100 re W n q 10 10 m 90 10 l 50 90 l W* n 0 0 200 200 re f Q Q W n"));
  ASSERT_EQ(p.Tags(), "SCSCFRR");
  GraphicsRecord* c = Graphics(p, 1);
  EXPECT_EQ(c->kind, kPathClip);
  EXPECT_EQ(c->pointCounts[0], 5);  // the closed rectangle
  GraphicsRecord* tri = Graphics(p, 3);
  EXPECT_EQ(tri->evenOdd, 1);
  EXPECT_EQ(tri->pointCounts[0], 3);  // clips are not closed
  EXPECT_EQ(tri->width, uint16_t(90 * 15));  // right edge, not a width
}

TEST(PageDisplay, CurvesFlattenToAtMostTenPoints) {
  DisplayedPage p(OnePagePdf("0 0 m 0 100 100 100 100 0 c f 0 0 m 0 0 0 0 0 0 c 0 0 l f"));
  ASSERT_EQ(p.Tags(), "FF");
  // The start point, the ten curve points (from the start point again) and
  // the closing one.
  EXPECT_EQ(Graphics(p, 0)->pointCounts[0], 12);
  // A curve whose samples all round to one point adds that point once.
  EXPECT_EQ(Graphics(p, 1)->pointCounts[0], 3);
}

TEST(PageDisplay, PathOperatorsWithoutCurrentPointAndBadOperandsAreIgnored) {
  DisplayedPage p(OnePagePdf("10 10 l S 1 2 3 4 5 6 7 8 9 10 m /N 3 Tf 5 5 m 10 10 l (x) S zz 0 0 5 5 re f"));
  EXPECT_EQ(p.Tags(), "F");
}

TEST(PageDisplay, TilingPatternFillsWriteFreeformShapes) {
  std::string pattern = "<< /Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] "
                        "/XStep 10 /YStep 10 /Resources << >> /Length 0 >>\nstream\n\nendstream";
  DisplayedPage p(OnePagePdf("/Pattern cs /P1 scn 0 0 50 50 re f /Cs1 cs 0.2 0.4 0.6 /P1 scn 0 0 50 50 re B",
                             "<< /Pattern << /P1 10 0 R >> /ColorSpace << /Cs1 [/Pattern /DeviceRGB] >> >>", "",
                             {pattern}));
  // Uncoloured pattern over no space: gray from the first component (0);
  // then over RGB in the scn colour, and the stroke of "B" after it.
  ASSERT_EQ(p.Tags(), "SeRSeR9999");
  auto* shape = static_cast<ShapeRecord*>(p.At(4));
  EXPECT_EQ(shape->shapeType, 206);
  EXPECT_EQ(shape->x, 0);
  EXPECT_EQ(shape->fullWidth, 750);
  ASSERT_GE(shape->properties.Count(), 5u);
  EXPECT_EQ(static_cast<PropertyValue*>(shape->properties[1])->value, int32_t(51 | 102 << 8 | 153 << 16));
}

TEST(PageDisplay, RotationFollowsThePageAndTheBudgetCutsThePage) {
  DisplayedPage r(OnePagePdf("0 0 10 10 re f", "", "/Rotate 90"));
  ASSERT_EQ(r.Tags(), "F");
  EXPECT_EQ(r.page->header.width, 792u * 15);
  EXPECT_EQ(Graphics(r, 0)->x, 0);

  std::string many;
  for (int i = 0; i < 7000; ++i) many += "0 0 m 1 1 l\n";
  many += "n 0 0 5 5 re f 1 0 0 rg";
  g_EngineStatus = g_EngineResultStatus = 1;
  DisplayedPage cut(OnePagePdf(many));
  EXPECT_TRUE(cut.ok);
  EXPECT_EQ(g_EngineStatus, 16);
  EXPECT_EQ(g_EngineResultStatus, 16);
  EXPECT_EQ(cut.Count(), 0u);  // the fill after the cut is dropped
  g_EngineStatus = g_EngineResultStatus = 1;
}

TEST(PageDisplay, ContentsThatAreNotStreamsFailTheDisplay) {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 5] >>");
  f.AddStream(4, "0 0 5 5 re f");
  f.Finish();
  DisplayedPage p(f.Bytes());
  EXPECT_FALSE(p.ok);
  PdfFixture none;
  none.SimpleDocument(1);
  none.Finish();
  DisplayedPage q(none.Bytes());
  EXPECT_FALSE(q.ok);
}

TEST(PageDisplay, HostileContentEndsInBoundedWork) {
  std::string deep(100000 * 2, ' ');
  for (size_t i = 0; i < deep.size(); i += 2) deep[i] = 'q';
  DisplayedPage saves(OnePagePdf(deep));
  EXPECT_TRUE(saves.ok);
  std::string huge = "1e300 1e300 1e300 1e300 1e300 1e300 cm 0 0 m 1e308 -1e308 l 5 5 l f -1e308 0 m 0 1 l S";
  DisplayedPage far(OnePagePdf(huge));
  EXPECT_TRUE(far.ok);
  g_EngineStatus = g_EngineResultStatus = 1;
}

}  // namespace

namespace {

TEST(OutputDevice, DefaultMatrixItsInverseAndFarPoints) {
  auto* d = PdfNew<PdfPageModelDevice>();
  const double ctm[6] = {2, 0, 0, -2, 10, 1600};
  d->SetDefaultCtm(ctm);
  int32_t x, y;
  d->UserToDevice(5, 100, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 1400);
  double ux, uy;
  d->DeviceToUser(20, 1400, &ux, &uy);
  EXPECT_DOUBLE_EQ(ux, 5);
  EXPECT_DOUBLE_EQ(uy, 100);
  d->UserToDevice(1e300, -1e300, &x, &y);
  EXPECT_EQ(x, 2147483647);
  EXPECT_EQ(y, 2147483647);
  const double singular[6] = {0, 0, 0, 0, 3, 4};
  d->SetDefaultCtm(singular);
  d->DeviceToUser(7, 8, &ux, &uy);
  EXPECT_EQ(ux, 7);
  d->Destroy(1);
}

}  // namespace

namespace {

TEST(PageDisplay, AFailedPageLeavesNoPageInTheTargetDocument) {
  PdfFixture f;
  f.SimpleDocument(1);  // a page without contents fails to display
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  g_PdfFirstPage = 1;
  g_PdfLastPage = 1;
  auto* device = PdfNew<PdfPageModelDevice>();
  PdfConversionResult result = {nullptr, 0, nullptr};
  ASSERT_TRUE(device->StartDocument("embedded.pdf", 0, 0, &result));
  device->AttachXref(pdf.doc.xref);
  EXPECT_EQ(PdfDocumentDisplayPage(&pdf.doc, device, 1, 72, 0, 0, 0, 0), 0);
  EXPECT_EQ(device->GetTargetDocument()->pages.Count(), 0u);
  EXPECT_EQ(device->GetCurrentPage(), nullptr);
  // Nothing is written over the document's own file.
  device->Destroy(1);
  EXPECT_FALSE(std::ifstream("embedded.pdf").good());
}

}  // namespace

#include <algorithm>
#include <set>

#include "runtime/memory/heap.h"
#include "text_test_support.h"

namespace {

// The first check point above this suite's budget: once the step has
// reached 50, the first multiple of 50 above it.
int32_t CutPoint() {
  int32_t budget = PdfOperatorBudget(MemTotalSize());
  return (budget / 50 + 1) * 50;
}

std::string Repeat(const std::string& text, int32_t times) {
  std::string out;
  out.reserve(text.size() * size_t(times));
  for (int32_t i = 0; i < times; ++i) out += text;
  return out;
}

// Operands that pass the row's checks; numbers 1 at positions 0 and 3 so
// that "cm" and "Tm" keep an invertible matrix.
std::string OperandsFor(const PdfOperatorEntry& row) {
  int32_t n = row.operandCount < 0 ? 1 : row.operandCount;
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    switch (row.kinds[i]) {
      case PdfOperandKind::Number:
      case PdfOperandKind::Integer:
      case PdfOperandKind::ColorComponent: out += (i == 0 || i == 3) ? "1 " : "0 "; break;
      case PdfOperandKind::String: out += "(x) "; break;
      case PdfOperandKind::Array: out += "[] "; break;
      default: out += "/N "; break;
    }
  }
  return out + row.name + "\n";
}

struct Outcome {
  bool cut;
  std::string tags;
};

Outcome RunPage(const std::string& content, const std::string& resources = "",
                const std::vector<std::string>& objects = {}) {
  g_EngineStatus = g_EngineResultStatus = 1;
  DisplayedPage p(OnePagePdf(content, resources, "", objects));
  EXPECT_TRUE(p.ok);
  Outcome o = {g_EngineStatus == 16, p.Tags()};
  EXPECT_EQ(g_EngineResultStatus, g_EngineStatus);
  g_EngineStatus = g_EngineResultStatus = 1;
  return o;
}

// "n" first: a pending clip ends with it, not with the fill.
const char kFill[] = "n 0 0 5 5 re f\n";

TEST(OperatorBudget, OnlyTheDrawingOperatorsCount) {
  const int32_t cut = CutPoint();
  // A fill that is the counted operator at the cut point still runs; one
  // counted operator more before it and the page is cut first.
  Outcome under = RunPage(Repeat("n\n", cut - 2) + kFill);
  EXPECT_FALSE(under.cut);
  EXPECT_EQ(under.tags, "F");
  Outcome over = RunPage(Repeat("n\n", cut) + kFill);
  EXPECT_TRUE(over.cut);
  EXPECT_EQ(over.tags, "");

  // Each counted row alone reaches the cut; each other row, put between
  // the counted ones, adds nothing to the count. "BI" reads image data
  // after it and is left out.
  const std::set<std::string> counted = {"\"", "'", "B", "B*", "Do", "F", "S", "Tj", "b",
                                         "b*", "f", "f*", "l", "n", "q", "s", "sh"};
  for (int32_t i = 0; i < kPdfOperatorCount; ++i) {
    const PdfOperatorEntry& row = kPdfOperatorTable[i];
    std::string name = row.name;
    if (name == "BI" || name == "Q") continue;
    std::string op = OperandsFor(row);
    if (counted.count(name)) {
      Outcome o = RunPage(Repeat(op, cut) + kFill);
      EXPECT_TRUE(o.cut) << name;
      EXPECT_EQ(o.tags.find('F'), std::string::npos) << name;
    } else {
      Outcome o = RunPage(Repeat("n\n" + op, cut - 2) + kFill);
      EXPECT_FALSE(o.cut) << name;
      EXPECT_EQ(o.tags.empty() ? ' ' : o.tags.back(), 'F') << name;
    }
  }

  // "Q" counts only when there was a saved level to pop.
  EXPECT_FALSE(RunPage(Repeat("Q\n", cut) + kFill).cut);
  Outcome pairs = RunPage(Repeat("q Q\n", cut / 2) + kFill);
  EXPECT_TRUE(pairs.cut);
  EXPECT_EQ(pairs.tags.find('F'), std::string::npos);
  // A form's operators count for the form, the page counts its "Do" once:
  // every form and the page's own fill are drawn.
  const std::string formContent = "n n 0 0 1 1 re f";
  std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " +
                     std::to_string(formContent.size()) + " >>\nstream\n" + formContent + "\nendstream";
  Outcome nested = RunPage(Repeat("/Fm Do\n", cut - 2) + kFill, "<< /XObject << /Fm 10 0 R >> >>", {form});
  EXPECT_FALSE(nested.cut);
  EXPECT_EQ(std::count(nested.tags.begin(), nested.tags.end(), 'F'), cut - 1);
}

TEST(OperatorBudget, TextKeepsRunningAfterTheCut) {
  PdfConfigScope config;
  const std::string fonts = "<< /Font << /F1 10 0 R >> >>";
  const std::vector<std::string> objects = {PlainFont()};
  // Every text operator, a colour, and an inline image whose data would
  // show a string if it were read as content.
  const std::string text =
      "BT /F1 12 Tf 14 TL 72 700 Td 0 Tc 0 Tw 100 Tz 0 Ts 0 Tr (Hello) Tj [(wor) -200 (ld)] TJ "
      "(next) ' 1 0 (line) \" T* 0 -14 TD (third) Tj 1 0 0 1 72 500 Tm 1 0 0 rg (moved) Tj ET\n"
      "BI /W 8 /H 1 /BPC 8 /CS /G ID (Bad)Tj  EI\n";
  const DisplayedPage plain(OnePagePdf(text, fonts, "", objects));
  const std::string wanted = BlockTexts(plain);
  ASSERT_NE(wanted.find("Hello"), std::string::npos) << wanted;
  ASSERT_NE(wanted.find("moved"), std::string::npos) << wanted;
  EXPECT_EQ(wanted.find("Bad"), std::string::npos) << wanted;

  const int32_t cut = CutPoint();
  g_EngineStatus = g_EngineResultStatus = 1;
  DisplayedPage after(OnePagePdf(Repeat("n\n", cut) + "q " + kFill + text + "Q", fonts, "", objects));
  EXPECT_EQ(g_EngineStatus, 16);
  EXPECT_EQ(g_EngineResultStatus, 16);
  g_EngineStatus = g_EngineResultStatus = 1;
  EXPECT_EQ(BlockTexts(after), wanted);
  // The save, the fill and the picture are dropped; only text is left (its
  // glyphs, drawn by the installed face, and its blocks).
  for (uint32_t i = 0; i < after.Count(); ++i) {
    uint8_t tag = after.At(i)->Tag();
    EXPECT_TRUE(tag == kTagTextBlock || tag == kTagImage) << i;
  }
}

TEST(OperatorBudget, RestoresAndFillColoursRunAfterTheCutAndSavesDoNot) {
  PdfConfigScope config;
  const int32_t cut = CutPoint();
  // Red is saved before the cut. After it the save is dropped, so the
  // first "Q" pops the red level (black again) and the last one finds
  // nothing; "rg" still sets the colour of the text.
  g_EngineStatus = g_EngineResultStatus = 1;
  DisplayedPage p(OnePagePdf("q 1 0 0 rg\n" + Repeat("n\n", cut - 1) +
                                 "q 0 0 1 rg 0 0 5 5 re W n 2 w 1 0 0 RG 0 0 m 5 5 l S Q "
                                 "BT /F1 10 Tf 72 400 Td (A) Tj ET 0 1 0 rg BT /F1 10 Tf 72 100 Td (B) Tj ET Q",
                             "<< /Font << /F1 10 0 R >> >>", "", {PlainFont()}));
  EXPECT_EQ(g_EngineStatus, 16);
  g_EngineStatus = g_EngineResultStatus = 1;
  std::string tags = p.Tags();
  tags.erase(std::remove(tags.begin(), tags.end(), char(kTagImage)), tags.end());
  ASSERT_EQ(tags, "SR77");
  EXPECT_EQ(BlockTexts(p), "A/B");
  std::vector<uint32_t> colours;
  for (uint32_t i = 0; i < p.Count(); ++i) {
    if (p.At(i)->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<TextBlockRecord*>(p.At(i));
    colours.push_back(p.document->textStyles[block->runs[0]->styleIndex].colour & ~kTextColourInkElsewhere);
  }
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], 0u);
  EXPECT_EQ(colours[1], 0x00FF00u);
}

}  // namespace
