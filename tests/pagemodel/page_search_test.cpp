// Search and mark-all over one page: text blocks, text lines, grid cells.
#include <gtest/gtest.h>

#include <string>

#include "pagemodel/document/source_kinds.h"
#include "pagemodel/search/page_search.h"
#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// Runs searches over one page and checks both the position kept in doc.search and the marks left
// on the text. Successive Find calls continue from that position: the first one marks the further
// hits in its direction, and later ones move the current hit along, turning the old one back into
// a plain hit. In the mark strings 1 is a plain hit and 2 the current one; sheet cells keep ranges
// instead. SearchReset clears both position and marks, and MarkAll works once per page until then.
struct SearchPage {
  PageModelDocument doc;
  PageModelPage* page = DocAppendNewPage(&doc);

  TextBlockRecord* Block(std::initializer_list<std::u16string> runs) {
    auto* b = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    for (const auto& r : runs) SetUnits(&TextBlockAddRun(b)->chars, r);
    return b;
  }
  TextLineRecord* Line(const std::u16string& text) {
    auto* l = static_cast<TextLineRecord*>(PageAddRecord(page, kTagTextLine));
    auto* item = new TextLineItem;
    SetUnits(&item->chars, text);
    l->items.Append(item);
    return l;
  }
  // Also turns the document into a sheet, so that searches go through cells instead of text
  // blocks. The text "-" leaves a null cell, and rows may differ in length.
  GridRecord* Grid(std::initializer_list<std::initializer_list<std::u16string>> rows) {
    doc.info.sourceKind = kSourceSheet;
    auto* g = static_cast<GridRecord*>(PageAddRecord(page, kTagGrid));
    for (const auto& row : rows) {
      auto* r = new GridRow;
      for (const auto& text : row) {
        CellRecord* c = nullptr;
        if (text != u"-") {
          c = new CellRecord;
          SetText(&c->text, text);
        }
        r->cells.Append(c);
      }
      g->rows.Append(r);
    }
    return g;
  }
  // The query only points at the text, which stays alive for the length of the call. By default
  // case counts and a hit may lie inside a word.
  int32_t Find(const std::u16string& text, int forward, int whole = 0, int exact = 1, uint32_t flags = 0) {
    SearchQuery q{reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), whole, exact};
    return SearchFindInPage(&doc, q, forward, page, flags);
  }
  void MarkAll(const std::u16string& text, int whole = 0, int exact = 1, int textLayout = 0) {
    SearchQuery q{reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), whole, exact};
    SearchMarkAllInPage(&doc, q, 1, page, textLayout);
  }
};

// Marks may be fewer than the characters; the rest count as 0.
std::string MarksOf(const PmArray<uint8_t>& marks, uint32_t chars) {
  std::string s;
  for (uint32_t i = 0; i < chars; i++) s += char('0' + (i < marks.Count() ? marks[i] : 0));
  return s;
}
std::string MarksOf(TextRun* r) { return MarksOf(r->marks, r->chars.Count()); }
std::string MarksOf(TextLineRecord* l) { return MarksOf(l->items[0]->marks, l->items[0]->chars.Count()); }

}  // namespace

// The next search starts one past the beginning of a hit, not past its end, so "aa" is found in
// "aaaa" at 0, 1 and 2.
TEST(PageSearch, OverlappingOccurrencesInTurnAndNoneAsWholeWord) {
  SearchPage p;
  TextBlockRecord* b = p.Block({u"aaaa"});
  for (int32_t want : {0, 1, 2}) {
    ASSERT_EQ(p.Find(u"aa", 1), 1);
    EXPECT_EQ(p.doc.search.hitPos, want);
    EXPECT_EQ(p.doc.search.start, want + 1);
    EXPECT_EQ(p.doc.search.direction, kSearchForward);
  }
  // The hit at 2 is current; of the earlier ones characters 0 and 1 keep their plain marks.
  EXPECT_EQ(MarksOf(b->runs[0]), "1122");
  EXPECT_EQ(p.Find(u"aa", 1), 0);
  EXPECT_EQ(p.doc.search.hitPos, 2) << "no further hit leaves the state";

  SearchPage w;
  w.Block({u"aaaa"});
  // Each "aa" has another letter next to it, so none is a whole word, and the failed search leaves
  // the state fresh.
  EXPECT_EQ(w.Find(u"aa", 1, 1), 0);
  EXPECT_EQ(w.doc.search.direction, kSearchFresh);
}

