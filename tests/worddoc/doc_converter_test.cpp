// The converter on small written documents: steps and targets, the story
// walk, runs and their special characters, paragraph ends and page breaks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "doc_fixture.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/format/format_table.h"
#include "richtext/notes/note_items.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"
#include "support/doc_tree_builder.h"
#include "support/doc_writer.h"

namespace {

// A written document opened and handed to a converter on a fresh engine.
class Converted {
 public:
  explicit Converted(DocWriter& w) : Converted(w.Build()) {}
  explicit Converted(std::vector<uint8_t> bytes) : doc_(std::move(bytes)) {
    builder_.engine->ResetPages(1);
    builder_.engine->ResetState(0);
    builder_.engine->documentKind = kDocKindDoc;
    converter = DocConverterInit(builder_.engine);
    converter->SetFile(doc_.file());
    doc_.file()->SetConverter(converter);
  }
  ~Converted() { DocConverterDestroy(converter); }

  bool opened() const { return doc_.ok(); }
  DocEngine* engine() const { return builder_.engine; }
  int Step(int32_t target) {
    converter->targetPage = target;
    return converter->Step();
  }
  // Every node of the laid-out pages' columns and note areas, in order.
  std::vector<DocNode*> Nodes() const {
    std::vector<DocNode*> out;
    for (int32_t p = 1; p <= engine()->pages->PageCount(); p++) {
      DocPage* page = engine()->pages->PageAt(p);
      for (DocFrameList* list : {page->flowFrames, page->marginFrames})
        for (DocFrame* f = list->First(); f; f = list->Next(f))
          if (DocNodeList* nodes = f->NodeList())
            for (DocNode* n = nodes->First(); n; n = nodes->Next(n)) out.push_back(n);
    }
    return out;
  }
  std::u16string Text() const {
    std::u16string s;
    for (DocNode* n : Nodes()) s += DocTreeBuilder::Text(n);
    return s;
  }

  DocConverter* converter = nullptr;

