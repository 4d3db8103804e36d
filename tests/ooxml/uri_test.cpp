#include <gtest/gtest.h>

#include <string>

#include "ooxml/uri/uri.h"

namespace {

std::string S(const OoxText& t) { return std::string(t.Data(), t.Size()); }

}  // namespace

TEST(Uri, PartNamesArePathsInTheFileScheme) {
  Uri u;
  u.InitFromText("word/document.xml");
  EXPECT_EQ(u.valid, 1);
  EXPECT_EQ(S(u.scheme), "file");
  EXPECT_EQ(S(u.path), "word/document.xml");
  EXPECT_EQ(S(u.NormalisedPath()), "word/document.xml");
  EXPECT_EQ(S(u.FileName()), "document.xml");
  EXPECT_EQ(S(u.Folder()), "word/");
  EXPECT_EQ(S(u.Extension()), "xml");
  EXPECT_EQ(S(u.ToString()), "word/document.xml");
  EXPECT_EQ(u.IsRelativePath(), 1);

  Uri x;
  x.InitFromText("x.xml");
  EXPECT_EQ(S(x.FileName()), "x.xml");
  EXPECT_EQ(S(x.Folder()), "");
  Uri drive;
  drive.InitFromText("C:/x/y.png");
  EXPECT_EQ(S(drive.path), "C:/x/y.png");
  EXPECT_EQ(S(drive.scheme), "file");
}

TEST(Uri, ComponentsOfOtherSchemes) {
  Uri u;
  u.InitFromText("http://me:secret@example.com:8080/a/b?q=1");
  EXPECT_EQ(u.valid, 1);
  EXPECT_EQ(S(u.scheme), "http");
  EXPECT_EQ(S(u.user), "me");
  EXPECT_EQ(S(u.password), "secret");
  EXPECT_EQ(S(u.host), "example.com");
  EXPECT_EQ(u.port, 8080);
  EXPECT_EQ(S(u.path), "/a/b");
  EXPECT_EQ(S(u.query), "q=1");
  // The password never reaches a text made from the URI.
  EXPECT_EQ(S(u.ToString()), "http://me@example.com:8080/a/b?q=1");

  Uri f;
  f.InitFromText("http://host:80/p#frag?query");
  EXPECT_EQ(S(f.host), "host");
  EXPECT_EQ(f.port, 80);
  EXPECT_EQ(S(f.path), "/p");
  EXPECT_EQ(S(f.fragment), "frag");
  EXPECT_EQ(S(f.query), "query");
  EXPECT_EQ(S(f.ToString()), "http://host:80/p#frag?query");

  Uri m;
  m.InitFromText("mailto:someone@example.com");
  EXPECT_EQ(S(m.scheme), "mailto");
  EXPECT_EQ(S(m.path), "someone@example.com");
  EXPECT_EQ(S(m.ToString()), "mailto:someone@example.com");
}

TEST(Uri, TextsThatStopEarlyAreNotValid) {
  struct Case {
    const char* text;
    int valid;
  } cases[] = {{"1:a", 0}, {"1", 1}, {"", 0}, {"a", 1}, {"#frag", 0}, {"x:/y", 1}};
  for (const Case& c : cases) {
    Uri u;
    EXPECT_EQ(u.Parse(c.text), c.valid) << c.text;
    EXPECT_EQ(u.valid, c.valid) << c.text;
  }
}

TEST(Uri, NormalisedPaths) {
  struct Case {
    const char* text;
    const char* normalised;
  } cases[] = {
      {"a//b\\c", "a/b\\c"},
      {"http://h/a/b/../c/./d", "/a/c/d"},
      {"http://h/../x", "/x"},
      {"http://h/a/b/", "/a/b/"},
      {"a///b", "a/b"},
      {"word/../x.xml", "word/../x.xml"},  // file paths are kept as written
  };
  for (const Case& c : cases) {
    Uri u;
    u.InitFromText(c.text);
    EXPECT_EQ(S(u.NormalisedPath()), c.normalised) << c.text;
  }
  Uri u;
  u.InitFromText("http://h/a/b");
  u.SetPath("/x/./y/../z");
  EXPECT_EQ(S(u.NormalisedPath(0)), "/x/./y/../z");
  EXPECT_EQ(S(u.NormalisedPath()), "/x/z");
  EXPECT_EQ(S(UriRemoveDotSegments(OoxText("../a/b/.."))), "../a");
  EXPECT_EQ(S(UriRemoveDotSegments(OoxText("a/.."))), ".");
}