// The text holds four hits: at 1 and 4 in the first run, at 0 in the second, and at 1 in the line.
TEST(PageSearch, FreshSearchMarksTheRestOfThePageInItsDirection) {
  SearchPage p;
  TextBlockRecord* b = p.Block({u"xab ab", u"ab"});
  TextLineRecord* l = p.Line(u"zab");
  ASSERT_EQ(p.Find(u"ab", 1), 1);
  // The first call makes the hit at 1 current and already marks the other three as plain.
  EXPECT_EQ(MarksOf(b->runs[0]), "022011");
  EXPECT_EQ(MarksOf(b->runs[1]), "11");
  EXPECT_EQ(MarksOf(l), "011");
  EXPECT_EQ(p.doc.search.record, 0);
  // A hit in a text record sets row and column to 0.
  EXPECT_EQ(p.doc.search.row, 0);
  EXPECT_EQ(p.doc.search.col, 0);
  // The next hits go on in order over runs and records; one current hit.
  ASSERT_EQ(p.Find(u"ab", 1), 1);
  EXPECT_EQ(MarksOf(b->runs[0]), "011022");
  ASSERT_EQ(p.Find(u"ab", 1), 1);
  EXPECT_EQ(p.doc.search.run, 1);
  ASSERT_EQ(p.Find(u"ab", 1), 1);
  EXPECT_EQ(p.doc.search.record, 1);
  EXPECT_EQ(MarksOf(l), "022");
  // The run that was current before is plain again, though the hit has moved on to another record.
  EXPECT_EQ(MarksOf(b->runs[1]), "11");
  EXPECT_EQ(p.Find(u"ab", 1), 0);
}

TEST(PageSearch, BackwardFromTheEndAndTurningAroundTheCurrentHit) {
  SearchPage p;
  TextBlockRecord* b = p.Block({u"aaaa"});
  for (int32_t want : {2, 1, 0}) {
    ASSERT_EQ(p.Find(u"aa", 0), 1);
    EXPECT_EQ(p.doc.search.hitPos, want);
    // Going backward, the next start is one below the hit, so after the hit at 0 it is -1.
    EXPECT_EQ(p.doc.search.start, want - 1);
  }
  EXPECT_EQ(p.Find(u"aa", 0), 0) << "a window ending below 0 finds nothing again";
  EXPECT_EQ(MarksOf(b->runs[0]), "2211");

  // Forward hit at 10 (length 3), then backward: 9 is found, 10 is not again.
  SearchPage u;
  u.Block({u"xxxxxxxxxaaaaxx"});
  // Setting direction and start by hand makes the search look like one under way, so it begins at
  // 10 and passes over the hit at 9.
  u.doc.search.direction = kSearchForward;
  u.doc.search.start = 10;
  ASSERT_EQ(u.Find(u"aaa", 1), 1);
  EXPECT_EQ(u.doc.search.hitPos, 10);
  ASSERT_EQ(u.Find(u"aaa", 0), 1);
  EXPECT_EQ(u.doc.search.hitPos, 9);
  EXPECT_EQ(u.Find(u"aaa", 0), 0);
  // The failed backward search left the hit at 9 in place, and turning forward goes on from there
  // to 10.
  ASSERT_EQ(u.Find(u"aaa", 1), 1);
  EXPECT_EQ(u.doc.search.hitPos, 10);
}

// A whole word needs a delimiter or the end of the text on both sides. In "concat cat" the hit at
// 3 fails this and the one at 7 passes; brackets and commas count as delimiters.
TEST(PageSearch, WholeWordAndCaseOptions) {
  struct Case {
    const char16_t* text;
    const char16_t* needle;
    int whole, exact;
    int32_t hit;  // -1: none
  } cases[] = {
      {u"concat cat", u"cat", 1, 1, 7},
      {u"concat cat", u"cat", 0, 1, 3},
      {u"(cat),", u"cat", 1, 1, 1},
      {u"Cat", u"cAT", 0, 0, 0},
      {u"Cat", u"cAT", 0, 1, -1},
      {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0, 0, -1},  // accented letters keep their case
      {u"  ", u" ", 1, 1, 0},                            // delimiters only
      {u"", u"a", 0, 1, -1},
  };
  for (const Case& c : cases) {
    SearchPage p;
    p.Block({c.text});
    int32_t r = p.Find(c.needle, 1, c.whole, c.exact);
    EXPECT_EQ(r, c.hit >= 0 ? 1 : 0) << std::string(c.text, c.text + 1);
    // The position says something about this search only when there was a hit.
    if (r) {
      EXPECT_EQ(p.doc.search.hitPos, c.hit);
    }
  }
}

