// The text-layout reflow of one page, on pages built here.
#include <gtest/gtest.h>

#include <string>

#include "pagemodel/document/page_view.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/flow/flow_records.h"
#include "pagemodel/flow/page_flow.h"
#include "pagemodel/search/page_search.h"
#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// A 240 x 320 screen at zoom 100 and 96 dpi: 15 twips a pixel, so the
// column's margin is 45 twips and its width 3600 - 90.
constexpr int32_t kMargin = 45;
constexpr int32_t kAvailable = 3510;

// The members are initialised in this order, and each later one points into an earlier one: page
// into doc, flow to view. A copy would still point into the original, so tests use the object in
// place.
struct FlowPage {
  PageModelDocument doc;
  PageModelPage* page = DocAppendNewPage(&doc);
  PageView view{96, 96, 100, nullptr};
  FlowView flow{&view, 240, 320, 0, 0, 0, 0, 0, 0};

  // Each string becomes a run of its own. A link of -1 means the block has none.
  TextBlockRecord* Block(std::initializer_list<std::u16string> runs, int16_t link = -1) {
    auto* b = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    for (const auto& r : runs) SetUnits(&TextBlockAddRun(b)->chars, r);
    b->linkIndex = link;
    return b;
  }
  // The line gets a single item, which the record's list takes over.
  TextLineRecord* Line(const std::u16string& text) {
    auto* l = static_cast<TextLineRecord*>(PageAddRecord(page, kTagTextLine));
    auto* item = new TextLineItem;
    SetUnits(&item->chars, text);
    l->items.Append(item);
    return l;
  }
  PageRecord* Add(uint8_t tag, uint16_t width = 0, uint16_t height = 0) {
    PageRecord* r = PageAddRecord(page, tag);
    r->width = width;
    r->height = height;
    return r;
  }
  // Records can be merged away or dropped here, so a pointer taken before is of use only for a
  // record that survives.
  void Reflow() { PageMergeTextBlocks(&doc, page, &flow); }
  uint32_t Count() const { return page->records.Count(); }
  PageRecord* At(uint32_t i) { return page->records[i]; }
  // The cast is unchecked, so index i must hold a text block. The text is copied out before the
  // engine string is dropped.
  std::u16string TextAt(uint32_t i) {
    auto* b = static_cast<TextBlockRecord*>(At(i));
    EngineString s = TextBlockGetText(b);
    std::u16string out = TextOf(&s);
    PmStrDrop(&s);
    return out;
  }
};

// Gives one digit per character, with 0 where the marks array is shorter than the text.
std::string MarksOf(const TextRun* r) {
  std::string s;
  for (uint32_t i = 0; i < r->chars.Count(); i++) s += char('0' + (i < r->marks.Count() ? r->marks[i] : 0));
  return s;
}

}  // namespace

// Runs of one block join directly, "Hel" and "lo" to "Hello", while a space goes between two
// blocks. The box in front is dropped.
TEST(PageFlow, ShortUnlinkedBlocksBecomeOneParagraphAndKeepTheirHits) {
  FlowPage p;
  p.Add(kTagBox, 100, 100);
  TextBlockRecord* first = p.Block({u"Hel", u"lo"});
  p.Block({u"world"});
  SearchQuery q{reinterpret_cast<const uint16_t*>(u"or"), 2, 0, 1};
  // The search comes before the reflow, so its marks have to move with the text: "or" at 1 in
  // "world" ends up at 7 in "Hello world".
  ASSERT_EQ(SearchFindInPage(&p.doc, q, 1, p.page, 0), 1);
  p.Reflow();
  ASSERT_EQ(p.Count(), 1u);
  // The first block takes in the text of the next one and stays the same object.
  ASSERT_EQ(p.At(0), first);
  EXPECT_EQ(p.TextAt(0), u"Hello world");
  ASSERT_EQ(first->runs.Count(), 1u);
  EXPECT_EQ(MarksOf(first->runs[0]), "00000002200");
  EXPECT_EQ(first->x, kMargin);
  EXPECT_EQ(first->y, 90);
  EXPECT_EQ(first->width, kAvailable);
  EXPECT_EQ(first->alignment, 0);
}

