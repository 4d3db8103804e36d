/*
 * Builds small PDF files in memory, some of them deliberately damaged, and checks which objects
 * the reader finds in them. PdfFixture gathers the bytes, OpenedPdf opens them, and the tests
 * compare fetched objects and fields of the cross-reference table with what was written. Where a
 * regular table is wanted, Finish comes after the objects and before Bytes; tests without it
 * append their own ending or want none. The last test needs no file and searches a table filled in
 * by hand.
 */
#include "pdf/core/pdf_xref.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.h"
#include "support/pdf_writer.h"

namespace {

// Gives -999 for whatever is not an integer, so a test can expect that value for a free entry or a
// wrong generation. The number is copied out before the object is freed.
int IntOf(OpenedPdf& pdf, int n, int g = 0) {
  PdfObject o = pdf.Fetch(n, g);
  int v = o.kind == PdfObjectKind::Integer ? o.integer : -999;
  PdfObjectFree(&o);
  return v;
}

TEST(PdfXrefTest, JunkBeforeTheHeaderMovesEveryOffset) {
  PdfFixture f(std::string(20, 'J'));
  f.SimpleDocument(1);
  f.Add(9, "77");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(pdf.doc.xref->start, 20u);
  EXPECT_DOUBLE_EQ(pdf.doc.version, 1.4);
  EXPECT_EQ(pdf.doc.xref->streamEndCount, 0);  // read, not rebuilt
  EXPECT_EQ(IntOf(pdf, 9), 77);
  EXPECT_EQ(PdfDocumentPageCount(&pdf.doc), 1);
}

TEST(PdfXrefTest, HeaderOnlyInTheFirst1019Offsets) {
  // Puts the header at offset 1019, the first one no longer searched; the second half uses 1018,
  // the last that still counts.
  PdfFixture f(std::string(1019, ' '));
  f.SimpleDocument(1);
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  // Without a header offsets count from byte 0: the table is rebuilt.
  EXPECT_EQ(pdf.doc.xref->start, 0u);
  EXPECT_EQ(pdf.doc.version, 0.0);
  EXPECT_EQ(pdf.ok, 1);

  PdfFixture g(std::string(1018, ' '), "1.7");
  g.SimpleDocument(1);
  g.Finish();
  OpenedPdf found(g.Bytes());
  EXPECT_EQ(found.doc.xref->start, 1018u);
  EXPECT_EQ(found.ok, 1);
}

TEST(PdfXrefTest, NewestSectionWinsAndPrevReferencesRebuildTheTable) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Add(5, "1");
  f.Add(6, "60");
  f.Finish();
  // Adding after Finish makes an incremental update: the second Finish appends a newer section
  // whose Prev leads back to the first, where object 6 is still found.
  f.Add(5, "2");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(IntOf(pdf, 5), 2);
  EXPECT_EQ(IntOf(pdf, 6), 60);

  // A trailer whose Prev is written as a reference: the table is rebuilt by
  // scanning (which leaves the free-list head unset) and still finds everything.
  std::string bytes = f.Bytes();
  size_t prev = bytes.rfind("/Prev ");
  ASSERT_NE(prev, std::string::npos);
  size_t end = bytes.find(' ', prev + 6);
  std::string offset = bytes.substr(prev + 6, end - prev - 6);
  // Turns "/Prev 812" into "/Prev 812 0 R", for example. The four added bytes come after the last
  // xref keyword, so the offsets of the objects and of that section stay right.
  bytes.replace(prev, end - prev, "/Prev " + offset + " 0 R");
  bytes.replace(bytes.rfind("startxref\n") + 10, std::string::npos, "");
  // The leading line break keeps the search from matching inside "startxref"; adding 1 steps over
  // it to the keyword itself.
  size_t second = bytes.rfind("\nxref\n") + 1;
  bytes += std::to_string(second) + "\n%%EOF\n";
  OpenedPdf viaRef(bytes);
  ASSERT_EQ(viaRef.ok, 1);
  EXPECT_EQ(viaRef.doc.xref->entries[0].offset, kPdfXrefEntryUnset);
  EXPECT_EQ(IntOf(viaRef, 6), 60);
  EXPECT_EQ(IntOf(viaRef, 5), 2);
  // The generation matches the free-list head, but a free entry still yields no integer.
  EXPECT_EQ(IntOf(pdf, 0, 65535), -999);
  EXPECT_EQ(pdf.doc.xref->entries[0].offset, 0);
}

