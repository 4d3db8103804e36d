#include <gtest/gtest.h>

#include <string>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/text/engine_string.h"
#include "support/engine_heap_scope.h"

namespace {

// Used blocks across the engine heap's pools: every string released must
// bring it back to where it was.
int32_t UsedBlocks() {
  int32_t n = 0;
  for (int i = -1; i <= 7; ++i)
    if (MemPool* p = MemPoolGet(i)) n += PoolWalk(p).usedCount;
  return n;
}

class EngineStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* warm = MemAlloc(8);  // the pools appear at the first allocation
    MemFree(warm);
    baseline_ = UsedBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(UsedBlocks(), baseline_) << "string blocks left behind";
    StrFreeSharedEmpty();
  }

  static EngineString S(const char* text) {
    EngineString s;
    StrFromCString(&s, text);
    return s;
  }
  static std::u16string U(const EngineString& s) {
    const StrHeader* h = s.header;
    return h->data ? std::u16string(reinterpret_cast<const char16_t*>(h->data), size_t(h->length)) : u"";
  }
  static uint32_t Cap(const EngineString& s) { return s.header->capStale & kStrCapacityMask; }
  static bool Stale(const EngineString& s) { return (s.header->capStale & kStrNarrowStale) != 0; }

  EngineHeapScope heap_;
  int32_t baseline_ = 0;
};

TEST_F(EngineStringTest, SharedEmptyAndNullStrings) {
  EngineString e1, e2, fromEmpty = S(""), fromNull = S(nullptr), abc = S("abc");
  StrEmpty(&e1);
  StrEmpty(&e2);
  EXPECT_EQ(e1.header, e2.header);
  EXPECT_EQ(e1.header, g_StrSharedEmpty);
  EXPECT_EQ(g_StrSharedEmpty->refs, 3);  // the program-wide pointer holds one
  EXPECT_NE(fromEmpty.header, g_StrSharedEmpty);
  EXPECT_EQ(fromEmpty.header->data, nullptr);
  EXPECT_TRUE(StrEqual(&fromEmpty, &e1));
  EXPECT_TRUE(StrEqual(&fromNull, &e1));
  EXPECT_EQ(StrCompareUnits(&fromEmpty, &e1), 0);  // both without data
  StrTruncate(&abc, 0);
  EXPECT_EQ(StrLength(&abc), 0);
  EXPECT_NE(abc.header->data, nullptr);
  EXPECT_FALSE(StrEqual(&abc, &e1));  // an empty string with data
  EXPECT_EQ(StrCompareUnits(&e1, &abc), 1);
  EXPECT_EQ(StrCompareUnits(&abc, &e1), -1);
  EXPECT_TRUE(StrIsEmpty(&abc));
  EXPECT_EQ(StrNarrow(&e1), nullptr);
  EXPECT_STREQ(StrNarrow(&abc), "");
  for (EngineString* s : {&e1, &e2, &fromEmpty, &fromNull, &abc}) StrRelease(s);
  EXPECT_EQ(g_StrSharedEmpty->refs, 1);
  EngineString units;
  StrFromUnits(&units, nullptr, 0);
  EXPECT_EQ(units.header, g_StrSharedEmpty);
  StrRelease(&units);
}

TEST_F(EngineStringTest, SharedEmptyIsRemadeAfterItsLastRelease) {
  EngineString e;
  StrEmpty(&e);
  StrFreeSharedEmpty();  // engine end: freed whatever its count
  EXPECT_EQ(g_StrSharedEmpty, nullptr);
  EngineString again;
  StrEmpty(&again);
  ASSERT_NE(g_StrSharedEmpty, nullptr);
  EXPECT_EQ(again.header->refs, 2);
  // Releasing the program-wide reference too brings the count to 0.
  EngineString holder{g_StrSharedEmpty};
  StrRelease(&again);
  StrReleaseHandle(&holder);
  EXPECT_EQ(holder.header, nullptr);
  EXPECT_EQ(g_StrSharedEmpty, nullptr);
  StrEmpty(&again);
  EXPECT_EQ(again.header->refs, 2);
  StrRelease(&again);
}