 private:
  DocTreeBuilder builder_;
  OpenedDoc doc_;
};

// One paragraph run per paragraph mark of the first (8-bit) piece, as Word
// writes them (the writer's one FKP page holds 29).
void MarkParagraphs(DocWriter& w) {
  const std::u16string& t = w.pieces[0].text;
  uint32_t from = DocWriter::kTextStart;
  for (size_t i = 0; i < t.size(); i++) {
    if (t[i] != u'\r' && i + 1 != t.size()) continue;
    uint32_t to = DocWriter::kTextStart + uint32_t(i) + 1;
    w.AddParaRun(from, to, 0, {});
    from = to;
  }
}

std::string Paragraphs(int n, const std::string& text) {
  std::string s;
  for (int i = 0; i < n; i++) s += text + "\r";
  return s;
}

TEST(DocConverterStep, OnePageDocumentCompletesInItsFirstStep) {
  DocWriter w;
  w.AddText("Hello world\rSecond line\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  EXPECT_EQ(c.Step(kInitialPageTarget), 1);
  EXPECT_TRUE(c.engine()->loadAll);
  EXPECT_EQ(c.engine()->pages->PageCount(), 1);
  EXPECT_EQ(c.engine()->readerPages->PageCount(), 1);
  EXPECT_EQ(c.Text(), u"Hello world\nSecond line\n");
  DocPage* page = c.engine()->pages->PageAt(1);
  EXPECT_EQ(page->pageSize.width, 12240);
  EXPECT_EQ(page->pageSize.height, 15840);
  EXPECT_EQ(c.engine()->pageExtentWidth, 12240 + 80);
  // Every node is a formatted line of a paragraph.
  for (DocNode* n : c.Nodes()) EXPECT_TRUE(n->flags & kNodeNeedsLayout);
  // A further step changes nothing.
  EXPECT_EQ(c.Step(kInitialPageTarget), 1);
  EXPECT_EQ(c.Text(), u"Hello world\nSecond line\n");
}

TEST(DocConverterStep, TargetStopsOnceMoreThanTargetPlusTwoPagesExist) {
  DocWriter w;
  // Page breaks give one page each.
  std::string text;
  for (int i = 0; i < 12; i++) text += "page " + std::to_string(i) + "\x0c\r";
  text += "end\r";
  w.AddText(text);
  MarkParagraphs(w);
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(1);
  EXPECT_EQ(c.engine()->pages->PageCount(), 4);
  EXPECT_FALSE(c.engine()->loadAll);
  c.Step(5);
  EXPECT_EQ(c.engine()->pages->PageCount(), 8);
  // No target: the rest in one step, which leaves the completion to the
  // next call.
  c.Step(kDocNoTargetPage);
  EXPECT_EQ(c.engine()->pages->PageCount(), 13);
  EXPECT_FALSE(c.engine()->loadAll);
  c.Step(kDocNoTargetPage);
  EXPECT_TRUE(c.engine()->loadAll);
  std::u16string all = c.Text();
  EXPECT_NE(all.find(u"page 0"), std::u16string::npos);
  EXPECT_NE(all.find(u"page 11"), std::u16string::npos);
  EXPECT_NE(all.find(u"end\n"), std::u16string::npos);
  // Each page break is a page-break cell.
  int breaks = 0;
  for (DocNode* n : c.Nodes())
    for (int32_t i = 0; i < n->CellCount(); i++) breaks += DocCellIsPageBreak(n->CellAt(i));
  EXPECT_EQ(breaks, 12);
}

// The layout drops pages it no longer needs between steps; the step left
// with only the completion to do ends on the last page that is left, not on
// the one it had when the text ran out.
TEST(DocConverterStep, CompletionAfterTheLayoutDroppedPagesEndsOnThePagesLeft) {
  DocWriter w;
  std::string text;
  for (int i = 0; i < 12; i++) text += "page " + std::to_string(i) + "\x0c\r";
  w.AddText(text + "end\r");
  MarkParagraphs(w);
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(1);
  c.Step(kDocNoTargetPage);
  ASSERT_EQ(c.engine()->pages->PageCount(), 13);
  ASSERT_FALSE(c.engine()->loadAll);
  c.engine()->pages->RemoveAt(3, 11, 1);
  ASSERT_EQ(c.engine()->pages->PageCount(), 2);
  c.engine()->pages->PageAt(2)->pageSize.width = 9000;
  EXPECT_EQ(c.Step(kDocNoTargetPage), 1);
  EXPECT_TRUE(c.engine()->loadAll);
  EXPECT_EQ(c.engine()->pageExtentWidth, 9000 + 80);
}

TEST(DocConverterStep, LongTextOverflowsIntoEstimatedPages) {
  DocWriter w;
  const std::string words = [] {
    std::string s;
    for (int i = 0; i < 100; i++) s += "some words ";
    return s;
  }();
  w.AddText(Paragraphs(25, words));
  MarkParagraphs(w);
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kDocNoTargetPage);
  c.Step(kDocNoTargetPage);
  EXPECT_TRUE(c.engine()->loadAll);
  EXPECT_GT(c.engine()->pages->PageCount(), 3);
  EXPECT_TRUE(c.Text() == [] {
    std::u16string s;
    for (int p = 0; p < 25; p++) {
      for (int i = 0; i < 100; i++) s += u"some words ";
      s += u"\n";
    }
    return s;
  }());
}

TEST(DocConverterRuns, SpecialCharactersBecomeCells) {
  struct Case {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"a\u0096b\u0097c", u"a-b-c"},          // en and em dash leftovers
      {u"wait\u0085", u"wait\u2026"},          // ellipsis
      {u"\u0092s \u0093q\u0094", u"'s \"q\""},  // quotes
      {u"x\uF06Cy\u00A0z\uFFA0", u"x y z "},    // private-use and no-break spaces
      {u"\uF041", u"\uF041"},                  // a symbol outside a symbol font keeps its code
      {u"\u0091", u"\u0091"},                  // kept as it is
      {u"a\tb\x0b" u"c", u"a\tb\x0b" u"c"},
      {u"p\x01q\x03r\x04s", u"pqrs"},            // a picture mark without its property; separators
  };
  for (const Case& k : cases) {
    DocWriter w;
    w.AddText("", true);
    w.pieces[0].text = k.in + u"\r";
    Converted c(w);
    ASSERT_TRUE(c.opened());
    c.Step(kInitialPageTarget);
    EXPECT_EQ(c.Text(), k.out + u"\n") << std::string(k.in.begin(), k.in.end());
  }
}

