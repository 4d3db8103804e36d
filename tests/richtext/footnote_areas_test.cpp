// Footnote areas in layout: notes placed below the line that refers to
// them, continued in the next column's area, moved to the next page (made
// when missing), and the note lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/labels.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/tree/doc_cell.h"
#include "support/layout_fixture.h"

namespace {

std::u16string Lines(int n, const char16_t* word = u"line") {
  std::u16string text;
  for (int i = 0; i < n; i++) text += std::u16string(word) + u"\n";
  return text;
}

class FootnoteTest : public ::testing::Test {
 protected:
  void SetUp() override { DocEngineSetFootnoteCount(b.engine, 9); }

  // A paragraph whose text refers to each of notes, appended to column.
  DocNode* AddRefLine(DocFrame* column, const std::vector<int>& notes) {
    DocNode* node = DocTreeBuilder::AddText(column, u"see\n")[0];
    for (int number : notes) {
      DocCell cell = {0, uint16_t(number)};
      DocCellSetKind(&cell, kCellNote, kNoteFootnoteRef);
      DocCellArrayInsert(node->cells, node->CellCount() - 1, &cell);
    }
    return node;
  }

  // The note texts as a reader leaves them: all in the first area of the
  // document, paired with column; note number n gets lines[n] lines.
  DocFrame* AddNotes(DocFrame* column, const std::vector<std::pair<int, int>>& notes) {
    EngineRect r;
    DocEngineNoteAreaRect(b.engine, column, &r);
    DocFrame* area = DocEngineNewFootnoteArea(b.engine, column, &r);
    for (auto [number, lines] : notes)
      for (DocNode* n : DocTreeBuilder::AddText(area, Lines(lines, u"note"))) n->noteNumber = number;
    return area;
  }

  static int32_t Height(const DocFrame* f) { return f->rect.bottom - f->rect.top; }
  static int32_t NoteBottom(const DocFrame* area, int32_t number) {
    int32_t bottom = 0;
    for (DocNode* n = area->FirstNode(); n; n = area->NodeList()->Next(n))
      if (n->noteNumber == number) bottom = DocFrameNodeBottom(area, n);
    return bottom;
  }
  static std::vector<int32_t> Numbers(const DocFrame* area) {
    std::vector<int32_t> out;
    for (DocNode* n = area ? area->FirstNode() : nullptr; n; n = area->NodeList()->Next(n)) out.push_back(n->noteNumber);
    return out;
  }

  DocTreeBuilder b;
  LayoutMetricsScope metrics;
};

// Lines are 300 twips apart; the reference line is the 48th of column 0
// and leaves room below it for one line of notes only.
constexpr int kLinesBeforeRef = 47;

DocFrame* AreaOf(DocPage* page, DocFrame* column) {
  DocFrame* area = DocFrameFootnoteArea(column);
  return area && area->page == page ? area : nullptr;
}

TEST_F(FootnoteTest, NoteWithoutRoomContinuesInNextColumnsArea) {
  DocPage* page = b.AddPage(2);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocFrame* c1 = DocTreeBuilder::Column(page, 1);
  DocTreeBuilder::AddText(c0, Lines(kLinesBeforeRef));
  DocNode* ref = AddRefLine(c0, {3, 4});
  DocTreeBuilder::AddText(c0, Lines(10));
  AddNotes(c0, {{3, 1}, {4, 3}});
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0), nullptr);

  ASSERT_EQ(ref->Frame(), c0);
  DocFrame* a0 = AreaOf(page, c0);
  DocFrame* a1 = AreaOf(page, c1);
  ASSERT_NE(a0, nullptr);
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(Numbers(a0), (std::vector<int32_t>{3}));
  EXPECT_EQ(a0->rect.bottom, c0->rect.bottom);
  EXPECT_EQ(Height(a0), NoteBottom(a0, 3));
  // Below the reference line and its space before notes.
  EXPECT_GE(a0->rect.top, c0->rect.top + DocFrameNodeBottom(c0, ref));
  EXPECT_EQ(Numbers(a1), (std::vector<int32_t>{4, 4, 4}));
  EXPECT_EQ(Height(a1), NoteBottom(a1, 4));
  EXPECT_EQ(a1->rect.bottom, c1->rect.bottom);
  for (DocNode* n = a1->FirstNode(); n; n = a1->NodeList()->Next(n)) EXPECT_NE(n->baseLine, kNotLaidOut);
  // Each column's text stops above its own area.
  for (DocFrame* c : {c0, c1})
    for (DocNode* n = c->FirstNode(); n; n = c->NodeList()->Next(n))
      EXPECT_LE(c->rect.top + n->baseLine, AreaOf(page, c)->rect.top) << DumpLineBoxes(b.engine);
  EXPECT_EQ(b.engine->pages->PageCount(), 1);
}