// Find looks at each run by itself, so "ca" and "t" in neighbouring runs are no hit. Mark-all
// works on the joined text and spreads one hit over both runs.
TEST(PageSearch, FindNeverCrossesRunsButMarkAllDoes) {
  SearchPage p;
  TextBlockRecord* b = p.Block({u"xxca", u"tyy"});
  TextLineRecord* l = p.Line(u"cat");
  ASSERT_EQ(p.Find(u"cat", 1), 1);
  EXPECT_EQ(p.doc.search.record, 1) << "the hit across the runs is not found";
  SearchReset(&p.doc, p.page);
  EXPECT_EQ(MarksOf(l), "000");
  p.MarkAll(u"cat");
  EXPECT_EQ(MarksOf(b->runs[0]), "0011");
  EXPECT_EQ(MarksOf(b->runs[1]), "100");
  EXPECT_EQ(MarksOf(l), "111");
  // This flag on the page is what makes a further mark-all do nothing.
  EXPECT_EQ(p.page->hitsMarked, 1);
  // Once per page until the next reset.
  SetUnits(&l->items[0]->chars, u"ccc");
  p.MarkAll(u"c");
  EXPECT_EQ(MarksOf(l), "111");
  SearchReset(&p.doc, p.page);
  p.MarkAll(u"c");
  EXPECT_EQ(MarksOf(l), "111");
  // Only the c at index 2 is marked; the mark that "cat" had left on the a is gone with the reset.
  EXPECT_EQ(MarksOf(b->runs[0]), "0010");
}

TEST(PageSearch, MarkAllTurnsACurrentHitIntoAPlainOne) {
  SearchPage p;
  TextBlockRecord* b = p.Block({u"ab ab"});
  ASSERT_EQ(p.Find(u"ab", 1), 1);
  // Clearing the flag by hand lets mark-all run while the marks of the find are still there; a
  // reset would have removed them.
  p.page->hitsMarked = 0;
  // The text occurs nowhere, so the only change is that of the current marks from 2 to 1.
  p.MarkAll(u"zz");
  EXPECT_EQ(MarksOf(b->runs[0]), "11011");
}

// Runs without characters are passed over but still counted, so the hit lies in run 1.
TEST(PageSearch, ShortMarksAndEmptyRunsAndEmptyPages) {
  SearchPage p;
  TextBlockRecord* b = p.Block({u"", u"abcab"});
  b->runs[1]->marks.Resize(2);  // fewer marks than characters
  TextBlockAddRun(b);           // no characters at all
  ASSERT_EQ(p.Find(u"ab", 1), 1);
  EXPECT_EQ(p.doc.search.run, 1);
  EXPECT_EQ(MarksOf(b->runs[1]), "22011");
  // The find has grown the marks from 2 to one per character.
  ASSERT_EQ(b->runs[1]->marks.Count(), 5u);

  SearchPage empty;
  // A start of 7 shows that a search without a hit leaves the state as it was.
  empty.doc.search.start = 7;
  EXPECT_EQ(empty.Find(u"ab", 1), 0);
  EXPECT_EQ(empty.Find(u"ab", 0), 0);
  EXPECT_EQ(empty.doc.search.start, 7);
  EXPECT_EQ(empty.doc.search.direction, kSearchFresh);
  EXPECT_EQ(empty.Find(u"", 1), 0);
}

// All 3000 blocks before the last are without a hit, so the search has to walk the whole page to
// reach index 3000.
TEST(PageSearch, LongestSearchTextOnAManyRecordPage) {
  SearchPage p;
  std::u16string needle(127, u'q');
  for (int i = 0; i < 3000; i++) p.Block({u"some text here"});
  std::u16string big = u"x" + needle + u"x";
  TextBlockRecord* last = p.Block({big});
  ASSERT_EQ(p.Find(needle, 1, 0, 0), 1);
  EXPECT_EQ(p.doc.search.record, 3000);
  EXPECT_EQ(p.doc.search.hitPos, 1);
  EXPECT_EQ(MarksOf(last->runs[0]), "0" + std::string(127, '2') + "0");
  // Backward from the only hit there is nothing left.
  ASSERT_EQ(p.Find(needle, 0, 0, 0), 0);
}