TEST(DocConverterRuns, NodesEndAtLineFeedsAndAtTheirCellLimit) {
  DocWriter w;
  // A column break ends a node like a paragraph end; a very long paragraph
  // without spaces becomes nodes of the estimated line width.
  w.AddText("one\x0etwo\r" + std::string(5000, 'x') + "\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kDocNoTargetPage);
  std::vector<DocNode*> nodes = c.Nodes();
  ASSERT_GE(nodes.size(), 3u);
  EXPECT_EQ(DocTreeBuilder::Text(nodes[0]), u"one\n");
  EXPECT_TRUE(DocCellIsColumnBreak(nodes[0]->LastCell()));
  EXPECT_EQ(DocTreeBuilder::Text(nodes[1]), u"two\n");
  size_t xs = 0;
  for (size_t i = 2; i < nodes.size(); i++) {
    EXPECT_LE(nodes[i]->CellCount(), 1001);
    EXPECT_GT(nodes[i]->CellCount(), 0);
    xs += size_t(nodes[i]->CellCount());
  }
  EXPECT_EQ(xs, 5001u);
  EXPECT_GT(nodes.size(), 4u);
}

TEST(DocConverterRuns, NodesInsideAFieldStillStopAtTheirCellLimit) {
  DocWriter w;
  // An unterminated field: its characters would all join the last node.
  w.AddText("\x13" + std::string(3000, 'y') + "\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kDocNoTargetPage);
  for (DocNode* n : c.Nodes()) EXPECT_LE(n->CellCount(), 1001);
}

TEST(DocConverterRuns, CapitalsFromTheCharacterFormat) {
  DocWriter w;
  w.AddText("small Caps\r");
  w.AddCharRun(DocWriter::kTextStart, DocWriter::kTextStart + 5, {0x3B, 0x08, 0x01});  // all caps
  w.AddCharRun(DocWriter::kTextStart + 5, DocWriter::kTextStart + 11, {});
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  EXPECT_EQ(c.Text(), u"SMALL Caps\n");
}

}  // namespace

namespace {

// Every corpus document that opens converts to the end in bounded steps.
TEST(DocConverterCorpus, EveryDocumentConvertsToItsEnd) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__simple-table.doc");
  const char* names[] = {"poi__document__simple-table.doc", "poi__document__footnote.doc",
                         "poi__document__HeaderFooterUnicode.doc", "poi__document__testPictures.doc",
                         "poi__document__WithArtShapes.doc", "tika__test-documents__testWORD_various.doc",
                         "poi__document__equation.doc", "poi__document__57603-seven_columns.doc",
                         "poi__document__table-merges.doc", "poi__document__DiffFirstPageHeadFoot.doc",
                         "poi__document__SimpleMacro.doc", "poi__document__vector_image.doc",
                         "poi__document__word_with_embeded.doc", "tika__test-documents__testMSEquation-govdocs-863534.doc",
                         "poi__document__clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc",
                         "formatcorpus__pdfCabinetOfHorrors__text_only.doc"};
  for (const char* name : names) {
    std::vector<uint8_t> bytes = ReadCorpusFile(name);
    if (bytes.empty()) continue;
    DocTreeBuilder builder;
    builder.engine->ResetPages(1);
    builder.engine->ResetState(0);
    OpenedDoc doc(bytes);
    if (!doc.ok()) continue;  // the files that fail to open are the loader's tests
    DocConverter* c = DocConverterInit(builder.engine);
    c->SetFile(doc.file());
    int steps = 0;
    for (int32_t target = kInitialPageTarget; !builder.engine->loadAll && steps < 1000; steps++, target += 4) {
      c->targetPage = target;
      c->Step();
    }
    EXPECT_TRUE(builder.engine->loadAll) << name;
    size_t cells = 0;
    for (int32_t p = 1; p <= builder.engine->pages->PageCount(); p++)
      for (DocNode* n = builder.engine->pages->PageAt(p)->FirstNode(); n; n = n->NextInFlow()) cells += n->CellCount();
    EXPECT_GT(cells, 0u) << name;
    DocConverterDestroy(c);
  }
}

}  // namespace