// An unlinked block takes in the next one while its own text has at most 19 characters. The text
// ending in two dots has 19 and joins, the one with three has 20 and does not. A shared link joins
// blocks of greater length, whereas different links, a no-break space at the end or a character
// range keep them apart.
TEST(PageFlow, WhichNeighbouringBlocksJoin) {
  struct Case {
    const char16_t* first;
    int16_t firstLink, secondLink;
    bool spans;
    uint32_t records;
  } cases[] = {
      {u"Hello", -1, -1, false, 1},
      {u"a first block of 25 chars", -1, -1, false, 2},
      {u"nineteen characters", -1, -1, false, 1},
      {u"twenty characters..", -1, -1, false, 1},
      {u"twenty characters...", -1, -1, false, 2},
      {u"ends\u00A0", -1, -1, false, 2},
      {u"a first block of 25 chars", 4, 4, false, 1},
      {u"Hello", 4, 5, false, 2},
      {u"Hello", -1, -1, true, 2},
  };
  for (const Case& c : cases) {
    FlowPage p;
    TextBlockRecord* a = p.Block({c.first}, c.firstLink);
    p.Block({u"next"}, c.secondLink);
    // One range on the first block is enough to keep it separate, short as it is.
    if (c.spans) TextBlockAddCharRange(a, 0x0409, 0, 1);
    p.Reflow();
    EXPECT_EQ(p.Count(), c.records) << std::u16string(c.first).size();
  }
}

// The length that counts is that of the text gathered so far. "short line" has 10 characters and
// still takes in the 25 of the next line; the result is then too long to take "alone". The empty
// records in between do not interrupt the joining.
TEST(PageFlow, TextLinesJoinWhileShortAndEmptyRecordsGo) {
  FlowPage p;
  p.Line(u"short");
  p.Line(u"line");
  p.Add(kTagTextLine);   // no items
  p.Add(kTagTextBlock);  // no runs
  p.Line(u"a line well over nineteen");
  p.Line(u"alone");
  p.Reflow();
  ASSERT_EQ(p.Count(), 2u);
  auto* l = static_cast<TextLineRecord*>(p.At(0));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(l->items[0]->chars.Data()), l->items[0]->chars.Count()),
            u"short line a line well over nineteen");
  EXPECT_EQ(static_cast<TextLineRecord*>(p.At(1))->items[0]->chars.Count(), 5u);
}

TEST(PageFlow, FlattenDropsZeroUnitsAndCarriesMarks) {
  TextBlockRecord b;
  SetUnits(&TextBlockAddRun(&b)->chars, u"ab");
  TextRun* second = TextBlockAddRun(&b);
  // The length is given because the string would otherwise end at the zero unit.
  SetUnits(&second->chars, std::u16string(u"c\0d", 3));
  second->marks.Resize(1);
  second->marks[0] = kMarkCurrent;  // fewer marks than characters
  TextBlockAddRun(&b);              // empty
  TextBlockFlattenRuns(&b);
  ASSERT_EQ(b.runs.Count(), 1u);
  EXPECT_EQ(b.runs[0]->chars.Count(), 4u);
  EXPECT_EQ(MarksOf(b.runs[0]), "0020");
  // The run's own length is kept in step with its characters.
  EXPECT_EQ(b.runs[0]->length, 4);
}

