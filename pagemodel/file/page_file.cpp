// Reading entries of a page file, and the resident pages of a document.
#include "pagemodel/file/page_file.h"

#include <cstring>

#include "pagemodel/stream/stream_io.h"

PageFile::PageFile() { PmStrInit(&path); }
// PageFileClose leaves an empty but valid string in 'path', which still has to be dropped here.
PageFile::~PageFile() {
  PageFileClose(this);
  PmStrDrop(&path);
}

// Returns an object even when the file cannot be opened. Its stream is then null, WalkEntries does
// nothing, and the read functions report no content. The number is not used.
PageFile* PageFileOpen(const EngineString* path, int32_t) {
  PageFile* pf = new PageFile;
  PmStrAssign(&pf->path, path);
  pf->stream = new FileStream(path);
  if (!pf->stream->Open("rb")) {
    delete pf->stream;
    pf->stream = nullptr;
  }
  return pf;
}

PageFile* PageFileOpen(const char* path, int32_t number) {
  EngineString p;
  PmStrFromUtf8Path(&p, path);
  PageFile* pf = PageFileOpen(&p, number);
  PmStrDrop(&p);
  return pf;
}

PageFile* PageFileOpenStream(EngineStream* stream) {
  PageFile* pf = new PageFile;
  pf->stream = stream;
  return pf;
}

// A second call does no harm: the stream is null by then and the path already empty.
void PageFileClose(PageFile* pf) {
  delete pf->stream;
  pf->stream = nullptr;
  EngineString empty;
  PmStrInit(&empty);
  PmStrAssign(&pf->path, &empty);
  PmStrDrop(&empty);
}

namespace {

// Walks the entry headers. The visitor sees each header whose stored bytes
// lie inside the file, with the stream at those bytes, and returns false to
// stop. Entries of length 0 carry no content and are passed over.
template <class Visit>
void WalkEntries(EngineStream* s, Visit visit) {
  if (!s) return;
  uint64_t fileLength = s->Length();
  s->SetPosition(0);
  uint16_t h = 0;
  if (fileLength < 2) return;
  StreamReadU16(s, &h);
  // The text's length is counted in 16-bit units, so 16 units put the first entry at 2 + 2 * 16 =
  // 34.
  uint64_t offset = 2 + 2 * uint64_t(h);  // the header text is not compared
  s->SetPosition(uint32_t(offset));
  while (offset + kEntryHeaderSize <= fileLength) {
    EntryHeader e;
    ReadEntryHeader(s, &e);
    offset += kEntryHeaderSize;
    if (e.length == 0) continue;
    // The loop condition keeps offset at or below fileLength, so this subtraction cannot wrap.
    if (e.storedSize > fileLength - offset) return;  // cut off by the file's end
    if (!visit(e, uint32_t(offset))) return;
    offset += e.storedSize;
    // The visitor may have read any part of the stored bytes, or none, so the position is set
    // afresh for the next header.
    s->SetPosition(uint32_t(offset));
  }
}

uint8_t* ReadStored(EngineStream* s, const EntryHeader& e) {
  uint8_t* b = static_cast<uint8_t*>(MemAlloc(e.storedSize));
  if (!b) return nullptr;
  uint32_t got = s->ReadBytes(b, e.storedSize);
  // Bytes the stream did not deliver become zeros, and the block keeps its stated size.
  if (got < e.storedSize) std::memset(b + got, 0, e.storedSize - got);
  return b;
}

// An entry's content: inflated when it inflates, else as stored.
uint8_t* ReadContent(EngineStream* s, const EntryHeader& e, bool alwaysInflate, uint32_t* length) {
  uint8_t* stored = ReadStored(s, e);
  if (!stored) return nullptr;
  // For pages, equal sizes mean plain content. The document entry passes alwaysInflate, since
  // SaveDocument stores the true length even if the compressed size happens to equal it.
  if (alwaysInflate || e.storedSize != e.length) {
    int32_t refused = 0;
    uint32_t size = 0;
    uint8_t* inflated = PageFileInflate(stored, e.storedSize, e.length, &size, &refused);
    if (inflated) {
      MemFree(stored);
      *length = size;
      return inflated;
    }
  }
  *length = e.storedSize;
  return stored;
}

}  // namespace

// The first document entry is used and ends the walk. The block returned belongs to the caller,
// who frees it with MemFree.
uint8_t* PageFileReadDocument(PageFile* pf, uint32_t* length) {
  *length = 0;
  uint8_t* out = nullptr;
  WalkEntries(pf->stream, [&](const EntryHeader& e, uint32_t) {
    if (e.kind != kEntryDocument) return true;
    out = ReadContent(pf->stream, e, true, length);
    return false;
  });
  if (!out) *length = 0;
  return out;
}