namespace {

// A list table: list 7 with nine levels (level k decimal for even k, lower
// letters for odd k, text "<k>." ), list 8 a simple bullet list; override 1
// names list 7, override 2 list 8. List 7's levels start at start.
void AddLists(DocWriter& w, uint32_t start = 1) {
  std::vector<uint8_t> lists;
  DocWriter::Add16(lists, 2);
  for (uint32_t id : {7u, 8u}) {
    std::vector<uint8_t> lstf(28, 0);
    DocWriter::Put32(lstf, 0, id);
    lstf[26] = id == 8 ? 1 : 0;
    lists.insert(lists.end(), lstf.begin(), lstf.end());
  }
  auto level = [&](uint32_t start, uint8_t nfc, std::vector<uint16_t> text, std::vector<uint8_t> positions) {
    std::vector<uint8_t> lvlf(28, 0);
    DocWriter::Put32(lvlf, 0, start);
    lvlf[4] = nfc;
    for (size_t i = 0; i < positions.size(); i++) lvlf[6 + i] = positions[i];
    // A left indent of the new form for the paragraph.
    std::vector<uint8_t> papx = {0x5E, 0x84, 0xD0, 0x02};
    lvlf[25] = uint8_t(papx.size());
    lists.insert(lists.end(), lvlf.begin(), lvlf.end());
    lists.insert(lists.end(), papx.begin(), papx.end());
    DocWriter::Add16(lists, uint32_t(text.size()));
    for (uint16_t u : text) DocWriter::Add16(lists, u);
  };
  for (uint8_t k = 0; k < 9; k++) level(start, k % 2 ? 4 : 0, {k, '.'}, {1});
  level(1, 23, {0xF0B7}, {});
  std::vector<uint8_t> lfo;
  DocWriter::Add32(lfo, 2);
  for (uint32_t id : {7u, 8u}) {
    std::vector<uint8_t> e(16, 0);
    DocWriter::Put32(e, 0, id);
    lfo.insert(lfo.end(), e.begin(), e.end());
  }
  w.extraTables.push_back({0x2E2, lists});
  w.extraTables.push_back({0x2EA, lfo});
}

// Paragraphs (text, ilfo, ilvl) of one 8-bit piece with their runs.
void AddListParagraphs(DocWriter& w, const std::vector<std::tuple<std::string, int, int>>& paras) {
  std::string text;
  for (auto& [t, ilfo, ilvl] : paras) text += t + "\r";
  w.AddText(text);
  uint32_t from = DocWriter::kTextStart;
  for (auto& [t, ilfo, ilvl] : paras) {
    uint32_t to = from + uint32_t(t.size()) + 1;
    std::vector<uint8_t> ops;
    if (ilfo) ops = {0x0B, 0x46, uint8_t(ilfo), 0, 0x0A, 0x26, uint8_t(ilvl)};
    w.AddParaRun(from, to, 0, ops);
    from = to;
  }
}

std::vector<std::u16string> Lines(const Converted& c) {
  std::vector<std::u16string> out;
  for (DocNode* n : c.Nodes()) out.push_back(DocTreeBuilder::Text(n));
  return out;
}

TEST(DocConverterLists, LevelsCountAndRestart) {
  DocWriter w;
  AddLists(w);
  AddListParagraphs(w, {{"one", 1, 0}, {"two", 1, 0}, {"three", 1, 0}, {"sub", 1, 1}, {"four", 1, 0},
                        {"sub again", 1, 1}, {"plain", 0, 0}});
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  std::vector<std::u16string> lines = Lines(c);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], u"1.\tone\n");
  EXPECT_EQ(lines[1], u"2.\ttwo\n");
  EXPECT_EQ(lines[2], u"3.\tthree\n");
  EXPECT_EQ(lines[3], u"a.\tsub\n");
  EXPECT_EQ(lines[4], u"4.\tfour\n");
  EXPECT_EQ(lines[5], u"a.\tsub again\n");
  EXPECT_EQ(lines[6], u"plain\n");
  // The label cells are list-label cells; the paragraph takes the level's
  // indent and an engine list.
  std::vector<DocNode*> nodes = c.Nodes();
  EXPECT_EQ(DocCellSubKind(nodes[0]->CellAt(0)), kTextListLabel);
  EXPECT_EQ(DocCellSubKind(nodes[0]->CellAt(3)), 0);
  EXPECT_EQ(FormatTableAt(&c.engine()->paraFormats, nodes[0]->paraFormat)->leftIndent, 720);
  EXPECT_GT(nodes[0]->listNumber, 0);
  EXPECT_EQ(nodes[6]->listNumber, 0);
  DocList* list = c.engine()->lists.At(nodes[0]->listNumber - 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->levelCount, 9);
}

