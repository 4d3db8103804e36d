/*
 * Checks how a PDF's page tree is read into the catalog: the page list, the attributes pages
 * inherit, and how damaged or looping trees end. Most tests write numbered objects into a
 * PdfFixture, call Finish before taking its Bytes, open them through OpenedPdf and then look at
 * ok, doc.error and the catalog. One test also builds a page dictionary by hand and goes straight
 * to PdfPageAttributesInit. Page numbers passed to PdfDocumentGetPage start at 1, while pageRefs
 * is indexed from 0.
 */
#include "pdf/core/pdf_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_test_support.h"
#include "support/pdf_writer.h"

namespace {

TEST(PdfCatalogTest, AttributesInheritAndRotateWraps) {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R /URI << /Base (http://example.org/docs/) >> >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 595 842] /Rotate 450 "
           "/CropBox [10 10 20 20] /Resources << /Font << >> >> >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  f.Add(4, "<< /Type /Page /Parent 2 0 R /Rotate -90 /MediaBox [0 0 600 800] "
           "/CropBox [100 100 400 700] /TrimBox [1 2 3 4] >>");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  ASSERT_EQ(PdfDocumentPageCount(&pdf.doc), 2);
  PdfPageAttributes* a = PdfDocumentGetPage(&pdf.doc, 1)->attributes;
  EXPECT_EQ(a->mediaBox.x2, 595);
  EXPECT_EQ(a->mediaBox.y2, 842);
  // The inherited 450 wraps to 450 - 360 = 90; the second page's own -90 becomes 270.
  EXPECT_EQ(a->rotation, 90);
  // The parent's crop box does not survive into a page without its own.
  EXPECT_EQ(a->hasCropBox, 0);
  // Without a crop box of its own the page's cropBox takes the media box's values.
  EXPECT_EQ(a->cropBox.x2, 595);
  EXPECT_EQ(a->resources.kind, PdfObjectKind::Dictionary);
  PdfPageAttributes* b = PdfDocumentGetPage(&pdf.doc, 2)->attributes;
  EXPECT_EQ(b->rotation, 270);
  EXPECT_EQ(b->hasCropBox, 1);
  EXPECT_EQ(b->cropBoxUsed, 1);
  EXPECT_EQ(b->trimBox.y2, 4);
  // The page has no art box, so it falls back to the crop box, whose x1 is 100.
  EXPECT_EQ(b->artBox.x1, 100);
  EXPECT_EQ(PdfDocumentGetPage(&pdf.doc, 2)->number, 2);
  // Index 1 is page 2, which is object 4 in the file.
  EXPECT_EQ(pdf.doc.catalog->pageRefs[1].number, 4);
  ASSERT_NE(pdf.doc.catalog->baseUri, nullptr);
  EXPECT_STREQ(pdf.doc.catalog->baseUri->buffer, "http://example.org/docs/");
  // Numbers outside 1 to the page count give null, so callers have to check the result.
  EXPECT_EQ(PdfDocumentGetPage(&pdf.doc, 0), nullptr);
  EXPECT_EQ(PdfDocumentGetPage(&pdf.doc, 3), nullptr);
}

TEST(PdfCatalogTest, DefaultBoxAndTheQuarterRule) {
  PdfFixture f;
  f.SimpleDocument(2);
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  const PdfPageBox& m = PdfDocumentGetPage(&pdf.doc, 1)->attributes->mediaBox;
  EXPECT_EQ(m.x1, 0);
  EXPECT_EQ(m.y1, 0);
  EXPECT_EQ(m.x2, 612);
  EXPECT_EQ(m.y2, 792);

  PdfPageAttributes a;
  PdfObject node, box;
  PdfObjectInitDict(&node, nullptr);
  PdfObjectInitArray(&box, nullptr);
  // The media box is made of integers and the crop box below of reals; a box may hold either kind
  // of number.
  for (int v : {0, 0, 600, 800}) {
    PdfObject e;
    PdfObjectInitInt(&e, v);
    PdfArrayAdd(box.array, &e);
  }
  PdfDictAdd(node.dict, MemStrDup("MediaBox"), &box);
  // The dictionary now holds the first array, so box is set up again without being freed. Freeing
  // node at the end is the only release.
  PdfObjectInitArray(&box, nullptr);
  for (double v : {50.0, 50.0, 550.0, 750.0}) {
    PdfObject e;
    PdfObjectInitReal(&e, v);
    PdfArrayAdd(box.array, &e);
  }
  PdfDictAdd(node.dict, MemStrDup("CropBox"), &box);
  PdfPageAttributesInit(&a, nullptr, node.dict);
  EXPECT_EQ(a.hasCropBox, 1);
  // This crop box is present but not used: 500 x 700 in a 600 x 800 page keeps about 73% of the
  // area. The one in the test above, 300 x 600 in the same page size, keeps 37.5% and is used.
  EXPECT_EQ(a.cropBoxUsed, 0);
  PdfPageAttributesDestroy(&a);
  PdfObjectFree(&node);
}

TEST(PdfCatalogTest, CountIsOnlyAHint) {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < 40; i++) kids += std::to_string(3 + i) + " 0 R ";
  f.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count 2 >>");
  for (int i = 0; i < 40; i++) f.Add(3 + i, "<< /Type /Page >>");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(PdfDocumentPageCount(&pdf.doc), 40);
  // 66 is 2 + 32 + 32: the list starts at the size /Count gives and grows twice to hold 40 pages.
  EXPECT_EQ(pdf.doc.catalog->capacity, 66);

