#pragma once
// The document that the engine's presentation loader keeps while a .ppt is
// open (and the base of the .pptx document): it owns the reader context,
// builds one slide per request into the current QbSlide, draws it into a
// fresh page and hands the page back with the page of its master.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "slides/model/slide_model.h"
#include "slides/ppt/reader_context.h"

struct FileHandle;

struct PageResult {
  PageModelDocument* headerDocument;
  PageModelPage* masterPage;  // of the slide's master, or null
  PageModelPage* slidePage;   // now the caller's
};

class PresentationDoc : public EngineHeapObject {
 public:
  PresentationDoc();
  PresentationDoc(const PresentationDoc&) = delete;
  PresentationDoc& operator=(const PresentationDoc&) = delete;
  virtual ~PresentationDoc();
  // The .pptx document overrides the opening, loading, master drawing and
  // page rendering; Load and RenderAllMasters do nothing here.
  virtual bool Open(const char* path, int32_t reserved, int32_t requestedPage);
  virtual bool Load() { return false; }
  virtual bool RenderAllMasters() { return false; }
  virtual bool RenderPage(int32_t n, PageResult* result);
  // Builds slide n into a page. In one-page mode the page is free and
  // becomes the caller's; otherwise it is appended to the style document
  // (which keeps it), and n = 0 builds every slide in turn, stopping at the
  // first that fails. With saveEachPage set and a path, the style document
  // is written to the path after every page but the last. The result holds
  // the last page built.
  bool RenderPages(int32_t n, PageResult* result, const char* savePath = nullptr);

  // Gives the compound file a file of the path when it has none (the
  // front end opens it for each later page); CloseFileHandle closes it.
  bool OpenFileHandle(const char* path);
  void CloseFileHandle();
  bool PrepareSlides();
  int32_t SetupPage(int32_t n) { return LoadSlide(n) ? 1 : 0; }
  bool BuildCurrentPage(PageResult* result);
  bool ReadSlideList();

  bool RenderSlideToPage(QbSlide* slide, PageModelPage* page);
  bool SetDocumentHeader();
  PageModelPage* FindMasterPage(int32_t masterId) const;
  bool AppendPage(PageModelPage* page);
  // The document that receives the header and styles: the header document
  // in one-page mode, else the style document.
  PageModelDocument* TargetDocument() { return onePageMode && headerDocument ? headerDocument : &styleDocument; }
  // Takes a header document made elsewhere (the engine's, holding the
  // styles of earlier pages); null makes a new one on first use.
  void UseHeaderDocument(PageModelDocument* doc) { headerDocument = doc; }

  QbSlide* currentSlide = nullptr;  // the caller's
  int32_t currentPageIndex = 0;
  int32_t slideCount = 0;
  uint8_t saveEachPage = 0;
  PptReaderContext* context = nullptr;
  PageModelDocument styleDocument;
  uint8_t onePageMode = 0;
  PageModelDocument* headerDocument = nullptr;  // handed to the caller with each page
  PageModelPage** pages = nullptr;              // master pages, in master order
  int32_t pageCount = 0;
  PageModelPage* pageBeingBuilt = nullptr;
  int32_t requestedPage = 1;
  int32_t error = 1;

 private:
  FileHandle* ownHandle_ = nullptr;  // the handle OpenFileHandle gave the compound file
  bool LoadSlide(int32_t n);
  void SetPageFields(PageModelPage* page, const QbSlide* slide) const;
  void SetSlideSize(QbSlide* slide) const;
  bool BuildMasterPages();
  bool MakeHeaderDocument();
  bool BuildInto(PageResult* result, int32_t n);
  bool BuildAppended(PageResult* result, int32_t n);
  void Register();
};

// The presentation document registered as the current one, or null.
PresentationDoc* PptCurrentPresentation();
