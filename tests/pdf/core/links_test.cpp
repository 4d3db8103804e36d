/*
 * Checks how link annotations become link objects with actions. WithAnnots writes a small PDF
 * around the given annotation text, Links opens it and builds the links of page 1, and the tests
 * then look at the resulting list through get. An annotation that cannot be used is expected to be
 * missing from the list, so the counts matter as much as the fields. Joining a URI with its base
 * is tested both on its own and through a document.
 */
#include "pdf/core/pdf_links.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.h"
#include "support/pdf_writer.h"

namespace {

// A one-page document whose page has the given annotations.
std::string WithAnnots(const std::string& annots, const std::string& base = "") {
  // The catalog gets a URI dictionary only when a base is given. Object 4 is a text annotation,
  // there for tests that refer to it as a non-link.
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R" +
               (base.empty() ? std::string() : " /URI << /Base (" + base + ") >>") + " >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Annots [" + annots + "] >>");
  f.Add(4, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] >>");
  f.Finish();
  return f.Bytes();
}

struct Links {
  explicit Links(const std::string& annots, const std::string& base = "")
      : pdf(WithAnnots(annots, base)) {
    // The document must be open before its links can be built, and pdf, as a member, is
    // constructed before this body runs.
    PdfDocumentBuildLinks(&pdf.doc, PdfDocumentGetPage(&pdf.doc, 1));
  }
  PdfLinks* get() { return pdf.doc.links; }
  OpenedPdf pdf;
};

// A missing string becomes visible text, so a comparison fails instead of reading through a null
// pointer.
std::string Text(const PdfString* s) { return s ? std::string(s->buffer, size_t(s->length)) : "<null>"; }

TEST(PdfLinksTest, RectanglesBordersAndKinds) {
  Links l(
      "<< /Subtype /Link /Rect [300 400 100 200] /Border [0 0 2] /Dest [3 /XYZ null 700 0] >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /Border [0 0] /A << /S /URI /URI (http://x.org/a) >> >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /Named /N /NextPage >> >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /GoToR /F << /Unix (other.pdf) /F (x) >> /D (chap) >> >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /Launch /F (prog) >> >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /Movie /T (clip) >> >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /JavaScript /JS (app.alert(1)) >> >> "
      "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /Movie >> >> "
      "<< /Subtype /Link /Rect [0 0 1] /Dest [0 /Fit] >> "
      "4 0 R");
  ASSERT_NE(l.get(), nullptr);
  // Ten annotations go in and seven links come out: the movie without a title, the rectangle with
  // three numbers and the text annotation are left out.
  ASSERT_EQ(l.get()->count, 7);
  PdfLink* first = l.get()->links[0];
  // The corners were given in reverse, 300 400 100 200, and come out with the smaller ones first.
  EXPECT_EQ(first->x1, 100);
  EXPECT_EQ(first->y1, 200);
  EXPECT_EQ(first->x2, 300);
  EXPECT_EQ(first->y2, 400);
  EXPECT_EQ(first->borderWidth, 2);
  ASSERT_EQ(first->action->Kind(), PdfActionKind::GoTo);
  const PdfLinkDest& d = static_cast<PdfActionGoTo*>(first->action)->dest;
  // A page given as a number counts from 0 and is stored counting from 1, so 3 becomes 4, even
  // though this document has only one page.
  EXPECT_EQ(d.page, 4);
  EXPECT_EQ(d.kind, PdfDestKind::Xyz);
  // A null coordinate means leave it unchanged, while the zoom of 0 still counts as given.
  EXPECT_EQ(d.changeLeft, 0);
  EXPECT_EQ(d.changeTop, 1);
  EXPECT_EQ(d.top, 700);
  EXPECT_EQ(d.changeZoom, 1);
  EXPECT_EQ(d.zoom, 0);
  // A border array with fewer than three entries falls back to a width of 1.
  EXPECT_EQ(l.get()->links[1]->borderWidth, 1.0);
  EXPECT_EQ(Text(static_cast<PdfActionUri*>(l.get()->links[1]->action)->uri), "http://x.org/a");
  EXPECT_EQ(Text(static_cast<PdfActionNamed*>(l.get()->links[2]->action)->name), "NextPage");
  auto* remote = static_cast<PdfActionGoToR*>(l.get()->links[3]->action);
  // The /Unix entry is expected to win over the plain /F.
  EXPECT_EQ(Text(remote->fileName), "other.pdf");
  EXPECT_EQ(Text(remote->namedDest), "chap");
  EXPECT_EQ(l.get()->links[4]->action->Kind(), PdfActionKind::Launch);
  EXPECT_EQ(Text(static_cast<PdfActionMovie*>(l.get()->links[5]->action)->title), "clip");
  ASSERT_EQ(l.get()->links[6]->action->Kind(), PdfActionKind::Unknown);
  EXPECT_EQ(Text(static_cast<PdfActionUnknown*>(l.get()->links[6]->action)->name), "JavaScript");
}