// A column stops above its own footnote area only: the next column of the
// page, which has none, runs to its bottom beside the first one's notes.
TEST_F(FootnoteTest, AColumnWithoutNotesRunsPastTheNotesOfItsNeighbour) {
  DocPage* page = b.AddPage(2);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocFrame* c1 = DocTreeBuilder::Column(page, 1);
  AddRefLine(c0, {1});
  DocTreeBuilder::AddText(c0, Lines(2 * kLinesBeforeRef + 20));
  AddNotes(c0, {{1, 12}});
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);

  DocFrame* a0 = AreaOf(page, c0);
  ASSERT_NE(a0, nullptr);
  ASSERT_EQ(AreaOf(page, c1), nullptr);
  EXPECT_EQ(Numbers(a0), std::vector<int32_t>(12, 1));
  int32_t lowest0 = 0, lowest1 = 0;
  for (DocNode* n = c0->FirstNode(); n; n = c0->NodeList()->Next(n))
    lowest0 = std::max(lowest0, c0->rect.top + n->baseLine);
  for (DocNode* n = c1->FirstNode(); n; n = c1->NodeList()->Next(n))
    lowest1 = std::max(lowest1, c1->rect.top + n->baseLine);
  EXPECT_LE(lowest0, a0->rect.top) << DumpLineBoxes(b.engine);
  // Column 1 goes on below the top of column 0's notes, to its own bottom.
  EXPECT_GT(lowest1, a0->rect.top + 1000) << DumpLineBoxes(b.engine);
  EXPECT_LE(lowest1, c1->rect.bottom);
  EXPECT_GT(lowest1, c1->rect.bottom - 600);
}

TEST_F(FootnoteTest, NoteThatFitsNowhereOnItsPageGoesToANewPage) {
  DocPage* page = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocTreeBuilder::AddText(c0, Lines(kLinesBeforeRef + 1));
  DocNode* ref = AddRefLine(c0, {1});
  AddNotes(c0, {{1, 2}});
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);

  ASSERT_EQ(b.engine->pages->PageCount(), 2) << DumpLineBoxes(b.engine);
  DocPage* next = b.engine->pages->PageAt(2);
  DocFrame* column = DocTreeBuilder::Column(next, 0);
  DocFrame* area = AreaOf(next, column);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(Numbers(area), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Height(area), NoteBottom(area, 1));
  EXPECT_EQ(DocEngineFindNoteNode(b.engine, kNoteKindFootnote, 1), area->FirstNode());
  // The page that lost its note keeps no empty area.
  for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f)) EXPECT_NE(f->kind, kFrameNoteArea);
  EXPECT_NE(ref->baseLine, kNotLaidOut);
}

TEST_F(FootnoteTest, ANoteMovesOnFromAPageOnlyOnce) {
  DocPage* one = b.AddPage(1);
  DocPage* two = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(one, 0);
  DocTreeBuilder::AddText(c0, Lines(2));
  DocTreeBuilder::AddText(DocTreeBuilder::Column(two, 0), Lines(2));
  DocFrame* area = AddNotes(c0, {{2, 1}});
  ASSERT_EQ(DocEngineMoveNoteWithText(b.engine, one, c0, 2), 1);
  DocNode* note = DocEngineFindNoteNode(b.engine, kNoteKindFootnote, 2);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Page(), two);
  // Sent back (as a placement that pulls it back would), it is not moved
  // from this page a second time.
  area = AddNotes(c0, {});
  DocNodeMoveToFrame(note, area);
  EXPECT_EQ(DocEngineMoveNoteWithText(b.engine, one, c0, 2), 0);
  EXPECT_EQ(note->Page(), one);
  EXPECT_EQ(b.engine->pages->PageCount(), 2);
}

