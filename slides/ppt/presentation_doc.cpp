/*
 * Drives a presentation from opening to finished pages. Open reads the file into a
 * PptReaderContext, ReadSlideList fills its slide lists, and PrepareSlides makes the header
 * document, builds the master pages and sets slideCount, without which no slide is built. A slide
 * is then loaded into currentSlide by LoadSlide, drawn by RenderSlideToPage and returned in a
 * PageResult together with its master page. In one-page mode the page stands alone; otherwise it
 * is appended to styleDocument. The drawing code reaches the current presentation through the link
 * set by Register.
 */
#include "slides/ppt/presentation_doc.h"

#include "pagemodel/document/source_kinds.h"
#include "pagemodel/file/page_file.h"
#include "runtime/io/compound_file.h"
#include "runtime/io/file_handle.h"
#include "runtime/memory/heap.h"
#include "slides/draw/slide_draw.h"
#include "slides/model/presentation_link.h"
#include "slides/ppt/ppt_picture_store.h"
#include "slides/ppt/shape_properties.h"
#include "slides/ppt/slide_build.h"
#include "slides/ppt/slide_list.h"
#include "slides/decode/office_art.h"

namespace {

// A file of the supported format that cannot be read (no record stream, or
// damaged); the refused versions and encryption come from the context.
constexpr int32_t kErrorUnreadable = -4;
constexpr uint32_t kRenderAll = 7;
constexpr uint16_t kHeaderDpi = 96;
constexpr uint8_t kLayoutMask = 0xF;

PresentationDoc* g_current = nullptr;

// Null outside one-page mode, even when a header document exists.
PageModelDocument* OnePageDocument(void* presentation) {
  auto* doc = static_cast<PresentationDoc*>(presentation);
  return doc->onePageMode ? doc->headerDocument : nullptr;
}

// Loads the picture uncropped and without effects. The caller receives the block and the data in
// it.
QbLoadedPicture* LoadFillPicture(void* presentation, int32_t index, bool asForPattern) {
  auto* doc = static_cast<PresentationDoc*>(presentation);
  if (!doc->context) return nullptr;
  PptPictureResult* r = PptLoadPicture(doc->context, index, -1, 0, 0, 0, 0, 0, 0, 1, asForPattern);
  if (!r) return nullptr;
  auto* out = static_cast<QbLoadedPicture*>(MemAlloc(sizeof(QbLoadedPicture)));
  if (!out) {
    PptPictureResultFree(r);
    return nullptr;
  }
  out->pictureType = r->kind == kPptPictureBitmap ? 12 : r->kind;
  out->length = r->size;
  out->data = r->data;
  // Only a decoded bitmap wanted as a pattern is classified; everything else gets 4095.
  out->patternIndex = asForPattern && r->kind == kPptPictureBitmap ? PptClassifyPattern(r->data, r->size) : 4095;
  // The data now belongs to the new block, so it is detached before the result is freed.
  r->data = nullptr;
  PptPictureResultFree(r);
  return out;
}

}  // namespace

PresentationDoc* PptCurrentPresentation() { return g_current; }

PresentationDoc::PresentationDoc() { Register(); }

// The presentation registered last is the current one; opening a file handle registers again, so
// work can move back to an older presentation.
void PresentationDoc::Register() {
  g_current = this;
  const QbPresentationLink link = {this, OnePageDocument, LoadFillPicture};
  QbSetCurrentPresentation(&link);
}

PresentationDoc::~PresentationDoc() {
  // Must come before the context is deleted, because it looks into the context's compound file to
  // detach the handle.
  CloseFileHandle();
  delete context;
  // The master pages belong to the header document (its resident pages).
  MemFree(pages);
  // A presentation registered later stays current when this one goes.
  if (g_current == this) {
    g_current = nullptr;
    QbSetCurrentPresentation(nullptr);
  }
}

bool PresentationDoc::OpenFileHandle(const char* path) {
  Register();
  if (!context || !context->file) return true;
  CompoundFile* f = context->file;
  // A file held in memory or already open needs no handle.
  if (f->image || f->file) return true;
  void* block = MemAlloc(sizeof(FileHandle));
  if (!block) return false;
  auto* handle = static_cast<FileHandle*>(block);
  handle->Init();
  EngineString p;
  StrFromCString(&p, path ? path : "");
  if (!handle->Open(p, "rb")) {
    handle->Destroy();
    MemFree(handle);
    return false;
  }
  f->file = handle;
  // The compound file only borrows the handle; CloseFileHandle detaches and frees it.
  f->fileNotOwned = 1;
  ownHandle_ = handle;
  return true;
}

