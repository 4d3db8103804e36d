// Plain text inserted and laid out on the default page: the corpus texts
// end to end, text laid out at once and as it is added in steps, and input
// that must still let the layout end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "support/corpus_file.h"
#include "support/corpus_text.h"
#include "richtext/edit/doc_view.h"
#include "richtext/layout/line_breaking.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/line_geometry.h"
#include "support/layout_fixture.h"

namespace {

// An engine with one default page (A4, one column) whose column holds a
// paragraph end, as a new document has.
struct DefaultPage {
  DefaultPage() {
    DocPage* page = b.engine->pages->AppendPage();
    column = page->CreateColumnFrames();
    DocTreeBuilder::AddText(column, u"\n");
  }
  int Insert(const std::u16string& text) {
    return b.engine->view.InsertText(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()));
  }
  DocNode* First() const { return b.engine->pages->PageAt(1)->FirstNode(); }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocFrame* column = nullptr;
};

// The first line where two dumps differ, or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
  if (i == a.size() && i == b.size()) return "";
  size_t start = a.rfind('\n', i);
  start = start == std::string::npos ? 0 : start + 1;
  return "\n  " + a.substr(start, a.find('\n', i) - start) + "\n  " + b.substr(start, b.find('\n', i) - start);
}

// The first node that needs layout, and the line before it (which may take
// text from it) as the place to lay out from.
DocNode* RestartPoint(DocNode* first) {
  for (DocNode* n = first; n; n = n->NextInFlow())
    if (n->flags & kNodeNeedsLayout) return n->PrevInFlow() ? n->PrevInFlow() : n;
  return nullptr;
}

std::u16string ReadBack(DocNode* first) {
  std::u16string s;
  for (DocNode* n = first; n; n = n->NextInFlow()) s += DocTreeBuilder::Text(n);
  return s;
}

// Every node placed inside its frame, lines following by their gaps, and
// pages filled: the first line of a page would not have fitted below the
// last line of the page before.
void CheckLayout(DocEngine* engine, const std::string& name) {
  DocNode* prev = nullptr;
  int32_t lines = 0;
  for (DocNode* n = engine->pages->PageAt(1)->FirstNode(); n; prev = n, n = n->NextInFlow(), lines++) {
    DocFrame* f = n->Frame();
    ASSERT_NE(f, nullptr) << name;
    ASSERT_TRUE(n->flags & kNodeCellXValid) << name << " line " << lines;
    ASSERT_FALSE(n->flags & kNodeNeedsLayout) << name << " line " << lines;
    ASSERT_GT(n->baseLine, 0) << name << " line " << lines;
    ASSERT_LE(n->baseLine + n->extraDepth, f->Height(0, 0)) << name << " line " << lines;
    const int32_t* x = reinterpret_cast<const int32_t*>(n->cellX.Data());
    ASSERT_GE(x[0], 0) << name;
    // The line ends inside the frame; only its trailing spaces and line end
    // may hang past the right edge.
    const int32_t count = n->CellCount();
    int32_t hangFrom = count;
    while (hangFrom > 0 && DocNodeCountHangers(n, hangFrom - 1) == count - hangFrom + 1) hangFrom--;
    ASSERT_LE(x[hangFrom], f->Width(0, 0)) << name << " line " << lines << " cell " << hangFrom << " of " << count;
    bool firstOfFrame = f->FirstNode() == n;
    if (!firstOfFrame) {
      ASSERT_EQ(n->baseLine, DocEngineNextBaseLine(n) + n->textHeight) << name << " line " << lines;
    } else if (prev) {
      // Would it have stood below the previous page's last line?
      DocFrame* pf = prev->Frame();
      int32_t gap = DocEngineNodeGap(engine, prev, 0);
      const ParaFormat* own = FormatTableAt(&engine->paraFormats, n->paraFormat);
      int32_t top = prev->baseLine + gap + ((prev->flags & kNodeEndsParagraph) ? own->spaceBefore : 0);
      ASSERT_GT(top + n->textHeight, pf->Height(0, 0)) << name << " line " << lines;
      ASSERT_EQ(f->page->pageNumber, pf->page->pageNumber + 1) << name;
    }
  }
  EXPECT_EQ(engine->unplacedNodes, 0) << name;
}

TEST(LayoutTextTest, CorpusTextsLieOnPagesInReadingOrder) {
  PL_CORPUS_FILE_OR_SKIP(dir, "txt");
  std::vector<std::string> names;
  ASSERT_TRUE(CorpusTextNames(dir, &names)) << dir;
  Cp949RegisterAcpCodec();
  int files = 0;
  for (const std::string& name : names) {
    CorpusText text;
    ASSERT_TRUE(ReadCorpusText(dir + "/" + name, &text)) << name;
    const std::u16string& expected = text.expected;
    DefaultPage doc;
    EXPECT_EQ(doc.b.engine->view.InsertText(
                  reinterpret_cast<const uint16_t*>(text.units.data()), int32_t(text.units.size())), 1) << name;
    EXPECT_EQ(DocEngineLayoutFrom(doc.b.engine, doc.First(), nullptr, 0, 0), nullptr) << name;
    CheckLayout(doc.b.engine, name);
    EXPECT_EQ(ReadBack(doc.First()), expected + u"\n") << name;
    files++;
  }
  EXPECT_GT(files, 10);
}

// A text of paragraphs of varied lengths, some longer than a node.
std::u16string SampleText() {
  std::u16string text;
  const char16_t* words[] = {u"layout", u"of", u"text", u"into", u"lines", u"and", u"pages", u"\uAC00\uB098\uB2E4"};
  unsigned seed = 7;
  for (int p = 0; p < 120; p++) {
    int n = 3 + int(seed % 90);
    for (int w = 0; w < n; w++) {
      seed = seed * 1103515245u + 12345u;
      text += words[(seed >> 16) % 8];
      text += u' ';
    }
    text += u'\n';
  }
  return text;
}