  PdfFixture g;
  g.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  g.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 2147483647 >>");
  g.Add(3, "<< /Type /Page >>");
  g.Finish();
  OpenedPdf huge(g.Bytes());
  ASSERT_EQ(huge.ok, 1);
  EXPECT_EQ(PdfDocumentPageCount(&huge.doc), 1);
  // The largest 32-bit count must not become the size of an allocation; the list stays small
  // whatever /Count claims.
  EXPECT_LT(huge.doc.catalog->capacity, 100);
}

TEST(PdfCatalogTest, TreesThatFailTheOpen) {
  struct Case {
    const char* what;
    std::string pages;  // object 2
    std::string page;   // object 3
  } cases[] = {
      {"contents a direct dictionary", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Contents << >> >>"},
      {"a kid that is not a dictionary", "<< /Type /Pages /Kids [3 0 R 7] /Count 1 >>",
       "<< /Type /Page >>"},
      {"no kids", "<< /Type /Pages /Count 1 >>", "<< /Type /Page >>"},
      {"no count", "<< /Type /Pages /Kids [3 0 R] >>", "<< /Type /Page >>"},
  };
  // One bad entry fails the whole open: in the second case the valid page 3 comes before the stray
  // 7 and still does not save the document.
  for (const Case& c : cases) {
    PdfFixture f;
    f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    f.Add(2, c.pages);
    f.Add(3, c.page);
    f.Finish();
    OpenedPdf pdf(f.Bytes());
    EXPECT_EQ(pdf.ok, 0) << c.what;
    EXPECT_EQ(pdf.doc.error, kPdfErrorCatalog) << c.what;
  }
  // A catalog without /Pages ends in the same error as a broken tree.
  PdfFixture noPages;
  noPages.Add(1, "<< /Type /Catalog >>");
  noPages.Finish();
  OpenedPdf pdf(noPages.Bytes());
  EXPECT_EQ(pdf.doc.error, kPdfErrorCatalog);
}

TEST(PdfCatalogTest, KidsLeadingBackIntoTheTreeArePassedOver) {
  struct Case {
    const char* what;
    std::vector<std::string> objects;  // objects 2, 3...
    int pages;                         // 0: the open fails as damaged
    std::vector<int> pageObjects;
    int loops;
  } cases[] = {
      {"a kid leading back to the root",
       {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Pages /Kids [2 0 R] >>"}, 0, {}, 1},
      {"a kid leading back to itself",
       {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Pages /Kids [3 0 R] >>"}, 0, {}, 1},
      {"pages before and after a loop",
       {"<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 >>", "<< /Type /Page >>",
        "<< /Type /Pages /Kids [2 0 R 5 0 R 4 0 R] >>", "<< /Type /Page >>", "<< /Type /Page >>"},
       3, {3, 5, 6}, 2},
  };
  // In the last case the root lists page 3, then node 4, whose kids are the root (first loop),
  // page 5 and node 4 itself (second loop), and then page 6. That leaves pages 3, 5 and 6 with two
  // loops passed.
  for (const Case& c : cases) {
    PdfFixture f;
    f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    for (size_t i = 0; i < c.objects.size(); i++) f.Add(2 + int(i), c.objects[i]);
    f.Finish();
    OpenedPdf pdf(f.Bytes());
    // The catalog must exist even when the open fails, because the loop count is read before ok is
    // looked at.
    ASSERT_NE(pdf.doc.catalog, nullptr) << c.what;
    EXPECT_EQ(pdf.doc.catalog->loopsPassed, c.loops) << c.what;
    if (c.pages == 0) {
      EXPECT_EQ(pdf.ok, 0) << c.what;
      // A tree whose loops leave no page at all reports damage, not the catalog error that
      // malformed nodes give.
      EXPECT_EQ(pdf.doc.error, kPdfErrorDamaged) << c.what;
      continue;
    }
    ASSERT_EQ(pdf.ok, 1) << c.what;
    ASSERT_EQ(PdfDocumentPageCount(&pdf.doc), c.pages) << c.what;
    for (int p = 0; p < c.pages; p++) EXPECT_EQ(pdf.doc.catalog->pageRefs[p].number, c.pageObjects[size_t(p)]) << c.what;
  }
}

TEST(PdfCatalogTest, SharedSubtreesAreReadOnce) {
  // Each level lists the next one twice: 2^20 leaves if followed blindly.
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Levels 0 to 19 become objects 2 to 21, and object 21 lists the page, object 22, twice.
  for (int level = 0; level < 20; level++)
    f.Add(2 + level, "<< /Type /Pages /Kids [" + std::to_string(3 + level) + " 0 R " +
                         std::to_string(3 + level) + " 0 R] /Count 1 >>");
  f.Add(22, "<< /Type /Page >>");
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  // An intermediate node met again is passed over, each read once; the
  // last one lists its page twice, and a page may stand twice.
  ASSERT_EQ(pdf.ok, 1);
  EXPECT_EQ(PdfDocumentPageCount(&pdf.doc), 2);
  // Objects 3 to 21 are each named twice and passed over the second time, which makes 19. The
  // root, object 2, is nobody's kid.
  EXPECT_EQ(pdf.doc.catalog->loopsPassed, 19);
}

}  // namespace
