// Interned document tables, page lists and the document entry.
#include <gtest/gtest.h>

#include "pm_fixtures.h"

using namespace pmtest;

namespace {
// Fills all 32 units, padding with zeros, so nothing of an earlier name remains when the same
// array is reused. A name of 32 units or more leaves no room for a terminator.
void Name(uint16_t out[32], const std::u16string& s) {
  for (int i = 0; i < 32; i++) out[i] = i < int(s.size()) ? s[size_t(i)] : 0;
}
}  // namespace

// Each lookup returns its index through the pointer. The calls give 0, 0, 1, 2, 3 and then 4
// twice, so seven lookups leave five styles in the table.
TEST(DocumentTables, TextStylesAreInternedOnEveryField) {
  PageModelDocument doc;
  uint16_t name[32];
  Name(name, u"Gulim");
  // Starting at -5 shows that the index 0 expected below was written by the call, both when a
  // style is added and when it is found.
  int32_t a = -5, b = -5, c = -5;
  DocFindOrAddTextStyle(&doc, &a, 200, 1, 0, 0, 0, 0, name, 0xFF, 0, 100);
  DocFindOrAddTextStyle(&doc, &b, 200, 1, 0, 0, 0, 0, name, 0xFF, 0, 100);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(DocTextStyleCount(&doc), 1u);
  DocFindOrAddTextStyle(&doc, &c, 200, 1, 0, 0, 0, 0, name, 0xFF, 0, 90);
  EXPECT_EQ(c, 1) << "only the scale differs";
  int32_t d;
  DocFindOrAddTextStyle(&doc, &d, 200, 1, 0, 0, 0, 1, name, 0xFF, 0, 100);
  EXPECT_EQ(d, 2) << "only the extra flag differs";
  Name(name, u"Gulimche");
  DocFindOrAddTextStyle(&doc, &d, 200, 1, 0, 0, 0, 0, name, 0xFF, 0, 100);
  EXPECT_EQ(d, 3);

  // A name of exactly 32 units has no terminator and still finds itself.
  uint16_t full[32];
  // 26 capitals and 6 small letters fill the array exactly, so a comparison or copy that relied on
  // a terminator would run past its end.
  Name(full, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef");
  int32_t e, f;
  TextStyleRecord* t = DocFindOrAddTextStyle(&doc, &e, 240, 0, 1, 0, 0, 0, full, 0, 0x00FFFF, 100);
  EXPECT_EQ(t->fontName[31], u'f');
  DocFindOrAddTextStyle(&doc, &f, 240, 0, 1, 0, 0, 0, full, 0, 0x00FFFF, 100);
  EXPECT_EQ(e, f);
  EXPECT_EQ(DocTextStyleCount(&doc), 5u);
  // Valid indices run from 0 to 4 here; an index equal to the count gives null.
  EXPECT_EQ(DocTextStyleAt(&doc, 5), nullptr);
  EXPECT_EQ(DocTextStyleAt(&doc, 4)->background, 0x00FFFFu);

  TextStyleRecord init;
  TextStyleRecordInit(&init);
  EXPECT_EQ(init.scale, 100);
  EXPECT_EQ(init.fontName[0], 0);
}

TEST(DocumentTables, LineStylesAndStringsAreInterned) {
  PageModelDocument doc;
  int32_t a, b, c;
  DocFindOrAddLineStyle(&doc, &a, 15, 1, 1, 0, 0xFFFFFFFF, 0x0FFF);
  DocFindOrAddLineStyle(&doc, &b, 15, 1, 1, 0, 0xFFFFFFFF, 0x0FFF);
  // Only the dash style differs from the first two calls, which is enough for a second entry at
  // index 1.
  DocFindOrAddLineStyle(&doc, &c, 15, 1, 2, 0, 0xFFFFFFFF, 0x0FFF);
  EXPECT_EQ(a, b);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(DocLineStyleAt(&doc, 1)->dashStyle, 2);

  const std::u16string url = u"http://example.org";
  auto units = reinterpret_cast<const uint16_t*>(url.data());
  // The length is passed explicitly and is part of the identity, as is the number after it. The
  // URL has 18 units: 8 against 6 makes a second entry, and the same units cut to 17 make a third.
  DocFindOrAddStringRecord(&doc, &a, units, uint32_t(url.size()), 8, 0);
  DocFindOrAddStringRecord(&doc, &b, units, uint32_t(url.size()), 8, 0);
  DocFindOrAddStringRecord(&doc, &c, units, uint32_t(url.size()), 6, 0);
  int32_t d;
  DocFindOrAddStringRecord(&doc, &d, units, uint32_t(url.size() - 1), 8, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(DocStringRecordCount(&doc), 3u);
  EXPECT_EQ(TextOf(&DocStringRecordAt(&doc, 2)->text), u"http://example.or");
}

TEST(DocumentTables, EmptyDocumentEntryIsSixEmptyRecordsAndAnEmptyPictureList) {
  PageModelDocument doc;
  Bytes b = DocEntryBytes(&doc);
  // 43 bytes in all: a 13-byte information record, six bare 4-byte headers, and a picture list
  // made of a header and a 2-byte count.
  ASSERT_EQ(b.size(), 13u + 6 * 4 + 6);
  EXPECT_EQ(b.size(), DocumentEntryContentSize(&doc));
  const uint8_t tags[] = {kTagTextStyle, kTagLineStyle, kTagCellFormat, kTagString, kTagWordPair, kTagGlyphBitmap};
  // A header is a 3-byte payload length, low byte first, followed by the tag. For i = 1 the slice
  // is bytes 17 to 20, which must be three zeros and the line style tag.
  for (int i = 0; i < 6; i++) EXPECT_EQ(Bytes(b.begin() + 13 + 4 * i, b.begin() + 17 + 4 * i), (Bytes{0, 0, 0, tags[i]}));
  EXPECT_EQ(Bytes(b.end() - 6, b.end()), (Bytes{2, 0, 0, kTagSharedPictures, 0, 0}));
  PageModelDocument back;
  MemStream ms(b.data(), uint32_t(b.size()));
  EXPECT_EQ(ReadDocumentHeader(&back, &ms, uint32_t(b.size())), b.size());
  EXPECT_EQ(DocTextStyleCount(&back), 0u);
  EXPECT_EQ(DocSharedPictureCount(&back), 0u);
}

TEST(DocumentTables, DocumentEntryRoundTripsInBothByteOrders) {
  PageModelDocument doc;
  FillTables(&doc);
  Bytes le = DocEntryBytes(&doc);
  EXPECT_EQ(le.size(), DocumentEntryContentSize(&doc));
  PageModelDocument back;
  MemStream ms(le.data(), uint32_t(le.size()));
  ReadDocumentHeader(&back, &ms, uint32_t(le.size()));
  // Comparing rewritten bytes covers every stored field at once, but it can't notice a field that
  // is never written, such as the scale checked below.
  EXPECT_EQ(DocEntryBytes(&back), le);
  EXPECT_EQ(DocTextStyleCount(&back), 3u);
  EXPECT_EQ(DocTextStyleAt(&back, 2)->fontName[31], u'5');
  EXPECT_EQ(DocTextStyleAt(&back, 0)->scale, 0) << "scale is not stored";
  EXPECT_EQ(back.cellFormats[1].numberFormat, 15);
  EXPECT_EQ(back.glyphs[1]->width, 10);
  EXPECT_EQ(TextOf(&back.info.encoding), u"UNICODE");
  EXPECT_EQ(back.sharedPictures[0]->length, 37u);

  // The 0 selects the opposite byte order. These bytes are not compared with the first set
  // directly; they are read through a swapping stream, and the loaded document is then written in
  // the default order for the comparison.
  Bytes be = WriteWith([&](EngineStream* s) { WriteDocumentEntryContent(&doc, s); }, 0);
  SwapReadStream sw(be.data(), uint32_t(be.size()), false);
  PageModelDocument fromBe;
  ReadDocumentHeader(&fromBe, &sw, uint32_t(be.size()));
  EXPECT_EQ(DocEntryBytes(&fromBe), le);
}

TEST(DocumentTables, DocumentEntryThroughFileStreamsInBothByteOrders) {
  PageModelDocument doc;
  FillTables(&doc);
  Bytes le = DocEntryBytes(&doc);
  for (uint8_t order : {1, 0}) {
    std::string path = TempPath("entry.bin");
    EngineString p;
    PmStrFromUtf8Path(&p, path.c_str());
    FileStream fs(&p);
    ASSERT_EQ(fs.Open("wb+"), 1);
    fs.writeLittleEndian = order;
    EXPECT_EQ(WriteDocumentEntryContent(&doc, &fs), le.size());
    // Closing comes before the path is read back, and the file is removed before the comparisons,
    // so a mismatch leaves no temporary file behind.
    fs.Close();
    PmStrDrop(&p);
    Bytes file = ReadFile(path);
    std::remove(path.c_str());
    if (order) {
      EXPECT_EQ(file, le);
    }
    SwapReadStream in(file.data(), uint32_t(file.size()), true);
    MemStream plain(file.data(), uint32_t(file.size()));
    PageModelDocument back;
    // The cast gives both branches a common base pointer type; the two stream classes have no
    // direct conversion to each other.
    ReadDocumentHeader(&back, order ? static_cast<EngineStream*>(&plain) : &in, uint32_t(file.size()));
    EXPECT_EQ(DocEntryBytes(&back), le) << int(order);
  }
}

// The added grid and the changed page size are separate decisions. Kinds 1 and 14 get both, 11906
// x 16838 becoming 47 x 67; kind 10 gets the grid but keeps its size; kind 12 keeps its single box
// and its size.
TEST(Pages, ReadPageOfFlowingTextGetsAGridAndCellSizes) {
  PageModelPage src;
  src.header.width = 11906;
  src.header.height = 16838;
  PageAddRecord(&src, kTagBox);
  Bytes body = PageBytes(&src);
  for (uint8_t kind : {1, 14, 10, 12}) {
    PageModelDocument doc;
    doc.info.sourceKind = kind;
    MemStream ms(body.data(), uint32_t(body.size()));
    EXPECT_EQ(DocReadPage(&doc, &ms, uint32_t(body.size())), body.size());
    ASSERT_EQ(doc.pages.Count(), 1u);
    PageModelPage* p = DocFirstPage(&doc);
    bool flowing = kind == 1 || kind == 14;
    EXPECT_EQ(p->header.width, flowing ? 47u : 11906u);
    EXPECT_EQ(p->header.height, flowing ? 67u : 16838u);
    EXPECT_EQ(p->records.Count(), kind == 12 ? 1u : 2u);
    EXPECT_EQ(p->records[p->records.Count() - 1]->Tag(), kind == 12 ? kTagBox : kTagGrid);
  }
}

TEST(Pages, SizeOperationsMatchWhatIsWrittenPlain) {
  PageModelPage page;
  page.records.Append(MakeImage());
  page.records.Append(MakeBox());
  page.records.Append(MakeTextNote());
  page.images.Append(MakeBlob(50, 1));
  // A blob without data still has to be counted the way it is written, so an empty one is
  // included.
  page.images.Append(MakeBlob(0, 1));
  page.pictures.Append(MakeBlob(19, 4));
  page.pageBlob = MakeBlob(11, 5);
  page.blobs.Append(MakeBlob(13, 6));
  // AddSize adds to the caller's total instead of setting it, so the total has to start at zero.
  uint32_t total = 0;
  page.AddSize(&total);
  // All contents here stay under the compression threshold: stored plain.
  EXPECT_EQ(total, PageBytes(&page).size());
  PageModelDocument doc;
  FillTables(&doc);
  uint32_t docTotal = 0;
  doc.AddDocumentEntrySize(&docTotal);
  // This size includes the entry's own header, unlike DocumentEntryContentSize, which matches the
  // content bytes alone.
  EXPECT_EQ(docTotal, kEntryHeaderSize + DocEntryBytes(&doc).size());
}

TEST(Pages, ImageDataAndRecordCounts) {
  PageModelPage page;
  ImageData* d = PageAddImageData(&page);
  EXPECT_EQ(d->owns, 1u);
  EXPECT_EQ(d->transparent, -1);
  EXPECT_EQ(PageImageCount(&page), 1u);
  EXPECT_EQ(PageImageAt(&page, 0), d);
  EXPECT_EQ(PageImageAt(&page, 1), nullptr);
  PageAddRecord(&page, kTagBox);
  PageAddRecord(&page, kTagImage);
  EXPECT_TRUE(PageRecordResize(&page, 1));
  EXPECT_EQ(PageRecordCount(&page), 1u);
  // A borrowed block is not freed with the picture.
  uint8_t borrowed[4] = {1, 2, 3, 4};
  d->data = borrowed;
  d->length = 4;
  // The block is a local array, so ownership must be cleared before the page is freed; otherwise
  // stack memory would be passed to the heap.
  d->owns = 0;
  PageObjectFree(&page);
  // PageObjectFree empties the page but leaves the object usable: its counts are read here and its
  // destructor still runs at the end of the test.
  EXPECT_EQ(PageImageCount(&page), 0u);
  EXPECT_EQ(PageRecordCount(&page), 0u);
}

TEST(Documents, DestroyFreesBothPageListsWhicheverIsLonger) {
  // With two ordinary pages, 0 resident pages makes the ordinary list the longer one and 3 makes
  // the resident list longer.
  for (int resident : {0, 3}) {
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    FillTables(doc);
    for (int i = 0; i < 2; i++) FillPage(DocAppendNewPage(doc), i);
    for (int i = 0; i < resident; i++) {
      auto* p = new PageModelPage;
      FillPage(p, 10 + i);
      doc->residentPages.Append(p);
    }
    // Destroy releases the contents but not the document itself, so the counts can still be read
    // and the delete below is needed.
    DocumentObjectDestroy(doc);
    EXPECT_EQ(doc->pages.Count(), 0u);
    EXPECT_EQ(doc->residentPages.Count(), 0u);
    EXPECT_EQ(DocTextStyleCount(doc), 0u);
    delete doc;  // leak checking shows whether everything went
  }
}

TEST(Documents, PageListResizeLeavesDroppedPagesToTheirOwner) {
  PageModelDocument doc;
  PageModelPage* kept = DocAppendNewPage(&doc);
  // Shrinking only forgets the pointer. The document can no longer free the page, so the test must
  // do so through the pointer it kept; if resizing freed it too, that delete would be a double
  // free.
  EXPECT_TRUE(DocPageListResize(&doc, 0));
  EXPECT_EQ(DocFirstPage(&doc), nullptr);
  delete kept;  // still alive: the owner frees it
}
