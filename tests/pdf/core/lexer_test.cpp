/*
 * Feeds short inputs to the lexer and compares what comes out as text. Tokens runs a lexer over
 * one string and Render turns each object into a tagged word, so a whole token sequence can be
 * checked as a list. Other tests drive the lexer directly, over an array of streams or character
 * by character. In each case an object is rendered before it is freed, and the lexer is destroyed
 * when its input is done.
 */
#include "pdf/core/pdf_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/core/pdf_stream.h"
#include "pdf_test_support.h"

namespace {

// Tokens rendered as text: S(...) strings, /names, I n, R x, C cmd, B, N, E, EOF.
std::string Render(const PdfObject& o) {
  // The kind decides which member may be read. Strings are taken by length, so a zero byte inside
  // one would not cut it short.
  switch (o.kind) {
    case PdfObjectKind::String: return "S(" + std::string(o.string->buffer, size_t(o.string->length)) + ")";
    case PdfObjectKind::Name: return "/" + std::string(o.name);
    case PdfObjectKind::Integer: return "I" + std::to_string(o.integer);
    case PdfObjectKind::Real: return "R" + std::to_string(o.real);
    case PdfObjectKind::Command: return "C" + std::string(o.command);
    case PdfObjectKind::Boolean: return o.boolean ? "true" : "false";
    case PdfObjectKind::Null: return "null";
    case PdfObjectKind::Error: return "ERR";
    case PdfObjectKind::EndOfInput: return "EOF";
    default: return "?";
  }
}

// max bounds the loop, so a lexer that never reports the end of input gives a failed comparison
// instead of a hang.
std::vector<std::string> Tokens(const std::string& input, int max = 20) {
  PdfLexer lexer;
  PdfLexerInitStream(&lexer, nullptr, StreamOver(input));
  std::vector<std::string> out;
  for (int i = 0; i < max; i++) {
    PdfObject o;
    PdfLexerGetObject(&lexer, &o);
    out.push_back(Render(o));
    bool end = o.kind == PdfObjectKind::EndOfInput;
    PdfObjectFree(&o);
    if (end) break;
  }
  PdfLexerDestroy(&lexer);
  return out;
}

using V = std::vector<std::string>;

TEST(PdfLexerTest, TokensToTheByte) {
  // The less obvious expectations: an octal escape takes at most three digits, so \0619 is '1' and
  // then '9', and \777 keeps its low eight bits, 0xFF. A missing last hex digit counts as 0, so
  // <414> ends in 0x40, '@'. 4294967297 is 2^32 + 1 and wraps to 1. A lone minus is the integer 0,
  // while +5 is a command.
  struct Case {
    std::string input;
    V tokens;
  } cases[] = {
      {"(a(b)c)", {"S(a(b)c)", "EOF"}},
      {"(a\\)b)", {"S(a)b)", "EOF"}},
      {"(\\101\\60\\0619)", {"S(A019)", "EOF"}},
      {"(\\n\\r\\t\\b\\f\\q)", {"S(\n\r\t\b\fq)", "EOF"}},
      {"(a\\\nb\\\r\nc\\\rd)", {"S(abcd)", "EOF"}},
      {"(\\777)", {"S(\xFF)", "EOF"}},
      {"(open", {"S(open)", "EOF"}},
      {"<48 65 6C 6c 6F>", {"S(Hello)", "EOF"}},
      {"<414>", {"S(A@)", "EOF"}},
      {"<4G>", {"S(@)", "EOF"}},
      {"<>", {"S()", "EOF"}},
      {"/A#42", {"/AB", "EOF"}},
      {"/A#4/", {"/A@", "EOF"}},
      {"/A#ZZ", {"/A#ZZ", "EOF"}},
      {"/ /x", {"/", "/x", "EOF"}},
      {"-.5 3. +5 -", {"R-0.500000", "R3.000000", "C+5", "I0", "EOF"}},
      {"1e5", {"I1", "Ce5", "EOF"}},
      {"4294967297", {"I1", "EOF"}},
      {"{ } ) >", {"ERR", "ERR", "ERR", "ERR", "EOF"}},
      {"<< >> [ ] true false null obj", {"C<<", "C>>", "C[", "C]", "true", "false", "null", "Cobj", "EOF"}},
      {"1 % comment\n2 %tail", {"I1", "I2", "EOF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.input), c.tokens) << c.input;
}

TEST(PdfLexerTest, LongWordsAndNamesAreCutAt127) {
  std::string word(200, 'w');
  word[128] = 'X';  // the 129th character starts the next token
  V tokens = Tokens(word);
  // The character at index 127 is dropped, neither kept in the first token nor passed to the next.
  // The second token is X with the remaining 71 letters, and the third is the end of input.
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], "C" + std::string(127, 'w'));
  EXPECT_EQ(tokens[1], "CX" + std::string(71, 'w'));
  V names = Tokens("/" + word);
  EXPECT_EQ(names[0], "/" + std::string(127, 'w'));
  // The rest of an overlong name comes back as a command, since no slash precedes it.
  EXPECT_EQ(names[1], "CX" + std::string(71, 'w'));
}

TEST(PdfLexerTest, LongStringsCrossTheTokenBuffer) {
  std::string body;
  // The letters repeat every 26, so a lost or doubled piece would shift the rest and show up.
  for (int i = 0; i < 1000; i++) body += char('a' + i % 26);
  V tokens = Tokens("(" + body + ")");
  EXPECT_EQ(tokens[0], "S(" + body + ")");
}

TEST(PdfLexerTest, ContentArrayTokensEndAtStreamBoundaries) {
  std::string first = "10 (str", second = "ing) 1 q";
  PdfObject array, a, b;
  PdfObjectInitArray(&array, nullptr);
  PdfObjectInitStream(&a, StreamOver(first));
  PdfObjectInitStream(&b, StreamOver(second));
  PdfArrayAdd(array.array, &a);
  PdfArrayAdd(array.array, &b);
  PdfLexer lexer;
  PdfLexerInit(&lexer, nullptr, &array);
  V out;
  for (;;) {
    PdfObject o;
    PdfLexerGetObject(&lexer, &o);
    out.push_back(Render(o));
    bool end = o.kind == PdfObjectKind::EndOfInput;
    PdfObjectFree(&o);
    if (end) break;
  }
  PdfLexerDestroy(&lexer);
  PdfObjectFree(&array);
  // The string continues into the second stream; numbers do not.
  EXPECT_EQ(out, (V{"I10", "S(string)", "I1", "Cq", "EOF"}));

  // Read as one run, these would be 01 and give a single I1; two tokens prove that the stream
  // boundary ends a number.
  std::string x = "0", y = "1";
  PdfObjectInitArray(&array, nullptr);
  PdfObjectInitStream(&a, StreamOver(x));
  PdfObjectInitStream(&b, StreamOver(y));
  PdfArrayAdd(array.array, &a);
  PdfArrayAdd(array.array, &b);
  PdfLexerInit(&lexer, nullptr, &array);
  PdfObject o1, o2;
  PdfLexerGetObject(&lexer, &o1);
  PdfLexerGetObject(&lexer, &o2);
  EXPECT_EQ(Render(o1), "I0");
  EXPECT_EQ(Render(o2), "I1");
  PdfLexerDestroy(&lexer);
  PdfObjectFree(&array);
}

TEST(PdfLexerTest, SkipToNextLine) {
  std::string input = "abc\r\ndef\rghi";
  PdfLexer lexer;
  PdfLexerInitStream(&lexer, nullptr, StreamOver(input));
  PdfLexerSkipToNextLine(&lexer);
  // Getting 'd' shows that \r\n was skipped as one line end; otherwise the \n would come first.
  EXPECT_EQ(PdfLexerGetChar(&lexer), 'd');
  PdfLexerSkipToNextLine(&lexer);
  EXPECT_EQ(PdfLexerGetChar(&lexer), 'g');
  // The last line has no line end, so the skip stops at the end of input, and reading there keeps
  // returning -1.
  PdfLexerSkipToNextLine(&lexer);
  EXPECT_EQ(PdfLexerGetChar(&lexer), -1);
  EXPECT_EQ(PdfLexerGetChar(&lexer), -1);
  PdfLexerDestroy(&lexer);
}

}  // namespace
