// Word selection on one page: next, previous and tapped words.
#include <gtest/gtest.h>

#include <string>

#include "pagemodel/document/source_kinds.h"
#include "pagemodel/search/page_search.h"
#include "pagemodel/search/word_select.h"
#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// The selection state lives in doc.search, so Step calls on one SelectPage continue from each
// other, and a test that needs a fresh state makes another one. doc must stay declared before
// page, whose initializer appends the page to it.
struct SelectPage {
  PageModelDocument doc;
  PageModelPage* page = DocAppendNewPage(&doc);
  PmArray<uint16_t> word;

  // Each string becomes a run of its own within one record, so a single call can test stepping
  // across runs, and several calls test stepping across records.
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
  // The selected word, or "" when nothing was selected.
  std::u16string Step(int forward, const WordTap* tap = nullptr, int textLayout = 0) {
    // The word array is reused by every step and read only after success, so whatever a failed
    // call leaves in it never reaches a test.
    if (!SelectWordInPage(&doc, page, forward, tap, textLayout, &word)) return u"";
    return std::u16string(reinterpret_cast<const char16_t*>(word.Data()), word.Count());
  }
};

// Gives one digit per character. Marks past the array's end print as 0, so a run whose marks array
// is empty or short compares like an unmarked one.
std::string MarksOf(const PmArray<uint8_t>& marks, uint32_t chars) {
  std::string s;
  for (uint32_t i = 0; i < chars; i++) s += char('0' + (i < marks.Count() ? marks[i] : 0));
  return s;
}

}  // namespace

TEST(WordSelect, NextAndPreviousWordsOverRunsAndRecords) {
  SelectPage p;
  TextBlockRecord* b = p.Block({u"one two", u" well-known "});
  TextLineRecord* l = p.Line(u"glyph");
  EXPECT_EQ(p.Step(1), u"one");
  EXPECT_EQ(MarksOf(b->runs[0]->marks, 7), "2220000");
  EXPECT_EQ(p.doc.search.selectLength, 3);
  EXPECT_EQ(p.Step(1), u"two");
  EXPECT_EQ(MarksOf(b->runs[0]->marks, 7), "0000222");
  EXPECT_EQ(p.Step(1), u"well");
  // Moving on into the second run has to clear the marks of the first, otherwise two words would
  // show as selected.
  EXPECT_EQ(MarksOf(b->runs[0]->marks, 7), "0000000");
  EXPECT_EQ(p.Step(1), u"known");
  EXPECT_EQ(p.Step(1), u"glyph");
  EXPECT_EQ(MarksOf(l->items[0]->marks, 5), "11111") << "a text line's word is a plain hit";
  EXPECT_EQ(MarksOf(b->runs[1]->marks, 12), std::string(12, '0'));
  EXPECT_EQ(p.Step(1), u"");
  EXPECT_EQ(p.doc.search.record, 1) << "no word leaves the selection where it was";
  // The failed step kept 'glyph' as the current word, so going back gives the word before it and
  // not 'glyph' again.
  EXPECT_EQ(p.Step(0), u"known");
  EXPECT_EQ(p.Step(0), u"well");
  EXPECT_EQ(p.Step(0), u"two");
  EXPECT_EQ(p.Step(0), u"one");
  EXPECT_EQ(p.Step(0), u"");
}

TEST(WordSelect, BackwardFromAFreshStateStartsAtTheLastWord) {
  SelectPage p;
  p.Block({u"alpha beta."});
  // A blank last record must not stop a backward search: it finds no word here and goes on to the
  // block before, where the full stop is left out of 'beta'.
  p.Block({u"  "});
  EXPECT_EQ(p.Step(0), u"beta");
  EXPECT_EQ(p.Step(0), u"alpha");
}

TEST(WordSelect, ThreeStepsOverOneTwoAndEmptyTexts) {
  SelectPage p;
  p.Block({u"one two"});
  EXPECT_EQ(p.Step(1), u"one");
  EXPECT_EQ(p.Step(1), u"two");
  EXPECT_EQ(p.Step(1), u"");
  // Separators only, an empty run and an empty line: both directions must run out of text without
  // a word.
  SelectPage d;
  d.Block({u" ,.;-- ", u""});
  d.Line(u"");
  EXPECT_EQ(d.Step(1), u"");
  EXPECT_EQ(d.Step(0), u"");
}

TEST(WordSelect, FindWordInTextTable) {
  struct Case {
    const char16_t* text;
    // The second and third values give the previous word's start and length: {0, 5, 5} is 'known'
    // in 'well-known', so the backward search ends at 'well'. With {1, 0, 0} there is no previous
    // word, and backward takes the last one.
    WordStep step;
    int forward;
    int32_t start, length;  // length 0: none
  } cases[] = {
      {u"well-known", {}, 1, 0, 4},
      {u"well-known", {0, 0, 4}, 1, 5, 5},
      {u"well-known", {0, 5, 5}, 0, 0, 4},
      {u"well-known", {1, 0, 0}, 0, 5, 5},
      {u"\u00ABquoted\u00BB x", {}, 1, 1, 6},
      {u"a\u2014b", {0, 0, 1}, 1, 2, 1},
      {u"\tab\rcd", {0, 1, 2}, 1, 4, 2},
      {u"abc", {0, 0, 50}, 1, 0, 0},  // a previous word past the end
      {u"abc", {0, 99, 0}, 0, 0, 3},
  };
  for (const Case& c : cases) {
    std::u16string t(c.text);
    // The search writes its result into the step, so each case works on a copy.
    WordStep step = c.step;
    int32_t r = FindWordInText(reinterpret_cast<const uint16_t*>(t.data()), int32_t(t.size()), &step, c.forward);
    EXPECT_EQ(r, c.length ? 1 : 0) << int(t.size());
    EXPECT_EQ(step.started, 1);
    if (r) {
      EXPECT_EQ(step.start, c.start);
      EXPECT_EQ(step.length, c.length);
    } else {
      // A failed search leaves nothing of the old word behind, not even the out-of-range length
      // 50.
      EXPECT_EQ(step.position, 0);
      EXPECT_EQ(step.previousLength, 0);
    }
  }
}

