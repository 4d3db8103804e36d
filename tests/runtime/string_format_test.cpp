#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

#include "runtime/text/engine_string.h"
#include "runtime/text/string_format.h"
#include "runtime/text/string_search.h"
#include "support/engine_heap_scope.h"

namespace {

class StringSearchFormat : public ::testing::Test {
 protected:
  void TearDown() override {
    for (EngineString& s : made_) StrRelease(&s);
    StrFreeSharedEmpty();
  }
  // Strings made here are released at the end of the test.
  EngineString* S(const char* text) {
    made_.emplace_back();
    StrFromCString(&made_.back(), text);
    return &made_.back();
  }
  EngineString* W(std::u16string text) {
    made_.emplace_back();
    StrFromUnits(&made_.back(), reinterpret_cast<const uint16_t*>(text.data()), uint32_t(text.size()));
    return &made_.back();
  }
  EngineString* Result() {
    made_.emplace_back();
    return &made_.back();
  }
  static std::u16string U(const EngineString* s) {
    const StrHeader* h = s->header;
    return h->data ? std::u16string(reinterpret_cast<const char16_t*>(h->data), size_t(h->length)) : u"";
  }

  EngineHeapScope heap_;
  std::deque<EngineString> made_;  // stable addresses as it grows
};

TEST_F(StringSearchFormat, FindForward) {
  struct Case { const char* text; const char* needle; int32_t start; int exact; int32_t want; } cases[] = {
      {"hello", "lo", -2, 1, 3}, {"hello", "lo", 6, 1, -1}, {"hello", "", 5, 1, 5}, {"hello", "", 6, 1, -1},
      {"hello", "LL", 0, 0, 2}, {"hello", "LL", 0, 1, -1}, {"hello", "hello!", 0, 1, -1}, {"hello", "l", 3, 1, 3},
      {"hello", "h", -10, 1, -1}, {"abcabc", "bc", 2, 1, 4}, {"", "", 0, 1, 0}, {"aXbXc", "xc", 0, 0, 3},
      // Equal sums of the low bytes but different units: the full compare decides.
      {"adbc", "bc", 0, 1, 2}, {"ad", "bc", 0, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrFind(S(c.text), S(c.needle), c.start, c.exact), c.want) << c.text << " / " << c.needle << " @" << c.start;
  EXPECT_EQ(StrFindCString(S("a.b.c"), ".c", 0), 3);
  EXPECT_EQ(StrFindCString(S("abc"), "B", 0), -1);  // always exact
  // Folding touches only A-Z in units whose high byte is 0.
  EXPECT_EQ(StrFind(W(u"\u00C9t\u00E9"), W(u"\u00E9T"), 0, 0), -1);
  EXPECT_EQ(StrFind(W(u"x\u0141y"), W(u"\u0141Y"), 0, 0), 1);
  EXPECT_EQ(StrFind(W(u"\u0161"), W(u"\u0141"), 0, 0), -1);  // U+0161 is not U+0141 + 32 in this sense
}

TEST_F(StringSearchFormat, FindCharacters) {
  EngineString* hello = S("hello");
  EXPECT_EQ(StrFindChar(hello, 'l', 0, 1), 2);
  EXPECT_EQ(StrFindChar(hello, 'L', 0, 0), 2);
  EXPECT_EQ(StrFindChar(hello, 'L', 0, 1), -1);
  EXPECT_EQ(StrFindChar(hello, 'o', -1, 1), 4);
  EXPECT_EQ(StrFindChar(hello, 'h', 5, 1), -1);
  EXPECT_EQ(StrFindChar(hello, 'h', -9, 1), -1);  // still negative after adding the length
  EXPECT_EQ(StrFindAsciiChar(hello, 'e', 0, 1), 1);
  EXPECT_EQ(StrFindChar(S(nullptr), 'a', 0, 1), -1);
  EXPECT_EQ(StrFindLastChar(hello, 'l', 4, 1), 3);
  EXPECT_EQ(StrFindLastChar(hello, 'l', 2, 1), 2);
  EXPECT_EQ(StrFindLastAsciiChar(hello, 'H', 4, 0), 0);
  EXPECT_EQ(StrFindLastChar(hello, 'z', 4, 1), -1);
}

TEST_F(StringSearchFormat, FindBackward) {
  struct Case { const char* text; const char* needle; int32_t start; int exact; int32_t want; } cases[] = {
      {"hello", "l", 10, 1, -1}, {"hello", "l", 4, 1, 3}, {"hello", "l", 5, 1, 3}, {"hello", "ll", 5, 1, 2},
      {"hello", "ll", 1, 1, -1}, {"hello", "he", 0, 1, 0}, {"hello", "LO", -1, 0, 3}, {"hi", "hii", 2, 1, -1},
      {"abab", "ab", 3, 1, 2}, {"abab", "", 3, 1, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrFindLast(S(c.text), S(c.needle), c.start, c.exact), c.want) << c.text << " / " << c.needle << " @" << c.start;
}

TEST_F(StringSearchFormat, WholeWords) {
  EXPECT_EQ(StrFindWord(S("there the"), S("the"), 0, 1), -1);  // only the first occurrence is tested
  EXPECT_EQ(StrFindWord(S("there the"), S("the"), 1, 1), 6);
  EXPECT_EQ(StrFindWord(S("x(a)"), S("a"), 0, 1), 2);
  EXPECT_EQ(StrFindWord(S("xb"), S("b"), 0, 1), -1);
  EXPECT_EQ(StrFindLastWord(S("xb"), S("b"), 1, 1), 1);  // index 1 counts as bounded on the left
  EXPECT_EQ(StrFindLastWord(S("xxb"), S("b"), 2, 1), -1);
  EXPECT_EQ(StrFindLastWord(S("cat concat"), S("cat"), 10, 1), -1);
  EXPECT_EQ(StrFindLastWord(S("cat concat"), S("cat"), 6, 1), 0);
  EXPECT_EQ(StrFindWord(S("Cat!"), S("cat"), 0, 0), 0);
  // Every caller loop: move the start on after a miss.
  EngineString* text = S("concat cat");
  int32_t hit = -1;
  for (int32_t at = 0; at >= 0 && at <= StrLength(text);) {
    int32_t found = StrFind(text, S("cat"), at, 1);
    if (found < 0) break;
    if (StrFindWord(text, S("cat"), found, 1) == found) {
      hit = found;
      break;
    }
    at = found + 1;
  }
  EXPECT_EQ(hit, 7);
  // Delimiters: the ASCII punctuation of the table, CR, space, tab and line feed.
  for (char16_t d : std::u16string_view(u" \r\t\n~\\`!@#$%^&*()-_+=|{}[];:'\"<>?,./"))
    EXPECT_EQ(StrFindWord(W(std::u16string(u"a") + d + u"b"), S("b"), 0, 1), 2) << int(d);
  for (char16_t d : std::u16string_view(u"a0\u00A0\u5B00\u0900\u0D0A"))
    EXPECT_EQ(StrFindWord(W(std::u16string(u"a") + d + u"b"), S("b"), 0, 1), -1) << int(d);
}

TEST_F(StringSearchFormat, Counting) {
  EXPECT_EQ(StrCount(S("aaa"), S("aa"), 1), 2);
  EXPECT_EQ(StrCount(S("a"), S("ab"), 1), 0);
  EXPECT_EQ(StrCount(S("AbAB"), S("ab"), 0), 2);
  EXPECT_EQ(StrCount(S("abc"), S(""), 1), 3);
  EXPECT_EQ(StrCount(S(nullptr), S("a"), 1), 0);
  EXPECT_EQ(StrCountCString(S("x.y.z"), ".", 1), 2);
  EXPECT_EQ(StrCountChar(S("banana"), 'a', 1), 3);
  EXPECT_EQ(StrCountChar(S("bAnana"), 'a', 0), 3);
  EXPECT_EQ(StrCountChar(S(nullptr), 'a', 1), 0);
  std::string longNeedle(300, 'q');
  EXPECT_EQ(StrCountCString(S((longNeedle + longNeedle).c_str()), longNeedle.c_str(), 1), 301);
  const uint16_t a[] = {'a', 'B', 0x00C9}, b[] = {'A', 'b', 0x00E9};
  EXPECT_EQ(UnitsCompareNoCase(a, b, 2), 0);
  EXPECT_EQ(UnitsCompareNoCase(a, b, 3), 0xC9 - 0xE9);
  EXPECT_EQ(UnitsCompare(a, b, 1), 'a' - 'A');
  EXPECT_EQ(UnitsCompare(a, b, 0), 0);
}

TEST_F(StringSearchFormat, CaseMapping) {
  EXPECT_EQ(StrCharToUpper('q'), 'Q');
  EXPECT_EQ(StrCharToUpper(0x00E9), 0x00E9);
  EXPECT_EQ(StrCharToUpper(0x0161), 0x0161);
  EngineString* src = W(u"MiXed \u00C9\u0141Z");
  EngineString* low = Result();
  StrToLower(src, low);
  EXPECT_EQ(U(low), u"mixed \u00C9\u0141z");
  EXPECT_EQ(U(src), u"MiXed \u00C9\u0141Z");
  EXPECT_NE(low->header, src->header);
}

TEST_F(StringSearchFormat, Trimming) {
  EngineString* r = Result();
  StrTrim(S("   "), r);
  EXPECT_EQ(r->header->data, nullptr);
  EXPECT_NE(r->header, g_StrSharedEmpty);
  EngineString* ab = S("a b");
  r = Result();
  StrTrim(ab, r);
  EXPECT_EQ(r->header, ab->header);
  struct Case { std::u16string in, want; } cases[] = {
      {u"\u00A0a\u00A0", u"a"}, {u"\t\r\n\v\f x y \u00A0", u"x y"}, {u" a", u"a"}, {u"a\t", u"a"},
      {u"\u3000a\u2028", u"\u3000a\u2028"},  // nothing above U+00FF is white space
      {u"\u0085a", u"\u0085a"},
  };
  for (const Case& c : cases) {
    EngineString* in = W(c.in);
    r = Result();
    StrTrim(in, r);
    EXPECT_EQ(U(r), c.want);
  }
  EngineString* empty = S("");
  r = Result();
  StrTrim(empty, r);
  EXPECT_EQ(r->header, empty->header);
}

TEST_F(StringSearchFormat, Placeholders) {
  int32_t at = -7, len = -7;
  EXPECT_EQ(StrFindArgMarker(S("x %2 y %1 %1"), &at, &len), 1);
  EXPECT_EQ(at, 7);
  EXPECT_EQ(len, 2);
  at = -7;
  EXPECT_EQ(StrFindArgMarker(S("100%"), &at, &len), 0);
  EXPECT_EQ(at, -7);
  struct Case { const char* source; const char* arg; int32_t width; const char16_t* want; } cases[] = {
      {"x %2 y %1", "A", 0, u"x %2 y A"}, {"total", "5", 0, u"total 5"}, {"%1", "ab", 4, u"  ab"},
      {"%1", "ab", -4, u"ab  "}, {"[%1]", "abc", 2, u"[abc]"}, {"[%1]", "abc", -2, u"[abc]"},
      {"%9 then %0", "z", 0, u"%9 then z"}, {"n=", "7", 3, u"n=   7"}, {"%1%1", "", 0, u"%1"},
  };
  for (const Case& c : cases) {
    EngineString* r = Result();
    StrArg(S(c.source), r, S(c.arg), c.width);
    EXPECT_EQ(U(r), c.want) << c.source << " " << c.arg << " " << c.width;
  }
  // The argument may be the source itself.
  EngineString* self = S("<%1>");
  EngineString* r = Result();
  StrArg(self, r, self, 0);
  EXPECT_EQ(U(r), u"<<%1>>");
  EXPECT_EQ(U(self), u"<%1>");
  EngineString* n = Result();
  StrArgInt(S("page %1 of %2"), n, 12, 0, 10);
  EngineString* n2 = Result();
  StrArgInt(n, n2, -3, -4, 10);
  EXPECT_EQ(U(n2), u"page 12 of -3  ");
}

TEST_F(StringSearchFormat, NumbersAsText) {
  struct Case { int32_t value, radix; const char16_t* want; } cases[] = {
      {-255, 16, u"-ff"}, {0, 10, u"0"}, {INT32_MIN, 10, u"-2147483648"}, {INT32_MIN, 16, u"-80000000"},
      {INT32_MAX, 2, u"1111111111111111111111111111111"}, {35, 36, u"z"}, {12, 0, u"12"}, {-12, 1, u"-12"},
      {12, 37, u"12"},
  };
  for (const Case& c : cases) {
    EngineString* r = Result();
    StrNewFromInt(r, c.value, c.radix);
    EXPECT_EQ(U(r), c.want) << c.value << " radix " << c.radix;
  }
  // Reassigning similar numbers reuses the block (growth rule B).
  EngineString* r = Result();
  StrNewFromInt(r, 12345, 10);
  uint16_t* block = r->header->data;
  StrFromInt(r, 54321, 10);
  EXPECT_EQ(r->header->data, block);
  EXPECT_EQ(U(r), u"54321");
}

}  // namespace
