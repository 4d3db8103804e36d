// Interned character and paragraph formats.
#include <gtest/gtest.h>

#include <cstring>

#include "richtext/format/format_table.h"
#include "richtext/format/wide_strings.h"
#include "runtime/memory/heap.h"
#include "support/doc_tree_builder.h"

namespace {

// Checks the interned format tables of an engine, the helpers that fill, copy, compare and merge
// single formats, the tab stop and line spacing arithmetic, and the conversions between byte and
// wide text. The table tests reach their tables through a DocTreeBuilder, whose engine starts with
// one default record at index 0, so the first new format gets index 1. Tests on a lone CharFormat
// or ParaFormat initialise it first and compare exact results.
CharFormat Bold(uint16_t size) {
  CharFormat cf;
  CharFormatInit(&cf);
  cf.attributes = kAttrBold;
  cf.eastAsianSize = size;
  return cf;
}

TEST(FormatTable, FreshTablesHoldTheDefaults) {
  DocTreeBuilder b;
  CharFormatTable& chars = b.engine->charFormats;
  ParaFormatTable& paras = b.engine->paraFormats;
  ASSERT_EQ(chars.RecordCount(), 1);
  ASSERT_EQ(paras.RecordCount(), 1);
  const ParaFormat* pf = FormatTableAt(&paras, 0);
  EXPECT_EQ(pf->flags, 0x40);
  EXPECT_EQ(pf->lineSpacing, 150);
  EXPECT_EQ(pf->defaultTab, 800);
  EXPECT_EQ(pf->shadingPattern, 255);
  const CharFormat* cf = FormatTableAt(&chars, 0);
  EXPECT_EQ(cf->eastAsianSize, 200);
  EXPECT_EQ(cf->backColor, 0xFFFFFF);

  CharFormat plain;
  CharFormatInit(&plain);
  EXPECT_EQ(chars.Intern(&plain), 0);
  ParaFormat defaults;
  ParaFormatInitDefault(&defaults);
  EXPECT_EQ(paras.Intern(&defaults), 0);
  EXPECT_EQ(chars.RecordCount(), 1);
  EXPECT_EQ(paras.RecordCount(), 1);
}

TEST(FormatTable, DocxDefaultLineSpacingIs130) {
  DocTreeBuilder b(kDocKindDocx);
  ParaFormat pf;
  EXPECT_EQ(ParaFormatInitDefault(&pf)->lineSpacing, 130);
  b.engine->Reset();
  EXPECT_EQ(FormatTableAt(&b.engine->paraFormats, 0)->lineSpacing, 130);
  // The default depends on this global engine pointer: with none set, the spacing falls back to
  // 150 even though the builder's document is docx.
  g_DocEngine = nullptr;
  EXPECT_EQ(ParaFormatInitDefault(&pf)->lineSpacing, 150);
  g_DocEngine = b.engine;
}

TEST(FormatTable, InternReusesEqualRecordsAndOutOfRangeReadsTheDefault) {
  DocTreeBuilder b;
  CharFormatTable& t = b.engine->charFormats;
  CharFormat a = Bold(240), c = Bold(280);
  uint16_t ia = t.Intern(&a);
  uint16_t ic = t.Intern(&c);
  EXPECT_EQ(ia, 1);
  EXPECT_EQ(ic, 2);
  EXPECT_EQ(t.Intern(&c), 2);  // the last index
  EXPECT_EQ(t.Intern(&a), 1);  // an older one
  EXPECT_EQ(t.RecordCount(), 3);
  // With three records the valid indices are 0 to 2. Both bounds yield the address of the table's
  // own defaults, so the result can be dereferenced without a null check.
  EXPECT_EQ(FormatTableAt(&t, -1), &t.defaults);
  EXPECT_EQ(FormatTableAt(&t, 3), &t.defaults);
  EXPECT_EQ(FormatTableAt(&t, 1)->eastAsianSize, 240);
  b.engine->Reset();
  EXPECT_EQ(t.RecordCount(), 1);
  // This format had index 2 before the Reset and gets 1 now, so an index saved earlier does not
  // survive a Reset.
  EXPECT_EQ(t.Intern(&c), 1);
}

TEST(FormatTable, CharFormatsCompareFieldsNotFillers) {
  CharFormat a, b;
  std::memset(&a, 0xAA, sizeof a);
  std::memset(&b, 0x55, sizeof b);
  CharFormatInit(&a);
  CharFormatInit(&b);
  // Fill a's filler bytes differently through a copy that skips them.
  std::memset(&b, 0x77, sizeof b);
  // Until here b is 0x77 throughout. A compared field that the copy missed would make the next
  // check fail, while leftover filler bytes must not.
  CharFormatCopy(&b, &a);
  EXPECT_TRUE(CharFormatEqual(&a, &b));
  b.fontFlags = 1;
  EXPECT_FALSE(CharFormatEqual(&a, &b));
}

TEST(FormatTable, ParaFormatsCompareEveryByte) {
  DocTreeBuilder b;
  ParaFormat a, c;
  ParaFormatInitDefault(&a);
  ParaFormatInitDefault(&c);
  // One late tab position is enough to tell the records apart. If it were overlooked, Intern would
  // return 0 and the tab would be lost.
  c.tabPos[9] = 1;
  EXPECT_FALSE(ParaFormatEqual(&a, &c));
  int32_t i = b.engine->paraFormats.Intern(&c);
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(ParaFormatEqual(FormatTableAt(&b.engine->paraFormats, 1), &c));
}

TEST(FormatTable, CharacterTableStopsAt65535Records) {
  DocTreeBuilder b;
  CharFormatTable& t = b.engine->charFormats;
  CharFormat cf;
  CharFormatInit(&cf);
  // Filled the way a reader appends after its own search (interning each
  // would compare every pair).
  for (int32_t n = 1; n < kMaxCharFormats; n++) {
    CharFormat* record = static_cast<CharFormat*>(MemAlloc(sizeof(CharFormat)));
    CharFormatInit(record);
    // The colour equals the index the record will get, which keeps the records distinct and lets
    // the lookup of colour 77 below expect index 77.
    record->color = n;
    ASSERT_TRUE(t.Append(record));
  }
  ASSERT_EQ(t.RecordCount(), kMaxCharFormats);
  // This colour lies above those the loop used, so no stored record matches and Intern would have
  // to append.
  cf.color = 0x123456;
  EXPECT_EQ(t.Intern(&cf), 0);  // refused, read as the default; never wraps
  EXPECT_EQ(t.RecordCount(), kMaxCharFormats);
  cf.color = 77;
  EXPECT_EQ(t.Intern(&cf), 77);  // existing records still found
}

TEST(FormatTable, ApplyMaskedSizesAndAttributes) {
  CharFormat dst, src;
  CharFormatInit(&dst);
  CharFormatInit(&src);
  src.eastAsianSize = 20;
  src.latinSize = 30;
  // The size comes from src, not from dst's own 200. With 2 it steps down but stops at 20; with 1
  // it steps up by 20, giving 40.
  CharFormatApplyMasked(&dst, &src, kApplyEastAsianSize, 2);
  EXPECT_EQ(dst.eastAsianSize, 20);  // one point stays one point
  CharFormatApplyMasked(&dst, &src, kApplyEastAsianSize, 1);
  EXPECT_EQ(dst.eastAsianSize, 40);
  CharFormatApplyMasked(&dst, &src, kApplyEastAsianSize, 0);
  // src.latinSize is 30, yet 20 is expected, which is the East Asian size: this mask bit does not
  // bring in the Latin size of src.
  EXPECT_EQ(dst.latinSize, 20);

  dst.attributes = kAttrItalic | kAttrSubscript;
  src.attributes = 0;
  // The reset clears italic although no mask bit names it, but leaves the subscript alone.
  CharFormatApplyMasked(&dst, &src, kApplyAttributesReset | kApplyBold, 0);
  EXPECT_EQ(dst.attributes, kAttrSubscript);
  src.attributes = kAttrBold | kAttrSuperscript;
  // The script bits are replaced, not merged, so the old subscript goes when the superscript
  // arrives.
  CharFormatApplyMasked(&dst, &src, kApplyBold | kApplyScript, 0);
  EXPECT_EQ(dst.attributes, kAttrBold | kAttrSuperscript);
  src.color = 0xFF;
  CharFormatApplyMasked(&dst, &src, kApplyColor, 0);
  EXPECT_EQ(dst.color, 0xFF);
}

TEST(FormatTable, TabStops) {
  ParaFormat pf;
  ParaFormatClear(&pf);
  pf.defaultTab = 800;
  pf.tabPos[0] = 1000;
  pf.tabKind[0] = 2;
  pf.tabPos[1] = 5000;
  pf.tabKind[1] = 1;
  uint8_t kind = 9;
  // At the limit the limit itself comes back, and kind is overwritten with 0 instead of keeping
  // the caller's 9.
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 4000, 4000, &kind), 4000);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 100, 4000, &kind), 1000);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 2000, 4000, &kind), 5000);  // a right tab past the limit
  EXPECT_EQ(kind, 1);
  pf.tabKind[1] = 0;
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 2000, 4000, &kind), 4000);
  ParaFormatClear(&pf);
  pf.defaultTab = 800;
  // Without custom stops the default grid counts: the next multiple of 800 after 900 is 1600.
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 900, 4000, &kind), 1600);
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 3900, 4000, &kind), 4000);
  // A zero interval gives no grid to step along, so the position is returned unchanged.
  pf.defaultTab = 0;
  EXPECT_EQ(ParaFormatNextTabStop(&pf, 900, 4000, &kind), 900);
}

