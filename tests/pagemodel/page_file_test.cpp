// Whole documents saved to ".krx" files and read back page by page.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>

#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// Saves small documents with the page-file writer, to disk or into a memory stream, and reads them
// back entry by entry to compare both sides as serialised bytes. BuildDocument makes the source,
// Entries lists what a file holds, and BodyWithRecords builds page bodies whose stated sizes the
// writer would not produce. Numbered pages are fetched one at a time through an open PageFile,
// while resident pages come in together through the document's pageFilePath, which has to be set
// first. Tests that write a file remove it at their end.
constexpr int kNumbered = 5;
constexpr int kResident = 2;

// The caller owns the returned document and deletes it. Numbered pages are filled with 1 to 5 and
// resident ones with 100 and 101.
PageModelDocument* BuildDocument() {
  auto* doc = new PageModelDocument;
  FillTables(doc);
  doc->documentNumber = 42;
  doc->info.pageCount = kNumbered;
  for (int i = 0; i < kNumbered; i++) FillPage(DocAppendNewPage(doc), i + 1, i == 2);
  for (int i = 0; i < kResident; i++) {
    auto* p = new PageModelPage;
    FillPage(p, 100 + i);
    doc->residentPages.Append(p);
  }
  return doc;
}

// A failing ASSERT leaves only this helper, so the calling test goes on with its next page.
void ExpectSamePage(PageModelPage* a, PageModelPage* b) {
  EXPECT_EQ(a->header.width, b->header.width);
  EXPECT_EQ(a->header.height, b->header.height);
  EXPECT_EQ(a->header.masterMask, b->header.masterMask);
  EXPECT_EQ(a->header.background, b->header.background);
  EXPECT_EQ(a->header.masterId, b->header.masterId);
  ASSERT_EQ(a->records.Count(), b->records.Count());
  EXPECT_EQ(RecordBytes(a), RecordBytes(b));
  EXPECT_EQ(BlobBytes(a->images), BlobBytes(b->images));
  EXPECT_EQ(BlobBytes(a->pictures), BlobBytes(b->pictures));
  EXPECT_EQ(BlobBytes(a->blobs), BlobBytes(b->blobs));
  // Both pages must have the blob or both lack it; the assertion also keeps b's pointer from being
  // dereferenced when only a has one.
  ASSERT_EQ(a->pageBlob != nullptr, b->pageBlob != nullptr);
  if (a->pageBlob) {
    EXPECT_EQ(a->pageBlob->length, b->pageBlob->length);
  }
}

struct Entry {
  uint8_t kind;
  uint32_t number, stored, length;
};

// The fields are copied into plain entries, so the result outlives the PageFile deleted here.
std::vector<Entry> Entries(const char* path) {
  std::vector<Entry> out;
  PageFile* pf = PageFileOpen(path, 0);
  PmArray<PageFileEntryInfo> list;
  PageFileListEntries(pf, &list);
  for (const PageFileEntryInfo& e : list) out.push_back({e.kind, e.number, e.storedSize, e.length});
  delete pf;
  return out;
}

// A page body of the header and one records sub-entry with the given
// stored bytes and stated length.
Bytes BodyWithRecords(const Bytes& stored, uint32_t length) {
  // The stored size is the true one and the length is whatever the caller claims, so the two can
  // disagree. No other sub-entries follow, and the reader has to accept a body that ends there.
  return WriteWith([&](EngineStream* s) {
    PageHeaderRecord h;
    h.Write(s);
    EntryHeader e;
    e.kind = kSubRecords;
    e.flag = 1;
    e.storedSize = uint32_t(stored.size());
    e.length = length;
    WriteEntryHeader(s, &e);
    s->WriteBytes(stored.data(), uint32_t(stored.size()));
  });
}

}  // namespace