// Records are stacked from 90 twips down, each starting where the one above ends.
TEST(PageFlow, PicturesShrinkToTheColumnWithTheirAspect) {
  FlowPage p;
  PageRecord* small = p.Add(kTagImage, 3000, 1000);
  PageRecord* wide = p.Add(kTagSharedPicture, 4000, 2000);
  auto* frame = static_cast<ShapeRecord*>(p.Add(kTagShape));
  frame->shapeType = 75;
  // This is 20 times the column width, so the height is divided by 20 as well, from 1000 to 50.
  frame->fullWidth = 70200;
  frame->fullHeight = 1000;
  auto* star = static_cast<ShapeRecord*>(p.Add(kTagShape));
  // A shape of type 12 is dropped where type 75 stays, which leaves four of the five records.
  star->shapeType = 12;
  PageRecord* note = p.Add(kTagTextNote);
  p.Reflow();
  ASSERT_EQ(p.Count(), 4u);
  EXPECT_EQ(small->width, 3000);
  EXPECT_EQ(small->y, 90);
  EXPECT_EQ(wide->width, kAvailable);
  EXPECT_EQ(wide->height, kAvailable / 2);
  // 90 for the top and 1000 for the picture above.
  EXPECT_EQ(wide->y, 1090);
  EXPECT_EQ(frame->fullWidth, kAvailable);
  EXPECT_EQ(frame->fullHeight, 50);
  EXPECT_EQ(frame->x, kMargin);
  // The scaled picture is 1755 high and the frame 50, so the note starts at 1090 + 1755 + 50 =
  // 2895.
  EXPECT_EQ(note->y, 1090 + kAvailable / 2 + 50);
  EXPECT_EQ(p.page->header.height, 4800u) << "content shorter than the screen";

  FlowPage hidden;
  hidden.Add(kTagImage, 10, 10);
  auto* shape = static_cast<ShapeRecord*>(hidden.Add(kTagShape));
  shape->shapeType = 211;
  hidden.Add(kTagTextNote);
  // With this flag the image and the shape both go, and only the note is left.
  hidden.flow.viewFlags = kViewFlagPicturesHidden;
  hidden.Reflow();
  ASSERT_EQ(hidden.Count(), 1u);
  EXPECT_EQ(hidden.At(0)->Tag(), kTagTextNote);
}

TEST(PageFlow, EverythingButTextPicturesAndNotesIsDropped) {
  FlowPage p;
  for (uint8_t tag : {kTagBox, kTagGraphics, kTagLinkArea, kTagShapeGroup, kTagPageValue, kTagPagePicture})
    ASSERT_NE(p.Add(tag), nullptr) << int(tag);
  p.Reflow();
  EXPECT_EQ(p.Count(), 0u);
  // An empty page still gets the size of the screen: 240 * 15 by 320 * 15 twips.
  EXPECT_EQ(p.page->header.width, 3600u);
  EXPECT_EQ(p.page->header.height, 4800u);
  // A quarter turn swaps the two sides.
  p.flow.rotation = 90;
  p.Reflow();
  EXPECT_EQ(p.page->header.width, 4800u);
  EXPECT_EQ(p.page->header.height, 3600u);
}