TEST(FormatTable, LineExtraByRule) {
  DocTreeBuilder b;
  DocNode node;
  node.textHeight = 200;
  node.extraDepth = 40;
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  EXPECT_EQ(ParaFormatLineExtra(&pf, &node, 0), 120);  // 240 * 150 % - 240
  pf.lineRule = kLineRuleExact;
  pf.lineSpacing = 300;
  // The line is 200 + 40 = 240 high, so an exact 300 adds 60.
  EXPECT_EQ(ParaFormatLineExtra(&pf, &node, 0), 60);
  pf.lineRule = kLineRuleAtLeast;
  pf.lineSpacing = 400;
  EXPECT_EQ(ParaFormatLineExtra(&pf, &node, 0), 160);
  // A minimum of 100 is below the 240 of the line, and 130 % of the line, 312, takes over.
  pf.lineSpacing = 100;
  EXPECT_EQ(ParaFormatLineExtra(&pf, &node, 0), 72);  // 312 - 240
  // For a rule outside the known ones the spacing value itself is the extra.
  pf.lineRule = 7;
  EXPECT_EQ(ParaFormatLineExtra(&pf, &node, 0), 100);
  EXPECT_EQ(ParaFormatLineExtra(&pf, nullptr, 0), 0);
  // Sizes from files do not overflow.
  node.textHeight = 0x7FFFFFFF;
  node.extraDepth = 0;
  pf.lineRule = kLineRuleProportional;
  pf.lineSpacing = 0x7FFFFFFF;
  (void)ParaFormatLineExtra(&pf, &node, 0);
}