TEST(DocConverterLists, BulletLevelIsNotCountedAndHasOneLevel) {
  DocWriter w;
  AddLists(w);
  AddListParagraphs(w, {{"dot", 2, 0}, {"dot", 2, 0}, {"num", 1, 0}});
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  std::vector<std::u16string> lines = Lines(c);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"\u00B7\tdot\n");
  EXPECT_EQ(lines[1], u"\u00B7\tdot\n");
  EXPECT_EQ(lines[2], u"1.\tnum\n");
  std::vector<DocNode*> nodes = c.Nodes();
  DocList* bullets = c.engine()->lists.At(nodes[0]->listNumber - 1);
  ASSERT_NE(bullets, nullptr);
  EXPECT_EQ(bullets->levelCount, 1);
  EXPECT_EQ(bullets->LevelAt(0)->kind, 127);
  EXPECT_EQ(nodes[1]->listNumber, nodes[0]->listNumber);
}

TEST(DocConverterLists, ALevelStartingAtTheLargestNumberStaysThere) {
  DocWriter w;
  AddLists(w, 0x7FFFFFFF);
  AddListParagraphs(w, {{"a", 1, 0}, {"b", 1, 0}, {"c", 1, 0}});
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  std::vector<std::u16string> lines = Lines(c);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::u16string& line : lines) EXPECT_EQ(line.substr(0, 12), u"2147483647.\t");
}

TEST(DocConverterLists, OverridesWithoutTheirListAreSafe) {
  DocWriter w;
  AddLists(w);
  // Override 9 does not exist; a level beyond 8 is cut to 8.
  AddListParagraphs(w, {{"x", 9, 0}, {"y", 1, 12}});
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  std::vector<std::u16string> lines = Lines(c);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], u"x\n");
  EXPECT_EQ(lines[1], u"1.\ty\n");
}

}  // namespace

