// The readers of this build behind the front ends: the workbook readers of
// the spreadsheet library and the two presentation readers.
#include "engine/convert/reader_services.h"

#include "ooxml/package/open_failure.h"
#include "sheet/page/sheet_page.h"
#include "sheet/xls/xls_workbook.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "slides/ppt/presentation_doc.h"
#include "slides/pptx/pptx_document.h"

namespace {

constexpr int32_t kStatusUnsupported = -3;
constexpr int32_t kStatusUnreadable = -4;

// Adapts the XlsDocument functions to the reader interface. The document is a member held by
// value, so the address published in g_CurrentXlsDocument stays the same for as long as the reader
// lives.
class XlsWorkbook final : public WorkbookReader {
 public:
  XlsWorkbook() { XlsDocumentInit(&doc_, 0); }
  ~XlsWorkbook() override { XlsDocumentDestroy(&doc_); }
  // The open workbook is the current spreadsheet document while it lives.
  int32_t Open(const char* path, int32_t* status) override {
    g_CurrentXlsDocument = &doc_;
    int32_t opened = XlsDocumentOpen(&doc_, path, status);
    // The front end deletes the reader right after a failed open, so the global set above must not
    // go on pointing into it.
    if (!opened) g_CurrentXlsDocument = nullptr;
    return opened;
  }
  // The front end calls the two package operations only for .xlsx, so here they just answer
  // failure with a status.
  int32_t OpenPackage(const char*, int32_t* status) override {
    *status = kStatusUnsupported;
    return 0;
  }
  int32_t ReadWorkbook(int32_t* status) override {
    *status = kStatusUnsupported;
    return 0;
  }
  int32_t LoadSheet(int32_t index, int32_t* status) override { return XlsDocLoadSheet(&doc_, index, status); }
  int32_t BuildSheetPage(int32_t index, ConvertRequest* request) override {
    return XlsBuildSheetPage(&doc_, index, request);
  }

 private:
  XlsDocument doc_;
};

class XlsxWorkbook final : public WorkbookReader {
 public:
  XlsxWorkbook() { XlsxDocumentInit(&doc_, 1); }
  ~XlsxWorkbook() override { XlsxDocumentDestroy(&doc_); }
  int32_t Open(const char*, int32_t* status) override {
    *status = kStatusUnsupported;
    return 0;
  }
  // The open workbook is the current spreadsheet document while it lives.
  int32_t OpenPackage(const char* path, int32_t* status) override {
    // The null test comes first so that the package is neither opened on a null path nor asked for
    // its failure reason; a null path reports -4. Unlike the .xls reader, the global is set only
    // after the open succeeded, so nothing has to be undone on failure.
    if (!path || !doc_.package.Open(path)) {
      *status = path ? OoxmlOpenFailureStatus(&doc_.package) : kStatusUnreadable;
      return 0;
    }
    g_CurrentXlsDocument = &doc_;
    return 1;
  }
  int32_t ReadWorkbook(int32_t* status) override {
    if (XlsxReadWorkbook(&doc_)) return 1;
    *status = kStatusUnreadable;
    return 0;
  }
  int32_t LoadSheet(int32_t index, int32_t* status) override { return XlsxLoadSheet(&doc_, index, status); }
  int32_t BuildSheetPage(int32_t index, ConvertRequest* request) override {
    return XlsBuildSheetPage(&doc_, index, request);
  }