// Collects the resident pages, those numbered 0, still as raw bodies. A page that cannot be read
// or appended is left out and the walk goes on; 'total' sums the content bytes of those kept.
uint32_t PageFileReadAllPages(PageFile* pf, uint32_t* total, PmArray<PageFileBuffer>* buffers) {
  *total = 0;
  WalkEntries(pf->stream, [&](const EntryHeader& e, uint32_t) {
    if (e.kind != kEntryPage || e.number != 0) return true;
    PageFileBuffer b{nullptr, 0};
    b.data = ReadContent(pf->stream, e, false, &b.length);
    if (b.data && buffers->Append(b)) {
      *total += b.length;
    } else {
      MemFree(b.data);
    }
    return true;
  });
  return buffers->Count();
}

uint8_t* PageFileReadPage(PageFile* pf, uint32_t number, uint32_t* length) {
  *length = 0;
  uint8_t* out = nullptr;
  WalkEntries(pf->stream, [&](const EntryHeader& e, uint32_t) {
    // The first page with this number wins. Number 0 gives the first resident page.
    if (e.kind != kEntryPage || e.number != number) return true;
    out = ReadContent(pf->stream, e, false, length);
    return false;
  });
  if (!out) *length = 0;
  return out;
}

uint32_t PageFileListEntries(PageFile* pf, PmArray<PageFileEntryInfo>* entries) {
  WalkEntries(pf->stream, [&](const EntryHeader& e, uint32_t offset) {
    PageFileEntryInfo info{e.kind, e.flag, e.number, e.storedSize, e.length, offset};
    // A list that cannot grow ends the walk, leaving the entries gathered so far.
    return entries->Append(info);
  });
  return entries->Count();
}

namespace {

PageModelPage* PageFromBuffer(const PageFileBuffer& b) {
  MemStream ms(b.data, b.length);
  PageModelPage* page = new PageModelPage;
  PageRead(page, &ms, b.length);
  return page;
}

// Pages the document already holds count as duplicates too, so the first page with a given master
// id stays. If id 5 is present, a page with id 5 from the file is parsed, compared and deleted.
void ReadResidentPages(PageFile* pf, PageModelDocument* doc) {
  PmArray<PageFileBuffer> buffers;
  uint32_t total = 0;
  uint32_t n = PageFileReadAllPages(pf, &total, &buffers);
  for (uint32_t i = 0; i < n; i++) {
    PageModelPage* page = PageFromBuffer(buffers[i]);
    bool duplicate = false;
    for (PageModelPage* p : doc->residentPages)
      if (p->header.masterId == page->header.masterId) duplicate = true;
    if (duplicate || !doc->residentPages.Append(page)) delete page;
    MemFree(buffers[i].data);
  }
}

}  // namespace

PmArray<PageModelPage*>* DocReadAllPages(PageModelDocument* doc) {
  PageFile* pf = PageFileOpen(&doc->pageFilePath, doc->documentNumber);
  ReadResidentPages(pf, doc);
  delete pf;
  return &doc->residentPages;
}

// The document entry comes first: without it the function returns 0 before adding any page.
int32_t PageFileLoadDocument(PageFile* pf, PageModelDocument* doc) {
  uint32_t len = 0;
  uint8_t* content = PageFileReadDocument(pf, &len);
  if (!content) return 0;
  MemStream ms(content, len);
  ReadDocumentHeader(doc, &ms, len);
  MemFree(content);
  ReadResidentPages(pf, doc);
  // Numbered pages in file order.
  PmArray<PageFileEntryInfo> entries;
  // The entries are listed once and then read by offset, which spares a walk from the start of the
  // file for every page and keeps pages that share a number.
  PageFileListEntries(pf, &entries);
  for (const PageFileEntryInfo& e : entries) {
    if (e.kind != kEntryPage || e.number == 0) continue;
    EntryHeader h;
    h.kind = e.kind;
    h.storedSize = e.storedSize;
    h.length = e.length;
    pf->stream->SetPosition(e.offset);
    PageFileBuffer b{nullptr, 0};
    b.data = ReadContent(pf->stream, h, false, &b.length);
    // An unreadable page is skipped and the load still returns 1, so a page's index in doc->pages
    // can differ from its number minus one.
    if (!b.data) continue;
    PageModelPage* page = PageFromBuffer(b);
    MemFree(b.data);
    if (!doc->pages.Append(page)) delete page;
  }
  return 1;
}