TEST(WideText, KscRoundTrip) {
  const uint8_t in[] = {'A', '\r', '\n', 'B', 0};
  uint16_t wide[8];
  // Four bytes give three units because the carriage return and line feed collapse into one; the
  // terminator is not counted.
  ASSERT_EQ(KscToWide(wide, in), 3);
  EXPECT_EQ(wide[0], 'A');
  EXPECT_EQ(wide[1], '\n');
  EXPECT_EQ(wide[2], 'B');
  const uint8_t korean[] = {0xB0, 0xA1, 'x', 0};
  ASSERT_EQ(KscToWide(wide, korean), 2);
  // The two bytes are packed into one unit, lead byte high, with no mapping to Unicode.
  EXPECT_EQ(wide[0], 0xB0A1);
  uint8_t back[16];
  EXPECT_EQ(WideToKsc(wide, back), 3);
  EXPECT_EQ(back[0], 0xB0);
  EXPECT_EQ(back[1], 0xA1);
  const uint16_t lf[] = {'a', '\n', 0xE9, 0};
  // Three units become four bytes: the line feed grows to two, and 0xE9 turns into a space.
  EXPECT_EQ(WideToKsc(lf, back), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back)), "a\r\n ");
  EXPECT_EQ(WideToKsc(nullptr, back), 0);
  const uint16_t x[] = {'a', 'b', 0}, y[] = {'a', 0xFFFF, 0};
  // Units compare as unsigned; read as signed, 0xFFFF would be -1 and sort before 'b'.
  EXPECT_EQ(WideCompare(x, y), -1);
  EXPECT_EQ(WideCompare(x, x), 0);
  EXPECT_EQ(AsciiCompareNoCase("Hello", "hELLO"), 0);
}

}  // namespace
