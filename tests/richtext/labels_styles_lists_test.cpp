// List labels, lists, the style sheet and page-number ranges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "richtext/list/doc_list.h"
#include "richtext/list/list_label.h"
#include "richtext/pagenum/doc_range.h"
#include "richtext/style/style_sheet.h"
#include "support/doc_tree_builder.h"

namespace {

// The buffer has one unit more than the longest label for the terminator, which the returned
// length leaves out.
std::u16string Label(int32_t value, int32_t kind) {
  uint16_t out[kListLabelCapacity + 1];
  int32_t n = ListLabelFormat(value, out, kind);
  EXPECT_EQ(out[n], 0);
  return std::u16string(out, out + n);
}

// The edge values show each kind's limits. Roman numerals stop at 3999, so 4000 gives MMMCMXCIX,
// and values below 1 give "0". Latin letters start over after 26 (27 is A again), the Korean
// series after 14 and kind 7 after 15. A letter kind has nothing for 0, and kinds 9, 127 and -1
// give an empty label.
TEST(ListLabel, EveryKind) {
  struct Case {
    int32_t value, kind;
    const char16_t* label;
  } cases[] = {
      {1994, 1, u"MCMXCIV"}, {4000, 1, u"MMMCMXCIX"}, {0, 1, u"0"},   {-5, 1, u"0"},  {9, 2, u"ix"},
      {-12, 0, u"-12"},      {1, 3, u"A"},            {26, 3, u"Z"},  {27, 3, u"A"},  {0, 3, u""},
      {2, 4, u"b"},          {15, 5, u"가"},          {14, 8, u"ㅎ"}, {15, 8, u"ㄱ"}, {1, 9, u""},
      {5, 127, u""},         {5, -1, u""},
      // Kind 6 is the last decimal digit; kind 7 counts one to fifteen.
      {1, 6, u"1"},          {10, 6, u"0"},           {19, 6, u"9"},  {9, 7, u"9"},   {10, 7, u"10"},
      {15, 7, u"15"},        {16, 7, u"1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Label(c.value, c.kind), c.label) << c.value << " kind " << c.kind;
  uint16_t out[kListLabelCapacity + 1];
  EXPECT_EQ(ListLabelFormat(0, out, 3), 0);
}

// The caller owns the level until SetLevel accepts it into a list.
DocListLevel* Level(int16_t kind, const char* suffix) {
  DocListLevel* level = DocListLevelNew();
  level->kind = kind;
  StrAssignCString(&level->suffix, suffix);
  return level;
}

TEST(DocList, EqualityLevelByLevel) {
  DocTreeBuilder b;
  DocList* a = DocListNew();
  DocList* c = DocListNew();
  a->levelCount = c->levelCount = 2;
  a->SetLevel(0, Level(0, "."));
  a->SetLevel(1, Level(3, ")"));
  c->SetLevel(0, Level(0, "."));
  c->SetLevel(1, Level(3, ")"));
  EXPECT_TRUE(DocListEqual(a, c));
  // Each change to c is undone before the next, so every mismatch has a single cause. "]" is as
  // long as ")", so comparing lengths alone would not be enough.
  StrAssignCString(&c->levels[1]->suffix, "))");
  EXPECT_FALSE(DocListEqual(a, c));
  StrAssignCString(&c->levels[1]->suffix, "]");
  EXPECT_FALSE(DocListEqual(a, c));
  StrAssignCString(&c->levels[1]->suffix, ")");
  c->levelCount = 1;
  EXPECT_FALSE(DocListEqual(a, c));
  c->levelCount = 3;
  EXPECT_FALSE(DocListEqual(a, c));  // a level missing
  c->levelCount = 2;

  DocListLevel* stray = Level(1, "x");
  c->SetLevel(9, stray);  // ignored: the caller keeps the level
  DocListLevelFree(stray);
  c->SetLevel(-1, nullptr);
  EXPECT_TRUE(DocListEqual(a, c));
  EXPECT_EQ(c->LevelAt(2), nullptr);

  DocList* copy = DocListNew();
  // The copy gets level objects of its own, so both lists can be freed separately.
  DocListCopy(copy, a);
  EXPECT_TRUE(DocListEqual(copy, a));
  EXPECT_NE(copy->levels[0], a->levels[0]);

  // Append hands a over to the engine, which is why only copy and c are freed below. FindEqual
  // counts from 1, At from 0.
  b.engine->lists.Append(a);
  EXPECT_EQ(b.engine->lists.FindEqual(copy), 1);
  EXPECT_EQ(b.engine->lists.At(0), a);
  EXPECT_EQ(b.engine->lists.At(1), nullptr);
  DocListFree(copy);
  DocListFree(c);
}

TEST(DocList, ApplyFontsUsesTheEngineFontTable) {
  DocTreeBuilder b;
  b.engine->fontLookup = [](DocEngine*, const EngineString* name) -> uint16_t { return uint16_t(StrLength(name)); };
  DocList* list = DocListNew();
  StrAssignCString(&list->eastAsianFontName, "Batang");
  StrAssignCString(&list->latinFontName, "Arial");
  list->setMask = 0x13;
  CharFormat cf;
  CharFormatInit(&cf);
  // Bold is set first so that the 0 below proves the attributes were overwritten by the list's.
  cf.attributes = kAttrBold;
  list->ApplyFonts(&cf);
  EXPECT_EQ(cf.eastAsianFont, 6);
  EXPECT_EQ(cf.latinFont, 5);
  EXPECT_EQ(cf.attributes, 0);  // 0x10 with a plain label format
  DocListFree(list);
}

DocStyle* NamedStyle(const char* name) {
  DocStyle* s = DocStyleNew();
  StrAssignCString(&s->name, name);
  return s;
}

TEST(StyleSheet, NumberingFillsTheFirstGap) {
  DocTreeBuilder b;
  StyleSheet& sheet = b.engine->styles;
  ASSERT_EQ(sheet.Size(), 1);
  EXPECT_TRUE(StrEqualsCString(&sheet.At(0)->name, "Standard"));
  EXPECT_EQ(sheet.At(0)->styleId, 1);
  EXPECT_EQ(sheet.At(0)->charMask, 0xFFFFFFFFu);

  DocStyle* body = NamedStyle("Body");
  // Add leaves the caller its style, so body, standard and third are freed at the end. Append
  // takes the pointer itself, so four belongs to the sheet and must not be freed here.
  EXPECT_EQ(sheet.Add(body), 2);
  DocStyle* standard = NamedStyle("Standard");
  // A name already in the sheet is refused with 0, and the size stays 2.
  EXPECT_EQ(sheet.Add(standard), 0);
  EXPECT_EQ(sheet.Size(), 2);

  // Numbers 1, 2 and 4: the next goes in at index 2 as number 3.
  DocStyle* four = NamedStyle("Four");
  four->styleId = 4;
  sheet.Append(four);
  DocStyle* third = NamedStyle("Third");
  // 3 is the number this style is about to get, so keeping it would make the style its own base.
  third->basedOn = 3;
  EXPECT_EQ(sheet.Add(third), 3);
  EXPECT_EQ(sheet.At(2)->styleId, 3);
  EXPECT_EQ(sheet.At(2)->basedOn, 0);  // never based on itself
  EXPECT_EQ(sheet.At(3), four);
  EXPECT_EQ(sheet.FindById(4), four);
  EXPECT_EQ(sheet.FindById(9), nullptr);

  EngineString name;
  StrFromCString(&name, "body");
  EXPECT_EQ(sheet.FindByName(&name), nullptr);  // case matters; the reference is taken over
  // The failed lookup used up the name's reference too, so the name is built again before the next
  // one.
  StrFromCString(&name, "Body");
  EXPECT_EQ(sheet.FindByName(&name)->styleId, 2);

  sheet.Reset();
  EXPECT_EQ(sheet.Size(), 1);
  DocStyleFree(body);
  DocStyleFree(standard);
  DocStyleFree(third);
}

TEST(StyleSheet, CopyCarriesOrDropsTheList) {
  DocTreeBuilder b;
  DocStyle* withList = NamedStyle("L");
  withList->list = DocListNew();
  withList->list->levelCount = 1;
  withList->list->SetLevel(0, Level(1, "."));
  DocStyle* plain = NamedStyle("P");
  DocStyle* dst = NamedStyle("D");
  DocStyleCopy(dst, withList);
  ASSERT_NE(dst->list, nullptr);
  EXPECT_NE(dst->list, withList->list);
  EXPECT_TRUE(DocListEqual(dst->list, withList->list));
  // Copying from a style without a list must also drop the list dst got from the first copy.
  DocStyleCopy(dst, plain);
  EXPECT_EQ(dst->list, nullptr);
  DocStyleFree(withList);
  DocStyleFree(plain);
  DocStyleFree(dst);
}

TEST(PageNumbers, RangesAndLabels) {
  DocRangeTable t;
  DocRangeTableInit(&t);
  for (int32_t p = 1; p <= 5; p++) EXPECT_EQ(DocRangePageNumber(&t, p, 5), p);
  EXPECT_EQ(DocRangePageNumber(&t, 0, 5), 0);
  DocRange* r = DocRangeTableFind(&t, 3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->show, 0u);
  EXPECT_EQ(r->edgeDistance, 113);
  // r points into the table, so the change counts at once: page 3 of a range starting at page 1
  // with number 5 is 5 + (3 - 1) = 7.
  r->firstNumber = 5;
  EXPECT_EQ(DocRangePageNumber(&t, 3, 9), 7);
  // Page 1 now lies before the range's first page and has no number.
  r->firstPage = 2;
  EXPECT_EQ(DocRangePageNumber(&t, 1, 9), 0);
  r->firstPage = 1;

  char out[32] = "";
  EXPECT_EQ(PageNumberLabel(r, out, sizeof out, 7, 0, 0), 1);
  EXPECT_STREQ(out, "7");
  r->dashes = kPageNumberDashes;
  // Emptied before each call, so that a label left from the last one cannot pass for the new one.
  out[0] = 0;
  EXPECT_EQ(PageNumberLabel(r, out, sizeof out, 7, 1, 1), 5);
  EXPECT_STREQ(out, "- 7 -");
  r->numberKind = 1;
  out[0] = 0;
  // The dashes are still set on the range, but with 0 for the last two arguments they stay out of
  // the label.
  PageNumberLabel(r, out, sizeof out, 4, 0, 0);
  EXPECT_STREQ(out, "IV");
  r->numberKind = 2;
  out[0] = 0;
  PageNumberLabel(r, out, sizeof out, 4, 0, 0);
  EXPECT_STREQ(out, "iv");
  // A short buffer takes what fits and stays terminated.
  char tiny[4] = "";
  r->numberKind = 1;
  // 3888 is MMMDCCCLXXXVIII, fifteen letters before any dashes, against room for three characters
  // and the terminator.
  PageNumberLabel(r, tiny, sizeof tiny, 3888, 1, 1);
  EXPECT_EQ(std::strlen(tiny), 3u);
  EXPECT_EQ(PageNumberLabel(r, out, sizeof out, 0, 1, 1), 0);

  // A first number of 0 turns numbering off: page 3 gives 0, not 0 + 2.
  r->firstNumber = 0;
  EXPECT_EQ(DocRangePageNumber(&t, 3, 9), 0);

  DocRangeTable copy;
  DocRangeTableInit(&copy);
  t.facingPages = 1;
  t.oddParity = 1;
  DocRangeTableCopy(&copy, &t);
  EXPECT_EQ(copy.facingPages, 1);
  EXPECT_EQ(copy.records[0].dashes, kPageNumberDashes);
  EXPECT_TRUE(DocRangeTableIsOddPage(&copy, 3));
  // oddParity is the remainder by two that counts as odd: with 1 page 3 is odd, with 0 page 4 is.
  copy.oddParity = 0;
  EXPECT_TRUE(DocRangeTableIsOddPage(&copy, 4));
  DocRangeTableFree(&copy);
  DocRangeTableFree(&t);
  // A freed table can still be searched and simply finds nothing.
  EXPECT_EQ(DocRangeTableFind(&t, 1), nullptr);
}

}  // namespace