namespace {

// The cells of every node, as {kind, subKind, code}.
struct CellInfo {
  uint8_t kind, subKind;
  uint16_t code;
  bool operator==(const CellInfo&) const = default;
};
std::vector<CellInfo> Cells(const Converted& c) {
  std::vector<CellInfo> out;
  for (DocNode* n : c.Nodes())
    for (int32_t i = 0; i < n->CellCount(); i++)
      out.push_back({DocCellKind(n->CellAt(i)), DocCellSubKind(n->CellAt(i)), n->CellAt(i)->code});
  return out;
}

TEST(DocConverterFields, HyperlinkGivesMarksAroundItsResultAndANoteItem) {
  DocWriter w;
  w.AddText("go \x13 HYPERLINK \"http://x.org/a_b\" \x14link\x15!\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  std::vector<CellInfo> cells = Cells(c);
  ASSERT_EQ(cells.size(), 11u);
  EXPECT_EQ(c.Text().substr(0, 3), u"go ");
  const uint16_t id = cells[3].code;
  EXPECT_EQ(cells[3], (CellInfo{4, 193, id}));
  for (int i = 0; i < 4; i++) EXPECT_EQ(cells[4 + i], (CellInfo{4, 196, uint16_t(u"link"[i])}));
  EXPECT_EQ(cells[8], (CellInfo{4, 194, id}));
  EXPECT_EQ(cells[9], (CellInfo{0, 0, '!'}));
  // The item the marks name holds the link's target and text.
  auto* item = static_cast<DocNoteItem*>(c.engine()->noteItems.FindById(id));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(StrNarrow(&item->targetText)), "http://x.org/a_b");
  EXPECT_EQ(std::string(StrNarrow(&item->displayText)), "link");
  EXPECT_EQ(item->linkKind, kLinkHttp);
}

TEST(DocConverterFields, FieldResultsByKind) {
  struct Case {
    const char* text;
    std::u16string shown;
  } cases[] = {
      {"a\x0c\rb\x0c\r\x13 NUMPAGES \x14" "99\x15\r", u"a\n\nb\n\n3\n"},  // the count when the field ends
      {"\x13 EQ \\o\\ad(\\s\\up 9(R),B)\x14\x15\r", u"B(R)\n"},          // a phonetic guide
      {"\x13 eq \\o\\ac(\x15\r", u"\n"},                                 // an enclosure code too short
      {"\x13 EQ \\o\\ad(\\s\\up 9(R\x15\r", u"(R)\n"},                   // a guide without its ends
      {"\x13 DATE \x14today\x15\r", u"today\n"},                         // any other field shows its result
      {"x\x15y\x14z\r", u"xyz\n"},                                      // ends without a field
      {"\x13 TOC \x14\x13 HYPERLINK \"t\" \x14" "entry\x15\x15\r", u"entry\n"},
  };
  for (const Case& k : cases) {
    DocWriter w;
    w.AddText(k.text);
    MarkParagraphs(w);
    Converted c(w);
    ASSERT_TRUE(c.opened());
    c.Step(kDocNoTargetPage);
    std::u16string text;
    for (const CellInfo& i : Cells(c)) text += char16_t(i.code);
    EXPECT_EQ(text, k.shown) << k.text;
    // Inside a table of contents a hyperlink gets no marks.
    for (const CellInfo& i : Cells(c)) EXPECT_NE(i.subKind, 193) << k.text;
  }
}

TEST(DocConverterFields, PageInAHeaderStoryShowsOnePlaceholder) {
  DocWriter w;
  w.AddText("Page \x13 PAGE \x14" "7\x15\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.converter->buildingHeaders = 1;
  c.Step(kInitialPageTarget);
  std::vector<CellInfo> cells = Cells(c);
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[5], (CellInfo{0, 16, 132}));
  EXPECT_EQ(cells[6].code, 10);
}

TEST(DocConverterFields, DeepNestingIsBounded) {
  DocWriter w;
  w.AddText(std::string(200, '\x13') + "deep" + std::string(200, '\x15') + "after\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  EXPECT_EQ(c.Text(), u"after\n");
}

}  // namespace

namespace {

TEST(DocConverterNotes, FootnoteStoryGoesIntoANoteAreaUnderTheColumn) {
  DocWriter w;
  w.AddText("Main\x02\r\x02 note\r\r");
  w.BuildStreams();
  DocWriter::Put32(w.fib, kFibStoryLengths, 6);
  DocWriter::Put32(w.fib, kFibStoryLengths + 4, 8);
  std::vector<uint8_t> refs, texts;
  for (uint32_t v : {4u, 6u}) DocWriter::Add32(refs, v);
  DocWriter::Add16(refs, 1);
  for (uint32_t v : {0u, 7u, 8u}) DocWriter::Add32(texts, v);
  w.PlaceTable(kFibFootnoteRefs, refs);
  w.PlaceTable(kFibFootnoteTexts, texts);
  Converted c(w.Pack());
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  ASSERT_EQ(c.engine()->pages->PageCount(), 1);
  DocPage* page = c.engine()->pages->PageAt(1);
  DocFrame* column = page->flowFrames->First();
  DocFrame* area = page->NoteAreaFrame();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->pairedId, column->id);
  EXPECT_EQ(column->pairedId, area->id);
  ASSERT_EQ(column->NodeList()->Count(), 1);
  DocNode* main = column->FirstNode();
  EXPECT_EQ(DocTreeBuilder::Text(main), u"Main\x01\n");
  EXPECT_EQ(DocCellKind(main->CellAt(4)), kCellNote);
  EXPECT_EQ(DocCellSubKind(main->CellAt(4)), 1);
  EXPECT_EQ(c.engine()->notes.footnotes.settingsWord, 1);
  // The note's text, numbered; its story's closing mark shows nothing.
  ASSERT_EQ(area->NodeList()->Count(), 1);
  DocNode* note = area->FirstNode();
  EXPECT_EQ(DocTreeBuilder::Text(note), u"\x01 note\n");
  EXPECT_EQ(DocCellSubKind(note->CellAt(0)), 2);
  EXPECT_EQ(note->noteNumber, 1);
  EXPECT_EQ(main->noteNumber, 0);
}

// The section's footnote restart (sprmSRncFtn): only "each page" (2)
// restarts the numbers on every page; per section (1) and none run on.
TEST(DocConverterNotes, TheSectionSaysWhetherFootnoteNumbersRestartOnEveryPage) {
  struct Case {
    int restart;  // the sprm's operand, -1 for no sprm
    int32_t perPage;
  } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.restart);
    DocWriter w;
    w.AddText("Main\x02\r\x02 note\r\r");
    if (k.restart >= 0) w.sepx = {{0x3C, 0x30, uint8_t(k.restart)}};
    w.BuildStreams();
    DocWriter::Put32(w.fib, kFibStoryLengths, 6);
    DocWriter::Put32(w.fib, kFibStoryLengths + 4, 8);
    std::vector<uint8_t> refs, texts;
    for (uint32_t v : {4u, 6u}) DocWriter::Add32(refs, v);
    DocWriter::Add16(refs, 1);
    for (uint32_t v : {0u, 7u, 8u}) DocWriter::Add32(texts, v);
    w.PlaceTable(kFibFootnoteRefs, refs);
    w.PlaceTable(kFibFootnoteTexts, texts);
    Converted c(w.Pack());
    ASSERT_TRUE(c.opened());
    c.Step(kInitialPageTarget);
    EXPECT_EQ(c.engine()->notes.footnotes.settingsWord, 1);
    EXPECT_EQ(c.engine()->notes.footnotes.restartPerPage, k.perPage);
  }
}