TEST(PdfLinksTest, DestinationForms) {
  // The kind is compared only where ok is true. FitR needs all four numbers and XYZ may leave its
  // numbers out, but a value of the wrong type refuses the destination. Object 5 does not exist in
  // the document, yet a reference to it is accepted.
  struct Case {
    std::string dest;
    bool ok;
    PdfDestKind kind;
  } cases[] = {
      {"[5 0 R /FitR 0 0 100]", false, PdfDestKind::FitR},
      {"[5 0 R /FitR 0 0 100 200]", true, PdfDestKind::FitR},
      {"[0 /FitH 10]", true, PdfDestKind::FitH},
      {"[0 /FitBV (x)]", false, PdfDestKind::FitBV},
      {"[0 /FitB]", true, PdfDestKind::FitB},
      {"[0 /Zoom]", false, PdfDestKind::Xyz},
      {"[(x) /Fit]", false, PdfDestKind::Fit},
      {"[0 /XYZ (x)]", false, PdfDestKind::Xyz},
      {"[0 /XYZ]", true, PdfDestKind::Xyz},
  };
  for (const Case& c : cases) {
    Links l("<< /Subtype /Link /Rect [0 0 1 1] /Dest " + c.dest + " >>");
    // A refused destination drops the whole link, leaving an empty list.
    EXPECT_EQ(l.get()->count, c.ok ? 1 : 0) << c.dest;
    if (c.ok && l.get()->count == 1) {
      auto* a = static_cast<PdfActionGoTo*>(l.get()->links[0]->action);
      EXPECT_EQ(a->dest.kind, c.kind) << c.dest;
    }
  }
  Links named("<< /Subtype /Link /Rect [0 0 1 1] /Dest /Chapter1 >>");
  ASSERT_EQ(named.get()->count, 1);
  EXPECT_EQ(Text(static_cast<PdfActionGoTo*>(named.get()->links[0]->action)->namedDest), "Chapter1");
}

TEST(PdfLinksTest, UrisJoinWithTheBase) {
  // A slash is added only where base and URI would otherwise lack one, and none follows a '?'. A
  // leading slash does not replace the base's path: /x.html still lands under dir. A URI with its
  // own scheme ignores the base.
  struct Case {
    std::string base, uri, joined;
  } cases[] = {
      {"http://a.org/", "/x.html", "http://a.org/x.html"},
      {"http://a.org/dir", "x.html", "http://a.org/dir/x.html"},
      {"http://a.org/q?", "k=v", "http://a.org/q?k=v"},
      {"http://a.org/dir", "/x.html", "http://a.org/dir/x.html"},
      {"http://a.org/", "mailto:me@b.org", "mailto:me@b.org"},
      {"", "rel/x.html", "rel/x.html"},
  };
  for (const Case& c : cases) {
    PdfString* base = PdfStringNewCString(c.base.c_str());
    PdfString* uri = PdfStringNewCString(c.uri.c_str());
    PdfString* joined = PdfActionResolveUri(uri, base);
    EXPECT_EQ(Text(joined), c.joined) << c.base << " + " << c.uri;
    // The joined string is freed separately from both inputs.
    PdfStringFree(joined);
    PdfStringFree(base);
    PdfStringFree(uri);
  }
  // The same join once more, with the base now coming from the catalog.
  Links l("<< /Subtype /Link /Rect [0 0 1 1] /A << /S /URI /URI (page.html) >> >>",
          "http://example.org/docs");
  ASSERT_EQ(l.get()->count, 1);
  EXPECT_EQ(Text(static_cast<PdfActionUri*>(l.get()->links[0]->action)->uri),
            "http://example.org/docs/page.html");
}

}  // namespace
