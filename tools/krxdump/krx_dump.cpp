// krx-dump FILE: prints the entries of a page file, its document tables and
// every page with its records, as readable text.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "pagemodel/file/page_file.h"
#include "runtime/memory/heap_control.h"
#include "tools/krxdump/record_text.h"

namespace {

// The engine heap, sized for large files.
struct ToolHeap {
  // MemPoolLayout takes total by address, so the MemSetTotalSize call at the end gets whatever
  // value it left there, which need not be budget.
  explicit ToolHeap(int32_t budget) {
    int32_t total = budget;
    MemPoolLayout(&total);
    MemHeapControlCreate();
    SysMemLargePoolCreate();
    SysMemSmallPoolCreate();
    MemSetTotalSize(total);
  }
  ~ToolHeap() {
    // Teardown mirrors the setup: the pools go before the heap beneath them, and the control made
    // first is freed last.
    SysMemLargePoolFree();
    SysMemSmallPoolFree();
    MemHeapRelease();
    MemLargeArenaRelease();
    MemHeapControlFree();
  }
};

const char* EntryName(uint8_t kind) {
  switch (kind) {
    case kEntryDocument: return "document";
    case kEntryPage: return "page";
    case kEntryDocBlobs: return "document blobs";
    default: return "unknown";
  }
}

int Dump(const char* path) {
  PageFile* pf = PageFileOpen(path, 0);
  // A failed open shows as a null stream on a PageFile that still has to be deleted.
  if (!pf->stream) {
    std::fprintf(stderr, "krx-dump: cannot open %s\n", path);
    delete pf;
    return 1;
  }
  uint32_t length = pf->stream->Length();
  pf->stream->SetPosition(0);
  uint16_t h = 0;
  StreamReadU16(pf->stream, &h);
  uint16_t text[64] = {};
  // h is the header's own length in 16-bit units and may exceed the buffer, so the read is capped:
  // h = 100 reads and shows 64.
  uint32_t shown = h < 64 ? h : 64;
  pf->stream->ReadUnits(text, shown);
  std::printf("file: %s, %" PRIu32 " bytes, header %s\n", path, length, QuoteUnits(text, shown).c_str());

  PmArray<PageFileEntryInfo> entries;
  PageFileListEntries(pf, &entries);
  uint32_t pages = 0;
  for (const PageFileEntryInfo& e : entries) {
    std::printf("entry: kind %u (%s) number %" PRIu32 " stored %" PRIu32 " length %" PRIu32 " at %" PRIu32 "%s\n",
                e.kind, EntryName(e.kind), e.number, e.storedSize, e.length, e.offset,
                e.storedSize != e.length ? " compressed" : "");
    // Entries numbered 0 are left out of the total printed in "page i of N".
    if (e.kind == kEntryPage && e.number > 0) pages++;
  }

  PageModelDocument* doc = new PageModelDocument;
  int32_t ok = PageFileLoadDocument(pf, doc);
  // The page file is closed before the result is tested, so both outcomes release it; the printing
  // below needs only doc.
  delete pf;
  if (!ok) {
    std::printf("no document entry\n");
    delete doc;
    return 1;
  }
  PrintDocumentTables(stdout, doc);
  for (uint32_t i = 0; i < doc->residentPages.Count(); i++) {
    std::printf("resident page %u:\n", i + 1);
    PrintPage(stdout, doc->residentPages[i], "  ");
  }
  for (uint32_t i = 0; i < doc->pages.Count(); i++) {
    std::printf("page %u of %" PRIu32 ":\n", i + 1, pages);
    PrintPage(stdout, doc->pages[i], "  ");
  }
  delete doc;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: krx-dump FILE.krx\n");
    return 2;
  }
  // The heap must outlive everything Dump allocates, so it is built first and torn down after Dump
  // has deleted its objects.
  ToolHeap heap(64 << 20);
  return Dump(argv[1]);
}