// A reference that leaves its line (words typed before it wrap it onto the
// next line, or the next page) takes its note along: the note sits once,
// in the area of the page whose column holds the reference, and comes back
// when the reference does.
TEST_F(FootnoteTest, ANoteFollowsItsReferenceThatLeftItsLine) {
  struct Case {
    const char* name;
    int fillerLines;  // lines above the reference's paragraph
    int words;        // words typed before the reference
    bool fits[2];     // the note fits below the reference after typing, after undoing
    bool pageBreak;   // a page break typed before the reference, after the words
    bool earlierNote; // the page's area also holds an earlier note that stays
  } cases[] = {
      {"stays on its line", kLinesBeforeRef - 4, 0, {true, true}, false, false},
      {"wraps within the page", kLinesBeforeRef - 8, 12, {true, true}, false, false},
      {"wraps within the page, an earlier note staying", kLinesBeforeRef - 10, 12, {true, true}, false, true},
      {"wraps onto the next page", kLinesBeforeRef + 1, 12, {true, false}, false, false},
      {"wraps two lines onto the next page", kLinesBeforeRef, 24, {true, true}, false, false},
      {"a page break before it", 10, 2, {true, true}, true, false},
      {"a page break before it, an earlier note staying", 10, 2, {true, true}, true, true},
  };
  for (const Case& c : cases) {
    DocTreeBuilder local;
    LayoutMetricsScope scope;
    std::swap(b.engine, local.engine);
    DocEngineSetFootnoteCount(b.engine, 9);
    DocPage* page = b.AddPage(1);
    DocFrame* c0 = DocTreeBuilder::Column(page, 0);
    if (c.earlierNote) AddRefLine(c0, {1});
    DocTreeBuilder::AddText(c0, Lines(c.fillerLines));
    DocNode* ref = AddRefLine(c0, {2});
    DocTreeBuilder::AddText(c0, Lines(3, u"after"));
    if (c.earlierNote)
      AddNotes(c0, {{1, 1}, {2, 1}});
    else
      AddNotes(c0, {{2, 1}});
    DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);
    ASSERT_NE(DocEngineFindNoteNode(b.engine, kNoteKindFootnote, 2), nullptr) << c.name;

    for (int round = 0; round < 2; round++) {
      // Round 0 types the words; round 1 takes them out again.
      DocNode* start = ref;
      if (round == 0) {
        int32_t at = 0;
        for (int w = 0; w < c.words; w++)
          for (char16_t ch : std::u16string(u"word ")) {
            DocCell cell = {0, uint16_t(ch)};
            DocCellArrayInsert(ref->cells, at++, &cell);
          }
        if (c.pageBreak) {
          DocCell cell = {0, u'\n'};
          DocCellSetKind(&cell, kCellText, kTextPageBreak);
          DocCellArrayInsert(ref->cells, at++, &cell);
        }
      } else {
        // The paragraph's lines join back into its first node.
        for (DocNode* n = ref->NextInFlow(); n && (c.words > 0 || c.pageBreak);) {
          DocNode* next = n->NextInFlow();
          const bool last = DocCellIsParagraphEnd(n->LastCell());
          for (int32_t i = 0; i < n->CellCount(); i++) DocCellArrayAppend(ref->cells, n->CellAt(i));
          n->owner->Unlink(n);
          delete n;
          if (last) break;
          n = next;
        }
        // The words go; the reference and the paragraph end stay.
        while (ref->CellCount() > 0 && DocCellKind(ref->CellAt(0)) == kCellText && ref->CellAt(0)->code != u's')
          DocCellArrayRemove(ref->cells, 0, 1);
      }
      ref->flags |= kNodeNeedsLayout;
      DocEngineLayoutFrom(b.engine, start, nullptr, 0, 0);

      // The node that holds the reference now, and every note node.
      DocNode* holder = nullptr;
      for (DocNode* n = c0->FirstNode(); n; n = n->NextInFlow())
        for (int32_t i = 0; i < n->CellCount(); i++)
          if (DocCellKind(n->CellAt(i)) == kCellNote && DocCellSubKind(n->CellAt(i)) == kNoteFootnoteRef &&
              n->CellAt(i)->code == 2)
            holder = n;
      ASSERT_NE(holder, nullptr) << c.name;
      int notes = 0, earlier = 0;
      DocPage* notePage = nullptr;
      for (int32_t p = 1; p <= b.engine->pages->PageCount(); p++)
        for (DocFrame* f = b.engine->pages->PageAt(p)->marginFrames->First(); f;
             f = b.engine->pages->PageAt(p)->marginFrames->Next(f))
          for (DocNode* n = f->kind == kFrameNoteArea ? f->FirstNode() : nullptr; n; n = f->NodeList()->Next(n)) {
            if (n->noteNumber == 2) {
              notes++;
              notePage = f->page;
            } else if (n->noteNumber == 1) {
              earlier++;
              EXPECT_EQ(f->page, page) << c.name << " round " << round;
            }
          }
      EXPECT_EQ(notes, 1) << c.name << " round " << round;
      EXPECT_EQ(earlier, c.earlierNote ? 1 : 0) << c.name << " round " << round;
      ASSERT_NE(notePage, nullptr) << c.name;
      // Never on a page before its reference; on the reference's own page
      // when it fits below it, else it continues on the next one.
      if (c.fits[round])
        EXPECT_EQ(notePage, holder->Page()) << c.name << " round " << round << "\n" << DumpLineBoxes(b.engine);
      else
        EXPECT_EQ(notePage->pageNumber, holder->Page()->pageNumber + 1) << c.name << " round " << round;
    }
    std::swap(b.engine, local.engine);
  }
}