TEST(PdfXrefTest, FreeHeadNumberedOneAndSubsectionsBeyondSize) {
  PdfFixture f;
  f.SimpleDocument(1);
  std::string bytes = f.Bytes();
  size_t at = bytes.size();
  // Objects 0, 1, 2 and 3 written as a subsection starting at 1 with the
  // free-list head first; then one object far beyond "Size".
  std::string obj1000 = "1000 0 obj\n55\nendobj\n";
  size_t off1000 = bytes.size();
  bytes += obj1000;
  at = bytes.size();
  char line[64];
  // The heading claims objects 1 to 4 while the entries belong to 0 to 3, so the reader must shift
  // the numbers down by one for the Root reference to work.
  bytes += "xref\n1 4\n0000000000 65535 f \n";
  for (int n = 1; n <= 3; n++) {
    std::string key = std::to_string(n) + " 0 obj";
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", bytes.find(key));
    bytes += line;
  }
  std::snprintf(line, sizeof line, "1000 1\n%010zu 00000 n \n", off1000);
  bytes += line;
  bytes += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  OpenedPdf pdf(bytes);
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(pdf.doc.xref->streamEndCount, 0);
  EXPECT_EQ(pdf.doc.xref->entries[0].generation, 65535);
  // Size says 4, but index 1000 needs at least 1001 entries.
  EXPECT_GE(pdf.doc.xref->size, 1001);
  EXPECT_EQ(IntOf(pdf, 1000), 55);
  EXPECT_EQ(PdfDocumentPageCount(&pdf.doc), 1);
}

TEST(PdfXrefTest, DamagedTableIsRebuiltWithGenerationRules) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Add(5, "1");
  f.Add(5, "2");      // later, same generation: wins
  f.Add(6, "10", 1);  // generation 1 ...
  f.Add(6, "20", 0);  // ... is not replaced by a later generation 0
  f.Add(7, "30", 0);
  f.Add(7, "40", 1);  // a higher generation replaces
  f.Finish();
  std::string bytes = f.Bytes();
  size_t entry = bytes.find(" n \n", bytes.find("\nxref\n"));
  bytes[entry + 1] = 'x';  // an entry kind that is neither n nor f
  OpenedPdf pdf(bytes);
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(IntOf(pdf, 5), 2);
  EXPECT_EQ(IntOf(pdf, 6, 1), 10);
  EXPECT_EQ(IntOf(pdf, 7, 1), 40);
  EXPECT_EQ(IntOf(pdf, 7, 0), -999);  // generation mismatch gives Null
  EXPECT_EQ(IntOf(pdf, 5, 1), -999);
}

TEST(PdfXrefTest, RebuiltTablesCutStreamsAtTheRecordedEnd) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.AddStream(8, "0123456789", "", false, "100");  // Length far too long
  f.Raw("garbage without a table\ntrailer\n<< /Root 1 0 R /Size 9 >>\n");
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(pdf.doc.xref->streamEndCount, 1);
  PdfObject s = pdf.Fetch(8);
  ASSERT_EQ(s.kind, PdfObjectKind::Stream);
  // The recorded end overrides the Length of 100. The line break after the ten digits lies before
  // that end, so 11 bytes come out.
  EXPECT_EQ(ReadStream(s.stream), "0123456789\n");
  PdfObjectFree(&s);
}

TEST(PdfXrefTest, NoTrailerAnywhereIsDamagedBeyondRepair) {
  PdfFixture f;
  f.SimpleDocument(1);
  // The objects are intact, but with no trailer nothing names the Root.
  OpenedPdf pdf(f.Bytes());
  EXPECT_EQ(pdf.ok, 0);
  EXPECT_EQ(pdf.doc.error, kPdfErrorDamaged);
}

TEST(PdfXrefTest, IndirectStreamLength) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.AddStream(8, "abcdef", "", false, "9 0 R");
  // Written after the stream that uses it, and shorter than the data: 3 of the 6 bytes are read.
  f.Add(9, "3");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  PdfObject s = pdf.Fetch(8);
  ASSERT_EQ(s.kind, PdfObjectKind::Stream);
  EXPECT_EQ(ReadStream(s.stream), "abc");
  PdfObjectFree(&s);
}

TEST(PdfXrefTest, StreamEndSearchIsBinary) {
  PdfXrefTable t = {};
  // Must be in ascending order. The lookup gives the first end at or after the position: 20 gives
  // 20 itself, 21 gives 30, and 31 lies past the last, so it returns 0.
  uint32_t ends[] = {10, 20, 30};
  t.streamEnds = ends;
  t.streamEndCount = 3;
  uint32_t end = 0;
  EXPECT_EQ(PdfXrefGetStreamEnd(&t, 0, &end), 1);
  EXPECT_EQ(end, 10u);
  EXPECT_EQ(PdfXrefGetStreamEnd(&t, 20, &end), 1);
  EXPECT_EQ(end, 20u);
  EXPECT_EQ(PdfXrefGetStreamEnd(&t, 21, &end), 1);
  EXPECT_EQ(end, 30u);
  EXPECT_EQ(PdfXrefGetStreamEnd(&t, 31, &end), 0);
}

}  // namespace
