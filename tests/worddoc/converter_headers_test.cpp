// Headers and footers per section and page, annotations as note items, and
// the converter state around positioned paragraphs and text boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/converter/story_convert.h"
#include "worddoc/converter/story_runs.h"
#include "worddoc/doc_fixture.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "support/corpus_file.h"
#include "support/doc_writer.h"
#include "support/long_doc.h"

namespace {

constexpr int32_t kFibAnnotationLength = kFibStoryLengths + 16;
constexpr int32_t kFibHeaderLength = kFibStoryLengths + 8;

// A converter on an engine over an opened test document.
struct ConverterOn {
  explicit ConverterOn(std::vector<uint8_t> bytes) : doc(std::move(bytes)) {
    saved = g_DocEngine;
    engine = new DocEngine();
    g_DocEngine = engine;
    c = DocConverterInit(engine);
    c->SetFile(doc.file());
  }
  ~ConverterOn() {
    DocConverterDestroy(c);
    g_DocEngine = saved;
    delete engine;
  }
  void AddPages(int n) {
    for (int i = 0; i < n; i++) {
      DocPage* p = engine->pages->AppendPage();
      p->pageSize.width = 12240;
      p->pageSize.height = 15840;
      DocFrame* column = DocFrameNew(kFrameColumn);
      column->SetRect(1800, 1440, 12240 - 1800, 15840 - 1440, 0);
      column->SetPage(p, 0);
      p->flowFrames->Append(column);
    }
    c->page = engine->pages->PageAt(1);
    c->frame = c->page->flowFrames->First();
  }
  // One page, and the walk at the first paragraph with its properties
  // built: the current column's node list, or null.
  DocNodeList* AtFirstParagraph() {
    AddPages(1);
    if (!DocPlaceAtCp(c, 0)) return nullptr;
    DocParagraphAtPlace(doc.file());
    return DocCurrentNodeList(c, true);
  }
  // The whole document converted in one step, headers included: whether the
  // engine holds it all.
  bool ConvertToEnd() {
    engine->ResetPages(1);
    engine->ResetState(0);
    c->targetPage = kDocNoTargetPage;
    for (int steps = 0; steps < 10 && !engine->loadAll; steps++) c->Step();
    return engine->loadAll;
  }
  int Frames(int pageNumber, uint8_t kind) {
    DocPage* p = engine->pages->PageAt(pageNumber);
    int n = 0;
    for (DocFrame* f = p->marginFrames->First(); f; f = p->marginFrames->Next(f)) n += f->kind == kind;
    return n;
  }
  DocFrame* FirstFrame(int pageNumber, uint8_t kind) {
    DocPage* p = engine->pages->PageAt(pageNumber);
    for (DocFrame* f = p->marginFrames->First(); f; f = p->marginFrames->Next(f))
      if (f->kind == kind) return f;
    return nullptr;
  }

  OpenedDoc doc;
  DocEngine* saved = nullptr;
  DocEngine* engine = nullptr;
  DocConverter* c = nullptr;
};

// A document of body text and, per section, its six header and footer
// stories (even header, odd header, even footer, odd footer, first header,
// first footer) in the header story; the note separators are empty.
struct HeaderDoc {
  std::string body = "Body one\rBody two\r";
  std::vector<std::vector<std::string>> sections;
  std::vector<uint32_t> sectionStarts;
  std::vector<std::vector<uint8_t>> sepx;
  bool facing = false;

