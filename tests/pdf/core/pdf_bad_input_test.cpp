// Hostile and damaged input: every case ends with an error code or a
// document, never a crash, a hang or runaway memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pdf/core/pdf_flate.h"
#include "pdf_test_support.h"
#include "support/byte_mutations.h"
#include "support/pdf_writer.h"

namespace {

// Opens bytes, fetches every object and reads every stream.
int OpenAndReadAll(const std::string& bytes) {
  OpenedPdf pdf(bytes);
  if (pdf.doc.xref && pdf.doc.xref->ok) {
    for (int32_t n = 0; n < pdf.doc.xref->size; n++) {
      PdfObject o = pdf.Fetch(n, pdf.doc.xref->entries[n].generation);
      if (o.kind == PdfObjectKind::Stream) ReadStream(o.stream, 1 << 20);
      PdfObjectFree(&o);
    }
  }
  return pdf.ok;
}

std::string RichFixture() {
  PdfFixture f;
  f.SimpleDocument(2, "/MediaBox [0 0 100 100] /Annots [<< /Subtype /Link /Rect [0 0 1 1] /Dest [0 /Fit] >>]");
  f.AddStream(8, std::string(3000, 'q'), "", true);
  f.AddStream(9, "plain data", "/Filter /AHx");
  f.Finish();
  f.Add(10, "(update)");
  f.Finish();
  return f.Bytes();
}

// What a damaged copy gave: opened or why not, its pages, and the longest
// stream read out of it.
struct Outcome {
  int ok = 0;
  int32_t error = 0;
  int32_t pages = 0;
  size_t longestStream = 0;
};

Outcome OpenAndMeasure(const std::string& bytes) {
  Outcome r;
  OpenedPdf pdf(bytes);
  r.ok = pdf.ok;
  r.error = pdf.doc.error;
  if (pdf.ok) r.pages = PdfDocumentPageCount(&pdf.doc);
  if (pdf.doc.xref && pdf.doc.xref->ok) {
    for (int32_t n = 0; n < pdf.doc.xref->size; n++) {
      PdfObject o = pdf.Fetch(n, pdf.doc.xref->entries[n].generation);
      if (o.kind == PdfObjectKind::Stream) r.longestStream = std::max(r.longestStream, ReadStream(o.stream, 1 << 20).size());
      PdfObjectFree(&o);
    }
  }
  return r;
}

TEST(PdfBadInputTest, TruncationAnywhere) {
  std::string whole = RichFixture();
  ASSERT_EQ(OpenAndReadAll(whole), 1);
  // A cut copy has no table at its end: the objects are found again from
  // their lines, and the first trailer's Root names the catalog. Before that
  // Root the copy is damaged beyond repair; past it both pages are there.
  const size_t rootStart = whole.find("/Root 1 0 R");
  const size_t rootEnd = rootStart + std::string("/Root 1 0 R").size();
  ReplayDamaged(whole, {.cutEvery = 7}, [&](const std::string& cut) {
    const size_t n = cut.size();
    Outcome r = OpenAndMeasure(cut);
    if (r.ok) {
      EXPECT_EQ(r.error, kPdfErrorNone);
      EXPECT_EQ(r.pages, 2);
    } else {
      EXPECT_EQ(r.error, kPdfErrorDamaged);
    }
    if (n < rootStart) {
      EXPECT_EQ(r.ok, 0);
    } else if (n > rootEnd) {
      EXPECT_EQ(r.ok, 1);
    }
    // No stream gives more than the fixture's longest content.
    EXPECT_LE(r.longestStream, 3000u);
  });
}

TEST(PdfBadInputTest, ByteFlipsAnywhere) {
  std::string whole = RichFixture();
  for (size_t i = 0; i < whole.size(); i += 5) {
    std::string damaged = whole;
    damaged[i] = char(damaged[i] ^ 0x5A);
    SCOPED_TRACE("byte " + std::to_string(i));
    Outcome r = OpenAndMeasure(damaged);
    if (r.ok) {
      EXPECT_EQ(r.error, kPdfErrorNone);
      EXPECT_GE(r.pages, 0);
      EXPECT_LE(r.pages, 2);
    } else {
      EXPECT_TRUE(r.error == kPdfErrorDamaged || r.error == kPdfErrorCatalog) << r.error;
    }
  }
}

TEST(PdfBadInputTest, LoopingPrevChainEnds) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Finish();
  std::string bytes = f.Bytes();
  size_t xref = bytes.find("\nxref\n") + 1;
  size_t trailerEnd = bytes.find(" >>\nstartxref");
  bytes.insert(trailerEnd, " /Prev " + std::to_string(xref));
  EXPECT_EQ(OpenAndReadAll(bytes), 1);
}