void PresentationDoc::CloseFileHandle() {
  if (!ownHandle_) return;
  if (context && context->file && context->file->file == ownHandle_) context->file->file = nullptr;
  ownHandle_->Destroy();
  MemFree(ownHandle_);
  ownHandle_ = nullptr;
}

bool PresentationDoc::Open(const char* path, int32_t, int32_t page) {
  auto* fresh = new PptReaderContext(path);
  if (!fresh) return false;
  fresh->onePageMode = onePageMode;
  fresh->requestedPage = page;
  if (!fresh->HasDocument()) {
    error = fresh->status == kPptStatusEncrypted ? kPptStatusEncrypted : kErrorUnreadable;
    delete fresh;
    return false;
  }
  requestedPage = page;
  PptReaderContext* previous = context;
  // The new context is in place while the document loads, but the previous one is kept until that
  // succeeds, so a failed open leaves the earlier presentation as it was.
  context = fresh;
  if (PptLoadDocument(fresh)) {
    delete previous;
    return true;
  }
  // A load that fails without giving a status is reported as unreadable.
  error = fresh->status == kPptStatusOk ? kErrorUnreadable : fresh->status;
  delete fresh;
  context = previous;
  return false;
}

bool PresentationDoc::ReadSlideList() {
  if (!context) return false;
  // Copied again because both values may have changed since Open; RenderPage, for one, sets
  // requestedPage.
  context->onePageMode = onePageMode;
  context->requestedPage = requestedPage;
  if (!PptReadSlideList(context) || !PptReadSlideEntries(context)) {
    error = kErrorUnreadable;
    return false;
  }
  return true;
}

// Needs a context; both callers check for one first.
void PresentationDoc::SetSlideSize(QbSlide* slide) const {
  slide->width = PptSlideUnitsToTwips(context->slideWidth);
  slide->height = PptSlideUnitsToTwips(context->slideHeight);
}

void PresentationDoc::SetPageFields(PageModelPage* page, const QbSlide* slide) const {
  page->header.width = uint32_t(slide->width < 0 ? 0 : slide->width);
  page->header.height = uint32_t(slide->height < 0 ? 0 : slide->height);
  // Taken as a signed 16-bit number, so 65535 becomes -1. Slides and masters both pass through
  // here, which keeps their ids comparable in FindMasterPage.
  page->header.masterId = int32_t(int16_t(slide->masterId));
  page->header.masterMask = uint8_t(slide->layoutFlags & kLayoutMask);
}

bool PresentationDoc::MakeHeaderDocument() {
  if (headerDocument) return true;
  headerDocument = new PageModelDocument;
  return headerDocument != nullptr;
}

bool PresentationDoc::SetDocumentHeader() {
  if (slideCount == 0) return false;
  PageModelDocument* d = TargetDocument();
  d->info.sourceKind = kSourceSlides;
  d->info.pageCount = uint16_t(slideCount);
  d->info.dpi = kHeaderDpi;
  d->info.value = uint16_t(context ? context->firstSlideNumber : 1);
  StrAssignCString(&d->info.encoding, "KSC-5601");
  return true;
}

PageModelPage* PresentationDoc::FindMasterPage(int32_t masterId) const {
  for (int32_t i = 0; i < pageCount; i++)
    if (pages[i]->header.masterId == masterId) return pages[i];
  return nullptr;
}

// The array only refers to the pages, and a failed growth leaves it unchanged.
bool PresentationDoc::AppendPage(PageModelPage* page) {
  auto* grown = static_cast<PageModelPage**>(MemRealloc(pages, sizeof(PageModelPage*) * size_t(pageCount + 1)));
  if (!grown) return false;
  pages = grown;
  pages[pageCount++] = page;
  return true;
}

bool PresentationDoc::RenderSlideToPage(QbSlide* slide, PageModelPage* page) {
  // The styles belong to the context, so they are set just for the drawing and taken away
  // afterwards, whether or not it worked.
  QbSetActiveTextStyles(context ? &context->styleTable : nullptr);
  const bool ok = QbSlideRenderToPage(slide, TargetDocument(), page, kRenderAll) != 0;
  QbSetActiveTextStyles(nullptr);
  return ok;
}

bool PresentationDoc::LoadSlide(int32_t n) {
  if (!context || !currentSlide) return false;
  // One-page mode always loads the first list entry. Otherwise slide 3, for example, becomes list
  // index 2.
  if (onePageMode) n = 1;
  currentPageIndex = n;
  currentSlide->ClearShapes();
  SetSlideSize(currentSlide);
  context->listSelector = 1;
  context->listIndex = int32_t(int16_t(n - 1));
  context->target = currentSlide;
  context->buildingMaster = 0;
  return PptBuildSlide(context);
}