  std::vector<uint8_t> Build() const {
    DocWriter w;
    std::string headers;
    std::vector<uint8_t> plc;
    for (int k = 0; k < 6; k++) DocWriter::Add32(plc, 0);
    for (const auto& stories : sections)
      for (const std::string& s : stories) {
        DocWriter::Add32(plc, uint32_t(headers.size()));
        headers += s;
      }
    DocWriter::Add32(plc, uint32_t(headers.size()));
    w.AddText(body + headers);
    w.sectionStarts = sectionStarts;
    w.sepx = sepx;
    w.BuildStreams();
    DocWriter::Put32(w.fib, kFibStoryLengths, uint32_t(body.size()));
    DocWriter::Put32(w.fib, kFibHeaderLength, uint32_t(headers.size()));
    w.PlaceTable(kFibHeaderStories, plc);
    if (facing) w.table[size_t(w.FibLong(kFibDop))] |= 1;
    return w.Pack();
  }
};

// A frame's text, cell codes in order (paragraph ends as line feeds).
std::u16string FrameText(const DocFrame* f) {
  std::u16string s;
  DocNodeList* nodes = f ? f->NodeList() : nullptr;
  for (DocNode* n = nodes ? nodes->First() : nullptr; n; n = nodes->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++) s += char16_t(n->CellAt(i)->code);
  return s;
}

const std::vector<std::string> kNoStories = {"", "", "", "", "", ""};

TEST(DocHeaders, StoriesGoToThePagesTheirKindAndSectionName) {
  struct Case {
    const char* what;
    bool facing;
    uint8_t titlePage;
    std::vector<std::string> stories;
    std::vector<int> headers, footers;  // frames on pages 1-4
  };
  const Case cases[] = {
      {"odd header and footer, facing pages off: every page", false, 0,
       {"", "Odd head\r\r", "", "Foot\r\r", "", ""}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"facing pages, an even header only: even pages, not page 1", true, 0,
       {"Even head\r\r", "", "", "", "", ""}, {0, 1, 0, 1}, {0, 0, 0, 0}},
      {"facing pages, odd and even headers: the odd one on every page", true, 0,
       {"Even head\r\r", "Odd head\r\r", "", "", "", ""}, {1, 1, 1, 1}, {0, 0, 0, 0}},
      {"facing pages, an odd footer and no even one: odd pages only", true, 0,
       {"", "", "", "Foot\r\r", "", ""}, {0, 0, 0, 0}, {1, 0, 1, 0}},
      {"title page: the first header on page 1, the others from page 2", false, 1,
       {"", "Odd head\r\r", "", "Foot\r\r", "First head\r\r", ""}, {1, 1, 1, 1}, {0, 1, 1, 1}},
      {"stories of one or two characters show nothing", false, 0,
       {"", "\r\r", "", "\r", "", ""}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    HeaderDoc d;
    d.facing = k.facing;
    d.sections = {k.stories};
    if (k.titlePage) d.sepx = {{0x0A, 0x30, k.titlePage}};
    ConverterOn on(d.Build());
    ASSERT_TRUE(on.doc.ok()) << k.what;
    on.AddPages(4);
    on.c->BuildHeadersFooters();
    for (int p = 1; p <= 4; p++) {
      EXPECT_EQ(on.Frames(p, kFrameHeader), k.headers[size_t(p - 1)]) << k.what << ", page " << p;
      EXPECT_EQ(on.Frames(p, kFrameFooter), k.footers[size_t(p - 1)]) << k.what << ", page " << p;
      if (DocFrame* h = on.FirstFrame(p, kFrameHeader)) {
        EXPECT_NE(FrameText(h).find(u"head\n"), std::u16string::npos) << k.what << ", page " << p;
      }
    }
    if (k.titlePage) {
      EXPECT_EQ(FrameText(on.FirstFrame(1, kFrameHeader)), u"First head\n");
      EXPECT_EQ(FrameText(on.FirstFrame(2, kFrameHeader)), u"Odd head\n");
    }
    EXPECT_EQ(on.c->buildingHeaders, 0) << k.what;
  }
}

TEST(DocHeaders, FramesTakeTheirSectionsMarginsAndMarkThePage) {
  HeaderDoc d;
  d.body = "One\fTwo\r";
  d.sectionStarts = {0, 4, 8};
  // Section 2 has a left margin of 2000 and no stories of its own.
  d.sepx = {{}, {0x21, 0xB0, 0xD0, 0x07}};
  d.sections = {{"", "Odd head\r\r", "", "Foot\r\r", "", ""}, kNoStories};
  ConverterOn on(d.Build());
  ASSERT_TRUE(on.doc.ok());
  on.AddPages(3);
  on.doc.file()->sectionValues[1] = 1;  // section 2 starts on page index 1, as the walk records it
  ASSERT_EQ(g_DocCur.sep->leftMargin, 1800);
  on.c->BuildHeadersFooters();
  EXPECT_EQ(g_DocCur.sep->leftMargin, 1800);  // the walk's section is current again
  for (int p = 1; p <= 3; p++) {
    ASSERT_EQ(on.Frames(p, kFrameHeader), 1) << "page " << p;
    ASSERT_EQ(on.Frames(p, kFrameFooter), 1) << "page " << p;
  }
  DocFrame* first = on.FirstFrame(1, kFrameHeader);
  EXPECT_EQ(first->rect.left, 1800);
  EXPECT_EQ(first->rect.right, 12240 - 1800);
  EXPECT_EQ(first->rect.top, 720);
  EXPECT_EQ(first->sourceId, 1);
  EXPECT_EQ(first->page, on.engine->pages->PageAt(1));
  EXPECT_EQ(FrameText(first), u"Odd head\n");
  EXPECT_EQ(FrameText(on.FirstFrame(1, kFrameFooter)), u"Foot\n");
  // Inherited by section 2, framed by its margins.
  EXPECT_EQ(on.FirstFrame(2, kFrameHeader)->rect.left, 2000);
  EXPECT_EQ(FrameText(on.FirstFrame(3, kFrameHeader)), u"Odd head\n");
  // Every page holds a copy of its own.
  EXPECT_NE(on.FirstFrame(2, kFrameHeader)->FirstNode(), on.FirstFrame(3, kFrameHeader)->FirstNode());
  EXPECT_EQ(on.FirstFrame(3, kFrameHeader)->sourceId, 3);
  DocPage* page2 = on.engine->pages->PageAt(2);
  EXPECT_EQ(page2->topSeparator.sepOffset, 720);
  EXPECT_EQ(page2->topSeparator.gap, 0);
  EXPECT_EQ(page2->bottomSeparator.sepOffset, 15840 - 720);
  EXPECT_EQ(page2->bottomSeparator.gap, 0);
  EXPECT_EQ(on.FirstFrame(2, kFrameFooter)->rect.bottom, 15840 - 720);
  EXPECT_EQ(on.c->inHeaderStory, 1);
}

TEST(DocHeaders, DamagedStoryTablesGiveNoFrames) {
  struct Case {
    const char* what;
    std::vector<uint32_t> entries;
  };
  const Case cases[] = {
      {"separators only", {0, 0, 0, 0, 0, 0, 0}},
      {"stories beyond the header story", {0, 0, 0, 0, 0, 0, 0, 9000, 9010, 9010, 9010, 9010, 9010, 9010}},
      {"falling positions", {0, 0, 0, 0, 0, 0, 20, 5, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    DocWriter w;
    w.AddText("Body\rHead text\r\r");
    w.BuildStreams();
    DocWriter::Put32(w.fib, kFibStoryLengths, 5);
    DocWriter::Put32(w.fib, kFibHeaderLength, 11);
    std::vector<uint8_t> plc;
    for (uint32_t v : k.entries) DocWriter::Add32(plc, v);
    w.PlaceTable(kFibHeaderStories, plc);
    ConverterOn on(w.Pack());
    ASSERT_TRUE(on.doc.ok()) << k.what;
    on.AddPages(2);
    on.c->BuildHeadersFooters();
    EXPECT_EQ(on.Frames(1, kFrameHeader) + on.Frames(2, kFrameHeader), 0) << k.what;
  }
}

// Annotations: two marks in the text, their texts in the annotation story.
std::vector<uint8_t> AnnotatedDoc(std::vector<uint32_t> texts) {
  DocWriter w;
  const std::string body = "A\x05" "B\x05" "C\r";
  const std::string notes = "\x05" "First note\r\x05" "Second\r";
  w.AddText(body + notes);
  w.BuildStreams();
  DocWriter::Put32(w.fib, kFibStoryLengths, uint32_t(body.size()));
  DocWriter::Put32(w.fib, kFibAnnotationLength, uint32_t(notes.size()));
  std::vector<uint8_t> plc;
  for (uint32_t v : texts) DocWriter::Add32(plc, v);
  w.PlaceTable(kFibAnnotationTexts, plc);
  return w.Pack();
}

std::u16string Target(const DocNoteItem* item) {
  return std::u16string(reinterpret_cast<const char16_t*>(StrData(&item->targetText)),
                        size_t(StrLength(&item->targetText)));
}

TEST(DocAnnotations, EachMarkGivesAMemoItemThatItNames) {
  ConverterOn on(AnnotatedDoc({0, 12, 20}));
  ASSERT_TRUE(on.doc.ok());
  on.AddPages(1);
  DocFile* f = on.doc.file();
  // The walk stands in the main text with its paragraph's properties.
  ASSERT_EQ(DocPlaceAtCp(on.c, 1), 1);
  g_DocCur.pap->jc = 2;
  int32_t position = f->piecePosition;
  DocCellArray* cells = DocCellArrayNew();
  int32_t before = on.engine->noteItems.Size();
  EXPECT_EQ(on.c->AddAnnotationMark(1, cells), 1);
  EXPECT_EQ(on.c->AddAnnotationMark(3, cells), 1);
  ASSERT_EQ(on.engine->noteItems.Size(), before + 2);
  const char16_t* texts[] = {u"First note\r", u"Second\r"};
  ASSERT_EQ(cells->CellCount(), 2);
  for (int i = 0; i < 2; i++) {
    DocCell* mark = cells->CellAt(i);
    EXPECT_EQ(DocCellKind(mark), kCellSpecial);
    EXPECT_EQ(DocCellSubKind(mark), 0xC2);
    auto* item = static_cast<DocNoteItem*>(on.engine->noteItems.FindById(mark->code));
    ASSERT_NE(item, nullptr) << i;
    ASSERT_NE(mark->code, 0) << i;
    EXPECT_EQ(item->linkKind, kLinkComment);
    EXPECT_EQ(item->frameLink, 0);
    EXPECT_STREQ(StrNarrow(&item->label), "Memo");
    EXPECT_STREQ(StrNarrow(&item->displayText), "Memo");
    EXPECT_EQ(Target(item), texts[i]);
  }
  // The walk's place and paragraph are as they were.
  EXPECT_EQ(f->piecePosition, position);
  EXPECT_EQ(g_DocCur.pap->jc, 2);
  // A third mark has no text range: no item, and its mark names none.
  on.c->AddAnnotationMark(5, cells);
  EXPECT_EQ(on.engine->noteItems.Size(), before + 2);
  EXPECT_EQ(cells->CellAt(2)->code, 0);
  DocCellArrayDelete(cells);
}

TEST(DocAnnotations, RangesOutsideTheStoryAreCut) {
  // The first range runs past the story's end, the second starts beyond it.
  ConverterOn on(AnnotatedDoc({0, 500, 600}));
  ASSERT_TRUE(on.doc.ok());
  int32_t before = on.engine->noteItems.Size();
  on.c->AddAnnotation();
  ASSERT_EQ(on.engine->noteItems.Size(), before + 1);
  EXPECT_EQ(Target(static_cast<DocNoteItem*>(on.engine->noteItems.FindById(on.c->memoId))), u"First note\r");
  on.c->AddAnnotation();
  EXPECT_EQ(on.engine->noteItems.Size(), before + 1);
  EXPECT_EQ(on.c->memoId, 0);
}

TEST(DocPositioned, TheConverterStateIsKeptAroundTheParagraph) {
  DocWriter w;
  w.AddText("Drop\rNext\r");
  w.styles = {{0, u"Normal", 1, 4095, {}, {}}};  // each paragraph starts from its style
  const uint32_t t = DocWriter::kTextStart;
  // Paragraph 1 is a dropped capital (wrap 2, drop cap 0x19).
  w.AddParaRun(t, t + 5, 0, {0x23, 0x24, 0x02, 0x2C, 0x44, 0x19, 0x00});
  w.AddParaRun(t + 5, t + 10, 0, {});
  ConverterOn on(w.Build());
  ASSERT_TRUE(on.doc.ok());
  on.AddPages(1);
  DocFile* f = on.doc.file();
  ASSERT_EQ(DocPlaceAtCp(on.c, 0), 1);
  ASSERT_GT(DocParagraphAtPlace(f), 0);
  ASSERT_EQ(g_DocCur.pap->wrap, 2);
  DocConverter* c = on.c;
  c->estimatedY = 1234;
  c->lineWidth = 55;
  c->nodeCount = 3;
  c->largestFontSize = 40;
  c->frameWidth = 8000;
  c->paraFormat = 7;
  c->latinFont = 1;
  c->lastListLevel = 2;
  auto* nodes = new DocNodeList;
  EXPECT_EQ(c->BuildPositionedParagraph(0, nodes), 5);
  EXPECT_EQ(c->estimatedY, 1234);
  EXPECT_EQ(c->lineWidth, 55);
  EXPECT_EQ(c->nodeCount, 3);
  EXPECT_EQ(c->largestFontSize, 40);
  EXPECT_EQ(c->frameWidth, 8000);
  EXPECT_EQ(c->paraFormat, 7);
  EXPECT_EQ(c->latinFont, 1);
  EXPECT_EQ(c->lastListLevel, 2);
  EXPECT_EQ(c->paragraphStart, 1);
  EXPECT_EQ(c->inPositionedParagraph, 0);
  // The place stands at the next paragraph.
  EXPECT_EQ(f->piecePosition, int32_t(t + 5));
  EXPECT_EQ(f->pieceLeft, 5);
  delete nodes;
}

TEST(DocTextBoxes, EntriesOutsideTheirTableChangeNothing) {
  DocWriter w;
  w.AddText("Body\rBox text\r");
  w.BuildStreams();
  DocWriter::Put32(w.fib, kFibStoryLengths, 5);
  DocWriter::Put32(w.fib, kFibStoryLengths + 24, 9);
  std::vector<uint8_t> plc;
  for (uint32_t v : {0u, 9u, 0u}) DocWriter::Add32(plc, v);
  w.PlaceTable(kFibMainTextBoxes, plc);
  ConverterOn on(w.Pack());
  ASSERT_TRUE(on.doc.ok());
  on.AddPages(1);
  DocFrame* box = DocFrameNew(kFrameTextBox);
  ASSERT_NE(box->NodeList(), nullptr);
  DocFile* f = on.doc.file();
  int32_t position = f->piecePosition;
  on.c->frameWidth = 4321;
  for (int32_t offset : {-4, 8, 12, 1 << 30}) {
    on.c->BuildTextBoxContent(box, offset);
    EXPECT_EQ(f->piecePosition, position) << offset;
    EXPECT_EQ(on.c->frameWidth, 4321) << offset;
    EXPECT_EQ(on.c->tableCellFrame, nullptr) << offset;
  }
  on.c->BuildTextBoxContent(box, 0);
  EXPECT_EQ(f->piecePosition, position);
  EXPECT_EQ(on.c->frameWidth, 4321);
  EXPECT_EQ(on.c->tableCellFrame, nullptr);
  delete box;
}

}  // namespace

namespace {

// The anchored frame that the last node of nodes anchors, or null.
DocFrame* AnchoredByLast(DocEngine* engine, DocNodeList* nodes) {
  DocNode* last = nodes->Last();
  if (!last || last->CellCount() != 1 || DocCellKind(last->FirstCell()) != kCellAnchor) return nullptr;
  return engine->anchoredFrames->FindById(last->FirstCell()->code);
}

TEST(DocPositioned, ParagraphsWithAWrapBecomeOneFloatingFrame) {
  const std::vector<uint8_t> dropCap = {0x23, 0x24, 0x02, 0x2C, 0x44, 0x19, 0x00};
  const std::vector<uint8_t> wide = {0x23, 0x24, 0x01, 0x1A, 0x84, 0xD0, 0x07};  // frame width 2000
  const std::vector<uint8_t> tall = {0x23, 0x24, 0x01, 0x2B, 0x44, 0xE8, 0x03};  // frame height 1000
  const std::vector<uint8_t> atParagraph = {0x23, 0x24, 0x01, 0x1B, 0x26, 0x20};  // placed from its paragraph
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> paragraphs;  // properties of "D\r", "Two\r", "rest\r"
    int32_t after;
    std::u16string text;
    int32_t width, height;  // -1: from the text
    bool inTextFlow;        // else it floats at its placement
  };
  const Case cases[] = {
      {"a dropped capital", {dropCap, {}, {}}, 2, u"D\n", -1, -1, false},
      {"two framed paragraphs of width 2000", {wide, wide, {}}, 6, u"D\nTwo\n", 2283, -1, false},
      {"a frame height above the text's", {tall, {}, {}}, 2, u"D\n", -1, 1283, false},
      {"a frame placed from its paragraph", {atParagraph, {}, {}}, 2, u"D\n", -1, -1, true},
  };
  for (const Case& k : cases) {
    DocWriter w;
    w.styles = {{0, u"Normal", 1, 4095, {}, {}}};
    w.AddText("D\rTwo\rrest\r");
    const uint32_t t = DocWriter::kTextStart;
    w.AddParaRun(t, t + 2, 0, k.paragraphs[0]);
    w.AddParaRun(t + 2, t + 6, 0, k.paragraphs[1]);
    w.AddParaRun(t + 6, t + 11, 0, k.paragraphs[2]);
    ConverterOn on(w.Build());
    ASSERT_TRUE(on.doc.ok());
    DocNodeList* nodes = on.AtFirstParagraph();
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(on.c->BuildPositionedParagraph(0, nodes), k.after) << k.what;
    DocFrame* f = AnchoredByLast(on.engine, nodes);
    ASSERT_NE(f, nullptr) << k.what;
    EXPECT_EQ(f->kind, kFrameTextBox) << k.what;
    EXPECT_TRUE(f->flags & 0x1000) << k.what;
    EXPECT_EQ(FrameText(f), k.text) << k.what;
    EXPECT_EQ(f->anchorNode, nodes->Last()) << k.what;
    EXPECT_EQ((f->flags & kFrameAnchoredMask) != 0, k.inTextFlow) << k.what;
    int32_t width = f->rect.right - f->rect.left, height = f->rect.bottom - f->rect.top;
    if (k.width >= 0)
      EXPECT_EQ(width, k.width) << k.what;
    else
      EXPECT_GT(width, 0) << k.what;
    if (k.height >= 0)
      EXPECT_EQ(height, k.height) << k.what;
    else
      EXPECT_GT(height, 0) << k.what;
  }
}

TEST(DocPositioned, AParagraphHoldingOnlyATableIsTheTable) {
  DocWriter w;
  w.styles = {{0, u"Normal", 1, 4095, {}, {}}};
  w.AddText("a\x07" "b\x07\x07" "after\r");
  const uint32_t s = DocWriter::kTextStart;
  std::vector<uint8_t> inTable = {0x23, 0x24, 0x01, 0x16, 0x24, 0x01};
  // The row end: a row of two cells placed against the page.
  std::vector<uint8_t> rowEnd = {0x23, 0x24, 0x01, 0x16, 0x24, 0x01, 0x17, 0x24, 0x01, 0x0D, 0x36, 0x10,
                                 0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xD0, 0x07, 0xA0, 0x0F};
  w.AddParaRun(s, s + 2, 0, inTable);
  w.AddParaRun(s + 2, s + 4, 0, inTable);
  w.AddParaRun(s + 4, s + 5, 0, rowEnd);
  w.AddParaRun(s + 5, s + 11, 0, {});
  ConverterOn on(w.Build());
  ASSERT_TRUE(on.doc.ok());
  DocNodeList* nodes = on.AtFirstParagraph();
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(on.c->BuildPositionedParagraph(0, nodes), 5);
  DocFrame* f = AnchoredByLast(on.engine, nodes);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, kFrameTable);
  EXPECT_EQ(f->anchorNode, nodes->Last());
  EXPECT_EQ(on.c->pendingTable, nullptr);
}

TEST(DocTextBoxes, TheBoxRangeLessItsLastMarkIsConverted) {
  DocWriter w;
  w.styles = {{0, u"Normal", 1, 4095, {}, {}}};
  const std::string body = "Body\r";
  const std::string boxes = std::string(100, 'x') + "abcdefghijklmnopqrs\r" + "0123456789";
  w.AddText(body + boxes);
  w.BuildStreams();
  DocWriter::Put32(w.fib, kFibStoryLengths, uint32_t(body.size()));
  DocWriter::Put32(w.fib, kFibStoryLengths + 24, uint32_t(boxes.size()));
  std::vector<uint8_t> plc;
  for (uint32_t v : {0u, 100u, 120u}) DocWriter::Add32(plc, v);
  w.PlaceTable(kFibMainTextBoxes, plc);
  ConverterOn on(w.Pack());
  ASSERT_TRUE(on.doc.ok());
  on.AddPages(1);
  DocFrame* box = DocFrameNew(kFrameTextBox);
  box->SetRect(0, 0, 3000, 2000, 0);
  on.c->frameWidth = 4321;
  on.c->estimatedY = 777;
  on.c->BuildTextBoxContent(box, 4);  // the second entry: [100, 120)
  std::u16string text = FrameText(box);
  EXPECT_EQ(text, u"abcdefghijklmnopqrs");
  EXPECT_EQ(on.c->frameWidth, 4321);
  EXPECT_EQ(on.c->tableCellFrame, nullptr);
  delete box;
}

}  // namespace

namespace {

// The corpus file with a title page: its first header and footer on page 1
// only, the ordinary ones from page 2.
TEST(DocHeadersCorpus, AFirstPageHeaderUnlikeTheRest) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__DiffFirstPageHeadFoot.doc");
  std::vector<uint8_t> bytes = ReadCorpusFile("poi__document__DiffFirstPageHeadFoot.doc");
  ConverterOn on(bytes);
  ASSERT_TRUE(on.doc.ok());
  ASSERT_TRUE(on.ConvertToEnd());
  ASSERT_GE(on.engine->pages->PageCount(), 2);
  const struct {
    int page;
    uint8_t kind;
    std::u16string text;
  } expected[] = {
      {1, kFrameHeader, u"I am the header on the first page, and I'm nice and simple\n"},
      {1, kFrameFooter, u"The footer of the first page\n"},
      {2, kFrameHeader, u"First header column!\tMid header Right header!\n"},
      {2, kFrameFooter, u"Footer Left\tFooter Middle Footer Right\n"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(on.Frames(e.page, e.kind), 1) << "page " << e.page;
    EXPECT_EQ(FrameText(on.FirstFrame(e.page, e.kind)), e.text) << "page " << e.page;
  }
}

// A document longer than its first step: the pages of the first step have
// their stories before the walk ends (the first frame is drawn then, and
// they may leave the tree), page 1 its first-page header, and the finished
// document has exactly one copy on each page, the ordinary header from
// page 2.
TEST(DocHeaders, PageOneHasItsStoriesBeforeTheWalkEnds) {
  HeaderDoc d;
  d.body = "One\fTwo\fThree\fFour\fFive\fSix\r";
  d.sections = {{"", "Odd head\r\r", "", "Foot\r\r", "First head\r\r", "First foot\r\r"}};
  d.sepx = {{0x0A, 0x30, 1}};
  ConverterOn on(d.Build());
  ASSERT_TRUE(on.doc.ok());
  on.engine->ResetPages(1);
  on.engine->ResetState(0);
  on.c->targetPage = 0;
  on.c->Step();
  ASSERT_FALSE(on.engine->loadAll) << "the first step was to leave text for later";
  EXPECT_EQ(FrameText(on.FirstFrame(1, kFrameHeader)), u"First head\n");
  EXPECT_EQ(FrameText(on.FirstFrame(1, kFrameFooter)), u"First foot\n");
  ASSERT_GT(on.c->headerPagesBuilt, 1);
  EXPECT_EQ(on.c->headerPagesBuilt, on.engine->pages->PageCount());
  EXPECT_EQ(FrameText(on.FirstFrame(2, kFrameHeader)), u"Odd head\n");
  // The walk goes on as body text, not as a header story.
  EXPECT_EQ(on.c->inHeaderStory, 0);
  EXPECT_EQ(on.c->buildingHeaders, 0);

  on.c->targetPage = kDocNoTargetPage;
  for (int steps = 0; steps < 10 && !on.engine->loadAll; steps++) on.c->Step();
  ASSERT_TRUE(on.engine->loadAll);
  EXPECT_EQ(on.Frames(1, kFrameHeader), 1);
  EXPECT_EQ(on.Frames(1, kFrameFooter), 1);
  EXPECT_EQ(FrameText(on.FirstFrame(1, kFrameHeader)), u"First head\n");
  EXPECT_EQ(FrameText(on.FirstFrame(1, kFrameFooter)), u"First foot\n");
  EXPECT_EQ(FrameText(on.FirstFrame(2, kFrameHeader)), u"Odd head\n");
  EXPECT_EQ(FrameText(on.FirstFrame(2, kFrameFooter)), u"Foot\n");
  for (int p = 2; p <= on.engine->pages->PageCount(); p++) {
    EXPECT_EQ(on.Frames(p, kFrameHeader), 1) << "page " << p;
    EXPECT_EQ(on.Frames(p, kFrameFooter), 1) << "page " << p;
  }
}

// A footer's NUMPAGES: stories built ahead of the text's end (their pages
// may leave the tree before the count is known) show the count the file
// saved, "1" here; a document read in one step shows its own count.
TEST(DocHeaders, PageCountFieldsShowTheSavedCountAheadOfTheEnd) {
  const std::string body = "One\fTwo\fThree\fFour\fFive\fSix\r";
  ConverterOn ahead(LongDocBytes(body, LongDocWith(kLongDocRunningHead)));
  ASSERT_TRUE(ahead.doc.ok());
  ahead.engine->ResetPages(1);
  ahead.engine->ResetState(0);
  ahead.c->targetPage = 0;
  ahead.c->Step();
  ASSERT_FALSE(ahead.engine->loadAll) << "the first step was to leave text for later";
  const std::u16string early = FrameText(ahead.FirstFrame(2, kFrameFooter));
  EXPECT_NE(early.find(u" of 1\n"), std::u16string::npos) << std::string(early.begin(), early.end());
  EXPECT_EQ(FrameText(ahead.FirstFrame(2, kFrameHeader)), u"Running head of the long document\n");

  ConverterOn whole(LongDocBytes(body, LongDocWith(kLongDocRunningHead)));
  ASSERT_TRUE(whole.doc.ok());
  ASSERT_TRUE(whole.ConvertToEnd());
  ASSERT_EQ(whole.engine->pages->PageCount(), 6);
  const std::u16string counted = FrameText(whole.FirstFrame(6, kFrameFooter));
  EXPECT_NE(counted.find(u" of 6\n"), std::u16string::npos) << std::string(counted.begin(), counted.end());
}

}  // namespace

namespace {

// Every corpus document that opens, damaged ones included, converts to its
// end with its headers, footers and annotations built; each header or
// footer frame stays on its own page.
TEST(DocHeadersCorpus, EveryDocumentBuildsItsHeadersAndFooters) {
  const char* names[] = {"formatcorpus__pdfCabinetOfHorrors__text_only.doc",
                         "poi__document__57603-seven_columns.doc",
                         "poi__document__Bug50955.doc",
                         "poi__document__DiffFirstPageHeadFoot.doc",
                         "poi__document__Fuzzed.doc",
                         "poi__document__HeaderFooterUnicode.doc",
                         "poi__document__SimpleMacro.doc",
                         "poi__document__WithArtShapes.doc",
                         "poi__document__clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc",
                         "poi__document__equation.doc",
                         "poi__document__footnote.doc",
                         "poi__document__simple-table.doc",
                         "poi__document__table-merges.doc",
                         "poi__document__testPictures.doc",
                         "poi__document__vector_image.doc",
                         "poi__document__word_with_embeded.doc",
                         "tika__test-documents__testMSEquation-govdocs-863534.doc",
                         "tika__test-documents__testWORD_various.doc"};
  PL_CORPUS_FILE_OR_SKIP(first, std::string("doc/") + names[0]);
  int converted = 0;
  for (const char* name : names) {
    std::vector<uint8_t> bytes = ReadCorpusFile(name);
    if (bytes.empty()) continue;
    ConverterOn on(bytes);
    if (!on.doc.ok()) continue;
    on.engine->ResetPages(1);
    on.engine->ResetState(0);
    int steps = 0;
    for (int32_t target = 6; !on.engine->loadAll && steps < 1000; steps++, target += 4) {
      on.c->targetPage = target;
      on.c->Step();
    }
    EXPECT_TRUE(on.engine->loadAll) << name;
    for (int32_t p = 1; p <= on.engine->pages->PageCount(); p++) {
      DocPage* page = on.engine->pages->PageAt(p);
      for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f))
        if (f->kind == kFrameHeader || f->kind == kFrameFooter) {
          EXPECT_EQ(f->page, page) << name << " page " << p;
        }
    }
    converted++;
  }
  EXPECT_GT(converted, 0);
}

}  // namespace