TEST(PageFiles, DocumentSavesAndReadsBackPageByPage) {
  std::string path = TempPath("doc.krx");
  PageModelDocument* doc = BuildDocument();
  ASSERT_EQ(DocSaveToFile(doc, path.c_str()), 1);
  Bytes file = ReadFile(path);

  // The same bytes through a memory stream, and the returned size.
  MemStream ms(nullptr, 0);
  // The return value is the number of bytes written, so it has to equal the size of the file on
  // disk.
  EXPECT_EQ(SaveDocument(doc, &ms), file.size());
  EXPECT_EQ(Contents(ms), file);

  // Header: 16 and the UTF-16 text.
  ASSERT_GT(file.size(), 34u);
  EXPECT_EQ(file[0], 16);
  EXPECT_EQ(file[1], 0);
  // Character i lies at bytes 2 + 2i and 3 + 2i, low byte first. The last one ends at byte 33,
  // which puts the first entry at offset 34.
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(file[2 + 2 * i], uint8_t(kPageFileHeaderText[i]));
    EXPECT_EQ(file[3 + 2 * i], 0);
  }

  // Entries in writer order; the document entry is compressed.
  std::vector<Entry> entries = Entries(path.c_str());
  // In order: the document, two resident pages, five numbered pages and the document blobs, nine
  // in all.
  ASSERT_EQ(entries.size(), size_t(1 + kResident + kNumbered + 1));
  EXPECT_EQ(entries[0].kind, kEntryDocument);
  EXPECT_LT(entries[0].stored, entries[0].length);
  EXPECT_EQ(entries[0].length, DocumentEntryContentSize(doc));
  // Resident pages share the number 0, which keeps them apart from the numbered pages that start
  // at 1.
  for (int i = 0; i < kResident; i++) EXPECT_EQ(entries[1 + i].number, 0u);
  for (int i = 0; i < kNumbered; i++) {
    EXPECT_EQ(entries[1 + kResident + i].kind, kEntryPage);
    EXPECT_EQ(entries[1 + kResident + i].number, uint32_t(i + 1));
    // A page entry is stored as it is; compression happens further in, on the records list of the
    // page body.
    EXPECT_EQ(entries[1 + kResident + i].stored, entries[1 + kResident + i].length);
  }
  EXPECT_EQ(entries.back().kind, kEntryDocBlobs);
  EXPECT_EQ(entries.back().length, 2u);

  // Document entry.
  PageFile* pf = PageFileOpen(path.c_str(), 42);
  // PageFileOpen returns an object even when the file cannot be opened, so the stream is what
  // tells success.
  ASSERT_NE(pf->stream, nullptr);
  uint32_t len = 0;
  uint8_t* content = PageFileReadDocument(pf, &len);
  ASSERT_NE(content, nullptr);
  PageModelDocument back;
  MemStream dm(content, len);
  // The reader reports the bytes it consumed, and here it must use up the whole entry.
  EXPECT_EQ(ReadDocumentHeader(&back, &dm, len), len);
  // The buffer belongs to the caller and goes back through MemFree, after the stream over it has
  // been read.
  MemFree(content);
  EXPECT_EQ(DocEntryBytes(&back), DocEntryBytes(doc));

  // Resident pages.
  PmStrFromUtf8Path(&back.pageFilePath, path.c_str());
  // Only the resident pages are loaded by this call; the numbered loop below still finds
  // back.pages empty.
  DocReadAllPages(&back);
  ASSERT_EQ(back.residentPages.Count(), uint32_t(kResident));
  for (int i = 0; i < kResident; i++) ExpectSamePage(doc->residentPages[i], back.residentPages[i]);

  // Numbered pages, one at a time as the viewer reads them.
  for (int n = 1; n <= kNumbered; n++) {
    SCOPED_TRACE(n);
    uint32_t plen = 0;
    uint8_t* body = PageFileReadPage(pf, uint32_t(n), &plen);
    ASSERT_NE(body, nullptr);
    MemStream pm(body, plen);
    EXPECT_EQ(DocReadPage(&back, &pm, plen), plen);
    MemFree(body);
    ASSERT_EQ(back.pages.Count(), 1u);
    ExpectSamePage(doc->pages[uint32_t(n - 1)], back.pages[0]);
    EXPECT_EQ(doc->pages[uint32_t(n - 1)]->documentNumber, 42);
    // DocReadPage appends to back.pages, so the page is deleted and the list cleared to have the
    // next one at index 0 again.
    delete back.pages[0];
    back.pages.Clear();
  }
  // A value other than zero shows that a failed read also resets the length.
  uint32_t missing = 7;
  EXPECT_EQ(PageFileReadPage(pf, kNumbered + 1, &missing), nullptr);
  EXPECT_EQ(missing, 0u);
  delete pf;
  delete doc;
  std::remove(path.c_str());
}

