#pragma once
// The page file (".krx"): a UTF-16 header text, then entries of a 14-byte
// header and their stored bytes: the zlib-compressed document entry (kind
// 1), one page body per page (kind 2; number 0 resident, 1..N in order) and
// the document blob entry (kind 13).
#include "pagemodel/core/pm_array.h"
#include "pagemodel/document/document.h"
#include "pagemodel/stream/engine_stream.h"

enum : uint8_t {
  kEntryDocument = 1,
  kEntryPage = 2,
  kEntryDocBlobs = 13,
  // Sub-entries of a page body.
  kSubRecords = 3,
  kSubImages = 4,
  kSubPageBlob = 8,
  kSubBlobs = 12,
  kSubPictures = 16,
};

// Contents at or below this size are stored plain.
constexpr uint32_t kCompressThreshold = 1024;
extern const char kPageFileHeaderText[];  // "KRX-Tarnwick-1.0"
// A saved file starts with the header text's length and its 16-bit units.
constexpr uint32_t kPageFileHeaderUnits = 16;
constexpr uint32_t kPageFileHeaderBytes = 2 + 2 * kPageFileHeaderUnits;
// Whether the n bytes are that start, low bytes first as the readers read
// numbers.
bool PageFileHeaderMatches(const uint8_t* bytes, uint32_t n);

// Page body: '6' record, then sub-entries 3, 4, 16, 8, 12.
uint32_t PageRead(PageModelPage* page, EngineStream* s, uint32_t length);
uint32_t PageWrite(PageModelPage* page, EngineStream* s);

// Document entry content: the document-level records in file order.
uint32_t DocumentEntryContentSize(const PageModelDocument* doc);
uint32_t WriteDocumentEntryContent(const PageModelDocument* doc, EngineStream* s);
uint32_t ReadDocumentHeader(PageModelDocument* doc, EngineStream* s, uint32_t length);

// The whole file; returns its size.
uint32_t SaveDocument(PageModelDocument* doc, EngineStream* s);
// 1 when the file could be opened for writing.
int32_t DocSaveToFile(PageModelDocument* doc, const EngineString* path);
int32_t DocSaveToFile(PageModelDocument* doc, const char* path);

class PageFile : public EngineHeapObject {
 public:
  PageFile();
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  EngineString path;
  EngineStream* stream = nullptr;  // none when the file could not be opened
};

struct PageFileBuffer {
  uint8_t* data;  // engine heap; the caller frees it
  uint32_t length;
};

struct PageFileEntryInfo {
  uint8_t kind;
  uint8_t flag;
  uint32_t number;
  uint32_t storedSize;
  uint32_t length;
  uint32_t offset;  // of the stored bytes
};

PageFile* PageFileOpen(const EngineString* path, int32_t documentNumber);
PageFile* PageFileOpen(const char* path, int32_t documentNumber);
// A page file over a stream already open for reading (the page file takes
// it over), such as a memory stream over a whole file.
PageFile* PageFileOpenStream(EngineStream* stream);
// Closes and deletes the stream, releases the path (the object stays).
void PageFileClose(PageFile* pf);
// Content blocks from the engine heap, or null with length 0.
uint8_t* PageFileReadDocument(PageFile* pf, uint32_t* length);
uint32_t PageFileReadAllPages(PageFile* pf, uint32_t* total, PmArray<PageFileBuffer>* buffers);
uint8_t* PageFileReadPage(PageFile* pf, uint32_t number, uint32_t* length);
// Every entry header that lies whole inside the file, in file order.
uint32_t PageFileListEntries(PageFile* pf, PmArray<PageFileEntryInfo>* entries);

// Reads the resident pages of the document's page file; a page whose master
// id is already among them is dropped.
PmArray<PageModelPage*>* DocReadAllPages(PageModelDocument* doc);
// Reads a whole page file into a document: its document entry, its resident
// pages (as DocReadAllPages) and every numbered page in file order. For
// tools and tests; the viewer reads numbered pages one at a time. Returns
// 0 when the file holds no document entry.
int32_t PageFileLoadDocument(PageFile* pf, PageModelDocument* doc);

// zlib helpers: 1 on success with *outLength set.
int32_t PageFileCompress(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t capacity, uint32_t* outLength);
// Inflates into a new engine-heap block of 'length' bytes; null when the
// data does not inflate (*refused 0) or when no block is given for that
// length, also when no deflate stream of n bytes can produce it (*refused 1).
uint8_t* PageFileInflate(const uint8_t* src, uint32_t n, uint32_t length, uint32_t* outLength, int32_t* refused);