TEST(DocConverterNotes, FootnotesMetOutsideAColumnOpenUnderThePagesFirstColumn) {
  DocWriter w;
  w.AddText("x\r");
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  DocConverter* k = c.converter;
  DocFrame* box = DocFrameNew(kFrameTextBox);
  k->frame = box;
  k->OpenFootnotes();
  ASSERT_NE(k->frame, nullptr);
  EXPECT_EQ(k->frame->kind, kFrameNoteArea);
  EXPECT_EQ(k->frame->pairedId, k->page->flowFrames->First()->id);
  EXPECT_EQ(k->textHeightLimit, 0x7fffffff);
  delete box;
}

}  // namespace

namespace {

// Sections after each character 12 of text; kinds[i] and columns[i] are the
// break kind and column count of section i + 1.
std::vector<uint8_t> Sectioned(const std::string& text, const std::vector<uint8_t>& kinds,
                               const std::vector<uint16_t>& columns) {
  DocWriter w;
  w.AddText(text);
  w.sectionStarts = {0};
  w.sepx.push_back({});
  size_t k = 0;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\x0c') continue;
    w.sectionStarts.push_back(uint32_t(i + 1));
    w.sepx.push_back({0x09, 0x30, kinds[k], 0x0B, 0x50, uint8_t(columns[k] - 1), 0});
    k++;
  }
  w.sectionStarts.push_back(uint32_t(text.size()));
  MarkParagraphs(w);
  return w.Build();
}

TEST(DocConverterSections, BreaksByKind) {
  struct Case {
    std::string text;
    std::vector<uint8_t> kinds;
    std::vector<uint16_t> columns;
    int32_t pages;
    int32_t columnFrames;  // on page 1
    std::u16string shown;
  } cases[] = {
      {"a\x0c" "b\r", {0}, {1}, 1, 1, u"ab\n"},                       // continuous, same columns: nothing
      {"a\x0c" "b\r", {2}, {1}, 2, 1, u"a\nb\n"},                      // new page: a page-break cell
      {"a\x0c" "b\r", {0}, {2}, 1, 3, u"ab\n"},                        // continuous, two columns: a new band
      {"a\x0c" "b\x0c" "c\x0c" "d\x0c" "e\x0c" "f\r", {0, 0, 0, 0, 0}, {2, 1, 2, 1, 2}, 2, 0, u"abcde\nf\n"},
  };
  for (const Case& k : cases) {
    Converted c(Sectioned(k.text, k.kinds, k.columns));
    ASSERT_TRUE(c.opened());
    c.Step(kDocNoTargetPage);
    EXPECT_EQ(c.engine()->pages->PageCount(), k.pages) << k.text.size();
    if (k.columnFrames) {
      EXPECT_EQ(c.engine()->pages->PageAt(1)->flowFrames->Count(), k.columnFrames);
    }
    EXPECT_EQ(c.Text(), k.shown) << k.text.size();
  }
}

}  // namespace