namespace {
// Characters drawn 10 pixels wide from x = 0 in one line (y 0..20).
int32_t TenPixelCharacters(void*, const TextRun*, int32_t first, int32_t count, int32_t x, int32_t y) {
  // Both ranges are half-open. In 'one two' the word 'two' has first 4 and count 3, so it covers x
  // 40 to 69; x 45 hits it, while x 35 falls on the space at index 3.
  return y >= 0 && y < 20 && x >= first * 10 && x < (first + count) * 10;
}
}  // namespace

TEST(WordSelect, TapSelectsTheWordUnderIt) {
  SelectPage p;
  p.doc.info.sourceKind = 1;  // flowing text: no record boxes
  TextBlockRecord* b = p.Block({u"one two"});
  WordTap tap;
  tap.runContains = TenPixelCharacters;
  tap.x = 45, tap.y = 5;  // on 'two'
  EXPECT_EQ(p.Step(1, &tap), u"two");
  EXPECT_EQ(MarksOf(b->runs[0]->marks, 7), "0000222");
  tap.x = 35;  // the space between the words
  EXPECT_EQ(p.Step(1, &tap), u"");
  tap.x = 5;
  // The tap alone decides the word: 'one' stands before the 'two' selected earlier, although
  // forward is 1.
  EXPECT_EQ(p.Step(1, &tap), u"one");
}

TEST(WordSelect, TapOnLaidOutPagesTriesRecordsWhoseBoxHoldsIt) {
  SelectPage p;
  p.doc.info.sourceKind = kSourcePdf;
  TextBlockRecord* b = p.Block({u"first"});
  b->x = 0, b->y = 400, b->width = 1000, b->height = 200;  // y is the line's bottom
  TextLineRecord* l = p.Line(u"second word");
  // Unlike the block above, a text line's box runs down from its y, here 1000 to 1200, so the tap
  // at 1100 falls inside.
  l->x = 0, l->y = 1000, l->width = 1000, l->height = 200;
  WordTap tap;
  tap.runContains = TenPixelCharacters;
  tap.x = 5, tap.y = 5;
  // pageX and pageY choose the record, while x and y go to runContains to find the character. The
  // block spans 200 to 400, which holds 300.
  tap.pageX = 100, tap.pageY = 300;
  EXPECT_EQ(p.Step(1, &tap), u"first");
  tap.pageY = 1100;
  EXPECT_EQ(p.Step(1, &tap), u"second");
  // Outside both boxes no word is selected, although x and y would still hit a character.
  tap.pageY = 3000;
  EXPECT_EQ(p.Step(1, &tap), u"");
  // In the text layout a block's box runs down from its y.
  tap.pageY = 500;
  EXPECT_EQ(p.Step(1, &tap, 1), u"first");
  tap.x = 200;  // inside the box, off every character: the tried record ends it
  EXPECT_EQ(p.Step(1, &tap, 1), u"");
}

TEST(WordSelect, SheetCellsGetTheCurrentRange) {
  SelectPage p;
  p.doc.info.sourceKind = kSourceSheet;
  auto* g = static_cast<GridRecord*>(PageAddRecord(p.page, kTagGrid));
  // The missing cell and the empty one lie between 'b' and 'c', so the third step has to pass over
  // both.
  for (auto texts : {std::initializer_list<const char16_t*>{u"a b", nullptr}, {u"", u"c"}}) {
    auto* row = new GridRow;
    for (const char16_t* t : texts) {
      CellRecord* cell = nullptr;
      if (t) {
        cell = new CellRecord;
        SetText(&cell->text, t);
      }
      row->cells.Append(cell);
    }
    g->rows.Append(row);
  }
  EXPECT_EQ(p.Step(1), u"a");
  EXPECT_EQ(GridCellAt(g, 0, 0)->currentFirst, 0);
  EXPECT_EQ(p.Step(1), u"b");
  EXPECT_EQ(GridCellAt(g, 0, 0)->currentFirst, 2);
  // The range includes its last character: 'b' in 'a b' is 2 to 2.
  EXPECT_EQ(GridCellAt(g, 0, 0)->currentLast, 2);
  EXPECT_EQ(p.Step(1), u"c");
  // The cell left behind goes back to -1, so one cell at a time holds the current range.
  EXPECT_EQ(GridCellAt(g, 0, 0)->currentFirst, -1);
  EXPECT_EQ(GridCellAt(g, 1, 1)->currentFirst, 0);
  EXPECT_EQ(p.doc.search.rowCursor, 1);
  EXPECT_EQ(p.doc.search.cellCursor, 1);
  EXPECT_EQ(p.Step(1), u"");
  EXPECT_EQ(p.Step(0), u"b");
}