// The column lines of every page that are not laid out, as "page: text".
std::vector<std::string> UnplacedLines(const DocEngine* engine) {
  std::vector<std::string> out;
  for (int32_t p = 1; p <= engine->pages->PageCount(); p++) {
    DocPage* page = engine->pages->PageAt(p);
    for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f))
      for (DocNode* n = f->FirstNode(); n; n = f->NodeList()->Next(n)) {
        if (n->CellCount() == 0) continue;
        if (n->baseLine != kNotLaidOut && (n->flags & kNodeCellXValid) && !(n->flags & kNodeNeedsLayout)) continue;
        std::string line = std::to_string(p) + ": ";
        for (int32_t i = 0; i < n->CellCount(); i++) line += char(n->CellAt(i)->code & 0x7F);
        out.push_back(line);
      }
  }
  return out;
}

bool IsPlacedNote(const DocNode* n) { return n->baseLine != kNotLaidOut && !(n->flags & kNodeNeedsLayout); }

TEST_F(FootnoteTest, LinesBeforeALineThatLostItsReferenceStayPlaced) {
  // A long paragraph refers to note 1 at its end: its first line loses the
  // reference to the line after it, which takes note 1 and the later notes
  // off the page. A line above that refers to a note from 1 on (twice to
  // one note, or out of order) was laid out already and must stay so.
  for (int earlier : {1, 2}) {
    DocTreeBuilder local;
    LayoutMetricsScope scope;
    std::swap(b.engine, local.engine);
    DocEngineSetFootnoteCount(b.engine, 9);
    DocFrame* c0 = DocTreeBuilder::Column(b.AddPage(1), 0);
    AddRefLine(c0, {earlier});
    DocNode* para = DocTreeBuilder::AddText(c0, u"x\n")[0];
    DocCellArrayRemove(para->cells, 0, 1);
    for (int w = 0; w < 12; w++)
      for (char16_t ch : std::u16string(u"word ")) {
        DocCell cell = {0, uint16_t(ch)};
        DocCellArrayInsert(para->cells, para->CellCount() - 1, &cell);
      }
    DocCell ref = {0, 1};
    DocCellSetKind(&ref, kCellNote, kNoteFootnoteRef);
    DocCellArrayInsert(para->cells, para->CellCount() - 1, &ref);
    DocTreeBuilder::AddText(c0, Lines(2, u"after"));
    AddNotes(c0, {{1, 1}, {2, 1}});

    DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);
    ASSERT_NE(para->NextInFlow(), nullptr);
    ASSERT_EQ(DocEngineFirstNoteRef(b.engine, c0, para->NextInFlow()), 1) << "the reference left the first line";
    EXPECT_EQ(UnplacedLines(b.engine), std::vector<std::string>{}) << "earlier " << earlier << "\n"
                                                                 << DumpLineBoxes(b.engine);
    // The line that holds the reference now places its note below it.
    DocNode* note = DocEngineFindNoteNode(b.engine, kNoteKindFootnote, 1);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(IsPlacedNote(note)) << "earlier " << earlier;
    EXPECT_EQ(note->Frame(), DocFrameFootnoteArea(c0)) << "earlier " << earlier;
    std::swap(b.engine, local.engine);
  }
}

