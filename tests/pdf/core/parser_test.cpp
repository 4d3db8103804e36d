/*
 * Feeds short pieces of PDF text to the parser and checks the objects it hands back, including
 * what it does with malformed input. The parser works with two look-ahead objects, first and
 * second: they let it tell a reference from plain integers, and they have to be held back when raw
 * image bytes follow. Objects come out one call at a time, and the caller frees them. Most tests
 * go through a small holder for text and parser; the decryption test calls the parser directly to
 * pass a key.
 */
#include "pdf/core/pdf_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_stream.h"
#include "pdf_test_support.h"
#include "support/pdf_writer.h"

namespace {

// Keeps its own copy of the input beside the parser, because callers pass temporaries. Next
// returns the object by value, and the caller must release it with PdfObjectFree.
struct Parsed {
  explicit Parsed(const std::string& text) : text_(text) {
    parser = PdfParserNewOver(nullptr, StreamOver(text_));
  }
  ~Parsed() { PdfParserDelete(parser); }
  PdfObject Next() {
    PdfObject o;
    PdfParserGetObject(parser, &o);
    return o;
  }
  std::string text_;
  PdfParser* parser;
};

// An integer becomes a reference only when another integer and R follow it. In "1 0 2 R" the first
// 1 is followed by 0 and 2, so it stays an integer, and the parser must not lose the 0 that starts
// the reference 0 2 R.
TEST(PdfParserTest, ReferencesAndNearMisses) {
  Parsed p("1 0 R 1 0 2 R 7 [1 2 R] ");
  PdfObject a = p.Next();
  EXPECT_EQ(a.kind, PdfObjectKind::Reference);
  EXPECT_EQ(a.ref.number, 1);
  EXPECT_EQ(a.ref.generation, 0);
  PdfObject b = p.Next();  // 1 0 without R
  EXPECT_EQ(b.kind, PdfObjectKind::Integer);
  EXPECT_EQ(b.integer, 1);
  PdfObject c = p.Next();  // 0 2 R
  EXPECT_EQ(c.kind, PdfObjectKind::Reference);
  EXPECT_EQ(c.ref.number, 0);
  PdfObject d = p.Next();
  EXPECT_EQ(d.integer, 7);
  PdfObject e = p.Next();
  ASSERT_EQ(e.kind, PdfObjectKind::Array);
  PdfObject e0;
  PdfArrayGetNF(e.array, 0, &e0);
  EXPECT_EQ(e0.kind, PdfObjectKind::Reference);
  EXPECT_EQ(PdfArrayLength(e.array), 1);
  for (PdfObject* o : {&a, &b, &c, &d, &e, &e0}) PdfObjectFree(o);
  PdfObject f = p.Next();
  EXPECT_EQ(f.kind, PdfObjectKind::EndOfInput);
  // Asking again after the end must keep giving EndOfInput.
  PdfObject g = p.Next();
  EXPECT_EQ(g.kind, PdfObjectKind::EndOfInput);

  Parsed q("1 R");
  PdfObject h = q.Next();
  EXPECT_EQ(h.kind, PdfObjectKind::Integer);
}

TEST(PdfParserTest, DictionariesSkipNonNameKeysAndEndAtTheInput) {
  Parsed p("<< 5 /A 1 /B [1 2 /C >>");
  PdfObject d = p.Next();
  ASSERT_EQ(d.kind, PdfObjectKind::Dictionary);
  EXPECT_EQ(PdfDictLength(d.dict), 2);
  EXPECT_STREQ(PdfDictGetKey(d.dict, 0), "A");
  PdfObject b;
  PdfDictLookup(d.dict, "B", &b);
  // The open array swallows the rest: it ends at the end of the input.
  ASSERT_EQ(b.kind, PdfObjectKind::Array);
  // The four elements are 1, 2, /C and the >>, which does not close an array.
  EXPECT_EQ(PdfArrayLength(b.array), 4);
  PdfObjectFree(&b);
  PdfObjectFree(&d);

  Parsed q("<< /K");
  PdfObject e = q.Next();
  ASSERT_EQ(e.kind, PdfObjectKind::Dictionary);
  // A key with no value before the end of the input is dropped, not stored with an empty value.
  EXPECT_EQ(PdfDictLength(e.dict), 0);
  PdfObjectFree(&e);
}

TEST(PdfParserTest, HostileNestingEndsWithoutRecursingAway) {
  std::string deep(1000000, '[');
  Parsed p(deep);
  PdfObject o = p.Next();
  EXPECT_EQ(o.kind, PdfObjectKind::Array);
  PdfObjectFree(&o);
  std::string dicts;
  for (int i = 0; i < 100000; i++) dicts += "<</A ";
  Parsed q(dicts);
  PdfObject r = q.Next();
  EXPECT_EQ(r.kind, PdfObjectKind::Dictionary);
  // Freeing has to cope with the nested input too, not just parsing.
  PdfObjectFree(&r);
}

TEST(PdfParserTest, InlineImageDataIsLeftToTheCaller) {
  std::string content = "BI /W 2 ID \x01\x02 EI q";
  Parsed p(content);
  PdfObject bi = p.Next();
  PdfObject w = p.Next();
  PdfObject two = p.Next();
  EXPECT_TRUE(PdfObjectIsCommand(&bi, "BI"));
  EXPECT_EQ(two.integer, 2);
  // "ID" is the first look-ahead now; the second is Null and the lexer
  // stands on the first data byte.
  EXPECT_TRUE(PdfObjectIsCommand(&p.parser->first, "ID"));
  EXPECT_EQ(p.parser->second.kind, PdfObjectKind::Null);
  PdfObject id = p.Next();
  EXPECT_TRUE(PdfObjectIsCommand(&id, "ID"));
  // The two data bytes are taken straight from the lexer, between the Next that returns ID and the
  // one that returns EI. Parsing then resumes wherever these reads stopped.
  EXPECT_EQ(PdfLexerGetChar(p.parser->lexer), 1);
  EXPECT_EQ(PdfLexerGetChar(p.parser->lexer), 2);
  PdfObject ei = p.Next();
  EXPECT_TRUE(PdfObjectIsCommand(&ei, "EI"));
  PdfObject q = p.Next();
  EXPECT_TRUE(PdfObjectIsCommand(&q, "q"));
  for (PdfObject* o : {&bi, &w, &two, &id, &ei, &q}) PdfObjectFree(o);
}

TEST(PdfParserTest, StringsAndStreamsOfAKeyedObjectAreDecrypted) {
  const uint8_t fileKey[5] = {9, 8, 7, 6, 5};
  // Encrypts by running the plain text through the decrypter, which relies on the cipher being its
  // own inverse. Each call sets up a fresh state, since the string and the stream are each
  // decrypted from the start of the key stream.
  auto encrypt = [&](const std::string& plain) {
    PdfDecrypter d;
    PdfSecurityObjectKey(&d, fileKey, 5, 12, 0);
    std::string out = plain;
    for (char& c : out) c = char(PdfSecurityDecryptByte(&d, uint8_t(c)));
    return out;
  };
  // Hex digits keep encrypted bytes such as a closing parenthesis from disturbing the string
  // syntax.
  std::string hexOf;
  for (unsigned char c : encrypt("secret")) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", c);
    hexOf += buf;
  }
  std::string data = encrypt("stream data");
  std::string text = "<< /S [<" + hexOf + ">] /Length " + std::to_string(data.size()) +
                     " >>\nstream\n" + data + "\nendstream\n";
  Parsed p(text);
  PdfObject o;
  // The 12 and 0 must match those given to PdfSecurityObjectKey above, or the derived key differs.
  PdfParserGetObject(p.parser, &o, fileKey, 5, 12, 0);
  ASSERT_EQ(o.kind, PdfObjectKind::Stream);
  PdfObject s, s0;
  PdfDictLookup(o.stream->Dictionary(), "S", &s);
  PdfArrayGet(s.array, 0, &s0);
  EXPECT_EQ(std::string(s0.string->buffer, size_t(s0.string->length)), "secret");
  EXPECT_EQ(ReadStream(o.stream), "stream data");
  for (PdfObject* x : {&o, &s, &s0}) PdfObjectFree(x);
}

TEST(PdfParserTest, StreamLengthsThatCannotBeUsedEndAtEndstream) {
  // No "Length" at all, and a "Length" of the wrong type: the data runs to
  // the keyword instead of ending the engine's work.
  for (std::string dict : {"<< >>", "<< /Length (x) >>", "<< /Length -5 >>"}) {
    std::string text = dict + "\nstream\nabc def\nendstream\n42";
    Parsed p(text);
    PdfObject o = p.Next();
    ASSERT_EQ(o.kind, PdfObjectKind::Stream) << dict;
    // With no usable length to mark the end, the line break before endstream counts as data.
    EXPECT_EQ(ReadStream(o.stream), "abc def\n") << dict;
    PdfObject after = p.Next();
    EXPECT_EQ(after.integer, 42) << dict;
    PdfObjectFree(&o);
  }
}

}  // namespace