TEST(LayoutTextTest, AtOnceAndInStepsGiveTheSameLines) {
  const std::u16string text = SampleText();
  DefaultPage once;
  once.Insert(text);
  DocEngineLayoutFrom(once.b.engine, once.First(), nullptr, 0, 0);
  CheckLayout(once.b.engine, "at once");

  for (size_t step : {size_t(37), size_t(250), size_t(1999)}) {
    SCOPED_TRACE(step);
    DefaultPage steps;
    for (size_t at = 0; at < text.size(); at += step) {
      steps.Insert(text.substr(at, step));
      DocNode* from = RestartPoint(steps.First());
      ASSERT_NE(from, nullptr);
      DocEngineLayoutFrom(steps.b.engine, from, from, 0, 0);
    }
    CheckLayout(steps.b.engine, "in steps");
    EXPECT_EQ(FirstDifference(DumpLineBoxes(steps.b.engine), DumpLineBoxes(once.b.engine)), "");
    EXPECT_EQ(ReadBack(steps.First()), ReadBack(once.First()));
  }
}

TEST(LayoutTextTest, OneParagraphInsertedOnPageOneReflowsTheRest) {
  const std::u16string text = SampleText();
  DefaultPage doc;
  doc.Insert(text);
  DocEngineLayoutFrom(doc.b.engine, doc.First(), nullptr, 0, 0);
  int32_t pages = doc.b.engine->pages->PageCount();
  ASSERT_GT(pages, 2);
  // A long paragraph at the start of page 1.
  DocNode* first = doc.First();
  doc.b.engine->cursor.SetPosition(first, 0, kCursorPosition, 0, 1);
  doc.Insert(std::u16string(2000, u'x') + u"\n");
  DocNode* from = RestartPoint(doc.First());
  DocEngineLayoutFrom(doc.b.engine, from, from, 0, 0);
  CheckLayout(doc.b.engine, "after the insertion");

  DefaultPage fresh;
  fresh.Insert(std::u16string(2000, u'x') + u"\n" + text);
  DocEngineLayoutFrom(fresh.b.engine, fresh.First(), nullptr, 0, 0);
  EXPECT_EQ(FirstDifference(DumpLineBoxes(doc.b.engine), DumpLineBoxes(fresh.b.engine)), "");
}

// Input the layout must survive: it ends, and what it cannot place it counts.
TEST(LayoutTextTest, BadFramesAndFormatsStillEnd) {
  struct Case {
    const char* name;
    EngineRect rect;
  } cases[] = {
      {"zero width", {1000, 1000, 1000, 15000}},
      {"zero height", {1000, 1000, 9000, 1000}},
      {"inverted", {9000, 15000, 1000, 1000}},
      {"zero both", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefaultPage doc;
    doc.column->rect = c.rect;
    doc.Insert(u"a few words\nand more\n");
    EXPECT_EQ(DocEngineLayoutFrom(doc.b.engine, doc.First(), nullptr, 0, 0), nullptr);
    EXPECT_EQ(ReadBack(doc.First()), u"a few words\nand more\n\n");
    for (DocNode* n = doc.First(); n; n = n->NextInFlow()) EXPECT_TRUE(n->flags & kNodeCellXValid);
  }
}

TEST(LayoutTextTest, HugeNodesAndZeroHeightsEnd) {
  DefaultPage doc;
  // One node of 30,000 cells, no line feed.
  DocNode* big = DocTreeBuilder::AddText(doc.column, std::u16string(30000, u'w'))[0];
  doc.column->NodeList()->Unlink(big);
  doc.column->NodeList()->Prepend(big);
  // A format of size 0 and a line rule of 0 percent.
  CharFormat cf;
  CharFormatInit(&cf);
  cf.eastAsianSize = 0;
  uint16_t zero = doc.b.engine->charFormats.Intern(&cf);
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.lineSpacing = 0;
  auto tiny = DocTreeBuilder::AddText(doc.column, u"zero sized\n", zero);
  tiny[0]->paraFormat = doc.b.engine->paraFormats.Intern(&pf);
  EXPECT_EQ(DocEngineLayoutFrom(doc.b.engine, big, nullptr, 0, 0), nullptr);
  EXPECT_EQ(ReadBack(doc.First()), std::u16string(30000, u'w') + u"\n" + u"zero sized\n");
  for (DocNode* n = doc.First(); n; n = n->NextInFlow()) EXPECT_TRUE(n->flags & kNodeCellXValid);
  EXPECT_GE(tiny[0]->textHeight, 1);
}

TEST(LayoutTextTest, TextAFrameCannotHoldIsCountedAndReported) {
  DefaultPage doc;
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 0, 0, 4000, 700);
  doc.b.engine->anchoredFrames->Append(box);
  box->SetPage(doc.b.engine->pages->PageAt(1), 0);
  auto nodes = DocTreeBuilder::AddText(box, u"one\ntwo\nthree\nfour\n");
  DocNode* stop = DocEngineLayoutFrom(doc.b.engine, nodes[0], nullptr, 0, 0);
  // Two lines fit; the rest stays unlaid, counted, and the status says so.
  EXPECT_EQ(stop, nodes[2]);
  EXPECT_EQ(nodes[1]->baseLine, 500);
  EXPECT_EQ(nodes[2]->baseLine, kNotLaidOut);
  EXPECT_EQ(nodes[3]->baseLine, kNotLaidOut);
  EXPECT_EQ(doc.b.engine->unplacedNodes, 2);
  EXPECT_EQ(doc.b.engine->statusCode, 32);
}

}  // namespace