TEST_F(FootnoteTest, ANoteMovesOnToTheNextColumnsArea) {
  DocPage* page = b.AddPage(2);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocFrame* c1 = DocTreeBuilder::Column(page, 1);
  DocFrame* area = AddNotes(c0, {{1, 1}, {2, 1}, {3, 2}});
  ASSERT_EQ(DocEngineMoveNoteWithText(b.engine, page, c0, 2), 1);
  EXPECT_EQ(Numbers(DocFrameFootnoteArea(c1)), (std::vector<int32_t>{2, 3, 3}));
  EXPECT_EQ(Numbers(area), (std::vector<int32_t>{1}));
  EXPECT_EQ(DocFrameFootnoteArea(c0), area);
  // Moving the last note it holds empties the area, which goes.
  ASSERT_EQ(DocEngineMoveNoteWithText(b.engine, page, c0, 1), 1);
  EXPECT_EQ(DocFrameFootnoteArea(c0), nullptr);
  EXPECT_EQ(c0->pairedId, 0);
  EXPECT_EQ(Numbers(DocFrameFootnoteArea(c1)), (std::vector<int32_t>{1, 2, 3, 3}));
  EXPECT_EQ(b.engine->pages->PageCount(), 1);
}

TEST_F(FootnoteTest, FindNoteNodeByKind) {
  DocPage* page = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocTreeBuilder::AddText(c0, Lines(2));
  std::vector<DocNode*> end = DocTreeBuilder::AddText(c0, Lines(2, u"end1") + Lines(1, u"end2"));
  end[0]->noteNumber = end[1]->noteNumber = 1;
  end[2]->noteNumber = 2;
  DocFrame* area = AddNotes(c0, {{1, 1}, {5, 2}});
  struct Case {
    int32_t kind, number;
    DocNode* expected;
  } cases[] = {
      {kNoteKindFootnote, 5, area->NodeList()->Next(area->FirstNode())},
      {kNoteKindFootnote, 1, area->FirstNode()},
      {kNoteKindFootnote, 7, nullptr},
      {kNoteKindEndnote, 1, end[0]},
      {kNoteKindEndnote, 2, end[2]},
      {kNoteKindEndnote, 3, nullptr},
      {2, 1, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DocEngineFindNoteNode(b.engine, c.kind, c.number), c.expected) << c.kind << " " << c.number;
}

TEST_F(FootnoteTest, NoteNodeUpTo) {
  DocPage* page = b.AddPage(1);
  DocFrame* area = AddNotes(DocTreeBuilder::Column(page, 0), {{1, 1}, {2, 2}, {3, 1}});
  std::vector<DocNode*> n;
  for (DocNode* x = area->FirstNode(); x; x = area->NodeList()->Next(x)) n.push_back(x);
  auto place = [&](size_t count) {
    for (size_t i = 0; i < n.size(); i++) {
      n[i]->baseLine = i < count ? int32_t(200 + 300 * i) : kNotLaidOut;
      n[i]->flags = i < count ? n[i]->flags & ~kNodeNeedsLayout : n[i]->flags | kNodeNeedsLayout;
    }
  };
  place(0);
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 3), nullptr);
  place(4);
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 2), n[2]);
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 3), n[3]);
  place(2);  // note 2 half placed
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 2), n[1]);
  place(3);  // the first unplaced node is of a later note
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 2), n[2]);
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 1), n[0]);  // back from it to note 1's own node
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 3), n[2]);  // the node before the unplaced one
  place(1);
  EXPECT_EQ(DocFrameNoteNodeUpTo(area, 1), n[0]);
}

TEST_F(FootnoteTest, FootnotesOffPlaceNothing) {
  DocEngineSetFootnoteCount(b.engine, 0);
  DocPage* page = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocNode* ref = AddRefLine(c0, {1});
  DocFrame* area = AddNotes(c0, {{1, 1}});
  const EngineRect before = area->rect;
  EXPECT_EQ(DocEngineFirstNoteRef(b.engine, c0, ref), 0);
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);
  EXPECT_EQ(area->rect.top, before.top);
  EXPECT_EQ(area->FirstNode()->baseLine, 0);
}