// The limit is 1024 bytes: a list of that size stays plain, one byte more is compressed.
TEST(PageFiles, RecordListsOverTheThresholdAreCompressed) {
  for (uint32_t size : {1024u, 1025u}) {
    PageModelPage page;
    if (size == 1025) {
      page.records.Append(new BoxRecord);       // 31
      page.records.Append(new LinkAreaRecord);  // 18
    }
    // 128 values of 8 bytes give 1024. With the two records above, 31 + 18 + 122 * 8 gives 1025.
    uint32_t values = size == 1024 ? 128 : 122;
    for (uint32_t i = 0; i < values; i++) page.records.Append(new PageValueRecord);  // 8 each
    Bytes body = PageBytes(&page);
    MemStream ms(body.data(), uint32_t(body.size()));
    // The page header takes 21 bytes, so the header of the first sub-entry, the records, starts
    // here.
    ms.SetPosition(21);
    EntryHeader h;
    ReadEntryHeader(&ms, &h);
    EXPECT_EQ(h.kind, kSubRecords);
    EXPECT_EQ(h.length, size);
    if (size == 1024)
      EXPECT_EQ(h.storedSize, 1024u);
    else
      EXPECT_LT(h.storedSize, 1025u);
    PageModelPage back;
    MemStream rs(body.data(), uint32_t(body.size()));
    // The same call reads both forms, and consumes the body to its last byte.
    EXPECT_EQ(PageRead(&back, &rs, uint32_t(body.size())), body.size());
    EXPECT_EQ(RecordBytes(&back), RecordBytes(&page));
  }
}

TEST(PageFiles, StatedLengthAboveTheInflatedSizeAndContentThatDoesNotInflate) {
  PageModelPage src;
  for (int i = 0; i < 3; i++) src.records.Append(MakeBox());
  Bytes list;
  // Record bytes joined in order form the list just as a page body stores it.
  for (const Bytes& r : RecordBytes(&src)) list.insert(list.end(), r.begin(), r.end());
  // Compressed, stated as d + 32 (the writer's mark for equal sizes).
  Bytes packed(compressBound(uLong(list.size())));
  // On input n is the room in the buffer, on return the compressed size, to which the buffer is
  // then cut.
  uLongf n = uLongf(packed.size());
  ASSERT_EQ(compress(packed.data(), &n, list.data(), uLong(list.size())), Z_OK);
  packed.resize(n);
  // The stated length is 32 more than what inflates, so the reader has to go by the bytes it
  // really got.
  Bytes body = BodyWithRecords(packed, uint32_t(list.size() + 32));
  PageModelPage a;
  MemStream ms(body.data(), uint32_t(body.size()));
  PageRead(&a, &ms, uint32_t(body.size()));
  EXPECT_EQ(RecordBytes(&a), RecordBytes(&src));
  // Plain bytes whose stated length differs: parsed as stored.
  body = BodyWithRecords(list, uint32_t(list.size() + 5));
  // Stored size and length differ by 5, as they could for compressed data, but these bytes do not
  // inflate and are parsed directly.
  PageModelPage b;
  MemStream ms2(body.data(), uint32_t(body.size()));
  PageRead(&b, &ms2, uint32_t(body.size()));
  EXPECT_EQ(RecordBytes(&b), RecordBytes(&src));
}