namespace {

// A size far beyond the largest a document carries lays out as that largest
// size: the same pages, the character format no taller (ten times the
// file's value would not even fit the format's 16 bits).
TEST(DocConverterSections, OversizedCharactersLayOutAtTheLargestSize) {
  auto convert = [](uint16_t halfPoints, int32_t* pages, uint16_t* latinSize) {
    DocWriter w;
    w.AddText("ABCDEFGH\r");
    MarkParagraphs(w);
    w.AddCharRun(DocWriter::kTextStart, DocWriter::kTextStart + 9, {0x43, 0x4A, uint8_t(halfPoints), uint8_t(halfPoints >> 8)});
    Converted c(w);
    ASSERT_TRUE(c.opened());
    c.Step(kDocNoTargetPage);
    c.Step(kDocNoTargetPage);
    EXPECT_TRUE(c.engine()->loadAll);
    *pages = c.engine()->pages->PageCount();
    std::vector<DocNode*> nodes = c.Nodes();
    ASSERT_FALSE(nodes.empty());
    *latinSize = FormatTableAt(&c.engine()->charFormats, nodes[0]->FirstCell()->format)->latinSize;
    EXPECT_EQ(c.Text(), u"ABCDEFGH\n");
  };
  int32_t largestPages = 0, hugePages = 0;
  uint16_t largestSize = 0, hugeSize = 0;
  convert(3276, &largestPages, &largestSize);
  convert(0xFFFF, &hugePages, &hugeSize);
  EXPECT_EQ(largestSize, 32760);
  EXPECT_EQ(hugeSize, 32760);
  EXPECT_EQ(hugePages, largestPages);
}

// A section whose margins take its whole page leaves no text height: page
// breaks and long text still end, without pages made for ever.
TEST(DocConverterSections, NoTextHeightAddsNoPages) {
  DocWriter w;
  std::string text;
  for (int i = 0; i < 20; i++) text += std::string(300, 'z') + "\x0c\r";
  w.AddText(text);
  MarkParagraphs(w);
  w.sepx.push_back({0x20, 0xB0, 0x40, 0x0B});  // page height 2880, the two margins' sum
  w.sectionStarts = {0, uint32_t(text.size())};
  Converted c(w);
  ASSERT_TRUE(c.opened());
  c.Step(kInitialPageTarget);
  c.Step(kInitialPageTarget);
  EXPECT_TRUE(c.engine()->loadAll);
  EXPECT_EQ(c.engine()->pages->PageCount(), 1);
  EXPECT_EQ(c.Text().size(), size_t(20 * 302));
}

}  // namespace

namespace {

// A piece claiming far more text than the stream holds: the text cannot be
// read, and the document ends with what was converted instead of going on
// with the rest lost.
TEST(DocConverterStep, UnreadableTextEndsTheDocumentShort) {
  DocWriter w;
  w.AddText("short\r");
  w.BuildStreams();
  const uint32_t claimed = 4000000;
  int32_t clx = w.FibLong(0x1A2);
  DocWriter::Put32(w.table, size_t(clx) + 5 + 4, claimed);
  DocWriter::Put32(w.fib, kFibStoryLengths, claimed);
  Converted c(w.Pack());
  ASSERT_TRUE(c.opened());
  g_PartialDocument = 0;
  c.Step(kInitialPageTarget);
  EXPECT_TRUE(c.engine()->loadAll);
  EXPECT_EQ(c.engine()->statusCode, 32);
  EXPECT_EQ(g_PartialDocument, 1);
  g_PartialDocument = 0;
}

}  // namespace

namespace {

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(PL_SOURCE_DIR) + "/tests/data/doc/damaged/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A damaged file (found by fuzzing) whose pictures and lines estimate the text
// past the 32-bit range: the estimate stays at the far end, and so do the
// page extent and the pictures placed by it, instead of wrapping round to
// negative positions (the sanitizer build stops at the overflow).
TEST(DocConverterDamaged, TextEstimatedPastTheRangeKeepsItsExtent) {
  const std::vector<uint8_t> bytes = ReadFixture("estimated-height-past-the-limit.doc");
  ASSERT_FALSE(bytes.empty());
  Converted c(bytes);
  ASSERT_TRUE(c.opened());
  int steps = 0;
  for (int32_t target = kInitialPageTarget; !c.engine()->loadAll && steps < 1000; steps++, target += 4) c.Step(target);
  EXPECT_TRUE(c.engine()->loadAll);
  EXPECT_GT(c.engine()->pageExtentHeight, 0);
}

}  // namespace