TEST_F(EngineStringTest, ReferencesAndAssignment) {
  EngineString a = S("hello"), b, c = S("other");
  StrAddRef(&b, &a);
  EXPECT_EQ(a.header->refs, 2);
  StrAssign(&c, &a);  // frees "other"
  EXPECT_EQ(a.header->refs, 3);
  StrAssign(&c, &c);  // self-assignment keeps the header alive
  EXPECT_EQ(a.header->refs, 3);
  StrReleaseHandle(&b);
  EXPECT_EQ(b.header, a.header);  // not freed: the handle keeps its value
  StrRelease(&c);
  StrReleaseHandle(&a);
  EXPECT_EQ(a.header, nullptr);
  StrReleaseHandle(&a);  // a null handle is ignored
}

TEST_F(EngineStringTest, ConstructionWidensBytes) {
  EngineString s = S("\xE9t\xE9"), n, c, w;
  EXPECT_EQ(U(s), u"\u00E9t\u00E9");
  EXPECT_EQ(Cap(s), 3u);
  StrFromCStringN(&n, "abc\0def", 5);  // stops at the 0 byte
  EXPECT_EQ(U(n), u"abc");
  StrFromChar(&c, 0x4E2D);
  EXPECT_EQ(U(c), u"\u4E2D");
  EXPECT_EQ(Cap(c), 1u);
  StrWithCapacity(&w, 12);
  EXPECT_EQ(StrLength(&w), 0);
  EXPECT_EQ(Cap(w), 12u);
  EXPECT_NE(w.header->data, nullptr);
  EXPECT_EQ(StrCharAt(&s, 1), u't');
  EXPECT_EQ(StrCharAt(&s, 3), 0);
  EXPECT_EQ(StrCharAt(&s, 0xFFFFFFFFu), 0);
  for (EngineString* x : {&s, &n, &c, &w}) StrRelease(x);
}

TEST_F(EngineStringTest, GrowthRuleAEditsInStepsOf50) {
  EngineString s;
  StrWithCapacity(&s, 10);
  StrResize(&s, 10);
  uint16_t* block = s.header->data;
  StrNarrow(&s);
  StrResize(&s, 8);
  EXPECT_EQ(s.header->data, block);  // unshared and big enough: kept
  EXPECT_TRUE(Stale(s));

  EngineString big, other;
  StrWithCapacity(&big, 100);
  StrAddRef(&other, &big);
  StrResize(&big, 10);
  EXPECT_EQ(Cap(big), 150u);  // a shared header always grows by a step
  EXPECT_NE(big.header, other.header);
  EXPECT_EQ(other.header->refs, 1);

  EngineString grow;
  StrEmpty(&grow);
  for (int i = 0; i < 51; ++i) {
    StrAppendChar(&grow, uint16_t('a' + i % 26));
    if (i == 49) {
      EXPECT_EQ(Cap(grow), 50u);
    }
  }
  EXPECT_EQ(Cap(grow), 100u);
  EXPECT_EQ(StrLength(&grow), 51);
  StrResize(&grow, 231);  // several steps at once: 100 + 50 * 3
  EXPECT_EQ(Cap(grow), 250u);
  for (EngineString* x : {&s, &big, &other, &grow}) StrRelease(x);
}