TEST(Uri, EqualityIgnoresLetterCase) {
  Uri a, b, c;
  a.InitFromText("word/document.xml");
  b.InitFromText("WORD/Document.XML");
  c.InitFromText("word/other.xml");
  EXPECT_EQ(UriEquals(&a, &b), 1);
  EXPECT_EQ(UriEquals(&a, &c), 0);
  EXPECT_EQ(UriEquals(&a, nullptr), 0);
  EXPECT_EQ(UriCompare(&a, nullptr), -1);
}

TEST(Uri, SettersOfThePath) {
  Uri u;
  u.InitFromText("http://h/a/b.xml");
  u.ReplaceLastSegment("/c.xml");
  EXPECT_EQ(S(u.path), "/a/c.xml");
  u.AppendPath("d");
  EXPECT_EQ(S(u.path), "/a/c.xml/d");
  u.SetPathAndQuery("/p%20q?x=1");
  EXPECT_EQ(S(u.path), "/p q");
  EXPECT_EQ(S(u.query), "x=1");
  u.ResetToFile();
  EXPECT_EQ(S(u.scheme), "file");
  EXPECT_EQ(u.port, -1);
  u.AppendPath("x");
  EXPECT_EQ(S(u.path), "/x");
}

TEST(Uri, PercentCoding) {
  OoxText t("a b%41%zz%4");
  UriPercentDecode(&t);
  EXPECT_EQ(S(t), "a bA%zz%4");
  OoxText e("a b:\xC3\xA9~z");
  UriPercentEncode(&e);
  EXPECT_EQ(S(e), "a%20b%3A%C3%A9%7Ez");
}

TEST(OoxmlPartName, RelationshipsPartsAndTheirNames) {
  struct Case {
    const char* name;
    int rels;
    const char* relsName;  // null: none
  } cases[] = {
      {"word/document.xml", 0, "word/_rels/document.xml.rels"},
      {"doc.xml", 0, "_rels/doc.xml.rels"},
      {"/_rels/.rels", 1, nullptr},
      {"_rels/.rels", 1, nullptr},
      {"xl/worksheets/_rels/sheet1.xml.rels", 1, nullptr},
      {"/", 0, "/_rels/.rels"},
  };
  for (const Case& c : cases) {
    OoxmlPartName* n = OoxmlPartName::FromText(c.name);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->IsRelsPart(), c.rels) << c.name;
    OoxmlPartName* r = n->RelsPartName();
    if (c.relsName) {
      ASSERT_NE(r, nullptr) << c.name;
      EXPECT_EQ(S(r->ToString()), c.relsName);
      EXPECT_EQ(r->IsRelsPart(), 1);
    } else {
      EXPECT_EQ(r, nullptr) << c.name;
    }
    delete r;
    delete n;
  }
  EXPECT_EQ(OoxmlPartName::FromUri(nullptr), nullptr);
}

TEST(OoxmlPartName, JoiningAndSplitting) {
  EXPECT_EQ(S(PathJoin(OoxText(""), OoxText("b"))), "b");
  EXPECT_EQ(S(PathJoin(OoxText("a"), OoxText("b"))), "a/b");
  EXPECT_EQ(S(PathJoin(OoxText("a/"), OoxText("/b"))), "a/b");
  EXPECT_EQ(S(PathJoin(OoxText("a/"), OoxText("b"))), "a/b");
  PmArray<OoxText*> pieces;
  StrSplit(OoxText("/a//b/"), '/', &pieces);
  ASSERT_EQ(pieces.Count(), 4u);
  EXPECT_EQ(S(*pieces[0]), "a");
  EXPECT_EQ(S(*pieces[1]), "");
  EXPECT_EQ(S(*pieces[2]), "b");
  EXPECT_EQ(S(*pieces[3]), "");
  StrSplitFree(&pieces);
}