// A new area's top padding: the space before notes and, with the
// separator on, both separator allowances (the right padding for vertical
// text).
TEST_F(FootnoteTest, NewAreaPaddingKeepsTheSpaceAndBothAllowances) {
  NoteSettings& fn = b.engine->notes.footnotes;
  struct Case {
    uint8_t separator;
    int32_t space, first, second;
    uint8_t vertical;
    int32_t padding;
  } cases[] = {
      {1, 57, 57, 0, 0, 114}, {1, 57, 57, 30, 0, 144}, {0, 57, 57, 30, 0, 57},
      {1, 10, 20, 40, 1, 70},  {1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.second) + (c.vertical ? " vertical" : ""));
    fn.sepFlag = c.separator;
    fn.sepMetric = c.space;
    fn.sepMetric2 = c.first;
    fn.sepAllowance2 = c.second;
    DocFrame* column = DocTreeBuilder::Column(b.AddPage(1), 0);
    column->vertical = c.vertical;
    EngineRect r;
    ASSERT_EQ(DocEngineNoteAreaRect(b.engine, column, &r), 1);
    DocFrame* area = DocEngineNewFootnoteArea(b.engine, column, &r);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(c.vertical ? area->padRight : area->padTop, c.padding);
    EXPECT_EQ(c.vertical ? area->padTop : area->padRight, 0);
  }
  fn.Reset();
  EXPECT_EQ(fn.sepAllowance2, 0);
}

// Above a footer the area ends at the footer's top less its gap and, when
// the footer's line is drawn, the line's width; with several column groups
// the column's bottom stays.
TEST_F(FootnoteTest, NoteAreaEndsAboveTheFooterAndItsLine) {
  struct Case {
    uint8_t lineOn;
    int32_t gap, width;
    bool footer;
    int32_t bottomAboveFooter;  // -1: the column's bottom
  } cases[] = {
      {0, 100, 40, true, 100}, {1, 100, 40, true, 140}, {1, 0, 15, true, 15}, {1, 100, 40, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gap) + " " + std::to_string(c.width) + (c.lineOn ? " line" : ""));
    DocPage* page = b.AddPage(1);
    DocFrame* column = DocTreeBuilder::Column(page, 0);
    page->bottomSeparator.gap = c.gap;
    page->bottomSeparator.bytes[0] = c.lineOn;
    ASSERT_NE(page->bottomSeparator.line, nullptr);
    page->bottomSeparator.line->line.width = c.width;
    const int32_t footerTop = column->rect.bottom + 200;
    if (c.footer) {
      DocFrame* footer = DocFrameNew(kFrameFooter);
      footer->rect = {column->rect.left, footerTop, column->rect.right, footerTop + 300};
      page->marginFrames->Append(footer);
      footer->SetPage(page, 0);
    }
    EngineRect r;
    ASSERT_EQ(DocEngineNoteAreaRect(b.engine, column, &r), 1);
    EXPECT_EQ(r.bottom, c.bottomAboveFooter < 0 ? column->rect.bottom : footerTop - c.bottomAboveFooter);
    EXPECT_LT(r.top, r.bottom);
  }
}

// Notes that wait for later references mark their page: once the walk is
// over the layout is redone from that page's first node, a few rounds per
// document at most; a plain walk leaves every line placed.
TEST_F(FootnoteTest, APageWhoseNotesWaitIsLaidOutAgain) {
  DocPage* page = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocTreeBuilder::AddText(c0, Lines(3));
  AddRefLine(c0, {1});
  DocTreeBuilder::AddText(c0, Lines(3));
  AddRefLine(c0, {2});
  AddNotes(c0, {{1, 1}, {2, 1}});
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);
  EXPECT_EQ(b.engine->notesRedoPage, 1) << DumpLineBoxes(b.engine);
  EXPECT_FALSE(c0->FirstNode()->flags & kNodeNeedsLayout) << "the walk leaves its lines placed";
  b.engine->relayoutPage = 0;
  b.engine->layoutDone = 1;
  ASSERT_EQ(DocEngineTakeNotesRedo(b.engine), 1);
  EXPECT_EQ(b.engine->notesRedoPage, 0);
  EXPECT_EQ(b.engine->relayoutPage, 1);
  EXPECT_EQ(b.engine->layoutDone, 0);
  EXPECT_TRUE(c0->FirstNode()->flags & kNodeNeedsLayout);
  EXPECT_EQ(DocEngineTakeNotesRedo(b.engine), 0) << "taken once";
  // The rounds are bounded: marks past them are dropped.
  int rounds = 1;
  for (int i = 0; i < 20; i++) {
    c0->FirstNode()->flags &= ~kNodeNeedsLayout;
    b.engine->notesRedoPage = 1;
    rounds += DocEngineTakeNotesRedo(b.engine);
  }
  EXPECT_EQ(rounds, 8);
  EXPECT_EQ(b.engine->notesRedoPage, 0);
  EXPECT_FALSE(c0->FirstNode()->flags & kNodeNeedsLayout);
  // A mark of a page that is gone.
  b.engine->notesRedoRounds = 0;
  b.engine->notesRedoPage = 7;
  EXPECT_EQ(DocEngineTakeNotesRedo(b.engine), 0);
  EXPECT_EQ(DocEngineTakeNotesRedo(nullptr), 0);
}

