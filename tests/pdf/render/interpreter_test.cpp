// Pages displayed through the interpreter into page-model records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "pagemodel/records/property_record.h"
#include "pagemodel/records/shape_record.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_operator_table.h"
#include "render_test_support.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"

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

TEST(PageDisplay, StrokesShareOneLineStyleAndLayTheirDashesOut) {
  DisplayedPage p(OnePagePdf("0 0 1 RG 2 w 10 10 m 50 10 l 50 50 l S 10 10 m 50 10 l 50 50 l S "
                             "0.5 w [10 5] 2 d 0 100 m 40 100 l S"));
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
  // The dashes are solid pieces in page units, the phase taken off the
  // first: 0-8, 13-23, 28-38 points (15 twips each). Half a point keeps
  // its fraction of a pixel.
  const int32_t from[] = {0, 13, 28}, to[] = {8, 23, 38};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Line(p, 4 + i)->x, from[i] * 15) << i;
    EXPECT_EQ(Line(p, 4 + i)->extentX, to[i] * 15) << i;
    const LineStyleRecord* dashed = DocLineStyleAt(p.document, Line(p, 4 + i)->lineStyleIndex);
    EXPECT_EQ(dashed->dashStyle, 1) << i;
    EXPECT_EQ(dashed->width, 8) << i;
  }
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