TEST_F(EngineStringTest, GrowthRuleBAssignsPowersOfTwo) {
  const uint16_t units[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
  EngineString s;
  StrEmpty(&s);
  StrAssignUnits(&s, units, 5);
  EXPECT_EQ(Cap(s), 8u);
  uint16_t* block = s.header->data;
  StrAssignUnits(&s, units, 2);  // 8 <= 4 * 2: reused
  EXPECT_EQ(s.header->data, block);
  EXPECT_EQ(U(s), u"ab");
  StrAssignUnits(&s, units, 1);  // 8 > 4 * 1: a new block of 4
  EXPECT_EQ(Cap(s), 4u);
  block = s.header->data;
  StrAssignUnits(&s, units, 3);  // capacity 4 or less is always reused
  EXPECT_EQ(s.header->data, block);
  StrAssignUnits(&s, units, 9);
  EXPECT_EQ(Cap(s), 16u);
  // The source may lie in the string's own block.
  StrAssignUnits(&s, s.header->data + 2, 4);
  EXPECT_EQ(U(s), u"cdef");
  // A shared header is never reused.
  EngineString t;
  StrAddRef(&t, &s);
  StrAssignUnits(&s, units, 2);
  EXPECT_EQ(U(t), u"cdef");
  EXPECT_EQ(U(s), u"ab");
  // Zero units: the shared empty string.
  StrAssignUnits(&s, units, 0);
  EXPECT_EQ(s.header, g_StrSharedEmpty);
  StrAssignCString(&t, "xyz");
  EXPECT_EQ(U(t), u"xyz");
  StrAssignCStringN(&t, "hello", 2);
  EXPECT_EQ(U(t), u"he");
  StrAssignCString(&t, nullptr);
  EXPECT_EQ(t.header, g_StrSharedEmpty);
  StrAssignChar(&t, 0x263A);
  EXPECT_EQ(U(t), u"\u263A");
  StrAssignAsciiChar(&t, 'q');
  EXPECT_EQ(U(t), u"q");
  StrRelease(&s);
  StrRelease(&t);
}

TEST_F(EngineStringTest, CopyOnWriteLeavesOtherHandlesAlone) {
  EngineString a = S("hello"), b, c, d;
  StrAddRef(&b, &a);
  StrAppendChar(&b, '!');
  EXPECT_EQ(U(a), u"hello");
  EXPECT_EQ(U(b), u"hello!");
  StrAddRef(&c, &a);
  StrInsertChar(&c, 0, '>');
  StrAddRef(&d, &a);
  StrRemove(&d, 1, 3);
  EXPECT_EQ(U(c), u">hello");
  EXPECT_EQ(U(d), u"ho");
  EXPECT_EQ(U(a), u"hello");
  EXPECT_EQ(a.header->refs, 1);
  uint16_t* w = StrMakeWritable(&b, 0);
  w[0] = 'J';
  EXPECT_EQ(U(b), u"Jello!");
  EngineString e;
  StrAddRef(&e, &a);
  w = StrMakeWritable(&e, 7);  // past the end: grown with zeros
  EXPECT_EQ(StrLength(&e), 8);
  EXPECT_EQ(w[5], 0);
  EXPECT_EQ(w[7], 0);
  EXPECT_EQ(U(a), u"hello");
  for (EngineString* x : {&a, &b, &c, &d, &e}) StrRelease(x);
}

TEST_F(EngineStringTest, InsertFillsGapsAndCopesWithItself) {
  EngineString s = S("xy"), abc = S("abc");
  StrInsert(&s, 5, &abc);
  EXPECT_EQ(U(s), u"xy   abc");
  StrInsert(&abc, 1, &abc);  // the units lie in the string's own block
  EXPECT_EQ(U(abc), u"aabcbc");
  StrAppend(&abc, &abc);
  EXPECT_EQ(U(abc), u"aabcbcaabcbc");
  EngineString shared;
  StrAddRef(&shared, &s);
  StrPrepend(&s, &shared);  // another handle on the same header
  EXPECT_EQ(U(s), u"xy   abcxy   abc");
  EXPECT_EQ(U(shared), u"xy   abc");
  StrInsertUnits(&s, 0, nullptr, 3);
  StrInsertUnits(&s, 0, s.header->data, 0);
  EXPECT_EQ(StrLength(&s), 16);
  for (EngineString* x : {&s, &abc, &shared}) StrRelease(x);
}

TEST_F(EngineStringTest, RemoveAndReplace) {
  struct Case { const char* text; uint32_t at, n; const char16_t* want; } removes[] = {
      {"hello", 1, 2, u"hlo"}, {"hello", 3, 10, u"hel"}, {"hello", 5, 1, u"hello"}, {"hello", 0, 5, u""},
      {"hello", 2, 0xFFFFFFFFu, u"he"},
  };
  for (const Case& c : removes) {
    EngineString s = S(c.text);
    StrRemove(&s, c.at, c.n);
    EXPECT_EQ(U(s), c.want) << c.text << " " << c.at << " " << c.n;
    StrRelease(&s);
  }
  struct Rep { const char* text; uint32_t at, count; const char* with; const char16_t* want; } reps[] = {
      {"hello", 1, 3, "ipp", u"hippo"},       // same count: in place
      {"hello", 1, 3, "a", u"hao"},           // shorter
      {"hello", 4, 1, "o world", u"hello world"},
      {"hi", 4, 2, "yo", u"hi  yo"},          // past the end: spaces
      {"hello", 3, 9, "p!", u"help!"},        // count reaches the end
  };
  for (const Rep& r : reps) {
    EngineString s = S(r.text), w = S(r.with);
    StrReplace(&s, r.at, r.count, &w);
    EXPECT_EQ(U(s), r.want) << r.text;
    StrRelease(&s);
    StrRelease(&w);
  }
  EngineString self = S("abcdef");
  StrReplaceUnits(&self, 0, 1, self.header->data + 2, 3);  // from its own block
  EXPECT_EQ(U(self), u"cdebcdef");
  StrReplaceUnits(&self, 0, 2, self.header->data + 6, 2);
  EXPECT_EQ(U(self), u"efebcdef");
  StrRelease(&self);
}

TEST_F(EngineStringTest, ConcatenationHelpers) {
  EngineString a = S("ab"), b = S("cd"), r1, r2, r3;
  StrConcat(&r1, &a, &b);
  EXPECT_EQ(U(r1), u"abcd");
  EXPECT_EQ(U(a), u"ab");
  StrPrependChar(&r2, '#', &b);
  EXPECT_EQ(U(r2), u"#cd");
  EXPECT_EQ(Cap(r2), 50u);
  StrPlusCString(&r3, &a, "\xFFz");
  EXPECT_EQ(U(r3), u"ab\u00FFz");
  StrAppendAsciiChar(&r3, '.');
  EXPECT_EQ(U(r3), u"ab\u00FFz.");
  for (EngineString* x : {&a, &b, &r1, &r2, &r3}) StrRelease(x);
}

TEST_F(EngineStringTest, Substrings) {
  EngineString hello = S("hello"), empty, r;
  StrEmpty(&empty);
  StrMid(&hello, &r, 5, 1);
  EXPECT_EQ(r.header, g_StrSharedEmpty);
  StrRelease(&r);
  StrMid(&hello, &r, 1, 100);
  EXPECT_EQ(U(r), u"ello");
  StrRelease(&r);
  StrMid(&hello, &r, 0, 5);
  EXPECT_EQ(r.header, hello.header);
  StrRelease(&r);
  StrMid(&hello, &r, 1, 0);
  EXPECT_NE(r.header, g_StrSharedEmpty);
  EXPECT_EQ(r.header->data, nullptr);
  StrRelease(&r);
  StrMid(&empty, &r, 0, 3);
  EXPECT_EQ(r.header, g_StrSharedEmpty);
  StrRelease(&r);
  StrLeft(&hello, &r, 6);
  EXPECT_EQ(r.header, hello.header);
  StrRelease(&r);
  StrLeft(&hello, &r, 5);  // the whole string is copied at exactly the length
  EXPECT_NE(r.header, hello.header);
  EXPECT_EQ(U(r), u"hello");
  StrRelease(&r);
  StrLeft(&hello, &r, 2);
  EXPECT_EQ(U(r), u"he");
  StrRelease(&r);
  StrLeft(&hello, &r, 0);
  EXPECT_EQ(r.header->data, nullptr);
  StrRelease(&r);
  StrRight(&hello, &r, 3);
  EXPECT_EQ(U(r), u"llo");
  StrRelease(&r);
  StrRight(&hello, &r, 50);
  EXPECT_NE(r.header, hello.header);  // always a copy
  EXPECT_EQ(U(r), u"hello");
  StrRelease(&r);
  StrRight(&empty, &r, 2);
  EXPECT_EQ(r.header, g_StrSharedEmpty);
  StrRelease(&r);
  StrRelease(&hello);
  StrRelease(&empty);
}

TEST_F(EngineStringTest, NarrowCopyIsCachedUntilTheTextChanges) {
  const uint16_t mixed[] = {0x0041, 0x4E2D, 0x0042};
  EngineString s, t;
  StrFromUnits(&s, mixed, 3);
  const char* n = StrNarrow(&s);
  EXPECT_STREQ(n, "A");
  EXPECT_EQ(n[2], 'B');  // one byte per unit, the wide one a 0 byte
  EXPECT_EQ(StrNarrowData(&s), n);
  StrAddRef(&t, &s);
  EXPECT_EQ(StrNarrow(&t), n);  // shared with the header
  StrAppendChar(&t, 'C');       // a new header without a copy
  EXPECT_EQ(StrNarrow(&s), n);
  EXPECT_STREQ(StrNarrow(&t), "A");
  EXPECT_EQ(StrNarrow(&t)[3], 'C');
  StrAssignCString(&s, "xyz");  // rule B reuses the block and marks the copy stale
  EXPECT_TRUE(Stale(s));
  EXPECT_STREQ(StrNarrow(&s), "xyz");
  EXPECT_FALSE(Stale(s));
  StrAssignCString(&s, StrNarrow(&s) + 1);  // from its own stale copy
  EXPECT_STREQ(StrNarrow(&s), "yz");
  StrRelease(&s);
  StrRelease(&t);
}

TEST_F(EngineStringTest, ConversionBlocks) {
  const uint16_t units[] = {'A', 0x00E9, 0x0100, 0x007F, 0x0080};
  EngineString s;
  StrFromUnits(&s, units, 5);
  int16_t shorts[8];
  for (int16_t& v : shorts) v = 99;
  StrCopyToShorts(&s, shorts, 8);
  const int16_t want[] = {65, -23, 0, 127, -128, 0, 99, 99};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(shorts[i], want[i]) << i;
  for (int16_t& v : shorts) v = 99;
  StrCopyToShorts(&s, shorts, 2);  // no terminator when the count ends first
  EXPECT_EQ(shorts[2], 99);
  int32_t len = -1;
  uint16_t* wide = WidenCString("h\xE9llo", &len, -1);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(wide[1], 0x00E9);
  MemFree(wide);
  EXPECT_EQ(WidenCString("", &len, -1), nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(WidenCString(nullptr, &len, 3), nullptr);
  char* narrow = NarrowUnits(units, 5);
  EXPECT_EQ(std::string(narrow, 6), std::string("A\xE9\0\x7F\x80\0", 6));
  MemFree(narrow);
  EXPECT_EQ(NarrowUnits(nullptr, 3), nullptr);
  StrRelease(&s);
}

TEST_F(EngineStringTest, Comparison) {
  struct Case { const char* a; const char* b; int32_t cmp; } cases[] = {
      {"ab", "abc", -1}, {"b", "a", 1}, {"abc", "abd", -1}, {"same", "same", 0}, {"\xFF", "a", 0xFF - 'a'},
  };
  for (const Case& c : cases) {
    EngineString a = S(c.a), b = S(c.b);
    EXPECT_EQ(StrCompareUnits(&a, &b), c.cmp) << c.a << " " << c.b;
    EXPECT_EQ(StrCompare(&a, &b), c.cmp);
    EXPECT_EQ(StrEqual(&a, &b), c.cmp == 0);
    EXPECT_EQ(StrNotEqual(&a, &b), c.cmp != 0);
    StrRelease(&a);
    StrRelease(&b);
  }
  const uint16_t wide[] = {0xFFFF};
  EngineString w, a = S("a");
  StrFromUnits(&w, wide, 1);
  EXPECT_EQ(StrCompareUnits(&w, &a), 0xFFFF - 'a');  // units compare unsigned
  EXPECT_TRUE(StrEqualsCString(&a, "a"));
  EXPECT_TRUE(CStringEqualsStr("a", &a));
  EXPECT_TRUE(StrNotEqualsCString(&a, "ab"));
  EXPECT_FALSE(StrEqualsCString(&a, ""));
  EngineString null = S(nullptr), emptyWithData = S("x");
  StrTruncate(&emptyWithData, 0);
  EXPECT_TRUE(StrEqualsCString(&null, ""));
  EXPECT_TRUE(StrEqualsCString(&null, nullptr));
  EXPECT_FALSE(StrEqualsCString(&emptyWithData, ""));
  for (EngineString* x : {&w, &a, &null, &emptyWithData}) StrRelease(x);
}

TEST_F(EngineStringTest, RefusedLargeBlocksLeaveTheStringUnchanged) {
  EngineString s = S("keep"), t;
  StrAddRef(&t, &s);
  // Far beyond the heap: the large request is refused.
  EXPECT_EQ(StrResize(&s, 200000000), nullptr);
  EXPECT_EQ(U(s), u"keep");
  EXPECT_EQ(s.header, t.header);
  StrInsertChar(&s, 300000000, 'x');
  StrMakeWritable(&s, 0xFFFFFFFFu);
  StrAssignUnits(&s, nullptr, 100000000);
  EXPECT_EQ(U(s), u"keep");
  EXPECT_EQ(s.header->refs, 2);
  StrRelease(&s);
  StrRelease(&t);
}

TEST_F(EngineStringTest, RefusedConstructionRaisesOutOfMemory) {
  volatile int32_t code = -1;
  EngineString s;
  KelTryFrame f;
  kel_try(f) {
    StrFromUnits(&s, nullptr, 200000000);
    KelTryEnd(&f);
  }
  kel_catch(f) {
    code = f.code;
    KelTryEnd(&f);
  }
  EXPECT_EQ(code, kErrOutOfMemory);
}

}  // namespace