 private:
  XlsxDocument doc_;
};

// The .ppt reader: a presentation document in one-page mode, whose header
// document (holding the text styles and the master pages) goes to the
// engine with the first page and is taken back from the engine's request on
// later pages.
class PptDeck final : public SlideDeckReader {
 public:
  // Until a page has been handed over, the header document belongs to this reader and is deleted
  // here. Afterwards the engine's request holds it, and deleting it would leave that pointer
  // dangling.
  ~PptDeck() override {
    DeleteWorkSlide();
    if (!handedOut_) delete doc_.headerDocument;
  }
  int32_t Status() override { return doc_.error; }
  void NewWorkSlide() override {
    // Deleting first keeps at most one work slide alive, however often a conversion starts.
    DeleteWorkSlide();
    doc_.currentSlide = new QbSlide();
  }
  // May be called when there is no work slide, as deleting null does nothing. That matters because
  // the front end calls it after each conversion and both NewWorkSlide and the destructor call it
  // again.
  void DeleteWorkSlide() override {
    delete doc_.currentSlide;
    doc_.currentSlide = nullptr;
    if (doc_.context) doc_.context->target = nullptr;
  }
  void SetFirstPageMode(int32_t page) override {
    doc_.onePageMode = 1;
    doc_.requestedPage = page;
  }
  int32_t Open(const char* path, int32_t page) override { return doc_.Open(path, 0, page) ? 1 : 0; }
  int32_t PrepareSlides() override { return doc_.PrepareSlides() ? 1 : 0; }
  int32_t SetupPage(int32_t page) override { return doc_.SetupPage(page); }
  // The last step of the first page, after Open, PrepareSlides and SetupPage. Later pages go
  // through RenderPage instead.
  int32_t BuildCurrentPage(ConvertRequest* request) override {
    PageResult result{};
    if (!doc_.BuildCurrentPage(&result)) return 0;
    return HandOver(result, request);
  }
  int32_t OpenFileHandle(const char* path) override { return doc_.OpenFileHandle(path) ? 1 : 0; }
  void CloseFileHandle() override { doc_.CloseFileHandle(); }
  int32_t ReadSlideList() override { return doc_.ReadSlideList() ? 1 : 0; }
  int32_t RenderPage(int32_t page, ConvertRequest* request) override {
    // Has to run before RenderPage, so that the new page is made against the document the engine
    // already holds. The flag keeps the reader from adopting a request's document before it has
    // given one out itself.
    if (request->document && handedOut_) doc_.UseHeaderDocument(request->document);
    PageResult result{};
    if (!doc_.RenderPage(page, &result)) return 0;
    return HandOver(result, request);
  }

 private:
  // Passes the header document, master page and slide page to the request. The flag set here
  // changes what the destructor deletes and lets RenderPage take the document back.
  int32_t HandOver(const PageResult& result, ConvertRequest* request) {
    request->document = result.headerDocument;
    request->masterPage = result.masterPage;
    request->page = result.slidePage;
    handedOut_ = true;
    return 1;
  }

  PresentationDoc doc_;
  bool handedOut_ = false;
};

// The .pptx reader: the package presentation document in one-page mode,
// with the same hand-over of its header document as the .ppt reader.
class PptxPackage final : public SlidePackageReader {
 public:
  ~PptxPackage() override {
    if (!handedOut_) delete doc_.headerDocument;
  }
  int32_t Status() override { return doc_.error; }
  int32_t Open(const char* path) override { return doc_.Open(path, 0, 1) ? 1 : 0; }
  int32_t ReadSlides() override { return doc_.Load() ? 1 : 0; }
  // First and later pages both come this way. On the first, handedOut_ is still false, so a
  // document already in the request is ignored and replaced by the reader's own header document.
  int32_t Page(int32_t page, ConvertRequest* request) override {
    if (request->document && handedOut_) doc_.UseHeaderDocument(request->document);
    PageResult result{};
    if (!doc_.RenderPage(page, &result)) return 0;
    request->document = result.headerDocument;
    request->masterPage = result.masterPage;
    request->page = result.slidePage;
    handedOut_ = true;
    return 1;
  }

 private:
  PptxPresentationDoc doc_;
  bool handedOut_ = false;
};

WorkbookReader* MakeXls() { return new XlsWorkbook; }
WorkbookReader* MakeXlsx() { return new XlsxWorkbook; }
SlideDeckReader* MakePpt() { return new PptDeck; }
SlidePackageReader* MakePptx() { return new PptxPackage; }

// The entries are positional and must keep the field order of ReaderFactories. g_Readers is a
// changeable copy, so installing other factories leaves this table intact for putting back.
constexpr ReaderFactories kBuildReaders = {MakeXls, MakeXlsx, MakePpt, MakePptx};
ReaderFactories g_Readers = kBuildReaders;

}  // namespace

// The reference is to the live table, so one kept across an install sees the new factories.
const ReaderFactories& GetReaderFactories() { return g_Readers; }

void InstallReaderFactories(const ReaderFactories* factories) {
  // Only readers made from now on are affected; one that a front end already keeps stays in use
  // until it is forgotten.
  g_Readers = factories ? *factories : kBuildReaders;
}