// A path of nothing but "m" points encloses nothing: its clip is written
// with no polygon, and what is painted after it is clipped away.
TEST(PageDisplay, AClipOfLoneMovesIsAnEmptyClip) {
  std::vector<std::pair<std::string, std::string>> pages = {
      {"one move", OnePagePdf("1 1 m W n 0 0 1 rg 10 10 100 100 re f")},
      {"moves only, even-odd", OnePagePdf("1 1 m 5 5 m W* n 10 10 100 100 re f")},
  };
  // The damaged file the fuzzer found, when the corpus is at hand.
  const std::string found = CorpusPath("regress/fuzz-pdf-clip-moveto-only.pdf");
  if (CorpusPathExists(found)) {
    std::ifstream in(found, std::ios::binary);
    pages.emplace_back("corpus", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  for (const auto& [what, bytes] : pages) {
    DisplayedPage p(bytes);
    ASSERT_TRUE(p.ok) << what;
    ASSERT_EQ(p.Tags(), "CF") << what;
    GraphicsRecord* clip = Graphics(p, 0);
    EXPECT_EQ(clip->kind, kPathClip) << what;
    EXPECT_EQ(clip->pointCounts.Count(), 0u) << what;
    EXPECT_EQ(clip->points.Count(), 0u) << what;
  }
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
  PageBudgetScope budget(6144);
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
  // Saves nest at most kPdfMaxSaveDepth deep; those beyond leave no
  // record, and the restores that match them pop nothing.
  EXPECT_EQ(saves.Tags(), std::string(kPdfMaxSaveDepth, 'S') + std::string(kPdfMaxSaveDepth, 'R'));
  std::string scaled, restores;
  for (int32_t i = 0; i < kPdfMaxSaveDepth + 100; ++i) {
    scaled += "q 2 0 0 2 0 0 cm\n";
    restores += "Q\n";
  }
  DisplayedPage fill(OnePagePdf("10 20 100 50 re f"));
  DisplayedPage back(OnePagePdf(scaled + restores + "10 20 100 50 re f"));
  EXPECT_EQ(back.Tags(), std::string(kPdfMaxSaveDepth, 'S') + std::string(kPdfMaxSaveDepth, 'R') + "F");
  ASSERT_EQ(back.Tags().back(), 'F');
  EXPECT_EQ(Graphics(back, 2 * kPdfMaxSaveDepth)->x, Graphics(fill, 0)->x);
  EXPECT_EQ(Graphics(back, 2 * kPdfMaxSaveDepth)->width, Graphics(fill, 0)->width);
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
  // The device writes its document to this file when it goes.
  const std::string written = ::testing::TempDir() + "/pl_failed_page_" + std::to_string(getpid()) + ".krx";
  ASSERT_TRUE(device->StartDocument(written.c_str(), 0, 0, &result));
  device->AttachXref(pdf.doc.xref);
  EXPECT_EQ(PdfDocumentDisplayPage(&pdf.doc, device, 1, 72, 0, 0, 0, 0), 0);
  EXPECT_EQ(device->GetTargetDocument()->pages.Count(), 0u);
  EXPECT_EQ(device->GetCurrentPage(), nullptr);
  device->Destroy(1);
  std::remove(written.c_str());
}

}  // namespace

#include <algorithm>
#include <set>

#include "text_test_support.h"

namespace {

// The budget of these tests, small enough for fixture pages to reach.
constexpr int32_t kTestBudget = 3072;

// The first check point above the budget: once the step has reached 50,
// the first multiple of 50 above it.
int32_t CutPoint() { return (kTestBudget / 50 + 1) * 50; }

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
  PageBudgetScope budget(kTestBudget);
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
}

// A form runs again for every "Do" that reaches it, so every object it
// reads counts toward the page's budget, and its "Do" once more.
TEST(OperatorBudget, FormsCountEveryObjectTheyRead) {
  PageBudgetScope budget(kTestBudget);
  const int32_t cut = CutPoint();
  const std::string formContent = "n n 0 0 1 1 re f";  // 8 objects
  const int32_t perDo = 8 + 1;
  std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " +
                     std::to_string(formContent.size()) + " >>\nstream\n" + formContent + "\nendstream";
  const std::string resources = "<< /XObject << /Fm 10 0 R >> >>";
  const int32_t fits = (cut - 50) / perDo;
  Outcome under = RunPage(Repeat("/Fm Do\n", fits) + kFill, resources, {form});
  EXPECT_FALSE(under.cut);
  EXPECT_EQ(std::count(under.tags.begin(), under.tags.end(), 'F'), fits + 1);
  Outcome over = RunPage(Repeat("/Fm Do\n", cut / perDo + 1) + kFill, resources, {form});
  EXPECT_TRUE(over.cut);
  EXPECT_LE(std::count(over.tags.begin(), over.tags.end(), 'F'), cut / perDo + 1);
  EXPECT_EQ(over.tags.back(), 'R');
}

// A form runs at its own save level: restores past its start pop nothing,
// and saves it leaves open are closed when it ends, so the page's state
// after it is the state before it.
TEST(PageDisplay, FormsKeepTheirOwnSaveLevel) {
  const std::string fill = "n 10 20 100 50 re f\n";
  const std::string page = "q 3 0 0 3 0 0 cm /Fm Do " + fill + "Q /Fm Do " + fill;
  const std::string resources = "<< /XObject << /Fm 10 0 R >> >>";
  auto form = [](const std::string& content) {
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 1000 1000] /Length " + std::to_string(content.size()) +
           " >>\nstream\n" + content + "\nendstream";
  };
  DisplayedPage plain(OnePagePdf(page, resources, "", {form("")}));
  ASSERT_TRUE(plain.ok);
  const struct {
    const char* content;
  } cases[] = {{"Q Q Q 2 0 0 2 0 0 cm"}, {"q q 2 0 0 2 0 0 cm"}, {"q Q Q q 2 0 0 2 0 0 cm q"}};
  for (const auto& c : cases) {
    DisplayedPage p(OnePagePdf(page, resources, "", {form(c.content)}));
    ASSERT_TRUE(p.ok) << c.content;
    std::string tags = p.Tags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 'S'), std::count(tags.begin(), tags.end(), 'R')) << c.content;
    std::erase(tags, 'S');
    std::erase(tags, 'R');
    std::erase(tags, 'C');
    ASSERT_EQ(tags, "FF") << c.content;
    std::vector<GraphicsRecord*> fills, plainFills;
    for (uint32_t i = 0; i < p.Count(); ++i)
      if (p.At(i)->Tag() == kTagGraphics && (static_cast<GraphicsRecord*>(p.At(i))->kind & 3) == 0)
        fills.push_back(static_cast<GraphicsRecord*>(p.At(i)));
    for (uint32_t i = 0; i < plain.Count(); ++i)
      if (plain.At(i)->Tag() == kTagGraphics && (static_cast<GraphicsRecord*>(plain.At(i))->kind & 3) == 0)
        plainFills.push_back(static_cast<GraphicsRecord*>(plain.At(i)));
    ASSERT_EQ(plainFills.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(fills[i]->x, plainFills[i]->x) << c.content << " fill " << i;
      EXPECT_EQ(fills[i]->y, plainFills[i]->y) << c.content << " fill " << i;
      EXPECT_EQ(fills[i]->width, plainFills[i]->width) << c.content << " fill " << i;
    }
  }
}