// Asks for masters 0, 1, 2 and so on until PptBuildSlide fails, which is the normal end of the
// list. A master that builds but cannot be drawn is dropped and the loop goes on.
bool PresentationDoc::BuildMasterPages() {
  if (!context) return true;
  PageModelDocument* owner = TargetDocument();
  for (int32_t i = 0;; i++) {
    auto* slide = new QbSlide();
    if (!slide) break;
    slide->ClearShapes();
    SetSlideSize(slide);
    slide->isMaster = 1;
    context->listSelector = 0;
    context->listIndex = i;
    context->target = slide;
    context->buildingMaster = 1;
    if (!PptBuildSlide(context)) {
      delete slide;
      break;
    }
    auto* page = new PageModelPage;
    if (page) {
      SetPageFields(page, slide);
      if (RenderSlideToPage(slide, page) && AppendPage(page)) {
        // Kept with the header document, which frees its resident pages.
        if (!owner->residentPages.Resize(owner->residentPages.Count() + 1)) {
          // Takes back the AppendPage above, so that pages does not keep a pointer to the deleted
          // page.
          pageCount--;
          delete page;
        } else {
          owner->residentPages[owner->residentPages.Count() - 1] = page;
        }
      } else {
        delete page;
      }
    }
    delete slide;
  }
  // The context is shared with LoadSlide, and its target must not go on pointing at a deleted
  // master slide.
  context->buildingMaster = 0;
  context->target = currentSlide;
  return true;
}

bool PresentationDoc::PrepareSlides() {
  if (!MakeHeaderDocument()) return false;
  BuildMasterPages();
  // One-page mode counts all slide persists because BuildInto checks the requested number before
  // LoadSlide turns it into 1: page 7 of 20 passes the check and then loads entry 0.
  slideCount = onePageMode ? (context ? context->slidePersistCount : 0) : (context ? context->slides.count : 0);
  SetDocumentHeader();
  return true;
}

bool PresentationDoc::BuildInto(PageResult* result, int32_t n) {
  if (slideCount == 0 || n < 1 || n > slideCount) return false;
  if (!LoadSlide(n)) return false;
  auto* page = new PageModelPage;
  if (!page) return false;
  SetPageFields(page, currentSlide);
  pageBeingBuilt = page;
  if (!RenderSlideToPage(currentSlide, page)) {
    delete page;
    pageBeingBuilt = nullptr;
    return false;
  }
  // On success the page goes to the caller through the result and is added to no page list here.
  // The master page is null when no id matches.
  result->headerDocument = headerDocument ? headerDocument : &styleDocument;
  result->masterPage = FindMasterPage(page->header.masterId);
  result->slidePage = page;
  pageBeingBuilt = nullptr;
  return true;
}

bool PresentationDoc::BuildCurrentPage(PageResult* result) {
  // LoadSlide leaves currentPageIndex at 1 in one-page mode, so the requested number is used
  // there.
  return BuildInto(result, onePageMode ? requestedPage : currentPageIndex);
}

bool PresentationDoc::RenderPage(int32_t n, PageResult* result) {
  if (!MakeHeaderDocument()) return false;
  SetDocumentHeader();
  requestedPage = n;
  return RenderPages(n, result);
}

bool PresentationDoc::BuildAppended(PageResult* result, int32_t n) {
  if (slideCount == 0 || n < 1 || n > slideCount) return false;
  if (!LoadSlide(n)) return false;
  PageModelPage* page = DocAppendNewPage(&styleDocument);
  if (!page) return false;
  SetPageFields(page, currentSlide);
  pageBeingBuilt = page;
  const bool drawn = RenderSlideToPage(currentSlide, page);
  pageBeingBuilt = nullptr;
  if (!drawn) {
    // The failed page leaves the list again.
    DocPageListResize(&styleDocument, styleDocument.pages.Count() - 1);
    delete page;
    return false;
  }
  result->headerDocument = &styleDocument;
  result->masterPage = FindMasterPage(page->header.masterId);
  result->slidePage = page;
  return true;
}

// Outside one-page mode a positive n appends that slide, zero appends them all and a negative n
// fails. After a full run the result describes the last slide; a failure on the way leaves the
// earlier pages in styleDocument.
bool PresentationDoc::RenderPages(int32_t n, PageResult* result, const char* savePath) {
  if (onePageMode) return BuildInto(result, n);
  if (n > 0) return BuildAppended(result, n);
  if (n < 0 || slideCount == 0) return false;
  for (int32_t i = 1; i <= slideCount; i++) {
    if (!BuildAppended(result, i)) return false;
    // With three slides this saves after the first and the second; saving the complete document is
    // left to the caller.
    if (saveEachPage && savePath && i < slideCount) DocSaveToFile(&styleDocument, savePath);
  }
  return true;
}