TEST(PageFiles, EmptyPageWritesEmptySubEntries) {
  PageModelPage page;
  Bytes body = PageBytes(&page);
  // '6' 21, then 3, 4, 16 (count only: 2), 8 (flag: 2), 12 (count: 2).
  EXPECT_EQ(body.size(), 21u + 14 + (14 + 2) + (14 + 2) + (14 + 2) + (14 + 2));
  // The 14 bytes are one sub-entry header: kind 3, flag 1 and zeros, the sizes among them, with no
  // content after it.
  EXPECT_EQ(Bytes(body.begin() + 21, body.begin() + 35), (Bytes{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  PageModelPage back;
  MemStream ms(body.data(), uint32_t(body.size()));
  EXPECT_EQ(PageRead(&back, &ms, uint32_t(body.size())), body.size());
  EXPECT_EQ(back.records.Count(), 0u);
  EXPECT_EQ(back.header.masterMask, 7);
  EXPECT_EQ(back.header.masterId, -1);
}

TEST(PageFiles, HeaderTextIsNotCheckedAndDuplicateMastersAreDropped) {
  std::string path = TempPath("masters.krx");
  PageModelDocument doc;
  for (int i = 0; i < 3; i++) {
    auto* p = new PageModelPage;
    // The ids are 0, 1 and 1, and the widths 1000 to 1002 tell which of the two equal ids was
    // kept.
    p->header.masterId = i == 2 ? 1 : i;  // the third repeats the second's id
    p->header.width = 1000u + uint32_t(i);
    doc.residentPages.Append(p);
  }
  ASSERT_EQ(DocSaveToFile(&doc, path.c_str()), 1);
  Bytes file = ReadFile(path);
  // Byte 2 is the low byte of the first header character, just after the two-byte count.
  file[2] = 'Q';  // another header text
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  PageModelDocument back;
  PmStrFromUtf8Path(&back.pageFilePath, path.c_str());
  DocReadAllPages(&back);
  ASSERT_EQ(back.residentPages.Count(), 2u);
  EXPECT_EQ(back.residentPages[0]->header.width, 1000u);
  // Width 1001 means the first page with an id stays and the later one is dropped.
  EXPECT_EQ(back.residentPages[1]->header.width, 1001u);
  std::remove(path.c_str());
}

TEST(PageFiles, MissingFileGivesNothing) {
  std::string path = TempPath("absent.krx");
  // A file left by an earlier run would defeat the test.
  std::remove(path.c_str());
  PageFile* pf = PageFileOpen(path.c_str(), 0);
  EXPECT_EQ(pf->stream, nullptr);
  uint32_t len = 9;
  EXPECT_EQ(PageFileReadDocument(pf, &len), nullptr);
  EXPECT_EQ(len, 0u);
  EXPECT_EQ(PageFileReadPage(pf, 1, &len), nullptr);
  delete pf;
  PageModelDocument doc;
  // The page already in the list has to survive a read that finds no file, hence the count of 1
  // below.
  doc.residentPages.Append(new PageModelPage);
  PmStrFromUtf8Path(&doc.pageFilePath, path.c_str());
  EXPECT_EQ(DocReadAllPages(&doc)->Count(), 1u);
  // The folder does not exist, so the file cannot be created and the save reports 0.
  EXPECT_EQ(DocSaveToFile(&doc, "/nonexistent-folder/x.krx"), 0);
}

TEST(PageFiles, ByteOrderZeroSwapsTheFileNumbers) {
  PageModelDocument doc;
  MemStream ms(nullptr, 0);
  ms.writeLittleEndian = 0;
  SaveDocument(&doc, &ms);
  Bytes b = Contents(ms);
  // The count 16 and each character now have their high byte first, so 'K' follows its zero byte.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0, 16, 0, 'K'}));
  // Kind and flag are single bytes and read the same in either order.
  EXPECT_EQ(b[34], kEntryDocument);
  EXPECT_EQ(b[35], 1);
}

// What a saved file starts with is told apart from other bytes: a start cut
// short, another header text, or the numbers of a swapped byte order.
TEST(PageFiles, TheHeaderOfASavedFileMatchesAndOthersDoNot) {
  PageModelDocument doc;
  MemStream ms(nullptr, 0);
  SaveDocument(&doc, &ms);
  const Bytes saved = Contents(ms);
  // The cases below index into these bytes and cut one off the header, which needs a full header
  // to be there.
  ASSERT_GE(saved.size(), size_t(kPageFileHeaderBytes));
  EXPECT_TRUE(PageFileHeaderMatches(saved.data(), uint32_t(saved.size())));
  Bytes otherText = saved;
  otherText[2] = 'Q';
  MemStream swapped(nullptr, 0);
  swapped.writeLittleEndian = 0;
  SaveDocument(&doc, &swapped);
  // Eight bytes, fewer than the 34 that the count and text take, so this case is short as well as
  // different.
  const Bytes pdfStart = {'%', 'P', 'D', 'F', '-', '1', '.', '4'};
  const struct {
    const char* what;
    Bytes bytes;
  } others[] = {
      {"cut short", Bytes(saved.begin(), saved.begin() + kPageFileHeaderBytes - 1)},
      {"another text", otherText},
      {"swapped", Contents(swapped)},
      {"a PDF", pdfStart},
  };
  for (const auto& o : others) EXPECT_FALSE(PageFileHeaderMatches(o.bytes.data(), uint32_t(o.bytes.size()))) << o.what;
}