// Each cell with text gets a block of its own after the grid, which stays at index 0. Blocks from
// cells are not joined, however short: "two" and "three" remain apart.
TEST(PageFlow, GridCellsBecomeTextBlocksAndTheHitCellStaysMarked) {
  FlowPage p;
  p.doc.info.sourceKind = kSourceSheet;
  auto* g = static_cast<GridRecord*>(p.Add(kTagGrid));
  g->defaultColumnWidth = 0;  // a file may say so: extents still count
  g->defaultRowHeight = 300;
  for (auto texts : {std::initializer_list<const char16_t*>{u"one", u"", nullptr}, {u"two", u"three"}}) {
    auto* row = new GridRow;
    // A null entry stands for a cell that does not exist, "" for one with empty text; neither gets
    // a block.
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
  // A missing row must be passed over as well.
  g->rows.Append(nullptr);
  // Set by hand as if a search had stopped at row 1, column 1, the cell "three". Its block gets
  // plain hit marks over the whole text.
  p.doc.search.row = 1;
  p.doc.search.col = 1;
  p.flow.gridView = 1;
  p.Reflow();
  ASSERT_EQ(p.Count(), 4u);
  EXPECT_EQ(p.At(0), g);
  EXPECT_EQ(p.TextAt(1), u"one");
  EXPECT_EQ(p.TextAt(3), u"three");
  EXPECT_EQ(MarksOf(static_cast<TextBlockRecord*>(p.At(3))->runs[0]), "11111");
  EXPECT_EQ(MarksOf(static_cast<TextBlockRecord*>(p.At(2))->runs[0]), "000");
  // Sheet text lines are the grid's row height: 300 twips each.
  EXPECT_EQ(p.At(2)->y, 90 + 300);
  // In the grid view the page size counts rows and columns instead of twips: 4800 / 300 + 1 is 17
  // and 3600 / 255 + 1 is 15.
  EXPECT_EQ(p.page->header.height, 4800u / 300 + 1);
  EXPECT_EQ(p.page->header.width, 3600u / 255 + 1);
  EXPECT_EQ(g->height, p.page->header.height);
  EXPECT_EQ(p.flow.gridRows, int32_t(p.page->header.height));
  EXPECT_EQ(p.flow.gridCols, int32_t(p.page->header.width));
}

TEST(PageFlow, StylesSizesAndTinyScreens) {
  FlowPage p;
  // With 42 characters the block is too long to take in the one after it.
  TextBlockRecord* c = p.Block({u"a text block longer than twenty characters"});
  c->runs[0]->styleIndex = 3;
  TextBlockRecord* b = p.Block({u" \u00A0 "});  // only white space: keeps its place
  b->x = 7;
  p.Reflow();  // no text styles at all
  EXPECT_EQ(b->x, 7);
  EXPECT_EQ(c->runs[0]->styleIndex, 3);
  // A third more than 16 pixels is 21.3, cut to 21 whole pixels, which makes 315 twips.
  EXPECT_EQ(c->height, 240 + 80 - 5) << "a 16-pixel default size, lines a third taller (in twips)";

  int32_t index;
  uint16_t name[32] = {};
  DocFindOrAddTextStyle(&p.doc, &index, 480, 0, 0, 0, 0, 0, name, 0, 0xFFFFFFFF, 1000);
  // This second style gets index 1. Its size of 300 twips is 20 pixels, and the line of 26 pixels
  // makes the 390 below.
  DocFindOrAddTextStyle(&p.doc, &index, 300, 1, 0, 0, 0, 0, name, 0, 0xFFFFFFFF, 1000);
  p.Reflow();
  EXPECT_EQ(c->runs[0]->styleIndex, 1) << "the style the reader added last";
  EXPECT_EQ(c->height, 390);  // 20 pixels, lines 26

  FlowPage tiny;
  // Four pixels are 60 twips, less than the two margins of 45, so the column width would be
  // negative; the picture is held at 1.
  tiny.flow.screenWidth = 4;
  tiny.flow.screenHeight = 2;
  PageRecord* pic = tiny.Add(kTagImage, 500, 500);
  tiny.Line(u"text");
  tiny.Reflow();
  EXPECT_EQ(pic->width, 1);
  EXPECT_EQ(tiny.Count(), 2u);
}

// The letter and its combining accent become one character, and a mark on either part has to stay
// with it. Here only the accent is marked, and the composed letter takes that mark over.
TEST(PageFlow, VietnameseTonesCompose) {
  TextBlockRecord b;
  TextRun* r = TextBlockAddRun(&b);
  SetUnits(&r->chars, u"a\u0301b");
  r->marks.Resize(3);
  r->marks[1] = kMarkHit;
  TextBlockComposeTones(&b);
  ASSERT_EQ(r->chars.Count(), 2u);
  EXPECT_NE(r->chars[0], u'a');
  EXPECT_EQ(r->chars[1], u'b');
  EXPECT_EQ(MarksOf(r), "10");
}