// A reader guessed the reference's page too early: its note waits in the
// area of a page whose column does not refer to it, and comes to the page
// that holds the reference; the page it left is laid out again.
TEST_F(FootnoteTest, ANoteWaitingOnAnEarlierPageComesToItsReference) {
  DocPage* one = b.AddPage(1);
  DocPage* two = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(one, 0);
  DocFrame* c1 = DocTreeBuilder::Column(two, 0);
  // More text than the first page holds: its last lines go on before the
  // reference.
  DocTreeBuilder::AddText(c0, Lines(kLinesBeforeRef + 10));
  DocTreeBuilder::AddText(c1, Lines(2));
  DocNode* ref = AddRefLine(c1, {1, 2});
  DocTreeBuilder::AddText(c1, Lines(2));
  AddNotes(c0, {{1, 2}});
  AddNotes(c1, {{2, 1}});
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);
  ASSERT_EQ(ref->Page(), two) << DumpLineBoxes(b.engine);
  EXPECT_EQ(AreaOf(one, c0), nullptr) << DumpLineBoxes(b.engine);
  DocFrame* area = AreaOf(two, c1);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(Numbers(area), (std::vector<int32_t>{1, 1, 2}));
  for (DocNode* n = area->FirstNode(); n; n = area->NodeList()->Next(n)) EXPECT_NE(n->baseLine, kNotLaidOut);
  EXPECT_GE(area->rect.top, c1->rect.top + DocFrameNodeBottom(c1, ref));
  EXPECT_EQ(b.engine->pages->PageCount(), 2);
  EXPECT_EQ(b.engine->notesRedoPage, 1);
  EXPECT_EQ(b.engine->unplacedNodes, 0);
}

// A second reference to a note shown with its first reference on an
// earlier page places nothing: the note stays where it is shown.
TEST_F(FootnoteTest, ASecondReferenceLeavesItsNoteWithTheFirst) {
  DocPage* one = b.AddPage(1);
  DocPage* two = b.AddPage(1);
  DocFrame* c0 = DocTreeBuilder::Column(one, 0);
  DocFrame* c1 = DocTreeBuilder::Column(two, 0);
  DocTreeBuilder::AddText(c0, Lines(2));
  AddRefLine(c0, {1});
  DocTreeBuilder::AddText(c0, Lines(kLinesBeforeRef + 10));
  DocTreeBuilder::AddText(c1, Lines(2));
  DocNode* again = AddRefLine(c1, {1});
  DocTreeBuilder::AddText(c1, Lines(2));
  AddNotes(c0, {{1, 2}});
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);
  ASSERT_EQ(again->Page(), two) << DumpLineBoxes(b.engine);
  ASSERT_NE(AreaOf(one, c0), nullptr) << DumpLineBoxes(b.engine);
  EXPECT_EQ(Numbers(AreaOf(one, c0)), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(AreaOf(two, c1), nullptr);
  for (DocNode* n = AreaOf(one, c0)->FirstNode(); n; n = n->owner->Next(n)) EXPECT_NE(n->baseLine, kNotLaidOut);
  EXPECT_EQ(b.engine->notesRedoPage, 0);
  EXPECT_EQ(b.engine->unplacedNodes, 0);
}

}  // namespace