// A form that draws itself eight times would run 8^16 times within the
// nesting limit; the page's budget ends it, with status 16.
TEST(OperatorBudget, FormsCallingThemselvesManyTimesEndWithinTheBudget) {
  const std::string formContent = "0 0 m 1 1 l n " + Repeat("/Fm Do ", 8);
  std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                     "/Resources << /XObject << /Fm 10 0 R >> >> /Length " +
                     std::to_string(formContent.size()) + " >>\nstream\n" + formContent + "\nendstream";
  for (int32_t pageBudget : {kTestBudget, 4 * kTestBudget}) {
    PageBudgetScope budget(pageBudget);
    Outcome o = RunPage("/Fm Do " + std::string(kFill), "<< /XObject << /Fm 10 0 R >> >>", {form});
    EXPECT_TRUE(o.cut) << pageBudget;
    // The forms' saves and clips are balanced; the page's fill comes after
    // the cut.
    EXPECT_EQ(std::count(o.tags.begin(), o.tags.end(), 'S'), std::count(o.tags.begin(), o.tags.end(), 'R'));
    EXPECT_EQ(o.tags.find('F'), std::string::npos) << pageBudget;
  }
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

  PageBudgetScope budget(kTestBudget);
  const int32_t cut = CutPoint();
  g_EngineStatus = g_EngineResultStatus = 1;
  DisplayedPage after(OnePagePdf(Repeat("n\n", cut) + "q " + kFill + text + "Q", fonts, "", objects));
  EXPECT_EQ(g_EngineStatus, 16);
  EXPECT_EQ(g_EngineResultStatus, 16);
  g_EngineStatus = g_EngineResultStatus = 1;
  EXPECT_EQ(BlockTexts(after), wanted);
  // The fill and the picture are dropped; text is left (its glyphs, drawn
  // by the installed face, and its blocks), with the save and restore.
  std::string tags = after.TagsWithoutPictures();
  std::erase(tags, char(kTagTextBlock));
  EXPECT_EQ(tags, "SR");
}

// Each text block as "text@x,y#colour", and each glyph picture as "@x,y".
std::string TextPlaces(const DisplayedPage& p) {
  std::string out;
  for (uint32_t i = 0; i < p.Count(); ++i) {
    PageRecord* r = p.At(i);
    if (r->Tag() == kTagTextBlock) {
      auto* block = static_cast<TextBlockRecord*>(r);
      uint32_t colour = p.document->textStyles[block->runs[0]->styleIndex].colour & ~kTextColourInkElsewhere;
      out += "text@" + std::to_string(r->x) + "," + std::to_string(r->y) + "#" + std::to_string(colour) + " ";
    } else if (r->Tag() == kTagImage) {
      out += "@" + std::to_string(r->x) + "," + std::to_string(r->y) + " ";
    }
  }
  return out;
}

TEST(OperatorBudget, TextAfterTheCutKeepsItsPlaceAndColour) {
  PdfConfigScope config;
  PageBudgetScope budget(kTestBudget);
  const int32_t cut = CutPoint();
  // Saves, matrices and fill colours of every kind around the text; the
  // restores pop exactly what was saved after the cut.
  const std::string text =
      "q 1 0 0 rg 0 0 5 5 re W n 2 w 1 0 0 RG 0 0 m 5 5 l S "
      "q 1 0 0 1 0 -300 cm 0 0 1 rg BT /F1 10 Tf 72 400 Td (A) Tj ET Q "
      "BT /F1 10 Tf 72 400 Td (B) Tj ET Q "
      "q 2 0 0 2 0 0 cm 0.5 g BT /F1 10 Tf 30 100 Td (C) Tj ET 0 1 0 0 k BT /F1 10 Tf 30 80 Td (D) Tj ET Q "
      "BT /F1 10 Tf 72 100 Td (E) Tj ET";
  const std::string fonts = "<< /Font << /F1 10 0 R >> >>";
  g_EngineStatus = g_EngineResultStatus = 1;
  DisplayedPage whole(OnePagePdf(text, fonts, "", {PlainFont()}));
  EXPECT_EQ(g_EngineStatus, 1);
  DisplayedPage after(OnePagePdf(Repeat("n\n", cut) + text, fonts, "", {PlainFont()}));
  EXPECT_EQ(g_EngineStatus, 16);
  g_EngineStatus = g_EngineResultStatus = 1;
  EXPECT_EQ(BlockTexts(after), "A/B/C/D/E");
  EXPECT_EQ(TextPlaces(after), TextPlaces(whole));
  // Only the clip and the stroke are dropped: the saves stay balanced.
  std::string tags = after.TagsWithoutPictures();
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 'S'), 3);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 'R'), 3);
  EXPECT_EQ(tags.find('C'), std::string::npos);
  EXPECT_EQ(tags.find('9'), std::string::npos);
}

}  // namespace
