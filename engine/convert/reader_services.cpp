// The readers of this build behind the front ends: the workbook readers of
// the spreadsheet library, and the presentation readers, which this build
// does not hold yet.
#include "engine/convert/reader_services.h"

#include "sheet/sheet_view.h"

namespace {

constexpr int32_t kStatusUnsupported = -3;

class XlsWorkbook final : public WorkbookReader {
 public:
  XlsWorkbook() { XlsDocumentInit(&doc_, 0); }
  ~XlsWorkbook() override { XlsDocumentDestroy(&doc_); }
  // The open workbook is the current spreadsheet document while it lives.
  int32_t Open(const char* path, int32_t* status) override {
    g_CurrentXlsDocument = &doc_;
    int32_t opened = XlsDocumentOpen(&doc_, path, status);
    if (!opened) g_CurrentXlsDocument = nullptr;
    return opened;
  }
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
  ~XlsxWorkbook() override { XlsDocumentDestroy(&doc_); }
  int32_t Open(const char*, int32_t* status) override {
    *status = kStatusUnsupported;
    return 0;
  }
  // Stand-in: the Office Open XML package reader is not part of this build;
  // every package fails to open as an unsupported file does.
  int32_t OpenPackage(const char*, int32_t* status) override {
    *status = kStatusUnsupported;
    return 0;
  }
  int32_t ReadWorkbook(int32_t*) override { return XlsxReadWorkbook(&doc_); }
  int32_t LoadSheet(int32_t index, int32_t*) override { return XlsxLoadSheet(&doc_, index); }
  int32_t BuildSheetPage(int32_t index, ConvertRequest* request) override {
    return XlsBuildSheetPage(&doc_, index, request);
  }

 private:
  XlsxDocument doc_;
};

// Stand-in: the .ppt reader is not part of this build; its documents fail
// to open as an unsupported file does.
class UnreadableDeck final : public SlideDeckReader {
 public:
  int32_t Status() override { return kStatusUnsupported; }
  void NewWorkSlide() override {}
  void DeleteWorkSlide() override {}
  void SetFirstPageMode(int32_t) override {}
  int32_t Open(const char*, int32_t) override { return 0; }
  int32_t PrepareSlides() override { return 0; }
  int32_t SetupPage(int32_t) override { return 0; }
  int32_t BuildCurrentPage(ConvertRequest*) override { return 0; }
  int32_t OpenFileHandle(const char*) override { return 0; }
  void CloseFileHandle() override {}
  int32_t ReadSlideList() override { return 0; }
  int32_t RenderPage(int32_t, ConvertRequest*) override { return 0; }
};

// Stand-in: the .pptx reader is not part of this build either.
class UnreadablePackage final : public SlidePackageReader {
 public:
  int32_t Status() override { return kStatusUnsupported; }
  int32_t Open(const char*) override { return 0; }
  int32_t ReadSlides() override { return 0; }
  int32_t Page(int32_t, ConvertRequest*) override { return 0; }
};

WorkbookReader* MakeXls() { return new XlsWorkbook; }
WorkbookReader* MakeXlsx() { return new XlsxWorkbook; }
SlideDeckReader* MakePpt() { return new UnreadableDeck; }
SlidePackageReader* MakePptx() { return new UnreadablePackage; }

constexpr ReaderFactories kBuildReaders = {MakeXls, MakeXlsx, MakePpt, MakePptx};
ReaderFactories g_Readers = kBuildReaders;

}  // namespace

const ReaderFactories& GetReaderFactories() { return g_Readers; }

void InstallReaderFactories(const ReaderFactories* factories) {
  g_Readers = factories ? *factories : kBuildReaders;
}