namespace {

// A table inside a positioned paragraph that cannot be collected (its row
// records are missing, as when memory runs out) ends the paragraph with 0:
// nothing is anchored and the walk's state is as it was.
TEST(DocPositioned, AFailedTableAnchorsNothingAndKeepsTheState) {
  DocWriter w;
  w.styles = {{0, u"Normal", 1, 4095, {}, {}}};
  w.AddText("a\x07\x07" "after\r");
  const uint32_t s = DocWriter::kTextStart;
  w.AddParaRun(s, s + 3, 0, {0x23, 0x24, 0x01, 0x16, 0x24, 0x01});
  w.AddParaRun(s + 3, s + 9, 0, {});
  ConverterOn on(w.Build());
  ASSERT_TRUE(on.doc.ok());
  DocNodeList* nodes = on.AtFirstParagraph();
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(g_DocCur.pap->wrap, 1);
  ASSERT_EQ(g_DocCur.pap->inTable, 1);
  int32_t framesBefore = on.engine->anchoredFrames->Count();
  DocConverter* c = on.c;
  c->estimatedY = 900;
  c->lineWidth = 12;
  c->frameWidth = 8640;
  // The table builder finds no row record to collect into.
  TapProps* tap = g_DocCur.tap;
  g_DocCur.tap = nullptr;
  int32_t after = c->BuildPositionedParagraph(0, nodes);
  g_DocCur.tap = tap;
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(nodes->IsEmpty());
  EXPECT_EQ(on.engine->anchoredFrames->Count(), framesBefore);
  EXPECT_EQ(c->estimatedY, 900);
  EXPECT_EQ(c->lineWidth, 12);
  EXPECT_EQ(c->frameWidth, 8640);
  EXPECT_EQ(c->inPositionedParagraph, 0);
  EXPECT_EQ(c->inFrame, 0);
  EXPECT_EQ(c->pendingTable, nullptr);
}

}  // namespace