// A cell keeps each hit as a range in hitSpans and the current one in currentFirst and
// currentLast, both inclusive: "cat" in "one cat" is 4 to 6. The search goes row by row, and
// passes over null and empty cells.
TEST(PageSearch, SheetCellsKeepHitRangesAndTheCurrentRange) {
  SearchPage p;
  GridRecord* g = p.Grid({{u"one cat", u"-", u"catcat"}, {u""}, {u"no", u"a cat"}});
  ASSERT_EQ(p.Find(u"cat", 1), 1);  // fresh: walks the whole grid
  CellRecord* a = GridCellAt(g, 0, 0);
  CellRecord* c = GridCellAt(g, 0, 2);
  CellRecord* e = GridCellAt(g, 2, 1);
  EXPECT_EQ(p.doc.search.row, 0);
  EXPECT_EQ(p.doc.search.col, 0);
  EXPECT_EQ(a->currentFirst, 4);
  EXPECT_EQ(a->currentLast, 6);
  ASSERT_EQ(c->hitSpans.Count(), 2u);
  // The ranges of "catcat" start at 0 and 3, and each is a stop of its own for the following
  // finds.
  EXPECT_EQ(c->hitSpans[1].first, 3);
  ASSERT_EQ(e->hitSpans.Count(), 1u);
  ASSERT_EQ(p.Find(u"cat", 1), 1);
  EXPECT_EQ(p.doc.search.col, 2);
  EXPECT_EQ(c->currentFirst, 0);
  EXPECT_EQ(a->currentFirst, -1) << "one current range at a time";
  ASSERT_EQ(p.Find(u"cat", 1), 1);
  EXPECT_EQ(c->currentFirst, 3);
  ASSERT_EQ(p.Find(u"cat", 1), 1);
  EXPECT_EQ(p.doc.search.row, 2);
  EXPECT_EQ(e->currentFirst, 2);
  EXPECT_EQ(p.Find(u"cat", 1), 0);
  // And back.
  ASSERT_EQ(p.Find(u"cat", 0), 1);
  EXPECT_EQ(p.doc.search.row, 0);
  // Backward from row 2 the search enters this cell at its end, so the second "cat" comes first.
  EXPECT_EQ(c->currentFirst, 3);

  SearchReset(&p.doc, p.page);
  // After a reset the row is -1, which no cell has.
  EXPECT_EQ(p.doc.search.row, -1);
  EXPECT_EQ(c->hitSpans.Count(), 0u);
  EXPECT_EQ(c->currentFirst, -1);

  SearchPage q;
  GridRecord* h = q.Grid({{u"cat", u"cat cat"}, {u"", u"-"}});
  ASSERT_EQ(q.Find(u"cat", 0), 1);  // fresh backward: last non-empty cell, from its end
  EXPECT_EQ(q.doc.search.col, 1);
  // In "cat cat" the hit nearest the end starts at 4.
  EXPECT_EQ(GridCellAt(h, 0, 1)->currentFirst, 4);
  q.MarkAll(u"cat");
  // Two ranges come from the find and two more from mark-all.
  EXPECT_EQ(GridCellAt(h, 0, 1)->hitSpans.Count(), 4u) << "mark-all adds to the ranges the find kept";
}

// In the text layout a sheet is searched through its text blocks, and the grid is left out
// although its cell has the same word. The hit is therefore in record 1, not in the grid at 0.
TEST(PageSearch, SheetInTheTextLayoutSearchesItsBlocks) {
  SearchPage p;
  p.Grid({{u"cat"}});
  TextBlockRecord* b = p.Block({u"a cat"});
  ASSERT_EQ(p.Find(u"cat", 1, 0, 1, kViewFlagTextLayout), 1);
  EXPECT_EQ(p.doc.search.record, 1);
  EXPECT_EQ(MarksOf(b->runs[0]), "00222");
  SearchReset(&p.doc, p.page);
  // The last argument chooses the text layout for mark-all, which then marks the a at 0 and at 3
  // in "a cat".
  p.MarkAll(u"a", 0, 1, 1);
  EXPECT_EQ(MarksOf(b->runs[0]), "10010");
}