TEST(PdfBadInputTest, StreamLengthReferringToItsOwnObject) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.AddStream(8, "data", "", false, "8 0 R");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  PdfObject s = pdf.Fetch(8);
  ASSERT_EQ(s.kind, PdfObjectKind::Stream);
  EXPECT_EQ(ReadStream(s.stream), "data\n");
  PdfObjectFree(&s);

  // Objects whose entries all lead back to each other.
  PdfFixture g;
  g.SimpleDocument(1);
  g.AddStream(8, "data", "/Filter 9 0 R /DecodeParms 8 0 R", false, "9 0 R");
  g.AddStream(9, "more", "/Filter 8 0 R /DecodeParms 9 0 R", false, "8 0 R");
  g.Finish();
  EXPECT_EQ(OpenAndReadAll(g.Bytes()), 1);
}

TEST(PdfBadInputTest, HugeSizesAndNumbersPast32Bits) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Finish("/Size 2147483647");
  std::string bytes = f.Bytes();
  size_t size = bytes.rfind("/Size ");
  bytes.replace(size, bytes.find(' ', size + 6) - size, "/Size 2147483647");
  OpenedPdf pdf(bytes);
  EXPECT_EQ(pdf.ok, 1);
  EXPECT_LT(pdf.doc.xref->size, 1 << 20);

  // Subsection numbers and offsets that do not fit 32 bits: rebuilt by scanning.
  for (std::string header : {"4294967296 1\n", "0 99999999999\n", "2147483647 2\n"}) {
    std::string b = f.Bytes();
    size_t at = b.find("\nxref\n") + 6;
    b.insert(at, header + "0000000000 65535 f \n");
    EXPECT_EQ(OpenAndReadAll(b), 1) << header;
  }
  std::string offsets = f.Bytes();
  size_t line = offsets.find(" 00000 n \n");
  offsets.replace(line - 10, 10, "9999999999");
  EXPECT_EQ(OpenAndReadAll(offsets), 1);

  std::string objects = "%PDF-1.4\n99999999999 0 obj\n1\nendobj\n4294967297 0 obj\n2\nendobj\n";
  // No trailer: damaged, and no out-of-range index.
  EXPECT_EQ(OpenAndReadAll(objects), 0);
}

TEST(PdfBadInputTest, OffsetsPastTheEnd) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Add(8, "88");
  f.Finish();
  std::string bytes = f.Bytes();
  // startxref beyond the end: rebuilt by scanning.
  std::string far = bytes;
  size_t sx = far.rfind("startxref\n") + 10;
  far.replace(sx, far.find('\n', sx) - sx, "99999999");
  OpenedPdf rebuilt(far);
  EXPECT_EQ(rebuilt.ok, 1);
  PdfObject o = rebuilt.Fetch(8);
  EXPECT_EQ(o.kind, PdfObjectKind::Integer);
  PdfObjectFree(&o);
  // An entry offset beyond the end: that object alone is Null.
  std::string entry = bytes;
  size_t line = entry.find("8 1\n") + 4;
  entry.replace(line, 10, "0009999999");
  OpenedPdf pdf(entry);
  ASSERT_EQ(pdf.ok, 1);
  PdfObject gone = pdf.Fetch(8);
  EXPECT_EQ(gone.kind, PdfObjectKind::Null);
  EXPECT_EQ(PdfDocumentPageCount(&pdf.doc), 1);
}

TEST(PdfBadInputTest, FlateBombReadsLazilyInBoundedMemory) {
  std::string zeros(32 << 20, '\0');
  std::string packed = PdfFixture::Deflate(zeros);
  ASSERT_LT(packed.size(), 64u * 1024);
  PdfFlateStream* f = PdfNew<PdfFlateStream>(StreamOver(packed), 1, 1, 1, 8);
  f->Reset();
  int64_t n = 0;
  while (f->ReadByte() >= 0) n++;
  EXPECT_EQ(n, int64_t(zeros.size()));
  f->Destroy(1);
}

TEST(PdfBadInputTest, DeeplyNestedObjectsInAFile) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Add(8, std::string(1000000, '['));
  f.Finish();
  EXPECT_EQ(OpenAndReadAll(f.Bytes()), 1);
}

}  // namespace