namespace {

// The corpus file with a comment: one "Memo" item with its text, named by
// the mark in the main text.
TEST(DocHeadersCorpus, ACommentBecomesAMemoItem) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__footnote.doc");
  std::vector<uint8_t> bytes = ReadCorpusFile("poi__document__footnote.doc");
  ConverterOn on(bytes);
  ASSERT_TRUE(on.doc.ok());
  ASSERT_TRUE(on.ConvertToEnd());
  const DocCell* mark = nullptr;
  for (DocNode* n = on.engine->pages->PageAt(1)->FirstNode(); n && !mark; n = n->NextInFlow())
    for (int32_t i = 0; i < n->CellCount() && !mark; i++)
      if (DocCellKind(n->CellAt(i)) == kCellSpecial && DocCellSubKind(n->CellAt(i)) == 0xC2) mark = n->CellAt(i);
  ASSERT_NE(mark, nullptr);
  auto* item = static_cast<DocNoteItem*>(on.engine->noteItems.FindById(mark->code));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->noteKind, kNoteKindItem);
  EXPECT_STREQ(StrNarrow(&item->label), "Memo");
  EXPECT_EQ(Target(item), u"TestComment\r");
}

}  // namespace

namespace {

// A PAGE field in a framed footer paragraph gives the page-number record,
// whose edge distance the footer moves by its gap to the text.
TEST(DocHeaders, AFooterPageNumberMovesItsRecord) {
  HeaderDoc d;
  d.sections = {{"", "", "", "\x13 PAGE \x14" "1\x15\r\r", "", ""}};
  std::vector<uint8_t> bytes;
  {
    // The field characters are special; the footer paragraph is anchored
    // to the margin both ways.
    DocWriter w;
    w.styles = {{0, u"Normal", 1, 4095, {}, {}}};
    std::string headers;
    std::vector<uint8_t> plc;
    for (int k = 0; k < 6; k++) DocWriter::Add32(plc, 0);
    for (const std::string& s : d.sections[0]) {
      DocWriter::Add32(plc, uint32_t(headers.size()));
      headers += s;
    }
    DocWriter::Add32(plc, uint32_t(headers.size()));
    w.AddText(d.body + headers);
    const uint32_t t = DocWriter::kTextStart + uint32_t(d.body.size());
    w.AddParaRun(DocWriter::kTextStart, t, 0, {});
    w.AddParaRun(t, t + uint32_t(headers.size()), 0, {0x1B, 0x26, 0x50});
    w.AddCharRun(t, t + 1, {0x55, 0x08, 0x01});
    w.AddCharRun(t + 7, t + 8, {0x55, 0x08, 0x01});
    w.AddCharRun(t + 9, t + 10, {0x55, 0x08, 0x01});
    w.BuildStreams();
    DocWriter::Put32(w.fib, kFibStoryLengths, uint32_t(d.body.size()));
    DocWriter::Put32(w.fib, kFibHeaderLength, uint32_t(headers.size()));
    w.PlaceTable(kFibHeaderStories, plc);
    bytes = w.Pack();
  }
  ConverterOn on(bytes);
  ASSERT_TRUE(on.doc.ok());
  on.AddPages(2);
  on.c->BuildHeadersFooters();
  DocFrame* footer = on.FirstFrame(2, kFrameFooter);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(FrameText(footer).find(u'1'), std::u16string::npos);  // no placeholder, no stored result
  DocRange* range = DocRangeTableFind(&on.engine->ranges, 2);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->show, 1u);
  DocFrame* column = on.engine->pages->PageAt(2)->flowFrames->First();
  EXPECT_EQ(range->edgeDistance, 600 + footer->rect.top - column->rect.bottom);
  EXPECT_EQ(on.c->footerPageNumberPending, 0);
}

}  // namespace
